/*
 * Gives the command library two function pointers, through which it reaches the chart component
 * and its table windows.
 */
#include "services/charts/ChartsHooks.h"

#include "language/commands/ChartComponentAccess.h"
#include "services/charts/ChartComponent.h"
#include "services/charts/ChartWindows.h"

namespace {

// The hook has no skipChecks argument, so false is fixed here and the table's visibility is
// checked.
void OpenTableChartWindow(int16_t table, int32_t type, int16_t xField, const int32_t* yFields, int32_t count) {
  OpenChartWindow(table, type, xField, yFields, count, false);
}

}  // namespace

void InstallChartsHooks() {
  InstallHook<ChartComponentServices>({.entry = ChartComponentEntry, .openTableChartWindow = OpenTableChartWindow});
}
