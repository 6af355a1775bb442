#include "services/charts/ChartModel.h"

std::vector<int16_t> DefaultChartOptions(int16_t type) {
  switch (type) {
    case kChartColumn:
    case kChartPicture: return {0, 0, 0, 25};  // horizontal, stacking, overlap, gap
    case kChartLine: return {0, 0, 1};         // horizontal, stacking, markers
    case kChartPoint: return {0, 0, 1};
    case kChartArea: return {0, 0};            // horizontal, stacking
    case kChartXY:
    case kChartXYFromCategories: return {1, 0, 0};  // markers, lines, regression
    case kChartPie: return {0, 1};                   // start angle, value-label content
    case kChart3DColumn: return {1, 1, 75, 75, 0};  // category and series gap modes and percentages, tops only
    default: return {};
  }
}

bool IsTwoDimensionalType(int16_t type) {
  return (type >= kChartArea && type <= kChartXY) || type == kChartXYFromCategories;
}

bool IsThreeDimensionalType(int16_t type) { return type == kChart3DColumn; }
