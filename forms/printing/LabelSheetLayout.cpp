// The preview draws the paper in proportion inside its area, the margins as grey lines and every
// label of the sheet as a rounded cell numbered in print order; the cells before the first label are
// shaded, as they stay blank on the first sheet.
#include "forms/printing/LabelSheetLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "forms/printing/LabelModel.h"
#include "forms/runtime/FormDrawing.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VString.h"

namespace {

// Counts are read through these two, never straight from the record, so a stored 0 or a negative
// number acts as 1 and the divisions and remainders below have a divisor of at least 1.
int32_t Across(const LabelRecord& l) { return std::max<int16_t>(l.labelsAcross, 1); }
int32_t Down(const LabelRecord& l) { return std::max<int16_t>(l.labelsDown, 1); }

int16_t PaperWidth(const LabelRecord& l) { return int16_t(l.paperRect.right - l.paperRect.left); }
int16_t PaperHeight(const LabelRecord& l) { return int16_t(l.paperRect.bottom - l.paperRect.top); }

}  // namespace

// Values are cut, not rounded, to one decimal for millimetres and two for centimetres and inches:
// 100 points are 35.277 mm and give 35.2. An unknown unit gives 0.
double PointsToUnit(double points, int16_t unit) {
  switch (unit) {
    case kUnitPoints: return points;
    case kUnitMillimetres: return std::trunc(points * 25.4 * (1.0 / 72) * 10) * 0.1;
    case kUnitCentimetres: return std::trunc(points * 2.54 * (1.0 / 72) * 100) * 0.01;
    case kUnitInches: return std::trunc(points * (1.0 / 72) * 100) * 0.01;
    default: return 0;
  }
}

// Cutting to whole points means a round trip can lose one: 100 points shown as 35.2 mm come back
// as 99.78 and so as 99. Don't convert a stored length there and back unless the user edited it.
int32_t UnitToPoints(double value, int16_t unit) {
  switch (unit) {
    case kUnitPoints: return int32_t(std::trunc(value));
    case kUnitMillimetres: return int32_t(std::trunc(value * 72 * 0.03937007874015748));
    case kUnitCentimetres: return int32_t(std::trunc(value * 72 * 0.39370078740157477));
    case kUnitInches: return int32_t(std::trunc(value * 72));
    default: return 0;
  }
}

void AutoSizeLabels(LabelRecord& l, bool resize) {
  if (resize) {
    int32_t height = PaperHeight(l) - l.topMargin - l.bottomMargin;
    int32_t width = PaperWidth(l) - l.leftMargin - l.rightMargin;
    // Orientation 1 turns the sheet by a quarter, so the paper's width, less its left and right
    // margins, becomes the height to share out.
    if (l.orientation == 1) {
      height = PaperWidth(l) - l.rightMargin - l.leftMargin;
      width = PaperHeight(l) - l.bottomMargin - l.topMargin;
    }
    // There is one gap fewer than there are labels. With 760 points of height, 4 labels down and a
    // gap of 8, each label gets (760 - 24) / 4 = 184; any remainder of the division stays unused
    // at the end.
    l.labelHeight = int16_t((height - l.verticalGap * (Down(l) - 1)) / Down(l));
    l.labelWidth = int16_t((width - l.horizontalGap * (Across(l) - 1)) / Across(l));
  }
  // This runs without a resize too, because the counts may have shrunk: first label 20 on a sheet
  // now 2 by 5 becomes 10.
  l.firstLabel = int16_t(std::clamp<int32_t>(l.firstLabel, 1, Across(l) * Down(l)));
  l.layoutChanged = 1;
}

// Besides answering the geometry, this stores the scale and the labels' box in the label, so even
// a click updates them. Sizes are held to at least 1 to keep the ratios defined for an empty paper
// or area.
PreviewGeometry ComputePreview(LabelRecord& l, const TbRect& area, bool landscapePage) {
  PreviewGeometry g;
  const int32_t longer = std::max(PaperWidth(l), PaperHeight(l)), shorter = std::min(PaperWidth(l), PaperHeight(l));
  const double shownWidth = std::max(landscapePage ? shorter : longer, 1);
  const double shownHeight = std::max(landscapePage ? longer : shorter, 1);
  const double W = std::max(area.right - area.left, 1), H = std::max(area.bottom - area.top, 1);
  TbRect paper = area;
  // When the area is flatter than the paper, the height sets the scale and the paper is centred
  // across; otherwise the width does and it is centred down. An 800 by 600 sheet in a 300 by 200
  // area takes scale 1/3 and an inset of 16 on each side.
  if (H / W < shownHeight / shownWidth) {
    g.scale = H / shownHeight;
    const int16_t inset = int16_t((W - shownWidth * g.scale) * 0.5);
    paper.left = int16_t(paper.left + inset);
    paper.right = int16_t(paper.right - inset);
  } else {
    g.scale = W / shownWidth;
    const int16_t inset = int16_t((H - shownHeight * g.scale) * 0.5);
    paper.top = int16_t(paper.top + inset);
    paper.bottom = int16_t(paper.bottom - inset);
  }
  l.previewScale = g.scale;
  g.paper = paper;
  g.labels = TbRect{int16_t(paper.top + l.topMargin * g.scale), int16_t(paper.left + l.leftMargin * g.scale),
                    int16_t(paper.bottom - l.bottomMargin * g.scale), int16_t(paper.right - l.rightMargin * g.scale)};
  l.labelsArea = g.labels;
  return g;
}

// With 3 across and 4 down, number 5 has index 4: fill order 0 goes along the rows and puts it in
// column 1, row 1, while the other order goes down the columns and puts it in column 1, row 0.
TbRect PreviewCell(const LabelRecord& l, const PreviewGeometry& g, int32_t number) {
  const int32_t index = number - 1;
  const int32_t column = l.fillOrder == 0 ? index % Across(l) : index / Down(l);
  const int32_t row = l.fillOrder == 0 ? index / Across(l) : index % Down(l);
  // The step is cut to whole pixels before it is multiplied, which keeps the cells evenly spaced.
  // A step of 33.7 becomes 33, so the tenth column starts 297 pixels in, not 303.
  const int32_t stepH = int32_t((l.labelWidth + l.horizontalGap) * g.scale);
  const int32_t stepV = int32_t((l.labelHeight + l.verticalGap) * g.scale);
  const int16_t left = int16_t(g.labels.left + column * stepH), top = int16_t(g.labels.top + row * stepV);
  return TbRect{top, left, int16_t(top + l.labelHeight * g.scale), int16_t(left + l.labelWidth * g.scale)};
}

void DrawPagePreview(VPainter& p, LabelRecord& l, const TbRect& area, bool landscapePage) {
  const TbRect inset{int16_t(area.top + 1), int16_t(area.left + 1), int16_t(area.bottom - 1), int16_t(area.right - 1)};
  static const uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  p.SetFillPatternBits(kSolid);
  p.SetLinePatternBits(kSolid);
  p.SetFillRGB(RGB(255, 255, 255));
  p.PaintRectCoords(area.left, area.top, area.right - area.left, area.bottom - area.top);
  p.SetLineRGB(RGB(128, 128, 128));
  p.SetLineSize(1);
  p.FrameRectCoords(area.left, area.top, area.right - area.left, area.bottom - area.top);
  const PreviewGeometry g = ComputePreview(l, inset, landscapePage);
  p.SetLineRGB(RGB(0, 0, 0));
  p.FrameRectCoords(g.paper.left, g.paper.top, g.paper.right - g.paper.left, g.paper.bottom - g.paper.top);
  p.SetLineRGB(RGB(160, 160, 160));
  p.DrawLineCoords(g.labels.left, g.paper.top, g.labels.left, g.paper.bottom);
  p.DrawLineCoords(g.labels.right, g.paper.top, g.labels.right, g.paper.bottom);
  p.DrawLineCoords(g.paper.left, g.labels.top, g.paper.right, g.labels.top);
  p.DrawLineCoords(g.paper.left, g.labels.bottom, g.paper.right, g.labels.bottom);
  SetTextFont(p, 1, 9, 1);
  p.SetTextRGB(RGB(0, 0, 0));
  for (int32_t n = 1; n <= Across(l) * Down(l); ++n) {
    const TbRect c = PreviewCell(l, g, n);
    const VRoundRect cell(c.left, c.top, c.right - c.left, c.bottom - c.top, 6, 6);
    // The shade goes on before the frame, so that the fill can't cover the outline.
    if (n < l.firstLabel) {
      p.SetFillRGB(RGB(204, 204, 204));
      p.PaintRoundRect(cell);
    }
    p.SetLineRGB(RGB(0, 0, 0));
    p.FrameRoundRect(cell);
    // Numbers count from the first label printed: with first label 4, cell 4 shows 1 and cell 6
    // shows 3.
    if (n < l.firstLabel) continue;
    VStr<255> number;
    number.FromCString(std::to_string(n - l.firstLabel + 1).c_str(), kCharSetMac);
    const int32_t h = c.left + (c.right - c.left) / 2 - 4, v = c.top + (c.bottom - c.top) / 2 + 6;
    p.DrawTextInRect(number, 0, 0, VRect(h, v - 12, 40, 14), false);
  }
  l.previewDrawn = 1;
}

bool ClickPagePreview(LabelRecord& l, const TbRect& area, bool landscapePage, TbPoint point) {
  const PreviewGeometry g = ComputePreview(l, area, landscapePage);
  for (int32_t n = 1; n <= Across(l) * Down(l); ++n) {
    const TbRect c = PreviewCell(l, g, n);
    // The right and bottom edges are excluded, so with no gap a pixel on a shared edge belongs to
    // one cell only.
    if (point.v < c.top || point.v >= c.bottom || point.h < c.left || point.h >= c.right) continue;
    // A click on the current first label, like one outside the cells, changes nothing and leaves
    // the drawn flag as it is.
    if (n == l.firstLabel) return false;
    l.firstLabel = int16_t(n);
    l.previewDrawn = 0;
    return true;
  }
  return false;
}
