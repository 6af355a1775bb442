// SmallIcons: the 16 x 16 one-bit icons of a 'SICN' resource, drawn into the current port.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kSmallIconType = TbFourCC("SICN");

// Draws icon `index` of the 'SICN' list into the current port, ORed onto what is there; the point is
// the icon's top-left corner, or with atTopLeft false its bottom-right corner.
void DrawSmallIcon(int16_t number, int16_t index, int16_t v, int16_t h, bool atTopLeft);
