// HostBlit: block transfers between contexts. The raster operation combines pattern (the
// destination's brush), source and destination bit by bit, by our own pass over the pixels;
// stretching takes the nearest source pixel. A monochrome source draws its black pixels in the
// destination's text colour and its white ones in its background colour; a colour source copied
// to a monochrome destination gives white where it has its own background colour, black elsewhere.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            uint32_t rop);
bool StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, uint32_t rop);

// The pixels of a raster context (rows of 0xAARRGGBB, the context's pixel 0, 0 first), for code
// that works on them directly; HostEndDirectPixels marks them changed.
struct HostDirectPixels {
  uint32_t* data;
  int stride;  // in pixels
  int width;
  int height;
};
bool HostBeginDirectPixels(HDC dc, HostDirectPixels* pixels);
void HostEndDirectPixels(HDC dc);
// The device rectangles the context may draw into (its clip, visible area and device bounds):
// answers how many there are and fills up to capacity of them.
int HostGetDrawableRects(HDC dc, RECT* rects, int capacity);
