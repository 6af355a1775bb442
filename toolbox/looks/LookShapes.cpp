/*
 * Draws lines, triangles and arrows in the current port, mostly through DrawPath, and adjusts
 * splitter bounds. The pen's size and the fore colour come from the caller, and drawing leaves the
 * pen at a new location.
 */
#include "toolbox/looks/LookShapes.h"

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/looks/VIObj.h"

void DrawPath(std::initializer_list<LookPoint> points) {
  bool first = true;
  for (const LookPoint& p : points) {
    if (first)
      TbMoveTo(int16_t(p.h), int16_t(p.v));
    else
      TbLineTo(int16_t(p.h), int16_t(p.v));
    first = false;
  }
}

void DrawLineBetween(int32_t h1, int32_t v1, int32_t h2, int32_t v2) { DrawPath({{h1, v1}, {h2, v2}}); }

// The region is needed for the visibility test alone and is disposed of before the early return.
// The inset keeps the one-pixel edge out of the scroll.
void ShiftPressedInside(const TbRect& r, bool set) {
  if (!set) return;
  TbRegion* clip = TbNewRgn();
  TbGetClip(clip);
  const bool visible = TbRectInRgn(&r, clip);
  TbDisposeRgn(clip);
  if (!visible) return;
  TbRect inside = r;
  TbInsetRect(&inside, 1, 1);
  TbScrollRect(&inside, 1, 1, nullptr);
}

// The pen hangs below and to the right of its point, so the far ends are pulled back by its size.
// With a 2 by 2 pen, a flat rectangle from 0 to 50 at top 10 gets bottom 12 and a line from (0,
// 10) to (48, 10), covering rows 10 and 11.
void DrawPenSizedLine(const VIObj& object) {
  TbPenState state;
  TbGetPenState(&state);
  const TbRect& r = object.data.bounds;
  int32_t right = r.right, bottom = r.bottom;
  if (r.bottom == r.top)
    bottom = r.top + state.size.v;
  else if (r.right == r.left)
    right = r.left + state.size.h;
  const bool rising = object.data.lineRising != 0;
  TbMoveTo(r.left, int16_t(rising ? bottom - state.size.v : r.top));
  TbLineTo(int16_t(right - state.size.h), int16_t(rising ? r.top : bottom - state.size.v));
}

void DrawPopupTriangle(const TbRect& r, int16_t size, bool corner) {
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  if (corner) {
    for (int32_t i = 0; i < width; ++i) DrawLineBetween(r.left + i, r.bottom, r.right, r.top + i);
    return;
  }
  // In a 20 by 20 rectangle at the origin, size 7 starts at (7, 8) and draws rows of 7, 5, 3 and 1
  // pixels.
  int32_t x = r.left + width / 2 - size / 2;
  int32_t y = r.top + height / 2 - (size / 2 + 1) / 2;
  for (int32_t length = size; length > 0; length -= 2, ++x, ++y) DrawLineBetween(x, y, x + length - 1, y);
}

// Step 0 draws the wide base and step 3 the tip. An up arrow runs from row cy + 1 to cy - 2;
// unlisted directions draw the left arrow.
void DrawSmallArrow(const TbRect& r, int16_t direction) {
  const int32_t cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t from = -3 + i, to = 3 - i;  // 7, 5, 3 and 1 pixels
    switch (direction) {
      case kArrowUp: DrawLineBetween(cx + from - 1, cy + 1 - i, cx + to - 1, cy + 1 - i); break;
      case kArrowDown: DrawLineBetween(cx + from - 1, cy - 2 + i, cx + to - 1, cy - 2 + i); break;
      case kArrowRight: DrawLineBetween(cx - 2 + i, cy + from - 1, cx - 2 + i, cy + to - 1); break;
      default: DrawLineBetween(cx + 1 - i, cy + from - 1, cx + 1 - i, cy + to - 1); break;
    }
  }
}

void MakeSplitterLine(VIObj& object) {
  TbRect r = object.data.bounds;
  // Zero thickness makes the flat rectangle that DrawPenSizedLine widens to the pen.
  const int16_t thickness = object.data.borderStyle == 0 || object.data.borderStyle == 1 ? 1 : 0;
  if (r.right - r.left > r.bottom - r.top)
    r.bottom = int16_t(r.top + thickness);
  else
    r.right = int16_t(r.left + thickness);
  object.SetBounds(r);
}
