/*
 * Keeps areas of pixels as cairo regions and offers QuickDraw-style calls to build, combine, move
 * and test them. Each TbRegion owns one cairo region, and calls that give it a new shape build
 * that shape first and then swap it in through Replace, which frees the old one. Rectangles cross
 * over through ToCairo and FromCairo, since cairo stores a corner and a size where TbRect stores
 * four edges. Null regions are mostly ignored or treated as empty. The rectangle calls at the end
 * work on edges alone, without cairo.
 */
#include "platform/porting/TbRegion.h"

#include <cairo.h>

#include "platform/porting/TbRegionInternal.h"

namespace {

// An empty or inverted rectangle becomes all zeros, so callers need only test the width. The
// subtraction is done in int: from -32768 to 32767 the width is 65535, too much for 16 bits.
cairo_rectangle_int_t ToCairo(const TbRect& rect) {
  int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return cairo_rectangle_int_t{0, 0, 0, 0};
  return cairo_rectangle_int_t{rect.left, rect.top, w, h};
}

TbRect FromCairo(const cairo_rectangle_int_t& c) {
  return TbRect{int16_t(c.y), int16_t(c.x), int16_t(c.y + c.height), int16_t(c.x + c.width)};
}

// Takes ownership of result, which must not be the region the destination already holds, as that
// one is destroyed first.
void Replace(TbRegion* destination, cairo_region_t* result) {
  cairo_region_destroy(destination->r);
  destination->r = result;
}

using Operation = cairo_status_t (*)(cairo_region_t*, const cairo_region_t*);

void Combine(const TbRegion* a, const TbRegion* b, TbRegion* destination, Operation op) {
  if (!a || !b || !destination) return;
  // Working on a copy leaves a unchanged and lets destination be a or b: it is replaced only after
  // both have been read.
  cairo_region_t* result = cairo_region_copy(a->r);
  op(result, b->r);
  Replace(destination, result);
}

}  // namespace

TbRegion* TbNewRgn() { return new TbRegion{cairo_region_create()}; }

void TbDisposeRgn(TbRegion* rgn) {
  if (!rgn) return;
  cairo_region_destroy(rgn->r);
  delete rgn;
}

void TbSetEmptyRgn(TbRegion* rgn) {
  if (rgn) Replace(rgn, cairo_region_create());
}

void TbRectRgn(TbRegion* rgn, const TbRect* rect) {
  if (!rgn || !rect) return;
  cairo_rectangle_int_t c = ToCairo(*rect);
  // A width of 0 is ToCairo's mark for an empty rectangle, which gives an empty region.
  Replace(rgn, c.width ? cairo_region_create_rectangle(&c) : cairo_region_create());
}

void TbSetRectRgn(TbRegion* rgn, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  TbRect rect{top, left, bottom, right};
  TbRectRgn(rgn, &rect);
}

void TbCopyRgn(const TbRegion* source, TbRegion* destination) {
  if (source && destination && source != destination) Replace(destination, cairo_region_copy(source->r));
}

void TbUnionRgn(const TbRegion* a, const TbRegion* b, TbRegion* destination) {
  Combine(a, b, destination, cairo_region_union);
}

void TbSectRgn(const TbRegion* a, const TbRegion* b, TbRegion* destination) {
  Combine(a, b, destination, cairo_region_intersect);
}

// The order matters here: the result is what a covers and b does not.
void TbDiffRgn(const TbRegion* a, const TbRegion* b, TbRegion* destination) {
  Combine(a, b, destination, cairo_region_subtract);
}

void TbXorRgn(const TbRegion* a, const TbRegion* b, TbRegion* destination) {
  Combine(a, b, destination, cairo_region_xor);
}

void TbOffsetRgn(TbRegion* rgn, int16_t dh, int16_t dv) {
  if (rgn) cairo_region_translate(rgn->r, dh, dv);
}

bool TbEmptyRgn(const TbRegion* rgn) { return !rgn || cairo_region_is_empty(rgn->r); }

bool TbEqualRgn(const TbRegion* a, const TbRegion* b) {
  // Two nulls are equal, but null differs from an existing empty region, although TbEmptyRgn is
  // true for both.
  if (!a || !b) return a == b;
  return cairo_region_equal(a->r, b->r);
}

bool TbPtInRgn(TbPoint point, const TbRegion* rgn) {
  return rgn && cairo_region_contains_point(rgn->r, point.h, point.v);
}

bool TbRectInRgn(const TbRect* rect, const TbRegion* rgn) {
  if (!rect || !rgn) return false;
  cairo_rectangle_int_t c = ToCairo(*rect);
  // A partial overlap is enough. The test uses the region's real shape, so a rectangle lying
  // wholly in a hole gives false even though it is within the bounds.
  return c.width && cairo_region_contains_rectangle(rgn->r, &c) != CAIRO_REGION_OVERLAP_OUT;
}

void TbGetRegionBounds(const TbRegion* rgn, TbRect* bounds) {
  if (!bounds) return;
  if (TbEmptyRgn(rgn)) {
    *bounds = TbRect{0, 0, 0, 0};
    return;
  }
  cairo_rectangle_int_t c;
  cairo_region_get_extents(rgn->r, &c);
  *bounds = FromCairo(c);
}

int TbCountRegionRects(const TbRegion* rgn) { return rgn ? cairo_region_num_rectangles(rgn->r) : 0; }

void TbGetRegionRect(const TbRegion* rgn, int index, TbRect* rect) {
  // An index outside 0 to count - 1 leaves *rect as it was, so callers should loop up to
  // TbCountRegionRects.
  if (!rgn || !rect || index < 0 || index >= TbCountRegionRects(rgn)) return;
  cairo_rectangle_int_t c;
  cairo_region_get_rectangle(rgn->r, index, &c);
  *rect = FromCairo(c);
}

bool TbEmptyRect(const TbRect* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

// The left and top edges belong to the rectangle, the right and bottom do not: with edges 0 and
// 10, 9 is inside and 10 is outside.
bool TbPtInRect(TbPoint point, const TbRect* rect) {
  return rect && point.h >= rect->left && point.h < rect->right && point.v >= rect->top &&
         point.v < rect->bottom;
}

void TbOffsetRect(TbRect* rect, int16_t dh, int16_t dv) {
  if (!rect) return;
  // The sum is cut back to 16 bits, so an edge at 32760 moved by 10 wraps to -32766.
  rect->left = int16_t(rect->left + dh);
  rect->right = int16_t(rect->right + dh);
  rect->top = int16_t(rect->top + dv);
  rect->bottom = int16_t(rect->bottom + dv);
}

bool TbSectRect(const TbRect* a, const TbRect* b, TbRect* destination) {
  // Takes the larger of the top and left edges and the smaller of the bottom and right. Rectangles
  // that only touch, one ending at 10 and the other starting there, do not meet. The result is
  // built apart, so destination may be a or b.
  TbRect r{a->top > b->top ? a->top : b->top, a->left > b->left ? a->left : b->left,
           a->bottom < b->bottom ? a->bottom : b->bottom, a->right < b->right ? a->right : b->right};
  bool meets = !TbEmptyRect(&r);
  if (destination) *destination = meets ? r : TbRect{0, 0, 0, 0};
  return meets;
}
