// ChartScaling: a plot's value range (plain, stacked, or stacked to 100 per cent, where the range
// holds 0) and the linear rule that picks the axis's bounds and units from it: the major unit is
// the first of 0.1, 0.2, 0.5, 1, 2, 5 and 10 times the largest power of ten below the data whose
// ticks lie at least the minimum spacing apart on the axis; bounds asked by the user are kept.
#pragma once

#include <cstdint>
#include <vector>

#include "services/charts/ChartModel.h"

// stacking: 0 plain, 1 stacked, 2 stacked to 100 per cent.
void ComputeDataRange(const std::vector<std::vector<double>>& values, int16_t stacking, AxisScale* scale);
// The bounds and units for an axis of that length in pixels, ticks at least minimumSpacing apart.
void ComputeLinearScale(AxisScale* scale, double axisLength, double minimumSpacing);
// Runs after the bounds are set: an empty or reversed range is made one unit wide.
void RepairAxisRange(AxisScale* scale);
