// DebugTextDrawing: a line of the debugger's windows drawn at a point of the current port, in its
// font, cut to the 255 characters a drawn string holds.
#pragma once

#include <cstdint>
#include <string>

void DrawDebugText(int16_t h, int16_t v, const std::string& text);
