// TbShapeDrawing: how the layer's shapes reach the pixels, for its drawing files only. A shape is a
// set of port-local pixels, which is painted with an 8 x 8 pattern in a transfer mode through the
// current port's context, under its clip, by our own pass over the pixels.
#pragma once

#include <cairo.h>

#include <cstdint>

void TbPaintPixels(const cairo_region_t* pixels, const uint8_t pattern[8], int16_t mode);

// The pen's line from its place to (h, v), or the point or edge it adds to what is being recorded;
// the pen moves there.
void TbPenLineTo(int16_t h, int16_t v);
// The pen moves to (h, v); an open polygon takes the point.
void TbPenMoveTo(int16_t h, int16_t v);
