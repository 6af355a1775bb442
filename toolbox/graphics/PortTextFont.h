// PortTextFont: the program's wrappers of the current port's text settings, for code that draws
// through the porting layer.
#pragma once

#include <cstdint>

void SetPortTextFont(int16_t font);
// Puts the current port's font, size and face back to those given, each only when it differs.
void RestorePortText(int16_t font, int16_t size, uint8_t face);
