// VI_Handler_MacOS: thermometers, rulers and dials, filled in 50 % dithers (two blues for the
// look's own colours), and button grids with their pressed cell. The value's place is the
// information block's, with a one-pixel thumb.
#include <algorithm>
#include <vector>

#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/DimRectServices.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_MacOS.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/SystemColors.h"

namespace {

constexpr TbRGBColor kDeepBlue{0x0000, 0x1B1B, 0xB0B0};
constexpr TbRGBColor kLightBlue{0xC0C0, 0xCACA, 0xFFFF};
constexpr TbRGBColor kNavy{0x0000, 0x0000, 0x8080};

const uint8_t* Pattern(int which) { return TbStandardPatterns()[which].pat; }

void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }
void Back(const TbRGBColor& c) { TbRGBBackColor(&c); }

// The part of the block's inside the value fills, and the rest.
struct GaugeParts {
  TbRect fill, rest;
};

// Splits the inside of the one-pixel frame at the indicator, measured from the bottom when
// vertical and from the left otherwise. Both parts share that edge, so no gap is left. An inside
// from 1 to 99 with indicator 40 fills 1 to 41 across, or 59 to 99 upright. A larger indicator
// stops at the far edge.
GaugeParts PartsOf(VI_ThermoRulerInfo& info) {
  TbRect I = info.bounds;
  TbInsetRect(&I, 1, 1);
  GaugeParts parts{I, I};
  const int32_t at = info.indicator;
  if (info.vertical) {
    parts.fill.top = int16_t(std::max<int32_t>(I.top, I.bottom - at));
    parts.rest.bottom = parts.fill.top;
  } else {
    parts.fill.right = int16_t(std::min<int32_t>(I.right, I.left + at));
    parts.rest.left = parts.fill.right;
  }
  return parts;
}

// The fill and the rest: blue dithers in the look's own colours, else the dark grey pattern in the
// object's colours.
void FillParts(const VIObj& object, const GaugeParts& parts) {
  // With an object's own colour only the fill is painted, so the caller must have prepared the
  // rest: the thermometer with a grey pattern, the ruler by erasing.
  if (object.data.foreColor != -1) {
    TbFillRect(&parts.fill, Pattern(kTbDarkGrayPattern));
    return;
  }
  // The grey pattern takes half its pixels from the fore colour and half from the back colour, so
  // two colours mix into a third.
  Back(kDeepBlue);
  Fore(kLightBlue);
  TbFillRect(&parts.fill, Pattern(kTbGrayPattern));
  Back(kRGBWhite);
  TbFillRect(&parts.rest, Pattern(kTbGrayPattern));
}

// The value's place with a one-pixel thumb, so that the fill ends at the value itself.
void PrepareInfo(VI_ThermoRulerInfo& info) { info.SetThumbSize(1, 1); }

// Boundaries of the span in `count` parts: each moves by what is left over the parts to place.
std::vector<int32_t> Boundaries(int32_t from, int32_t to, int32_t count) {
  std::vector<int32_t> edges{from};
  int32_t edge = from;
  for (int32_t k = 0; k < count; ++k) {
    // Dividing what is left spreads the rounding over the parts: 0 to 10 in 3 parts gives 0, 3, 6,
    // 10. The last step divides by 1, so the final boundary is exactly the end of the span.
    edge += (to - edge) / (count - k);
    edges.push_back(edge);
  }
  return edges;
}

}  // namespace

void VI_Handler_MacOS::DrawThermometer(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  PrepareInfo(info);
  const TbRect B = info.bounds;
  if (object.data.foreColor != -1) TbFillRect(&B, Pattern(kTbGrayPattern));
  TbFrameRect(&B);
  // The graduation comes before the fill, so the fill covers it wherever they overlap. DrawRuler
  // takes the opposite order and keeps its marks on top.
  DrawGraduation(object, info, -1, false, false);
  FillParts(object, PartsOf(info));
}

void VI_Handler_MacOS::DrawRuler(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  PrepareInfo(info);
  const TbRect B = info.bounds;
  TbEraseRect(&B);
  TbFrameRect(&B);
  FillParts(object, PartsOf(info));
  DrawGraduation(object, info, -1, false, false);
}

void VI_Handler_MacOS::DrawDial(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  PrepareInfo(info);
  const TbRect B = info.bounds;
  ClipTo clip(B);
  // The oval is twice as high as the bounds, so its upper half fills them: bounds from 10 to 60
  // give an oval from 10 to 110. The clip cuts off the lower half.
  const TbRect D{B.top, B.left, int16_t(2 * B.bottom - B.top), B.right};
  const double range = info.maximum - info.minimum;
  // The value becomes an angle from 0 to 180 degrees: 25 in a range of 0 to 100 gives 45. An empty
  // or reversed range gives 0 and avoids the division.
  const int16_t c =
      range > 0 ? int16_t(std::clamp((info.value - info.minimum) / (range / 180), 0.0, 180.0)) : int16_t(0);
  const bool ownColors = object.data.foreColor == -1;
  if (ownColors) Fore(kNavy);
  TbFillArc(&D, -90, c, Pattern(kTbBlackPattern));
  // The white part starts where the fill ends: at 45 degrees it starts at -45 and spans 135. A
  // full dial has nothing left to paint.
  if (c != 180) TbFillArc(&D, int16_t(c - 90), int16_t(180 - c), Pattern(kTbWhitePattern));
  if (ownColors) TbForeColor(kTbBlackColor);
  TbPenNormal();
  TbFrameArc(&D, -90, 180);
  DrawLineBetween(B.left, B.bottom - 1, B.right - 1, B.bottom - 1);
  // Dimming comes last so that it covers the whole finished dial.
  if (!(object.data.flags & kIObjEnabled)) DimRect(B);
}

void VI_Handler_MacOS::DrawButtonGrid(VIObj& object) {
  double c = 0, n = 0;
  object.GetTitleRange(&c, &n);
  // The limits ensure at least one column and one row, so each list below has at least two
  // boundaries.
  const int32_t columns = std::clamp(int32_t(c), 1, 100), rows = std::clamp(int32_t(n), 1, 100);
  const TbRect& r = object.data.bounds;
  ResetPortPen();
  const std::vector<int32_t> xs = Boundaries(r.left, r.right, columns), ys = Boundaries(r.top, r.bottom, rows);
  for (size_t k = 1; k < xs.size(); ++k) {
    Fore(gStandardColors.buttonShadow);
    // A boundary is the first pixel of the next cell, so the shadow and black lines at - 2 and - 1
    // are the last two columns of the cell before it.
    DrawLineBetween(xs[k] - 2, r.top, xs[k] - 2, r.bottom - 1);
    TbForeColor(kTbBlackColor);
    DrawLineBetween(xs[k] - 1, r.top, xs[k] - 1, r.bottom - 1);
  }
  for (size_t k = 1; k < ys.size(); ++k) {
    Fore(gStandardColors.buttonShadow);
    DrawLineBetween(r.left, ys[k] - 2, r.right - 2, ys[k] - 2);
    TbForeColor(kTbBlackColor);
    DrawLineBetween(r.left, ys[k] - 1, r.right - 1, ys[k] - 1);
  }
  // The white lines come after the dark ones and so win where they cross, at the top and left of
  // each cell.
  TbForeColor(kTbWhiteColor);
  for (size_t k = 0; k + 1 < xs.size(); ++k) DrawLineBetween(xs[k], r.top, xs[k], r.bottom - 1);
  for (size_t k = 0; k + 1 < ys.size(); ++k) DrawLineBetween(r.left, ys[k], r.right - 1, ys[k]);
  TbRect C;
  if (GetGridCellRect(r, int16_t(object.data.value), int16_t(columns), int16_t(rows), C)) {
    TbRect inside = C;
    TbInsetRect(&inside, 1, 1);
    // Moving the inside by one pixel makes the cell's contents look pushed in. The shadow path
    // below covers the row and column this vacates.
    TbScrollRect(&inside, 1, 1, nullptr);
    Fore(gStandardColors.buttonShadow);
    DrawPath({{C.left + 1, C.bottom - 2}, {C.left + 1, C.top + 1}, {C.right - 2, C.top + 1}});
    TbForeColor(kTbBlackColor);
    DrawPath({{C.left, C.bottom - 1}, {C.left, C.top}, {C.right - 1, C.top}});
    TbForeColor(kTbWhiteColor);
    // Black at the top left and white at the bottom right reverse the cell's raised edges.
    DrawPath({{C.right - 1, C.top}, {C.right - 1, C.bottom - 1}, {C.left, C.bottom - 1}});
  }
  ResetPortColors();
}
