/*
 * Turns the looks' drawing calls into painter calls: a handler colour index is resolved to a real
 * colour, set on the painter, and the shape is drawn with it. The colour stays set in the painter,
 * so the overloads without a colour draw in whatever line colour was set last.
 */
#include "toolbox/looks/WinLookPen.h"

#include <cstdlib>

#include "toolbox/graphics/VLookHandler.h"

namespace {

constexpr int16_t kSolidPattern = 6;
constexpr int16_t kCopyMode = 0;
constexpr int16_t kCentredVertically = 1;

// The end point one pixel further from the start, so that the painter's line, which leaves its end
// point out, draws both ends (the looks' lines include them).
void Extend(int32_t x1, int32_t y1, int32_t* x2, int32_t* y2) {
  auto away = [](int32_t from, int32_t to) { return to >= from ? 1 : -1; };
  int32_t dx = std::abs(*x2 - x1), dy = std::abs(*y2 - y1);
  if (dx == 0) {
    *y2 += away(y1, *y2);
  } else if (dy == 0) {
    *x2 += away(x1, *x2);
  } else {
    // A slanted line grows along an axis when that axis covers at least half the distance of the
    // other. From 0,0 to 10,4 just x2 moves, to 11; from 0,0 to 10,5 the end becomes 11,6.
    if (dy >= dx / 2) *y2 += away(y1, *y2);
    if (dx >= dy / 2) *x2 += away(x1, *x2);
  }
}

}  // namespace

COLORREF WinLookPen::ColorOf(int32_t color) const {
  COLORREF ref = fHandler.GetColorRef(color);
  return ref == kNoLookColor ? RGB(255, 255, 255) : ref;
}

void WinLookPen::Reset() {
  fPainter.SetFillPattern(kSolidPattern);
  fPainter.SetLinePattern(kSolidPattern);
  fPainter.SetLineSize(1);
  fPainter.SetDrawMode(kCopyMode);
}

void WinLookPen::Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color) {
  fPainter.SetFillRGB(ColorOf(color));
  fPainter.FillRectCoords(x, y, w, h);
}

void WinLookPen::Outline(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color) {
  fPainter.SetLineRGB(ColorOf(color));
  fPainter.FrameRectCoords(x, y, w, h);
}

void WinLookPen::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
  LineColor(color);
  Line(x1, y1, x2, y2);
}

void WinLookPen::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Extend(x1, y1, &x2, &y2);
  fPainter.DrawLineCoords(x1, y1, x2, y2);
}

void WinLookPen::LineColor(int32_t color) { fPainter.SetLineRGB(ColorOf(color)); }

void WinLookPen::LineColorIndex(int32_t index) { fPainter.SetLineColor(index); }

void WinLookPen::Corner(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  // The first leg is drawn without its end point, because the second leg starts there and draws
  // it; Line then extends the second leg to include its own end.
  fPainter.DrawLineCoords(x1, y1, x2, y2);
  Line(x2, y2, x3, y3);
}

void WinLookPen::Corner(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t color) {
  LineColor(color);
  Corner(x1, y1, x2, y2, x3, y3);
}

void WinLookPen::Text(const VString& text, int32_t color, int16_t align, int32_t x, int32_t y, int32_t w, int32_t h,
                      bool ellipsis) {
  fPainter.SetTextRGB(ColorOf(color));
  fPainter.DrawTextInBox(text, align, kCentredVertically, x, y, w, h, ellipsis);
}
