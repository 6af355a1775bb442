// PictDrawingServices: the drawing of a picture that the event routing needs for the hidden
// picture window. The picture player is the graphics'; they install it at their start-up.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/values/ServiceHook.h"

struct PictDrawingServices {
  // Draws a PICT (its header in host order) onto the context, its frame mapped onto the rectangle.
  void (*drawPict)(HDC dc, const uint8_t* bytes, int32_t size, const RECT& destination);
};
template <>
const PictDrawingServices ServiceHook<PictDrawingServices>::kStandard;

void DrawPict(HDC dc, const uint8_t* bytes, int32_t size, const RECT& destination);
