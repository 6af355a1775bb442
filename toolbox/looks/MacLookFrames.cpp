// VI_Handler_MacOS: frames of fields and texts by their look number (1 plain, 2 dotted, 3 shadowed
// below, 4 shadowed above, 5 double), rectangles, rounded rectangles, ovals and lines, pressed
// edges and group boxes. A look number a shape has no drawing for sets notHandled.
#include <algorithm>
#include <optional>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookColors.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_MacOS.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/SystemColors.h"

namespace {

enum : int16_t { kPlainLook = 1, kDottedLook = 2, kRaisedLook = 3, kSunkenLook = 4, kDoubleLook = 5 };

constexpr uint8_t kSubAreaType = 23;
constexpr int32_t kBlackEntry = 10;
constexpr int32_t kHighlightEntry = 20;
constexpr int32_t kShadowEntry = 21;
constexpr int16_t kJustifyLeftValues[] = {0, 8, 10};
constexpr int16_t kJustifyRight = 9;
constexpr int16_t kJustifyCentre = 11;
constexpr int16_t kTitleInset = 7;
constexpr int32_t kWidestTitle = 32763;


void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

// The line an object's rectangle describes: from its top-left to its bottom-right corner, or from
// bottom-left to top-right when rising.
struct LineEnds {
  int32_t x1, y1, x2, y2;
  bool horizontal, vertical;
};

// A rectangle's right and bottom edges lie one past its last pixel, hence the - 1. The max keeps
// an empty rectangle from running backwards: it becomes a single point, which counts as both
// horizontal and vertical. A rectangle from top 10 to bottom 11 gives y 10 at both ends, a
// horizontal line.
LineEnds LineOf(const VIObj& object) {
  const TbRect& r = object.data.bounds;
  const int32_t x2 = std::max<int32_t>(r.left, r.right - 1), yBottom = std::max<int32_t>(r.top, r.bottom - 1);
  const bool rising = object.data.lineRising != 0;
  LineEnds e{r.left, rising ? yBottom : r.top, x2, rising ? r.top : yBottom, false, false};
  e.horizontal = e.y1 == e.y2;
  e.vertical = e.x1 == e.x2;
  return e;
}

}  // namespace

// Frames the object outside its bounds, so its contents are not drawn over. A look number without
// a case draws no frame but still gets the focus ring, if it has one, and the reset of the port's
// colours.
void VI_Handler_MacOS::DrawPlainObject(VIObj& object) {
  const TbRect C = GrownRect(object.data.bounds, 1);
  TbPenNormal();
  switch (GetObjectLook(object)) {
    case kPlainLook:
    case kDottedLook: {
      PenKeeper pen;
      if (object.data.borderStyle == kDottedLook) TbPenPat(StandardPattern(kTbGrayPattern));
      TbFrameRect(&C);
      break;
    }
    case kRaisedLook:
      TbFrameRect(&C);
      SetForeToMidColor();
      // C.bottom and C.right lie one past the frame's last row and column, so the shadow falls
      // outside it. For bounds from 10 to 20 the frame runs from 9 to 20 and the shadow lies at
      // 21.
      DrawPath({{C.left + 1, C.bottom}, {C.right, C.bottom}, {C.right, C.top + 1}});
      break;
    case kSunkenLook:
      TbFrameRect(&C);
      SetForeToMidColor();
      DrawPath({{C.left - 1, C.bottom + 1}, {C.left - 1, C.top - 1}, {C.right - 1, C.top - 1}});
      break;
    case kDoubleLook:
      // The bounds are grown only for the call and put back after it, so the two InsetBounds calls
      // must stay paired.
      object.InsetBounds(-1, -1);
      DrawRectangle(object);
      object.InsetBounds(1, 1);
      break;
    default:
      break;
  }
  if (object.data.objectType == kSubAreaType && (object.data.flags & kIObjFocus)) {
    PenKeeper pen;
    TbPenNormal();
    TbForeColor(kTbBlackColor);
    // Three pixels out leaves one pixel free between this ring and the plain frame: for a left
    // edge at 10 the frame is at 9 and the ring at 7.
    const TbRect ring = GrownRect(object.data.bounds, 3);
    TbFrameRect(&ring);
  }
  ResetPortColors();
}

// Draws the border and, for looks 3 and 4, shrinks the object's bounds to the area inside it, so a
// second call would draw a smaller rectangle. Bounds from 0 to 20 become 2 to 19 with look 3 and 1
// to 18 with look 4.
void VI_Handler_MacOS::DrawRectangle(VIObj& object) {
  TbRect C = object.data.bounds;
  TbForeColor(kTbBlackColor);
  switch (object.data.borderStyle) {
    case kRaisedLook:
      // The path and the frame lie side by side, which makes the top and left edges two pixels
      // thick. Look 4 does the same at the bottom and right.
      DrawPath({{C.right - 1, C.top}, {C.left, C.top}, {C.left, C.bottom - 2}});
      C.top = int16_t(C.top + 1);
      C.left = int16_t(C.left + 1);
      TbFrameRect(&C);
      break;
    case kSunkenLook:
      C.bottom = int16_t(C.bottom - 1);
      C.right = int16_t(C.right - 1);
      DrawPath({{C.right, C.top + 1}, {C.right, C.bottom}, {C.left + 1, C.bottom}});
      TbFrameRect(&C);
      break;
    case kDoubleLook: {
      // A plain object gets its double frame outside its bounds, which stay as they are. For other
      // kinds the frame lies on the bounds, and the object's own bounds move in by 3; C keeps the
      // old ones for drawing.
      if (object.data.lookKind == kLookPlain)
        C = GrownRect(C, 3);
      else
        object.InsetBounds(3, 3);
      TbPenNormal();
      TbFrameRect(&C);
      TbInsetRect(&C, 2, 2);
      TbFrameRect(&C);
      return;
    }
    default:
      object.data.notHandled = 1;
      return;
  }
  TbInsetRect(&C, 1, 1);
  object.SetBounds(C);
}

void VI_Handler_MacOS::DrawRoundRect(VIObj& object) {
  // Only the double look is drawn here; the others are reported through notHandled before anything
  // is drawn.
  if (object.data.borderStyle != kDoubleLook) {
    object.data.notHandled = 1;
    return;
  }
  TbPenNormal();
  TbRect r = object.data.bounds;
  TbFrameRoundRect(&r, 10, 10);
  TbInsetRect(&r, 2, 2);
  TbFrameRoundRect(&r, 10, 10);
}

void VI_Handler_MacOS::DrawOval(VIObj& object) {
  const TbRect r = object.data.bounds;
  const int16_t look = object.data.borderStyle;
  if (look == kRaisedLook || look == kSunkenLook) {
    PenKeeper pen;
    TbPenNormal();
    const bool ownColor = object.data.foreColor != -1;
    // The oval is drawn as two half arcs, the upper left from -135 degrees and the lower right
    // from 45, where 0 is at the top and angles run clockwise. The raised look has its white half
    // at the upper left, the sunken look at the lower right. An object with its own colour keeps
    // it and tells the halves apart by pen pattern.
    for (int half = 0; half < 2; ++half) {
      const bool white = (look == kRaisedLook) == (half == 0);
      if (!ownColor)
        Fore(white ? kRGBWhite : gStandardColors.buttonShadow);
      else if (look == kRaisedLook)
        TbPenPat(StandardPattern(half == 0 ? kTbWhitePattern : kTbBlackPattern));
      else if (half == 1)
        TbPenPat(StandardPattern(kTbWhitePattern));
      TbFrameArc(&r, int16_t(half == 0 ? -135 : 45), 180);
    }
    return;
  }
  if (look != kDoubleLook) {
    object.data.notHandled = 1;
    return;
  }
  TbPenNormal();
  TbRect inner = r;
  TbFrameOval(&inner);
  TbInsetRect(&inner, 2, 2);
  TbFrameOval(&inner);
}

void VI_Handler_MacOS::DrawLine(VIObj& object) {
  const LineEnds e = LineOf(object);
  PenKeeper pen;
  switch (object.data.borderStyle) {
    case kPlainLook:
    case kDottedLook:
      if (object.data.borderStyle == kDottedLook) TbPenPat(StandardPattern(kTbGrayPattern));
      DrawPenSizedLine(object);
      break;
    case kRaisedLook:
    case kSunkenLook: {
      TbPenNormal();
      // The second line lies below a horizontal line or to the right of a vertical one. A slanted
      // line gets no second line, only the one in the middle colour.
      const int32_t dx = e.vertical && !e.horizontal ? 1 : 0, dy = e.horizontal ? 1 : 0;
      if (dx || dy) DrawLineBetween(e.x1 + dx, e.y1 + dy, e.x2 + dx, e.y2 + dy);
      TbRGBColor fore;
      TbGetForeColor(&fore);
      SetForeToMidColor();
      DrawLineBetween(e.x1, e.y1, e.x2, e.y2);
      Fore(fore);
      break;
    }
    case kDoubleLook: {
      TbPenNormal();
      DrawLineBetween(e.x1, e.y1, e.x2, e.y2);
      // Here a slanted line is doubled too: dx is 0 for it, so dy is 1 and the copy lies one pixel
      // lower.
      const int32_t dx = e.vertical && !e.horizontal ? 1 : 0, dy = 1 - dx;
      DrawLineBetween(e.x1 + dx, e.y1 + dy, e.x2 + dx, e.y2 + dy);
      break;
    }
    default:
      break;
  }
}

void VI_Handler_MacOS::DrawPressedEdge(VIObj& object) {
  ResetPortPen();
  const TbRect& r = object.data.bounds;
  const bool set = object.data.value != 0;
  ShiftPressedInside(r, set);
  Fore(set ? kRGBBlack : kRGBWhite);
  // This path and the next share the corners at the bottom left and top right; the second is drawn
  // later, so its colour shows there.
  DrawPath({{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
  Fore(set ? kRGBWhite : kRGBBlack);
  DrawPath({{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}});
  Fore(gStandardColors.buttonShadow);
  if (set)
    DrawPath({{r.left + 1, r.bottom - 2}, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}});
  else
    DrawPath({{r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top + 1}});
  TbForeColor(kTbBlackColor);
}

void VI_Handler_MacOS::DrawGroupBox(VIObj& object) { DrawTitledGroupFrame(*this, object, GroupFrame::kEtchedInside); }

// Draws the title first, because its place and width decide where the frame's top line is broken.
// The items handle holds bare characters whose count is the handle's size, limited to 255.
void DrawTitledGroupFrame(VI_Handler& look, VIObj& object, GroupFrame frame) {
  const bool etched = frame != GroupFrame::kSingle;
  const TbRect& r = object.data.bounds;
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int32_t x0 = r.left + kTitleInset, x1 = r.right - kTitleInset;
  auto* handle = static_cast<TbHandle>(object.data.items);
  const int32_t length = handle ? std::clamp<int32_t>(TbGetHandleSize(handle), 0, 255) : 0;
  // These values stand when there is no title: the top line is then broken across the whole title
  // area, from 5 to 95 in a box from 0 to 100.
  int32_t titleWidth = r.right - r.left - 2 * kTitleInset, titleEnd = x1, from = x0;
  if (length > 0) {
    // The text calls get a pointer into the handle's block, which must not move meanwhile.
    // Restoring the old state, not just unlocking, keeps a handle locked that was locked before.
    const int8_t state = TbHGetState(handle);
    TbHLock(handle);
    titleWidth = TbTextWidth(*handle, 0, int16_t(length));
    titleEnd = x0 + titleWidth;
    std::optional<ClipTo> clip;
    const int16_t j = object.data.justification;
    if (titleWidth > x1 - x0) {
      clip.emplace(TbRect{r.top, int16_t(x0), r.bottom, int16_t(x1)});
    } else if (j == kJustifyRight) {
      // In a box from 0 to 100 the title area runs from 7 to 93. A title 30 wide then starts at 63
      // when right-justified and at 35 when centred.
      from = x1 - titleWidth;
      titleEnd = x1;
    } else if (j == kJustifyCentre) {
      from = x0 + (x1 - x0 - titleWidth) / 2;
      titleEnd = from + titleWidth;
    } else if (std::find(std::begin(kJustifyLeftValues), std::end(kJustifyLeftValues), j) ==
               std::end(kJustifyLeftValues)) {
      // With any other justification the title is drawn at the left, but the gap runs to the end
      // of the title area.
      titleEnd = x1;
    }
    TbTextMode(kTbSrcOr);
    TbMoveTo(int16_t(from), int16_t(r.top + font.ascent + font.leading));
    TbDrawText(*handle, 0, int16_t(length));
    // The clip must end before the frame is drawn, since the frame lies outside the title area.
    clip.reset();
    TbHSetState(handle, state);
  }
  // The gap of the frame etched inside opens where the title area starts, whatever the
  // justification; the others' where the title starts.
  const int32_t gapFrom = (frame == GroupFrame::kEtchedInside ? x0 : from) - 2, gapTo = titleEnd + 2;
  const bool closed = titleWidth < 1 || titleWidth > kWidestTitle;
  // The top line runs through the middle of the title's height: ascent 12, descent 3 and leading 1
  // put it 8 below the top.
  const int32_t y = r.top + (font.ascent + font.descent + font.leading) / 2;
  look.SetForeColorFromTable(etched ? kShadowEntry : kBlackEntry);
  // The dark lines stop at right - 2 and bottom - 2, which leaves the last column and row for the
  // highlight.
  if (closed)
    DrawPath({{r.left, y}, {r.left, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, y}, {r.left, y}});
  else
    DrawPath({{gapFrom, y}, {r.left, y}, {r.left, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, y},
              {gapTo, y}});
  if (!etched) return;
  look.SetForeColorFromTable(kHighlightEntry);
  if (frame == GroupFrame::kEtchedOffset) {
    // The highlight is the same path moved by one pixel down and to the right, its gap included.
    const int32_t l = r.left + 1, rt = r.right - 1, b = r.bottom - 1;
    if (closed)
      DrawPath({{l, y + 1}, {l, b}, {rt, b}, {rt, y + 1}, {l, y + 1}});
    else
      DrawPath({{gapFrom + 1, y + 1}, {l, y + 1}, {l, b}, {rt, b}, {rt, y + 1}, {gapTo + 1, y + 1}});
    return;
  }
  if (closed) {
    DrawPath({{r.left + 1, y + 1}, {r.left + 1, r.bottom - 3}});
    DrawPath({{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, y + 1}, {r.left + 1, y + 1}});
  } else {
    // At the top and left the highlight lies inside the dark line, and it ends at bottom - 3, just
    // above the dark bottom row. At the bottom and right it lies outside.
    DrawPath({{gapFrom, y + 1}, {r.left + 1, y + 1}, {r.left + 1, r.bottom - 3}});
    DrawPath({{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, y + 1}, {gapTo, y + 1}});
  }
}
