// CRulerView: the ruler across the top of the builder's grid, its scale in points (screen pixels),
// centimetres or inches, the report's height unit. The views draw their grid below its height.
#pragma once

#include <cstdint>

class VPainter;

class CRulerView {
 public:
  // The ruler font's text height, measured on first use, plus 5.
  int32_t RulerHeight(VPainter& painter);
  // The scale starts at x = origin with 0; unit 0 points, 1 centimetres, 2 inches. The rectangle is
  // the ruler's, in the painter's coordinates; its left edge is the view's, which no label covers.
  void DrawRuler(VPainter& painter, int32_t left, int32_t top, int32_t width, int32_t height, int32_t origin,
                 int16_t unit);

 private:
  void SetRulerFont(VPainter& painter);
  void DrawScale(VPainter& painter, int32_t left, int32_t top, int32_t right, int32_t origin, int16_t unit);

  int16_t fDigitWidth = 0;
  int16_t fTextHeight = 0;
};
