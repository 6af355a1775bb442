// ColourWidening: an 8-bit colour made the 16-bit colour of the drawing routines.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The low 8 bits of each are used; each component becomes component x 257 (0 stays 0, 255 is 65535).
void RGB8ToRGB16(uint32_t red, uint32_t green, uint32_t blue, TbRGBColor* colour);
