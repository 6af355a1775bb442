// ChartTableData: a plot's data read from the current selection of a table through the engine's
// call-back: one category per record (or, grouped, per distinct category value, the values of its
// records summed) from the category field, one series per value field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ChartPlot;

// Fills the plot's categories, series names and values; 0 or the component's error code: 7 a field
// outside the table or of a kind that cannot serve, 28 more than 32767 categories.
int16_t ReadTableSelection(int16_t table, int16_t categoryField, const std::vector<int16_t>& valueFields, bool grouped,
                           ChartPlot* plot);
