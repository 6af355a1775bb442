// SharedLookValues: what several looks have in common besides the colours that every look shares
// (SharedLookColor, with the handlers' interface): the fonts of the fixed looks, and colours
// written as hexadecimal numbers.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

class VString;

// A colour written as 0xRRGGBB.
constexpr COLORREF LookColorOfHex(uint32_t rrggbb) {
  return RGB(uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb));
}

// The fonts of the Mac OS and Cop looks, by number; false for 3 and numbers above 7.
bool FixedLookFont(int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic);
