/*
 * Turns a plot's values into a data range, and that range into axis bounds and units.
 * ComputeDataRange has to run first, since ComputeLinearScale reads dataMinimum and dataMaximum
 * from the same AxisScale. RepairAxisRange is called inside the scaling loop to widen an empty or
 * reversed span before it is divided by.
 */
#include "services/charts/ChartScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ComputeDataRange(const std::vector<std::vector<double>>& values, int16_t stacking, AxisScale* scale) {
  double minimum = 0, maximum = 0;
  // The first series sets the number of points: further values in longer series are left out, and
  // shorter series add nothing.
  const size_t points = values.empty() ? 0 : values[0].size();
  if (points > 0) minimum = maximum = values[0][0];
  if (stacking == 0) {
    for (const auto& series : values)
      for (size_t p = 0; p < std::min(points, series.size()); ++p) {
        minimum = std::min(minimum, series[p]);
        maximum = std::max(maximum, series[p]);
      }
  } else {
    for (size_t p = 0; p < points; ++p) {
      // Positive and negative values stack apart: 3, -2 and 4 give sums of 7 and -2. Both sums
      // start at 0, which brings 0 into a stacked range.
      double positive = 0, negative = 0;
      for (const auto& series : values) {
        if (p >= series.size()) continue;
        (series[p] >= 0 ? positive : negative) += series[p];
      }
      for (double sum : {positive, negative}) {
        minimum = std::min(minimum, sum);
        maximum = std::max(maximum, sum);
      }
    }
    if (stacking == 2) {
      minimum = minimum < 0 ? -100 : 0;
      maximum = maximum > 0 ? 100 : 0;
    }
  }
  if (std::fabs(minimum) < 1e-99) minimum = 0;
  if (std::fabs(maximum) < 1e-99) maximum = 0;
  if (minimum == 0 && maximum == 0) maximum = 1.0;
  scale->dataMinimum = minimum;
  scale->dataMaximum = maximum;
}

void RepairAxisRange(AxisScale* s) {
  if (s->axisMinimum < s->axisMaximum) return;
  // The bound the user fixed stays and the other moves: a fixed maximum of 5 with an automatic
  // minimum gives 4 to 5. With both fixed, the minimum wins and the maximum is replaced.
  if (s->autoMaximum || !s->autoMinimum) {
    if (s->autoMinimum) s->axisMinimum = s->dataMinimum;
    s->axisMaximum = s->axisMinimum + 1;
  } else {
    s->axisMinimum = s->axisMaximum - 1;
  }
}

namespace {

// The largest power of ten below the larger magnitude of the data.
double BaseUnit(const AxisScale& s) {
  const double d = std::max(std::fabs(s.dataMinimum), std::fabs(s.dataMaximum));
  if (d == 0) return 0.1;
  // trunc rounds towards zero, so fractions and exact powers need the extra step down: 50 gives 10
  // at once, but 0.05 first gives 0.1 and then 0.01, and 100 gives 10.
  const double p = std::pow(10.0, std::trunc(std::log10(d)));
  return p < d ? p : p * 0.1;
}

}  // namespace

void ComputeLinearScale(AxisScale* s, double axisLength, double minimumSpacing) {
  const double base = BaseUnit(*s);
  constexpr double kSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10};
  // Data from 0 to 47 on 200 pixels with a spacing of 20 has base 10: units 1 and 2 put ticks
  // about 4 and 8 pixels apart, then unit 5 gives bounds 0 to 50 and exactly 20 pixels, which is
  // accepted. A major unit set by the user ends the loop after one pass; if every step is crowded,
  // the last one stays.
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    if (s->autoMajorUnit) s->majorUnit = kSteps[i] * base;
    if (s->autoMaximum) s->axisMaximum = std::ceil(s->dataMaximum / s->majorUnit) * s->majorUnit;
    if (s->autoMinimum) s->axisMinimum = std::floor(s->dataMinimum / s->majorUnit) * s->majorUnit;
    RepairAxisRange(s);
    const double scale = axisLength / (s->axisMaximum - s->axisMinimum);
    const bool crowded = minimumSpacing > s->majorUnit * scale;
    if (!crowded || !s->autoMajorUnit) break;
  }
  if (s->autoMinorUnit) s->minorUnit = s->majorUnit * 0.2;
}
