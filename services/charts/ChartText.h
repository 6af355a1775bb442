// ChartText: a chart's texts measured and drawn in the current port's font (texts past 255 bytes
// are cut).
#pragma once

#include <cstdint>
#include <string>

int16_t ChartTextWidth(const std::string& text);
// The text's baseline starts at (h, v).
void DrawChartText(const std::string& text, int16_t h, int16_t v);
