// The grids keep colours as 0xRRGGBB; the painter takes them as COLORREF (0x00BBGGRR).
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

inline COLORREF ToColorRef(int32_t rgb) {
  return COLORREF(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

inline int32_t ToRgb(COLORREF color) {
  return int32_t(((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF));
}

class VPainter;
// The entry of the painter's look palette as 0xRRGGBB.
int32_t GetPainterLookColor(const VPainter& painter, int32_t index);
