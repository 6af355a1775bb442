// HostGradients: the types of the image-blending library's gradient fill ("GradientFill" of
// "msimg32.dll"), which callers bind by name. Colours are 16-bit components, of which the fill uses
// the high byte.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

struct TRIVERTEX {
  int32_t x;
  int32_t y;
  uint16_t Red;
  uint16_t Green;
  uint16_t Blue;
  uint16_t Alpha;
};

struct GRADIENT_RECT {
  uint32_t UpperLeft;  // vertex indexes
  uint32_t LowerRight;
};

// A rectangle's colour runs from its upper-left vertex to its lower-right one, across (H) or down
// (V).
enum : uint32_t {
  GRADIENT_FILL_RECT_H = 0,
  GRADIENT_FILL_RECT_V = 1,
};

using GradientFillProc = bool (*)(HDC dc, const TRIVERTEX* vertices, uint32_t vertexCount, const void* mesh,
                                  uint32_t meshCount, uint32_t mode);
