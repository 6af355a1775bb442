// VI_Handler_2000: the objects that show a value on a scale or a grid (button grids, thermometers,
// sliders and dials) and scroll bars. The value's place is the information block's; an empty range
// shows the value at the start.
#include <algorithm>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFrameControls.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbPortContext.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ColorIconPlotting.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/graphics/StPortSetter.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/DimRectServices.h"
#include "toolbox/looks/LookColors.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_2000.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/SystemColors.h"

namespace {

constexpr int32_t kFillEntry = 30;
// A block is 6 pixels long and the next starts 9 after it, which leaves a gap of 3.
constexpr int32_t kBlockLength = 6;
constexpr int32_t kBlockStep = 9;

void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

const uint8_t* Pattern(int which) { return TbStandardPatterns()[which].pat; }

// The boundaries of the span divided into `count` parts: each moves by what is left over the
// parts still to place.
std::vector<int32_t> Boundaries(int32_t from, int32_t to, int32_t count) {
  std::vector<int32_t> edges;
  int32_t edge = from;
  for (int32_t left = count; left > 0; --left) {
    // Dividing what is left by the parts still to place spreads the rounding: 0 to 10 in 3 parts
    // gives 3, 6 and 10. The last step divides by one, so the last boundary is exactly the end.
    // The start itself is not in the list.
    edge += (to - edge) / left;
    edges.push_back(edge);
  }
  return edges;
}

// The fill colour of thermometers and dials: the object's own back colour, else entry 30.
void SetFillColor(VI_Handler& look, const VIObj& object) {
  // Zero is a real colour here; only negative values fall back to the table.
  if (object.data.backColor >= 0) {
    TbRGBColor c;
    LongToRGB(object.data.backColor, &c);
    Fore(c);
  } else {
    look.SetForeColorFromTable(kFillEntry);
  }
}

}  // namespace

// Reports 0 by 0 when the icon cannot be loaded or its layout cannot be read. DrawRuler then works
// with a thumb of no size.
void DialogIconSize(int16_t number, int16_t* width, int16_t* height) {
  *width = *height = 0;
  TbHandle data = LoadDialogIcon(number);
  if (!data) return;
  TbColorIconLayout layout;
  if (TbReadColorIconLayout(*data, TbGetHandleSize(data), &layout)) {
    *width = int16_t(layout.width());
    *height = int16_t(layout.height());
  }
  TbDisposeHandle(data);
}

// Plots the icon in its own size from the given upper left corner and draws nothing when it cannot
// be loaded or read. The data is loaded for each call and released here, so the caller has nothing
// to free.
void DrawDialogIconAt(int16_t number, int16_t left, int16_t top) {
  TbHandle data = LoadDialogIcon(number);
  if (!data) return;
  TbColorIconLayout layout;
  if (TbReadColorIconLayout(*data, TbGetHandleSize(data), &layout)) {
    TbRect at{top, left, int16_t(top + layout.height()), int16_t(left + layout.width())};
    PlotColorIcon(at, data);
  }
  TbDisposeHandle(data);
}


// Paints the filled part in the port's fore colour, so that colour has to be set beforehand.
// Vertical blocks are counted from the bottom up, horizontal ones from the left.
void FillThermometerBlocks(const VI_ThermoRulerInfo& info) {
  const TbRect B = info.bounds;
  const bool vertical = info.vertical != 0;
  const int32_t length = vertical ? B.bottom - B.top : B.right - B.left;
  // Only whole steps count: a length of 100 at fraction 0.5 gives 0.5 * 102 / 9 = 5.67, so 5
  // blocks. At fraction 1 it gives 11, and the last one, from 93 to 99, is cut to 98 to stay
  // inside the edge. An empty range gives none.
  const int32_t blocks = info.GetRange() > 0 ? int32_t(info.GetFraction() * (length + 2) / kBlockStep) : 0;
  for (int32_t k = 0; k < blocks; ++k) {
    TbRect block{};
    if (vertical) {
      int32_t bottom = B.bottom - 3 - k * kBlockStep + 1;
      int32_t top = std::max<int32_t>(bottom - kBlockLength, B.top + 2);
      block = TbRect{int16_t(top), int16_t(B.left + 2), int16_t(bottom), int16_t(B.right - 2)};
    } else {
      int32_t left = B.left + 3 + k * kBlockStep;
      int32_t right = std::min<int32_t>(left + kBlockLength, B.right - 2);
      block = TbRect{int16_t(B.top + 2), int16_t(left), int16_t(B.bottom - 2), int16_t(right)};
    }
    TbFillRect(&block, Pattern(kTbBlackPattern));
  }
}

// Draws the grid lines for all cells and then redraws the chosen cell as pressed. The handler is
// needed only to find that cell's rectangle.
void DrawBevelledButtonGrid(VI_Handler& look, VIObj& object) {
  double c = 0, n = 0;
  object.GetTitleRange(&c, &n);
  // At least one column and one row, so the division always has a part to place and the whole area
  // is drawn as a single button at the least.
  const int32_t columns = std::max(1, int32_t(c)), rows = std::max(1, int32_t(n));
  const TbRect& r = object.data.bounds;
  ResetPortPen();
  const std::vector<int32_t> xs = Boundaries(r.left, r.right, columns), ys = Boundaries(r.top, r.bottom, rows);
  // Each boundary is the first pixel after a cell, so the cell's dark edge takes the two pixels
  // before it. With 30 pixels in 3 columns the boundaries are 10, 20 and 30, and the dark lines
  // lie on 8 and 9, 18 and 19, 28 and 29.
  for (int32_t x : xs) {
    Fore(gStandardColors.buttonShadow);
    DrawLineBetween(x - 2, r.top, x - 2, r.bottom - 1);
    Fore(gStandardColors.buttonText);
    DrawLineBetween(x - 1, r.top, x - 1, r.bottom - 1);
  }
  for (int32_t y : ys) {
    Fore(gStandardColors.buttonShadow);
    DrawLineBetween(r.left, y - 2, r.right - 1, y - 2);
    Fore(gStandardColors.buttonText);
    DrawLineBetween(r.left, y - 1, r.right - 1, y - 1);
  }
  Fore(gStandardColors.buttonHighlight);
  DrawLineBetween(r.left, r.top, r.left, r.bottom - 1);
  DrawLineBetween(r.left, r.top, r.right - 1, r.top);
  // The highlight starts the next cell, so the last boundary is left out: it equals the right edge
  // of the bounds and lies outside them.
  for (size_t i = 0; i + 1 < xs.size(); ++i) DrawLineBetween(xs[i], r.top, xs[i], r.bottom - 1);
  for (size_t i = 0; i + 1 < ys.size(); ++i) DrawLineBetween(r.left, ys[i], r.right - 1, ys[i]);
  TbRect cell;
  if (look.GetGridCellRect(r, int16_t(object.data.value), int16_t(columns), int16_t(rows), cell)) {
    TbRect inside = cell;
    TbInsetRect(&inside, 1, 1);
    // Moves the cell's picture one pixel down and to the right, as a pressed button shows it. The
    // shadow path that follows covers exactly the column and row this leaves open, so it must come
    // after the scroll.
    TbScrollRect(&inside, 1, 1, nullptr);
    Fore(gStandardColors.buttonShadow);
    DrawPath({{cell.left + 1, cell.bottom - 2}, {cell.left + 1, cell.top + 1}, {cell.right - 2, cell.top + 1}});
    Fore(gStandardColors.buttonText);
    DrawPath({{cell.left, cell.bottom - 1}, {cell.left, cell.top}, {cell.right - 1, cell.top}});
    Fore(gStandardColors.buttonHighlight);
    DrawPath({{cell.right - 1, cell.top}, {cell.right - 1, cell.bottom - 1}, {cell.left, cell.bottom - 1}});
  }
  ResetPortColors();
}

void VI_Handler_2000::DrawButtonGrid(VIObj& object) { DrawBevelledButtonGrid(*this, object); }

// Draws a sunken trough two pixels thick, then the blocks and the scale. Nothing is drawn when the
// information block says it is hidden.
void VI_Handler_2000::DrawThermometer(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  const TbRect B = info.bounds;
  TbRGBBackColor(&gStandardColors.buttonFace);
  TbEraseRect(&B);
  Fore(gStandardColors.buttonShadow);
  DrawPath({{B.left, B.bottom - 1}, {B.left, B.top}, {B.right - 2, B.top}});
  Fore(gStandardColors.highlightText);
  DrawPath({{B.right - 1, B.top}, {B.right - 1, B.bottom - 1}, {B.left, B.bottom - 1}});
  Fore(gStandardColors.buttonText);
  DrawPath({{B.left + 1, B.bottom - 2}, {B.left + 1, B.top + 1}, {B.right - 2, B.top + 1}});
  SetForeToAverage(gStandardColors.highlightText, gStandardColors.buttonFace);
  DrawPath({{B.right - 2, B.top + 1}, {B.right - 2, B.bottom - 2}, {B.left + 1, B.bottom - 2}});
  ApplyObjectColors(object);
  // Set directly before the blocks, because they are filled with whatever fore colour the port has
  // at that moment.
  SetFillColor(*this, object);
  FillThermometerBlocks(info);
  DrawGraduation(object, info, -1, false, false);
}

// Draws a groove eight pixels wide, the scale and then the thumb icon. The thumb's size is read
// from the icon and decides how far it can travel.
void VI_Handler_2000::DrawRuler(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  const TbRect B = info.bounds;
  const bool vertical = info.vertical != 0;
  const int16_t icon = vertical ? kVerticalThumbIcon : kHorizontalThumbIcon;
  int16_t thumbWidth = 0, thumbHeight = 0;
  DialogIconSize(icon, &thumbWidth, &thumbHeight);
  TbRGBBackColor(&gStandardColors.buttonFace);
  Fore(gStandardColors.buttonFace);
  if (vertical) {
    // The black pattern paints solid in the fore colour, which is the button face here, so the
    // groove is not black.
    TbRect groove{B.top, int16_t(B.left + 3), B.bottom, int16_t(B.left + 11)};
    TbFillRect(&groove, Pattern(kTbBlackPattern));
    Fore(gStandardColors.buttonText);
    DrawLineBetween(B.left + 3, B.top + 6, B.left + 3, B.bottom - 1);
    DrawLineBetween(B.left + 3, B.bottom - 1, B.left + 10, B.bottom - 1);
    DrawLineBetween(B.left + 10, B.bottom - 1, B.left + 10, B.top);
    Fore(gStandardColors.highlightText);
    DrawLineBetween(B.left + 9, B.top, B.left + 3, B.top);
    DrawLineBetween(B.left + 3, B.top, B.left + 3, B.bottom - 2);
    DrawLineBetween(B.left + 7, B.top + 3, B.left + 7, B.bottom - 4);
  } else {
    TbRect groove{int16_t(B.top + 3), B.left, int16_t(B.top + 11), B.right};
    TbFillRect(&groove, Pattern(kTbBlackPattern));
    Fore(gStandardColors.buttonText);
    DrawLineBetween(B.left + 6, B.top + 3, B.right - 1, B.top + 3);
    DrawLineBetween(B.right - 1, B.top + 3, B.right - 1, B.top + 10);
    DrawLineBetween(B.right - 1, B.top + 10, B.left, B.top + 10);
    Fore(gStandardColors.highlightText);
    DrawLineBetween(B.left, B.top + 9, B.left, B.top + 3);
    DrawLineBetween(B.left, B.top + 3, B.right - 2, B.top + 3);
    DrawLineBetween(B.left + 3, B.top + 7, B.right - 4, B.top + 7);
  }
  // Put into the information block before that is handed to DrawGraduation, so the scale is drawn
  // with the thumb's size known.
  info.SetThumbSize(thumbWidth, thumbHeight);
  // The thumb's near edge moves over the length less its own size: 100 long with a thumb of 11
  // leaves 89, and fraction 0.5 puts it 44 along. A groove shorter than the thumb leaves no
  // travel, and the thumb stays at the start.
  const int32_t free = vertical ? (B.bottom - B.top) - thumbHeight : (B.right - B.left) - thumbWidth;
  const int32_t along = int32_t(std::max(0.0, info.GetFraction()) * std::max(free, 0));
  DrawGraduation(object, info, -1, false, true);
  ResetPortColors();
  // The icon goes on last, over the groove and the scale. A vertical ruler counts from the bottom,
  // so a larger value moves the thumb up.
  if (vertical)
    DrawDialogIconAt(icon, B.left, int16_t(B.bottom - thumbHeight - along));
  else
    DrawDialogIconAt(icon, int16_t(B.left + along), B.top);
}

// Draws a half-round gauge that fills clockwise from the left end to the right. The port's clip is
// narrowed while it draws and put back at the end, and the pen state is restored as well.
void VI_Handler_2000::DrawDial(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  const TbRect& r = object.data.bounds;
  TbRegion* kept = TbNewRgn();
  TbGetClip(kept);
  TbRegion* clip = TbNewRgn();
  TbRectRgn(clip, &r);
  TbSectRgn(clip, kept, clip);
  TbSetClip(clip);
  // Twice as high as the bounds, so that its upper half fills them: top 10 and bottom 60 give an
  // oval down to 110 with its centre at 60. The clip cuts off the lower half.
  const TbRect oval{r.top, r.left, int16_t(2 * r.bottom - r.top), r.right};
  // The sweep starts at -90, nine o'clock. Fraction 0.25 gives 45 degrees filled and leaves 135
  // for the rest. At either end one of the two arcs has no sweep and is skipped.
  const int16_t angle = int16_t(std::clamp(info.GetFraction(), 0.0, 1.0) * 180);
  TbPenState pen;
  TbGetPenState(&pen);
  SetFillColor(*this, object);
  if (angle > 0) TbFillArc(&oval, -90, angle, Pattern(kTbBlackPattern));
  // The white pattern shows the back colour, so this has to be set before the unfilled part is
  // painted.
  TbRGBBackColor(&gStandardColors.buttonFace);
  if (angle < 180) TbFillArc(&oval, int16_t(-90 + angle), int16_t(180 - angle), Pattern(kTbWhitePattern));
  TbRGBColor blend;
  AverageColors(gStandardColors.highlightText, gStandardColors.buttonFace, &blend);
  TbRGBColor shadowBlend;
  AverageColors(gStandardColors.buttonShadow, gStandardColors.highlightText, &shadowBlend);
  // The rim is drawn twice, first with a pen two pixels wide and then with one pixel over its
  // outer side, which leaves two shades next to each other.
  TbPenSize(2, 1);
  TbForeColor(kTbBlackColor);
  TbFrameArc(&oval, -90, 135);
  Fore(gStandardColors.buttonShadow);
  // This short arc softens the change from dark to light. It covers 40 to 50 degrees, but the
  // light arc from 45 on is drawn over it, so only 40 to 45 stays visible.
  TbFrameArc(&oval, 40, 10);
  Fore(blend);
  TbFrameArc(&oval, 45, 45);
  TbPenSize(1, 1);
  Fore(gStandardColors.buttonShadow);
  TbFrameArc(&oval, -90, 135);
  Fore(shadowBlend);
  TbFrameArc(&oval, 40, 10);
  Fore(gStandardColors.highlightText);
  TbFrameArc(&oval, 45, 45);
  DrawLineBetween(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
  Fore(blend);
  DrawLineBetween(r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2);
  TbSetPenState(&pen);
  // Dims the finished dial while the narrowed clip is still in force.
  if (!(object.data.flags & kIObjEnabled)) DimRect(r);
  TbSetClip(kept);
  TbDisposeRgn(clip);
  TbDisposeRgn(kept);
}

// Fills the track through the port, then has the system draw the arrows and thumb into the port's
// device context. Without a context only the track appears, and the function returns before the
// origin is pushed, so there is nothing to pop.
void VI_Handler_2000::DrawScrollBar(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  RGBSaver colors;
  const TbRect& r = object.data.bounds;
  SetForeColorRef(GetSysColor(COLOR_BTNFACE));
  SetBackColorRef(GetSysColor(COLOR_BTNHIGHLIGHT));
  // The grey pattern mixes the two system colours just set, face and highlight, into the track's
  // dotted tone.
  TbFillRect(&r, Pattern(kTbGrayPattern));
  TbPortContext context;
  HDC dc = context.dc();
  if (!dc) return;
  object.PushOrigin();
  const uint32_t alignment = SetTextAlign(dc, TA_LEFT);
  // The longer side gives the direction; a square bar counts as vertical.
  const bool horizontal = r.bottom - r.top < r.right - r.left;
  if (horizontal) {
    const int32_t arrow = r.bottom - r.top;
    // The arrow buttons are squares as long as the bar is thick. RECT lists left, top, right,
    // bottom, whereas TbRect starts with top, left.
    RECT first{r.left, r.top, r.left + arrow, r.bottom}, second{r.right - arrow, r.top, r.right, r.bottom};
    DrawFrameControl(dc, &first, DFC_SCROLL, DFCS_SCROLLLEFT);
    DrawFrameControl(dc, &second, DFC_SCROLL, DFCS_SCROLLRIGHT);
    const int32_t thumb = GetSystemMetrics(SM_CYVTHUMB);
    // What the thumb can travel between the arrows. A bar 200 wide with arrows and thumb of 16
    // each leaves 152, and fraction 0.5 starts the thumb at 16 + 76 = 92 from the left. With no
    // travel left, no thumb is drawn.
    const int32_t free = (r.right - r.left) - 2 * arrow - thumb;
    if (free > 0) {
      const int32_t start = r.left + arrow + int32_t(free * std::clamp(info.GetFraction(), 0.0, 1.0));
      RECT t{start, r.top, start + thumb, r.bottom};
      DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
  } else {
    const int32_t arrow = r.right - r.left;
    RECT first{r.left, r.top, r.right, r.top + arrow}, second{r.left, r.bottom - arrow, r.right, r.bottom};
    DrawFrameControl(dc, &first, DFC_SCROLL, DFCS_SCROLLUP);
    DrawFrameControl(dc, &second, DFC_SCROLL, DFCS_SCROLLDOWN);
    const int32_t thumb = GetSystemMetrics(SM_CXHTHUMB);
    const int32_t free = (r.bottom - r.top) - 2 * arrow - thumb;
    if (free > 0) {
      const int32_t start = r.top + arrow + int32_t(free * std::clamp(info.GetFraction(), 0.0, 1.0));
      RECT t{r.left, start, r.right, start + thumb};
      DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
  }
  // SetTextAlign returned the previous setting when it was changed above, and that setting goes
  // back into the context here.
  SetTextAlign(dc, alignment);
  object.PopOrigin();
}
