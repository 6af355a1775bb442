/*
 * Supplies do-nothing chart services as the standard ones, so callers need no null check before a
 * component is installed.
 */
#include "language/commands/ChartComponentAccess.h"

namespace {

void NoChartComponent(int32_t, void*, int32_t*, void*) {}
void NoChartWindow(int16_t, int32_t, int16_t, const int32_t*, int32_t) {}

}  // namespace

template <>
const ChartComponentServices ServiceHook<ChartComponentServices>::kStandard = {
    .entry = NoChartComponent,
    .openTableChartWindow = NoChartWindow,
};

bool CallChartComponent(int32_t command, void** parameters, void* result) {
  const ChartComponentServices& s = Installed<ChartComponentServices>();
  // The placeholder's address marks an absent component; result then stays untouched, so callers
  // preset it.
  if (s.entry == NoChartComponent) return false;
  s.entry(command, parameters, nullptr, result);
  return true;
}
