// TbShapes: QuickDraw's pen and shapes in the current port. The pen has a size (its rectangle
// hangs below and to the right of the point it is at), an 8 x 8 pattern and a transfer mode; lines,
// frames and paintings use it, fills take their own pattern in copy mode, and erasing uses the
// back colour. Shapes follow the port's local coordinates, clip and visible region. While a
// polygon is open lines add its points instead of drawing; while a region is open lines and frames
// add the edges whose inside becomes the region.
#pragma once

#include <cstdint>

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"

// Pattern transfer modes: a set pattern bit in the fore colour with the clear ones in the back
// colour (copy), left as they are (or), set bits inverting the pixel (xor) or clearing it to the
// back colour (bic); the not modes swap set and clear bits.
enum : int16_t {
  kTbPatCopy = 8,
  kTbPatOr = 9,
  kTbPatXor = 10,
  kTbPatBic = 11,
  kTbNotPatCopy = 12,
  kTbNotPatOr = 13,
  kTbNotPatXor = 14,
  kTbNotPatBic = 15,
};

struct TbPenState {
  TbPoint location;
  TbPoint size;  // height (v) and width (h)
  int16_t mode;
  uint8_t pattern[8];
};

void TbPenSize(int16_t width, int16_t height);
void TbPenMode(int16_t mode);  // a source mode 0 to 7 counts as the pattern mode it matches
void TbPenPat(const uint8_t pattern[8]);
void TbGetPenState(TbPenState* state);
void TbSetPenState(const TbPenState* state);
void TbHidePen();  // nests: as many TbShowPen as TbHidePen make it draw again
void TbShowPen();
void TbLine(int16_t dh, int16_t dv);

void TbSetRect(TbRect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
void TbInsetRect(TbRect* rect, int16_t dh, int16_t dv);  // an inset that empties it gives all zero

// Pattern index (from 1) of a 'PAT#' resource (a count, then 8 bytes each); left as it was when the
// list or the pattern is missing.
void TbGetIndPattern(uint8_t pattern[8], int16_t listID, int16_t index);

void TbFrameRect(const TbRect* rect);
void TbPaintRect(const TbRect* rect);
void TbFillRect(const TbRect* rect, const uint8_t pattern[8]);

void TbFrameOval(const TbRect* rect);
void TbPaintOval(const TbRect* rect);
void TbEraseOval(const TbRect* rect);
void TbFillOval(const TbRect* rect, const uint8_t pattern[8]);

void TbFrameRoundRect(const TbRect* rect, int16_t ovalWidth, int16_t ovalHeight);
void TbPaintRoundRect(const TbRect* rect, int16_t ovalWidth, int16_t ovalHeight);

// Arcs of the oval in the rectangle: angles in degrees from 12 o'clock, clockwise, proportional to
// the rectangle (45 is its top-right corner); a negative arc runs the other way. Framing draws the
// curve with the pen, painting and filling the wedge.
void TbFrameArc(const TbRect* rect, int16_t startAngle, int16_t arcAngle);
void TbPaintArc(const TbRect* rect, int16_t startAngle, int16_t arcAngle);
void TbFillArc(const TbRect* rect, int16_t startAngle, int16_t arcAngle, const uint8_t pattern[8]);

struct TbPolygon;
TbPolygon* TbOpenPoly();  // at the pen's place; owned by the caller until TbKillPoly
void TbClosePoly();
void TbKillPoly(TbPolygon* polygon);
void TbGetPolyBounds(const TbPolygon* polygon, TbRect* bounds);
void TbFramePoly(const TbPolygon* polygon);
void TbPaintPoly(const TbPolygon* polygon);

void TbOpenRgn();
void TbCloseRgn(TbRegion* region);  // the pixels inside what was recorded, by the even-odd rule

// Moves the pixels of the rectangle by (dh, dv) within it; what is left uncovered is erased and
// becomes the update region when one is given.
void TbScrollRect(const TbRect* rect, int16_t dh, int16_t dv, TbRegion* updateRegion);
