// Positions are computed from their real distance to the origin and truncated, so a centimetre scale
// never drifts from its labels however long it runs.
#include "services/quickreport/CRulerView.h"

#include <string>

#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VText.h"

namespace {

constexpr double kRulerPoints = 7;
constexpr int16_t kSolidFill = 6;
constexpr int32_t kRulerBack = 17;

struct Scale {
  double major;     // pixels from one label to the next
  int32_t minors;   // ticks between two labels
  bool middle;      // the middle tick is longer
  int32_t labelStep;
};

Scale ScaleOf(int16_t unit) {
  const double inch = GetScreenPixelsPerInchX();
  switch (unit) {
    case 1: return Scale{inch * 0.3937007874, 3, true, 1};
    case 2: return Scale{inch, 7, false, 1};
    default: return Scale{50, 4, true, 50};
  }
}

VText Ascii(const std::string& text) {
  VText t;
  t.AppendBytes(text.data(), int32_t(text.size()), kCharSetMac);
  return t;
}

}  // namespace

void CRulerView::SetRulerFont(VPainter& painter) {
  painter.SetFontName(Ascii("Arial"));
  painter.SetFontSize(kRulerPoints, false);
  painter.SetStyle(0);
}

int32_t CRulerView::RulerHeight(VPainter& painter) {
  if (fTextHeight == 0) {
    SetRulerFont(painter);
    fTextHeight = painter.GetFontHeight();
  }
  return fTextHeight + 5;
}

void CRulerView::DrawRuler(VPainter& painter, int32_t left, int32_t top, int32_t width, int32_t height,
                           int32_t origin, int16_t unit) {
  painter.SetFillPattern(kSolidFill);
  painter.SetFillColor(kRulerBack);
  painter.PaintRectCoords(left, top, width, height);
  painter.DrawLabeledBox(kElementEtchedFrame, kElementOn, left, top, width, height, nullptr, nullptr);
  DrawScale(painter, left, top + 1, left + width, origin, unit);
}

void CRulerView::DrawScale(VPainter& painter, int32_t left, int32_t top, int32_t right, int32_t origin,
                           int16_t unit) {
  SetRulerFont(painter);
  if (fDigitWidth == 0) fDigitWidth = int16_t(painter.GetTextWidth(Ascii("0")) + 0.5);
  if (fTextHeight == 0) fTextHeight = painter.GetFontHeight();
  const Scale s = ScaleOf(unit);
  if (s.major < 4) return;
  const double minor = s.major / (s.minors + 1);
  const int32_t t = top + fTextHeight;
  painter.SetLinePattern(kSolidFill);
  painter.SetLineRGB(RGB(0, 0, 0));
  painter.SetLineSize(1);
  painter.SetTextRGB(RGB(0, 0, 0));
  for (int32_t step = 0; origin + step * s.major <= right; ++step) {
    const double at = step * s.major;
    const int32_t x = origin + int32_t(at);
    const std::string label = std::to_string(step * s.labelStep);
    const int32_t labelWidth = int32_t(label.size()) * fDigitWidth;
    const int32_t labelLeft = x - labelWidth / 2;
    // A label stays inside the ruler and off the view's left edge.
    if (labelLeft > left && labelLeft + labelWidth <= right) {
      painter.DrawTextInBox(Ascii(label), 0, 0, labelLeft, top, labelWidth + fDigitWidth, fTextHeight, true);
    }
    for (int32_t k = 1; k <= s.minors; ++k) {
      const int32_t tx = origin + int32_t(at + k * minor);
      if (tx > right) break;
      const bool longer = s.middle && k == (s.minors + 1) / 2;
      // The line leaves out its last point: one more below keeps both ends.
      if (longer)
        painter.DrawLineCoords(tx, t - 5, tx, t - 1);
      else
        painter.DrawLineCoords(tx, t - 4, tx, t - 2);
    }
  }
}
