/*
 * Holds the single set of charts, looked up by reference, and makes the default chart on first
 * need.
 */
#include "services/charts/ChartsState.h"

#include "platform/state/ProgramState.h"

namespace {

ChartsState gState;
// Initialised at program start, which is what registers the reset.
const bool kRegistered = RegisterStateReset("services/charts", ResetChartsState);

}  // namespace

ChartsState& CurrentChartsState() { return gState; }

void ResetChartsState() { gState = ChartsState(); }

ChartRecord* FindChart(int32_t reference) {
  // Reference -1 means the default chart, so this lookup may create one; an unknown reference
  // gives null.
  if (reference == -1) return DefaultChart();
  auto it = gState.charts.find(reference);
  return it == gState.charts.end() ? nullptr : &it->second;
}

int32_t NewHiddenChart() {
  const int32_t reference = gState.nextReference++;
  ChartRecord& c = gState.charts[reference];
  c.reference = reference;
  c.hidden = true;
  // While the default chart itself is being made, defaultChart is still 0, so nothing is
  // inherited. Later hidden charts take over its graph type.
  if (ChartRecord* d = gState.defaultChart ? FindChart(gState.defaultChart) : nullptr)
    c.defaultGraphType = d->defaultGraphType;
  return reference;
}

ChartRecord* DefaultChart() {
  if (gState.defaultChart == 0) gState.defaultChart = NewHiddenChart();
  return FindChart(gState.defaultChart);
}
