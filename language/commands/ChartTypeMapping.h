// ChartTypeMapping: the language's chart types 1 to 8 as the chart component's types, some with a
// variant that the component's options take: 1 columns, 2 columns to 100 per cent, 3 stacked
// columns, 4 lines, 5 areas, 6 points, 7 a pie, 8 pictures. Other numbers pass as they are.
#pragma once

#include <cstdint>

// True when the type was one of the language's (its variant then written).
bool MapChartType(int32_t* type, int16_t* variant);
