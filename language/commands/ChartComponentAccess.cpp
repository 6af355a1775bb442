#include "language/commands/ChartComponentAccess.h"

namespace {

void NoChartComponent(int32_t, void*, int32_t*, void*) {}

}  // namespace

template <>
const ChartComponentServices ServiceHook<ChartComponentServices>::kStandard = {NoChartComponent};

bool CallChartComponent(int32_t command, void** parameters, void* result) {
  const ChartComponentServices& s = Installed<ChartComponentServices>();
  if (s.entry == NoChartComponent) return false;
  s.entry(command, parameters, nullptr, result);
  return true;
}
