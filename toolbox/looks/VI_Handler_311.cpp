/*
 * Draws form objects in the Windows 3.11 appearance by overriding the Mac OS look's virtual
 * drawing methods and handing back to that look, or to drawings shared with the 2000 look,
 * whatever is not particular to 3.11. Each method reads the object's bounds, flags and values and
 * paints straight into the current port, so later strokes lie over earlier ones. Ovals and lines
 * first ask GetObjectLook which border look applies. The port is the shared state: the font and
 * the object's own colours must already be set in it, as the base's drawing sequence does.
 */
#include "toolbox/looks/VI_Handler_311.h"

#include <algorithm>
#include <optional>

#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/SystemColorRef.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/DimRectServices.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_2000.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/SystemColors.h"

namespace {

// Border styles as GetObjectLook returns them. DrawOval and DrawLine pick their drawing by these
// values and leave other values, -1 included, to the Mac OS look.
enum : int16_t { kPlainLook = 1, kDottedLook = 2, kRaisedLook = 3, kSunkenLook = 4, kDoubleLook = 5 };

constexpr int16_t kButtonCorner = 4;
constexpr int16_t kHorizontalSliderIcon = 818;
constexpr int16_t kVerticalSliderIcon = 820;


void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

TbRGBColor SystemColor(int32_t index) {
  TbRGBColor c;
  ColorRefToRGB(GetSystemColorRef(index), &c);
  return c;
}

// The fill colour of dials and thermometers: the system's highlight unless the object has its own.
void SetFillColor(const VIObj& object) {
  // A foreColor of -1 means the object has no colour of its own. Otherwise the port's fore colour
  // is left alone, so it must already hold the object's colour when this is called.
  if (object.data.foreColor == -1) Fore(gStandardColors.highlight);
}

}  // namespace

// Codes outside -1 to -6 return false with out untouched. That includes -7, so LineColor falls
// back to the colour table for this look.
bool VI_Handler_311::GetLookColor(int32_t code, TbRGBColor& out) {
  switch (code) {
    case -1: out = gStandardColors.buttonText; return true;
    case -2: out = kRGBWhite; return true;
    case -3: out = gStandardColors.buttonShadow; return true;
    case -4: case -6: out = gStandardColors.highlightText; return true;
    case -5: out = gStandardColors.lightGrey; return true;
    default: return false;
  }
}

// Style 6 leaves the choice to the object's type: the listed types become sunken, the others get
// -1, which matches no look here. Other styles pass through unchanged.
int16_t VI_Handler_311::GetObjectLook(VIObj& object) {
  const int16_t look = object.data.borderStyle;
  if (look != 6) return look;
  switch (object.data.objectType) {
    case 0: case 1: case 6: case 18: case 22: case 23: case kNoObjectType: return kSunkenLook;
    default: return -1;
  }
}

// Paints ring, face and bevel, focus mark and title in that order, each over the last. A hilite
// state outside the four tested gets no face, only the ring, focus mark and title its flags and
// text call for.
void VI_Handler_311::DrawPushButton(VIObj& object) {
  PenAndColors kept;
  TbPenNormal();
  const TbRect& r = object.data.bounds;
  const TbRGBColor frame = SystemColor(kSystemWindowFrame);
  if (object.data.flags & kIObjDefaultRing) {
    TbRect ring = r;
    // The default ring lies one pixel outside the bounds, so it needs room around the button.
    TbInsetRect(&ring, -1, -1);
    Fore(frame);
    TbFrameRoundRect(&ring, kButtonCorner, kButtonCorner);
  }
  const int32_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
  if (object.hiliteState == kHilitePressed) {
    // The pressed face shrinks by one pixel on each side, and its shadow runs along the top and
    // left only, just inside the frame.
    TbRect inside = r;
    TbInsetRect(&inside, 1, 1);
    Fore(gStandardColors.buttonFace);
    TbPaintRoundRect(&inside, kButtonCorner, kButtonCorner);
    Fore(frame);
    TbFrameRoundRect(&inside, kButtonCorner, kButtonCorner);
    Fore(gStandardColors.buttonShadow);
    DrawLineBetween(l + 2, t + 2, rt - 3, t + 2);
    DrawLineBetween(l + 2, t + 2, l + 2, b - 3);
  } else if (object.hiliteState == kHiliteNormal || object.hiliteState == kHilitePressedOutside ||
             object.hiliteState == kHiliteHighlighted) {
    Fore(gStandardColors.buttonFace);
    TbPaintRoundRect(&r, kButtonCorner, kButtonCorner);
    Fore(frame);
    TbFrameRoundRect(&r, kButtonCorner, kButtonCorner);
    Fore(gStandardColors.buttonShadow);
    // Shadow and highlight are cut so that they do not share corner pixels. In bounds 60 wide and
    // 20 high at 0,0 the outer shadow turns at (58,18) and ends at (58,1), while the outer
    // highlight runs from (1,17) through (1,1) to (57,1).
    DrawPath({{l + 1, b - 2}, {rt - 2, b - 2}, {rt - 2, t + 1}});
    DrawPath({{l + 2, b - 3}, {rt - 3, b - 3}, {rt - 3, t + 2}});
    Fore(gStandardColors.highlightText);
    DrawPath({{l + 1, b - 3}, {l + 1, t + 1}, {rt - 3, t + 1}});
    DrawPath({{l + 2, b - 4}, {l + 2, t + 2}, {rt - 4, t + 2}});
  }
  if (object.data.flags & kIObjFocus) {
    TbRect focus = r;
    TbInsetRect(&focus, 3, 3);
    TbPenPat(StandardPattern(kTbGrayPattern));
    Fore(frame);
    TbFrameRect(&focus);
    TbPenPat(StandardPattern(kTbBlackPattern));
  }
  // Black is the title's default colour; DrawButtonTitle changes the fore colour only for a
  // disabled button.
  TbForeColor(kTbBlackColor);
  DrawButtonTitle(r, object.hiliteState, !(object.data.flags & kIObjEnabled), object.data.title);
}

// The title is length-prefixed, and a null or empty one draws nothing. Width and baseline come
// from the port's current font.
void VI_Handler_311::DrawButtonTitle(const TbRect& r, int32_t hiliteState, bool disabled,
                                     const unsigned char* title) {
  if (!title || title[0] == 0) return;
  PenAndColors kept;
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int16_t width = TbStringWidth(title);
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  // The baseline sits a third of the font height below the middle: with height 20, ascent 10 and
  // descent 3, y is top + 10 + 4.
  int32_t x = r.left + w / 2 - width / 2, y = r.top + h / 2 + (font.ascent + font.descent) / 3;
  const bool pressed = hiliteState == kHilitePressed;
  // While pressed, the text area reaches one pixel further right and down, making room for the
  // shifted title.
  const int16_t cut = pressed ? 2 : 3;
  const TbRect area{int16_t(r.top + 3), int16_t(r.left + 3), int16_t(r.bottom - cut), int16_t(r.right - cut)};
  const bool clipped = width > area.right - area.left || font.ascent + font.descent > area.bottom - area.top;
  // Held in an optional at function level so that the clip, when needed, still applies at the
  // drawing call below.
  std::optional<ClipTo> clip;
  if (clipped) clip.emplace(area);
  // Pressed is tested before disabled, so a title drawn pressed is not greyed.
  if (pressed) {
    TbRGBBackColor(&gStandardColors.buttonFace);
    ++x;
    ++y;
  } else if (disabled) {
    const TbRGBColor grey = SystemColor(kSystemGreyText);
    const TbRGBColor& face = gStandardColors.buttonFace;
    // Grey text equal to the button face would be invisible; in that case the caller's fore colour
    // stays.
    if (grey.red != face.red || grey.green != face.green || grey.blue != face.blue) Fore(grey);
  } else {
    TbRGBBackColor(&gStandardColors.buttonFace);
  }
  TbTextMode(kTbSrcOr);
  TbMoveTo(int16_t(x), int16_t(y));
  TbDrawString(title);
}

void DrawSmallDownArrow(const TbRect& rect, bool enabled) {
  // In a 16 by 16 rectangle at 0,0 the first row runs from x 5 to 12 at y 6, and the last from 8
  // to 9 at y 9.
  const int32_t x0 = rect.left + (rect.right - rect.left) / 2 - 3, y0 = rect.top + (rect.bottom - rect.top) / 2 - 2;
  auto rows = [&](int32_t d) {
    for (int32_t i = 0; i < 4; ++i) DrawLineBetween(x0 + d + i, y0 + d + i, x0 + d + 7 - i, y0 + d + i);
  };
  if (enabled) {
    Fore(gStandardColors.buttonText);
    rows(0);
    return;
  }
  // The highlight goes first because the two triangles overlap; in the other order it would cover
  // part of the shadow.
  Fore(gStandardColors.buttonHighlight);
  rows(1);
  Fore(gStandardColors.buttonShadow);
  rows(0);
}

void VI_Handler_311::DrawPopupArrow(VIObj&, const TbRect& box, bool enabled) { DrawSmallDownArrow(box, enabled); }

void VI_Handler_311::DrawPopupMenu(VIObj& object) {
  if (DrawHiddenPopupMarker(object)) return;
  DrawPopupBox(object, true);
}

void VI_Handler_311::DrawGroupBox(VIObj& object) { DrawTitledGroupFrame(*this, object, GroupFrame::kEtchedOffset); }

void VI_Handler_311::DrawPressedEdge(VIObj& object) {
  DrawBevelledPressedEdge(object);
  // Leaves the port's fore colour black for whatever is drawn next.
  TbForeColor(kTbBlackColor);
}

void VI_Handler_311::DrawButtonGrid(VIObj& object) { DrawBevelledButtonGrid(*this, object); }

void VI_Handler_311::DrawOval(VIObj& object) {
  const int16_t look = GetObjectLook(object);
  if (look == kRaisedLook || look == kSunkenLook)
    DrawShadedOval(object, look);
  else
    VI_Handler_MacOS::DrawOval(object);
}

void VI_Handler_311::DrawLine(VIObj& object) {
  const int16_t look = GetObjectLook(object);
  if (look == kPlainLook || look == kDottedLook) {
    DrawPenLine(object, look == kDottedLook);
    return;
  }
  if (look != kDoubleLook) {
    VI_Handler_MacOS::DrawLine(object);
    return;
  }
  // The line and its double, each one pixel short of its end.
  const TbRect& r = object.data.bounds;
  // The far edges are exclusive, hence the minus one; the maximum keeps an empty rectangle from
  // running backwards.
  const int32_t x1 = r.left, x2 = std::max<int32_t>(r.left, r.right - 1);
  const int32_t top = r.top, bottom = std::max<int32_t>(r.top, r.bottom - 1);
  const bool rising = object.data.lineRising != 0;
  const int32_t y1 = rising ? bottom : top, y2 = rising ? top : bottom;
  const bool vertical = x1 == x2 && y1 != y2;
  const int32_t ex = x2 - (x2 > x1 ? 1 : 0), ey = y2 - (y2 > y1 ? 1 : y2 < y1 ? -1 : 0);
  // The double lies one pixel right of a vertical line and one pixel below other lines. Bounds
  // from (10,20) to (50,21) give 10 to 48 at y 20 and again at y 21, just below the bounds.
  const int32_t dx = vertical ? 1 : 0, dy = vertical ? 0 : 1;
  DrawLineBetween(x1, y1, ex, ey);
  DrawLineBetween(x1 + dx, y1 + dy, ex + dx, ey + dy);
}

void VI_Handler_311::DrawThermometer(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  const TbRect B = info.bounds;
  // Erased and framed before SetFillColor, so the frame keeps the port's colour and only the
  // blocks take the highlight.
  TbEraseRect(&B);
  TbFrameRect(&B);
  SetFillColor(object);
  FillThermometerBlocks(info);
}

void VI_Handler_311::DrawRuler(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  const TbRect B = info.bounds;
  const bool vertical = info.vertical != 0;
  const int16_t icon = vertical ? kVerticalSliderIcon : kHorizontalSliderIcon;
  int16_t thumbWidth = 0, thumbHeight = 0;
  DialogIconSize(icon, &thumbWidth, &thumbHeight);
  // An absent icon has size 0 x 0; the whole ruler is then left undrawn.
  if (thumbWidth == 0) return;
  // The groove along the long side, 4 to 9 pixels in from the top or left edge: (across, along)
  // from the block's left or top, turned for a horizontal ruler.
  const int32_t first = vertical ? B.top : B.left, last = vertical ? B.bottom : B.right;
  const int32_t side = vertical ? B.left : B.top;
  auto line = [&](int32_t across1, int32_t along1, int32_t across2, int32_t along2) {
    if (vertical)
      DrawLineBetween(side + across1, along1, side + across2, along2);
    else
      DrawLineBetween(along1, side + across1, along2, side + across2);
  };
  Fore(gStandardColors.buttonText);
  line(4, first + 1, 4, last - 2);
  line(5, last - 1, 8, last - 1);
  line(9, last - 2, 9, first + 1);
  line(8, first, 5, first);
  Fore(gStandardColors.buttonShadow);
  line(5, last - 2, 8, last - 2);
  line(8, last - 2, 8, first + 1);
  Fore(gStandardColors.highlightText);
  line(7, first + 1, 5, first + 1);
  line(5, first + 1, 5, last - 3);
  Fore(gStandardColors.buttonFace);
  // Fills the two pixels between the groove's edge lines at 5 and 8 without touching either.
  const TbRect inside = vertical ? TbRect{int16_t(B.top + 2), int16_t(B.left + 6), int16_t(B.bottom - 2),
                                          int16_t(B.left + 8)}
                                 : TbRect{int16_t(B.top + 6), int16_t(B.left + 2), int16_t(B.top + 8),
                                          int16_t(B.right - 2)};
  TbFillRect(&inside, StandardPattern(kTbBlackPattern));
  info.SetThumbSize(thumbWidth, thumbHeight);
  // The thumb's travel is the ruler's length less the thumb's. With 110 pixels, a thumb of 10 and
  // a fraction of 0.25, along is 25, counted from the left, or from the bottom when vertical. A
  // ruler shorter than its thumb gives 0.
  const int32_t free = vertical ? (B.bottom - B.top) - thumbHeight : (B.right - B.left) - thumbWidth;
  const int32_t along = int32_t(std::max(0.0, info.GetFraction()) * std::max(free, 0));
  DrawGraduation(object, info, int16_t(info.option0 ? 4 : 10), false, true);
  ResetPortColors();
  if (vertical)
    DrawDialogIconAt(icon, B.left, int16_t(B.bottom - thumbHeight - along));
  else
    DrawDialogIconAt(icon, int16_t(B.left + along), B.top);
  // Dimming comes last so that it covers the groove, graduation and thumb together.
  if (!(object.data.flags & kIObjEnabled)) DimRect(B);
}

void VI_Handler_311::DrawDial(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  const TbRect& r = object.data.bounds;
  ClipTo clip(r);
  // The oval is twice the height of the bounds, so its upper half fills them and the clip cuts off
  // the rest: top 10 and bottom 60 give an oval down to 110, centred on 60.
  const TbRect oval{r.top, r.left, int16_t(2 * r.bottom - r.top), r.right};
  const double range = info.maximum - info.minimum;
  const int16_t angle =
      range > 0 ? int16_t(std::clamp((info.value - info.minimum) / (range / 180), 0.0, 180.0)) : int16_t(0);
  PenAndColors kept;
  SetFillColor(object);
  TbFillArc(&oval, -90, angle, StandardPattern(kTbBlackPattern));
  if (angle < 180) TbFillArc(&oval, int16_t(-90 + angle), int16_t(180 - angle), StandardPattern(kTbWhitePattern));
  // Without a colour of its own the dial is outlined in button text instead of the highlight;
  // otherwise fill and outline share the object's colour.
  if (object.data.foreColor == -1) Fore(gStandardColors.buttonText);
  TbPenNormal();
  TbFrameArc(&oval, -90, 180);
  DrawLineBetween(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
  if (!(object.data.flags & kIObjEnabled)) DimRect(r);
}
