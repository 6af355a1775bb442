// PortTextFont: the program's wrapper of the current port's text font, for code that draws through
// the porting layer.
#pragma once

#include <cstdint>

void SetPortTextFont(int16_t font);
