// The grids keep colours as 0xRRGGBB; the painter takes them as COLORREF (0x00BBGGRR).
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

inline COLORREF ToColorRef(int32_t rgb) {
  return COLORREF(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}
