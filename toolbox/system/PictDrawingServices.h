// PictDrawingServices: the drawing of a picture that the event routing needs for the hidden
// picture window. The picture player is the graphics'; they install it at their start-up.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

struct PictDrawingServices {
  // Draws a PICT (its header in host order) onto the context, its frame mapped onto the rectangle.
  void (*drawPict)(HDC dc, const uint8_t* bytes, int32_t size, const RECT& destination);
};

void InstallPictDrawingServices(const PictDrawingServices& services);

void DrawPict(HDC dc, const uint8_t* bytes, int32_t size, const RECT& destination);
