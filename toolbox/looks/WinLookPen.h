// WinLookPen: the drawing words of the view looks over a painter: fills, outlines, one-pixel lines
// (both ends drawn, as the looks' geometry counts them) and corner lines in the handler's own
// colours, and texts centred vertically in a rectangle. A colour index the look has no colour for
// draws as white. Rectangles are left, top, width, height in painter coordinates.
#pragma once

#include <cstdint>

#include "toolbox/graphics/VPainter.h"

class VLookHandler;
class VString;

class WinLookPen {
 public:
  WinLookPen(VPainter& painter, const VLookHandler& handler) : fPainter(painter), fHandler(handler) {}

  // The state every drawing starts from: solid patterns, one-pixel lines, copy mode.
  void Reset();
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color);
  void Outline(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color);
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color);
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);  // in the line colour set
  void LineColor(int32_t color);  // the handler's colour
  void LineColorIndex(int32_t index);  // the painter's own look handler's colour
  void Corner(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
  void Corner(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t color);
  // Horizontal alignment 0 left, 1 centred, 2 right; with ellipsis a single line cut to fit.
  void Text(const VString& text, int32_t color, int16_t align, int32_t x, int32_t y, int32_t w, int32_t h,
            bool ellipsis);

  VPainter& painter() { return fPainter; }
  // The handler's colour; one the look does not have draws as white.
  COLORREF ColorOf(int32_t color) const;

 private:
  VPainter& fPainter;
  const VLookHandler& fHandler;
};
