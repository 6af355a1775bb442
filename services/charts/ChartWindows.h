// ChartWindows: a chart in a window of its own, for the language's table chart command (and the
// quick report's chart output): a window hosting the chart's area "%Q9 Chart", placed 10 pixels
// in from the screen and staggered by the windows opened before, kept on the screen, its chart
// made plain and filled through the component's commands. Without data it would ask the user
// through the chart creation dialog, which counts as cancelled while there is no chart editor, and
// the window then closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// The window's place for the next chart window.
TbRect NextChartWindowBounds();
// The table's chart (the language's type, its category field and value fields, each a field
// reference with the table in the high word) in a new window; checks the table's visibility first
// unless told not to.
void OpenChartWindow(int16_t table, int32_t type, int16_t xField, const int32_t* yFields, int32_t count,
                     bool skipChecks);
// The quick report's chart in a new window: its categories, series names and values (series after
// series), of kind 1 (columns) or 100 (3-D columns).
void OpenReportChartWindow(const std::vector<std::string>& categories, const std::vector<std::string>& series,
                           const std::vector<double>& values, int32_t kind);
// A new chart area's plain look: cleared, no editing, no menu bar, header, tools, scroll bars or
// rulers, the chart's options at their defaults.
void SetChartDefaults(int32_t area);
