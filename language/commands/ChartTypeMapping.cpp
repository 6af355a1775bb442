/*
 * Replaces a chart type from 1 to 8 through a table indexed by type less one; 3 becomes type 2,
 * variant 1.
 */
#include "language/commands/ChartTypeMapping.h"

bool MapChartType(int32_t* type, int16_t* variant) {
  struct Mapping {
    int16_t type, variant;
  };
  static constexpr Mapping kMappings[] = {{2, 0}, {2, 2}, {2, 1}, {4, 0}, {1, 0}, {5, 0}, {6, 0}, {3, 0}};
  if (*type < 1 || *type > 8) return false;
  const Mapping& m = kMappings[*type - 1];
  *type = m.type;
  *variant = m.variant;
  return true;
}
