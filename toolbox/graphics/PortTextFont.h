// PortTextFont: the current port's text settings put back, for code that draws through the porting
// layer (the font itself is set by ToolboxText's SetPortTextFont).
#pragma once

#include <cstdint>

// Puts the current port's font, size and face back to those given, each only when it differs.
void RestorePortText(int16_t font, int16_t size, uint8_t face);
