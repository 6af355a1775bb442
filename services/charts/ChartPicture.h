// ChartPicture: a chart's picture (a PICT of its pixels), drawn offscreen at the size of its page:
// the area's rectangle, or 300 x 150 pixels for a chart of no area. With a plot given only that
// plot is drawn. Also the pixels themselves, which the tests and the web server read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "services/charts/ChartModel.h"

constexpr int16_t kChartDefaultWidth = 300, kChartDefaultHeight = 150;

// The page's pixels (0x00RRGGBB, rows from the top); false when no offscreen port could be made.
bool DrawChartPixels(ChartRecord& chart, const ChartPlot* only, std::vector<uint32_t>* pixels, int32_t* width,
                     int32_t* height);
// A new picture handle, null when it cannot be made.
TbHandle MakeChartPicture(ChartRecord& chart, const ChartPlot* only);
