// VI_Handler_Platinum: push buttons with their default ring, check boxes and radio buttons from
// icons 880 to 897, group boxes, pop-up menus and drop-down lists, combo boxes, and button grids
// with their cells. Colours are written as the greys they are (#DDDDDD the face).
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ColorIconPlotting.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_MacOS.h"
#include "toolbox/looks/VI_Handler_Platinum.h"
#include "toolbox/system/ColorWrappers.h"

namespace {

constexpr int16_t kJustifyLeft = 8;
constexpr int16_t kJustifyCentre = 11;
constexpr int16_t kGlyphSize = 12;
// DrawComboBox gives only this object type an entry field beside the arrows; the other types it
// receives are drawn as a pop-up menu.
constexpr uint8_t kTextComboType = 25;
constexpr int32_t kFieldEntry = 0;

// Icon numbers of the glyphs: radio buttons and check boxes, by value and state.
struct GlyphIcons {
  // Both tables below fill these members by position, so changing the order here would pair states
  // with the wrong icons. In the radio table 893, the first number, is mixedDisabled, and 880, the
  // last but one, is off.
  int16_t mixedDisabled, mixedPressed, mixed, onDisabled, on, onPressed, offDisabled, off, offPressed;
};
constexpr GlyphIcons kRadioIcons{893, 894, 892, 883, 881, 885, 882, 880, 884};
constexpr GlyphIcons kCheckIcons{896, 897, 895, 889, 887, 891, 888, 886, 890};


// A QuickDraw line includes both its ends, so a line without length paints one pixel as long as
// the pen is 1 by 1.
void Point(int32_t h, int32_t v) { DrawLineBetween(h, v, h, v); }

// Draws nothing when the icon cannot be loaded. The port is set to black on white first because
// QuickDraw tints copied images with any other pair of colours; the callers' guard brings the
// former colours back. The loaded handle belongs to this function, which disposes of it after
// plotting.
void DrawIconResource(const TbRect& r, int16_t number) {
  TbHandle data = LoadDialogIcon(number);
  if (!data) return;
  TbForeColor(kTbBlackColor);
  TbBackColor(kTbWhiteColor);
  PlotColorIcon(r, data);
  TbDisposeHandle(data);
}

// The ring lies outside the button: a button of top 10, left 10, bottom 30, right 80 gets a ring
// rectangle of 7, 7, 33, 83. When enabled, the black outline is followed by greys inside it, light
// at the top and left and dark at the bottom and right. When disabled, one pale band and one
// darker outline replace all that shading.
void DrawPlatinumDefaultRing(const TbRect& r, bool enabled) {
  const TbRect G = GrownRect(r, 3);
  const int32_t T = G.top, L = G.left, B = G.bottom, Rt = G.right;
  if (!enabled) {
    ForeHex(0xBBBBBB);
    TbPenSize(4, 4);
    VI_Handler_Platinum::FrameCutCornerRect(&G, 11, 0);
    // Without this the darker outline would also be four pixels wide and hide the pale band.
    TbPenSize(1, 1);
    ForeHex(0x888888);
    VI_Handler_Platinum::FrameCutCornerRect(&G, 11, 0);
    return;
  }
  TbForeColor(kTbBlackColor);
  VI_Handler_Platinum::FrameCutCornerRect(&G, 11, 0);
  ForeHex(0xDDDDDD);
  DrawPath({{L + 1, B - 5}, {L + 1, T + 3}, {L + 3, T + 1}});
  DrawPath({{L + 2, T + 3}, {L + 4, T + 1}, {Rt - 5, T + 1}});
  ForeHex(0xAAAAAA);
  DrawPath({{L + 2, B - 4}, {L + 2, T + 4}, {L + 4, T + 2}, {Rt - 4, T + 2}, {Rt - 4, T + 3}});
  DrawPath({{Rt - 3, T + 3}, {Rt - 3, B - 5}, {Rt - 5, B - 3}, {L + 3, B - 3}});
  Point(L + 3, B - 4);
  ForeHex(0x777777);
  DrawLineBetween(L + 3, T + 4, L + 4, T + 3);
  DrawLineBetween(Rt - 5, T + 3, Rt - 4, T + 4);
  DrawLineBetween(Rt - 4, B - 5, Rt - 5, B - 4);
  DrawLineBetween(L + 3, B - 5, L + 4, B - 4);
  DrawPath({{L + 4, B - 2}, {Rt - 4, B - 2}, {Rt - 3, B - 3}});
  DrawLineBetween(Rt - 2, B - 4, Rt - 2, T + 4);
  ForeHex(0x999999);
  Point(L + 3, B - 2);
  Point(Rt - 2, T + 3);
  DrawLineBetween(Rt - 4, B - 3, Rt - 3, B - 4);
}

// Needs the outline to be drawn already. Fore and back get the same colour because the erase
// paints with the back colour and the lines with the fore colour. A state outside the three tested
// here keeps the colours the port has.
void DrawPlatinumButtonFace(const TbRect& r, int32_t state) {
  if (state == kHiliteNormal || state == kHilitePressedOutside || state == kHilitePressed) {
    const uint32_t face = state == kHilitePressed ? 0x666666 : 0xDDDDDD;
    ForeHex(face);
    BackHex(face);
  }
  TbRect inside = GrownRect(r, -2);
  TbEraseRect(&inside);
  const TbRect R1 = GrownRect(r, -1);
  const int32_t l1 = R1.left, t1 = R1.top, r1 = R1.right, b1 = R1.bottom;
  // The left, top and right lines fill the ring between the erased inside and the outline, but
  // stop short of its corner pixels. The outline's diagonals pass through those, for example
  // through left + 1, top + 1, and a plain fill of the whole ring would erase them.
  DrawLineBetween(l1, b1 - 2, l1, t1 + 1);
  DrawLineBetween(l1 + 1, t1, r1 - 2, t1);
  DrawLineBetween(r1 - 1, t1 + 1, r1 - 1, b1 - 2);
  DrawLineBetween(l1 + 1, b1 - 2, r1 - 2, b1 - 2);
}

// Relief of a raised button lit from the top left. In a button from 0 to 60 across and 0 to 20
// down, the white top edge runs along row 2 from 2 to 56, and the #777777 bottom edge along row 18
// from 3 to 57. The single points soften the corners where the edges meet.
void DrawPlatinumBevel(const TbRect& R) {
  const int32_t l = R.left, t = R.top, r = R.right, b = R.bottom;
  ForeHex(0xBBBBBB);
  Point(l + 2, t + 1);
  Point(l + 1, t + 2);
  Point(r - 3, t + 1);
  ForeHex(0xAAAAAA);
  Point(r - 2, t + 2);
  Point(l + 2, b - 2);
  Point(l + 1, b - 3);
  TbForeColor(kTbWhiteColor);
  DrawLineBetween(l + 2, t + 2, r - 4, t + 2);
  DrawLineBetween(l + 2, t + 2, l + 2, b - 4);
  ForeHex(0x777777);
  DrawLineBetween(l + 3, b - 2, r - 3, b - 2);
  Point(r - 3, b - 3);
  DrawLineBetween(r - 2, b - 3, r - 2, t + 3);
  ForeHex(0xAAAAAA);
  DrawLineBetween(l + 3, b - 3, r - 4, b - 3);
  Point(r - 4, b - 4);
  DrawLineBetween(r - 3, b - 4, r - 3, t + 3);
}

// The reverse of DrawPlatinumBevel: the darkest greys lie at the top and left and the lighter ones
// at the bottom and right, so that the #666666 face looks sunken.
void DrawPlatinumBevelPressed(const TbRect& R) {
  const int32_t l = R.left, t = R.top, r = R.right, b = R.bottom;
  ForeHex(0x444444);
  DrawLineBetween(l + 2, t + 1, r - 3, t + 1);
  DrawLineBetween(l + 1, t + 2, l + 1, b - 3);
  Point(l + 2, t + 2);
  ForeHex(0x555555);
  DrawLineBetween(l + 3, t + 2, r - 4, t + 2);
  DrawLineBetween(l + 2, t + 3, l + 2, b - 4);
  Point(l + 3, t + 3);
  ForeHex(0x777777);
  Point(l + 2, b - 2);
  ForeHex(0x999999);
  DrawLineBetween(l + 3, b - 2, r - 3, b - 2);
  DrawLineBetween(r - 2, b - 3, r - 2, t + 3);
  Point(r - 3, b - 3);
  ForeHex(0x777777);
  DrawLineBetween(l + 3, b - 3, r - 4, b - 3);
  DrawLineBetween(r - 3, b - 4, r - 3, t + 3);
  Point(r - 4, b - 4);
  Point(r - 2, t + 2);
}

// Corner code 8 cuts two pixels off each corner. DrawPushButton calls this before the face, which
// leaves the diagonals alone.
void DrawPlatinumButtonOutline(const TbRect& R, bool enabled) {
  if (enabled)
    TbForeColor(kTbBlackColor);
  else
    ForeHex(0x888888);
  VI_Handler_Platinum::FrameCutCornerRect(&R, 8, 0);
}

// Centred on the button, cut to its inside when it does not fit.
void DrawPlatinumButtonTitle(const TbRect& R, const unsigned char* title, bool enabled, int32_t state) {
  // The title is a length-prefixed string, so its first byte is the count; a null title counts as
  // empty.
  const int16_t length = title ? title[0] : 0;
  if (length <= 0) return;
  PenAndColors titleColors;
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int32_t w = TbTextWidth(title + 1, 0, length);
  const int32_t width = R.right - R.left, height = R.bottom - R.top;
  if (state == kHilitePressed) {
    TbForeColor(kTbWhiteColor);
    BackHex(0x666666);
  } else {
    BackHex(0xDDDDDD);
    if (!enabled) ForeHex(0x999999);
  }
  // Two pixels must stay free on each side. In a button 60 wide a title of 56 pixels or more is
  // clipped, and in one 20 high a font whose ascent and descent exceed 16.
  const bool cramped = w >= width - 4 || height - 4 < font.ascent + font.descent;
  const TbRect inside = GrownRect(R, -4);
  // The optional lets the clip begin only when needed and still last until the text is drawn; a
  // guard declared inside the if would end before that.
  std::optional<ClipTo> clip;
  if (cramped) clip.emplace(inside);
  TbTextMode(kTbSrcOr);
  // With a width of 80 and a text of 50 the pen starts 15 pixels in. A text of 100 starts 10
  // pixels left of the button, so the clip cuts both ends equally. Downwards, a height of 20 with
  // ascent 9, descent 2 and leading 1 puts the baseline at 9 + 4 = 13.
  TbMoveTo(int16_t(R.left + (width - w) / 2),
           int16_t(R.top + font.ascent + (height - (font.ascent + font.descent + font.leading)) / 2));
  TbDrawText(title + 1, 0, length);
}

// Disabled wins over pressed, and a highlighted object looks like a normal one. Value 2 means
// mixed only with the three-state flag: an enabled check box at rest with value 2 shows icon 895
// with the flag and 887, the ordinary checked one, without it.
int16_t GlyphIcon(const VIObj& object, bool radio) {
  const GlyphIcons& icons = radio ? kRadioIcons : kCheckIcons;
  const bool enabled = (object.data.flags & kIObjEnabled) != 0;
  int32_t state = object.hiliteState == kHiliteHighlighted ? kHiliteNormal : object.hiliteState;
  const bool plain = state == kHiliteNormal || state == kHilitePressedOutside;
  const int32_t v = object.data.value;
  if ((object.data.flags & kIObjThreeState) && v == 2) {
    if (!enabled) return icons.mixedDisabled;
    return state == kHilitePressed ? icons.mixedPressed : icons.mixed;
  }
  if (v != 0) return !enabled ? icons.onDisabled : plain ? icons.on : icons.onPressed;
  return !enabled ? icons.offDisabled : plain ? icons.off : icons.offPressed;
}

// The gap between the pop-up's arrows and its title, the relief of its button, by state.
void DrawPlatinumPopupButton(const TbRect& R, bool enabled, bool pressed) {
  const int32_t l = R.left, t = R.top, r = R.right, b = R.bottom;
  TbRect inside = GrownRect(R, -1);
  ForeHex(pressed && enabled ? 0x666666 : 0xDDDDDD);
  // This fill also covers the outline's diagonal pixels one pixel in from the corners, so the
  // outline has to be drawn after it.
  TbPaintRect(&inside);
  if (enabled)
    TbForeColor(kTbBlackColor);
  else
    ForeHex(0x888888);
  VI_Handler_Platinum::FrameCutCornerRect(&R, 8, 0);
  // A disabled button stays flat, with only its face and grey outline.
  if (!enabled) return;
  if (!pressed) {
    TbForeColor(kTbWhiteColor);
    DrawLineBetween(l + 2, t + 1, r - 3, t + 1);
    DrawLineBetween(l + 2, t + 2, l + 2, b - 3);
    ForeHex(0x999999);
  } else {
    ForeHex(0x555555);
    DrawLineBetween(l + 1, t + 1, r - 3, t + 1);
    DrawLineBetween(l + 1, t + 2, l + 1, b - 3);
    ForeHex(0x777777);
  }
  // The bottom and right edges are shared by both states and take the last colour set above:
  // #999999 when released, #777777 when pressed.
  DrawLineBetween(l + 2, b - 2, r - 3, b - 2);
  Point(r - 3, b - 3);
  DrawLineBetween(r - 2, b - 3, r - 2, t + 3);
}

// Two solid triangles of rows 7, 5, 3 and 1 pixels around the apex column r - 12.
void DrawTriangles(const TbRect& R) {
  // The caller sets the colour. For a rectangle from 0 to 20 down, m is 10: the upper triangle
  // narrows from row 8 up to its tip in row 5, the lower one from row 11 down to row 14, and rows
  // 9 and 10 stay free between them.
  const int32_t m = R.top + (R.bottom - R.top) / 2, x = R.right - 12;
  for (int32_t i = 0; i < 4; ++i) {
    DrawLineBetween(x - 3 + i, m - 2 - i, x + 3 - i, m - 2 - i);
    DrawLineBetween(x - 3 + i, m + 1 + i, x + 3 - i, m + 1 + i);
  }
}

// Only a separating line and the grey triangles, without the relief that the enabled arrows have.
void DrawPlatinumPopupArrowsDisabled(const TbRect& R) {
  ForeHex(0xAAAAAA);
  DrawLineBetween(R.right - 20, R.top + 2, R.right - 20, R.bottom - 2);
  ForeHex(0x999999);
  DrawTriangles(R);
}

// Every shade used when pressed is lighter than its released counterpart, because the button face
// beneath has turned to #666666. The triangles come last, over the panel's relief.
void DrawPlatinumPopupArrows(const TbRect& R, bool enabled, bool pressed) {
  const int32_t l = R.left, t = R.top, r = R.right, b = R.bottom, width = r - l;
  if (!enabled) {
    DrawPlatinumPopupArrowsDisabled(R);
    return;
  }
  // Keeps the panel inside a narrow button: at a width of 16, right - 20 would lie four pixels
  // left of the button, so the panel starts three pixels inside it instead.
  const int32_t p = width < 20 ? l + 3 : r - 20;
  // The separator stands two pixels left of the panel and needs a button of at least 24 pixels.
  // The combo box's arrow button, 23 wide, therefore has none.
  if (width >= 24) {
    ForeHex(pressed ? 0xEEEEEE : 0x555555);
    Point(r - 22, t + 1);
    ForeHex(pressed ? 0xAAAAAA : 0x777777);
    DrawLineBetween(r - 22, t + 2, r - 22, b - 2);
  }
  ForeHex(pressed ? 0xDDDDDD : 0x444444);
  DrawLineBetween(p - 1, t + 1, r - 3, t + 1);
  ForeHex(pressed ? 0xFFFFFF : 0x555555);
  DrawLineBetween(p, t + 2, r - 4, t + 2);
  DrawLineBetween(p, t + 2, p, b - 4);
  ForeHex(pressed ? 0xAAAAAA : 0x777777);
  DrawLineBetween(r - 3, t + 3, r - 3, b - 4);
  DrawLineBetween(r - 4, b - 3, p + 1, b - 3);
  if (pressed)
    TbForeColor(kTbWhiteColor);
  else
    TbForeColor(kTbBlackColor);
  DrawTriangles(R);
}

// The 12 x 12 glyph at the left, centred vertically.
void DrawPlatinumCheckGlyph(bool radio, const TbRect& r, const VIObj& object) {
  // In bounds from 0 to 20 down the glyph covers rows 4 to 15. Bounds lower than 12 pixels let it
  // stick out, as it is not scaled.
  const int16_t top = int16_t(r.top + (r.bottom - r.top) / 2 - kGlyphSize / 2);
  const TbRect glyph{top, r.left, int16_t(top + kGlyphSize), int16_t(r.left + kGlyphSize)};
  DrawIconResource(glyph, GlyphIcon(object, radio));
}

// The title right of the glyph, wrapped when it holds a line end or is too wide; the focus ring around it.
void DrawPlatinumCheckTitle(VI_Handler& look, VIObj& object, const TbRect& r) {
  // The space counts from the glyph's right edge, while the text starts four pixels further on,
  // hence the space - 4 below. Bounds 100 wide leave 88 of space and 84 for the text. With less
  // than 5 of space neither title nor focus ring is drawn.
  const int32_t space = r.right - (r.left + kGlyphSize);
  const int16_t length = object.GetTitleLength();
  if (space < 5 || r.bottom <= r.top) return;
  const bool enabled = (object.data.flags & kIObjEnabled) != 0;
  if (!enabled && object.hiliteState == kHiliteNormal) ForeHex(0x999999);
  TbTextMode(kTbSrcOr);
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int32_t fontHeight = font.ascent + font.descent + font.leading, height = r.bottom - r.top;
  const int16_t left = int16_t(r.left + 16);
  // One line high and without width at first, so an object without a title still has a box for its
  // focus ring. Both text branches widen it.
  TbRect box{int16_t(r.top + (height - fontHeight) / 2), left, int16_t(r.top + (height - fontHeight) / 2 + fontHeight),
             left};
  if (length > 0) {
    const unsigned char* text = object.data.title + 1;
    const int32_t w = TbTextWidth(text, 0, length);
    // A carriage return forces the wrapped path even when the whole text would fit on one line.
    const bool wraps = std::find(text, text + length, '\r') != text + length || w > space - 4;
    if (wraps) {
      int16_t boxWidth = 0, boxHeight = 0;
      look.MeasureText(text, length, &boxWidth, &boxHeight, 0, 0, true, object.intlManager);
      boxWidth = int16_t(std::min<int32_t>(boxWidth, space - 4));
      // The measured height is limited to the bounds and then used to centre the box, so a text
      // with too many lines starts at the top of the bounds and not above it.
      boxHeight = int16_t(std::min<int32_t>(boxHeight, height));
      const int16_t middle = int16_t(r.top + height / 2);
      box = TbRect{int16_t(middle - boxHeight / 2), left, int16_t(middle - boxHeight / 2 + boxHeight),
                   int16_t(left + space - 4)};
      look.DrawObjectText(object, text, length, box, 0, 0, true, object.intlManager);
    } else {
      TbMoveTo(left, int16_t(r.top + font.ascent + (height - fontHeight) / 2));
      TbDrawText(text, 0, length);
      // The ring follows the text's own width here, but never goes past the right edge of the
      // bounds.
      box.right = int16_t(std::min<int32_t>(left + w, r.right));
    }
  }
  if (object.data.flags & kIObjFocus) {
    // The title may have left grey or the object's own colours in the port; the reset keeps them
    // out of the ring. The grey pattern makes the frame look dotted, and the black pattern
    // afterwards makes the pen solid again.
    ResetPortColors();
    const TbRect ring = GrownRect(box, 1);
    TbPenPat(StandardPattern(kTbGrayPattern));
    TbFrameRect(&ring);
    TbPenPat(StandardPattern(kTbBlackPattern));
  }
}

// Left in the button, clear of its arrows; only in a button of 26 pixels or more.
void DrawPlatinumPopupTitle(VI_Handler& look, VIObj& object) {
  const TbRect& R = object.data.bounds;
  const bool enabled = (object.data.flags & kIObjEnabled) != 0, pressed = object.hiliteState == kHilitePressed;
  const int16_t length = object.GetTitleLength();
  if (R.right - R.left < 26 || length <= 0) return;
  if (pressed)
    TbForeColor(kTbWhiteColor);
  else if (enabled)
    TbForeColor(kTbBlackColor);
  else
    ForeHex(0x999999);
  TbTextMode(kTbSrcOr);
  // The 25 pixels at the right keep the text off the arrows, whose separator stands 22 pixels from
  // the edge. A button from 0 to 100 gives the title columns 4 to 75.
  const TbRect title{int16_t(R.top + 2), int16_t(R.left + 4), int16_t(R.bottom - 2), int16_t(R.right - 25)};
  look.DrawObjectText(object, object.data.title + 1, length, title, kJustifyLeft, kJustifyCentre, false,
                      object.intlManager);
}

// The boundaries of the grid's cells along one axis: each moves by what is left over the parts to place; the
// last is the far edge less one.
std::vector<int32_t> GridBoundaries(int32_t from, int32_t to, int32_t count) {
  std::vector<int32_t> edges{from};
  int32_t edge = from;
  for (int32_t k = 0; k < count; ++k) {
    // Dividing what is left anew at each step spreads the remainder, so no error adds up. From 0
    // to 101 with 3 parts the steps are 33, 33 and 34, giving 0, 33, 66 and 100. The result has
    // count + 1 entries, and the callers see to it that count is at least 1.
    edge += (to - edge - 1) / (count - k);
    edges.push_back(edge);
  }
  return edges;
}

}  // namespace

// The order matters: the outline comes before the face that spares its corners, and the relief
// comes last. A press that has moved outside the button looks like a released button.
void VI_Handler_Platinum::DrawPushButton(VIObj& object) {
  PenAndColors kept;
  TbPenNormal();
  const TbRect& R = object.data.bounds;
  const bool enabled = (object.data.flags & kIObjEnabled) != 0;
  const int32_t state = object.hiliteState;
  if (object.data.flags & kIObjDefaultRing) DrawPlatinumDefaultRing(R, enabled);
  DrawPlatinumButtonOutline(R, enabled);
  DrawPlatinumButtonFace(R, state);
  // Applied only once the shape is drawn, so that the object's colours affect the title and not
  // the face or outline.
  ApplyObjectColors(object);
  DrawPlatinumButtonTitle(R, object.data.title, enabled, state);
  if (!enabled) return;
  if (state == kHiliteNormal || state == kHilitePressedOutside)
    DrawPlatinumBevel(R);
  else if (state == kHilitePressed)
    DrawPlatinumBevelPressed(R);
}

void VI_Handler_Platinum::DrawCheckBox(VIObj& object) {
  PenAndColors kept;
  const TbRect& r = object.data.bounds;
  // The glyph comes before the object's colours because plotting the icon sets the port to black
  // on white.
  DrawPlatinumCheckGlyph(object.data.lookKind == kLookRadioButton, r, object);
  ApplyObjectColors(object);
  DrawPlatinumCheckTitle(*this, object, r);
}

void VI_Handler_Platinum::DrawGroupBox(VIObj& object) {
  DrawTitledGroupFrame(*this, object, GroupFrame::kEtchedInside);
}

void VI_Handler_Platinum::DrawPopupMenu(VIObj& object) {
  // When the marker function reports that it dealt with the object, no button is drawn.
  if (DrawHiddenPopupMarker(object)) return;
  PenAndColors kept;
  TbPenNormal();
  const TbRect& R = object.data.bounds;
  const bool enabled = (object.data.flags & kIObjEnabled) != 0, pressed = object.hiliteState == kHilitePressed;
  // The button fills its whole inside, so the title and arrows can only be drawn after it.
  DrawPlatinumPopupButton(R, enabled, pressed);
  DrawPlatinumPopupTitle(*this, object);
  DrawPlatinumPopupArrows(R, enabled, pressed);
}

void VI_Handler_Platinum::DrawComboBox(VIObj& object) {
  if (object.data.objectType != kTextComboType) {
    DrawPopupMenu(object);
    return;
  }
  PenAndColors kept;
  TbPenNormal();
  const TbRect& R = object.data.bounds;
  const bool enabled = (object.data.flags & kIObjEnabled) != 0, pressed = object.hiliteState == kHilitePressed;
  TbRect button = R;
  // In bounds from 0 to 120 the arrow button takes columns 97 to 120 and the field below 2 to 91.
  // With the field's frame and relief ending at 93, four pixels stay free between the two.
  button.left = int16_t(R.right - 23);
  DrawPlatinumPopupButton(button, enabled, pressed);
  DrawPlatinumPopupArrows(button, enabled, pressed);
  TbRect E = GrownRect(R, -2);
  E.right = int16_t(E.right - 27);
  TbForeColor(kTbBlackColor);
  TbRect frame = GrownRect(E, 1);
  TbFrameRect(&frame);
  // The sunken relief around the black frame is left out while the field has the focus.
  if (!(object.data.flags & kIObjFocus)) {
    frame = GrownRect(frame, 1);
    DrawPlatinumBorder(&frame, 4, 0);
  }
  // The erase paints with the back colour, so the field's colour has to be set just before it.
  SetBackColorFromTable(kFieldEntry);
  TbEraseRect(&E);
  const int16_t length = object.GetTitleLength();
  // Text that the form object draws itself is not drawn a second time here.
  if (length > 0 && !FormObjectDrawsOwnText(object.formObject, E)) {
    TbTextMode(kTbSrcOr);
    DrawObjectText(object, object.data.title + 1, length, E, object.data.justification, kJustifyCentre, false,
                   object.intlManager);
  }
}

// Cells are numbered from 1, row by row. A cell outside the grid or a grid without columns or rows
// gives false and leaves out unchanged, so callers must test the result.
bool VI_Handler_Platinum::GetGridCellRect(const TbRect& bounds, int16_t cell, int16_t columns, int16_t rows,
                                          TbRect& out) {
  if (columns < 1 || rows < 1 || cell <= 0 || cell > columns * rows) return false;
  const std::vector<int32_t> xs = GridBoundaries(bounds.left, bounds.right, columns);
  const std::vector<int32_t> ys = GridBoundaries(bounds.top, bounds.bottom, rows);
  // With 4 columns, cell 6 becomes column 1 and row 1, both counted from 0. Neighbouring cells
  // share a boundary, as one's right edge is the next one's left.
  const int32_t column = (cell - 1) % columns, row = (cell - 1) / columns;
  out = TbRect{int16_t(ys[row]), int16_t(xs[column]), int16_t(ys[row + 1]), int16_t(xs[column + 1])};
  return true;
}

// The inverse of GetGridCellRect, built on the same boundaries so that drawing and hit testing
// agree. A point outside the bounds, or a grid without cells, returns the fallback.
int16_t VI_Handler_Platinum::GetGridCellAt(const TbRect& bounds, int16_t columns, int16_t rows, int16_t fallback,
                                           TbPoint point) {
  if (columns < 1 || rows < 1 || point.h < bounds.left || point.h >= bounds.right || point.v < bounds.top ||
      point.v >= bounds.bottom)
    return fallback;
  const std::vector<int32_t> xs = GridBoundaries(bounds.left, bounds.right, columns);
  const std::vector<int32_t> ys = GridBoundaries(bounds.top, bounds.bottom, rows);
  int32_t column = 0, row = 0;
  // Counts the inner boundaries left of the point. A point exactly on a boundary belongs to the
  // cell before it: with 0, 33, 66 and 100, column 33 is still in the first cell and 34 in the
  // second. Leaving out the last boundary keeps the index within the grid.
  for (size_t k = 1; k + 1 < xs.size(); ++k) column += xs[k] < point.h ? 1 : 0;
  for (size_t k = 1; k + 1 < ys.size(); ++k) row += ys[k] < point.v ? 1 : 0;
  return int16_t(1 + columns * row + column);
}

void VI_Handler_Platinum::DrawButtonGrid(VIObj& object) {
  double c = 0, n = 0;
  object.GetTitleRange(&c, &n);
  // The lower limit also prevents a division by zero in GridBoundaries.
  const int32_t columns = std::clamp(int32_t(c), 1, 100), rows = std::clamp(int32_t(n), 1, 100);
  const TbRect& r = object.data.bounds;
  ResetPortPen();
  TbRGBColor back;
  // Read before any line is drawn, because the gaps between the cells are drawn in this colour
  // later.
  TbGetBackColor(&back);
  const std::vector<int32_t> xs = GridBoundaries(r.left, r.right, columns), ys = GridBoundaries(r.top, r.bottom, rows);
  // Each cell gets a white line just inside its left boundary and a grey one just inside its
  // right. The first boundary has no cell before it and the last none after it, hence the two
  // tests.
  for (size_t k = 0; k < xs.size(); ++k) {
    if (k + 1 < xs.size()) {
      TbForeColor(kTbWhiteColor);
      DrawLineBetween(xs[k] + 1, r.top, xs[k] + 1, r.bottom - 1);
    }
    if (k > 0) {
      ForeHex(0x999999);
      DrawLineBetween(xs[k] - 1, r.top, xs[k] - 1, r.bottom - 1);
    }
  }
  for (size_t k = 0; k < ys.size(); ++k) {
    if (k + 1 < ys.size()) {
      TbForeColor(kTbWhiteColor);
      DrawLineBetween(r.left, ys[k] + 1, r.right - 1, ys[k] + 1);
    }
    if (k > 0) {
      ForeHex(0x999999);
      DrawLineBetween(r.left, ys[k] - 1, r.right - 1, ys[k] - 1);
    }
  }
  // The light and dark lines ran across the whole grid. Drawing the boundaries over them in the
  // back colour cuts them into separate cells.
  TbRGBForeColor(&back);
  for (int32_t x : xs) DrawLineBetween(x, r.top, x, r.bottom - 1);
  for (int32_t y : ys) DrawLineBetween(r.left, y, r.right - 1, y);
  TbRect C;
  // The object's value is the number of the pressed cell; 0 or a number beyond the grid fails the
  // test and leaves all cells raised.
  if (GetGridCellRect(r, int16_t(object.data.value), int16_t(columns), int16_t(rows), C)) {
    TbRect moved{int16_t(C.top + 1), int16_t(C.left + 1), C.bottom, C.right};
    // Moves the cell's picture one pixel right and down. The row and column this empties are then
    // covered by the #999999 path.
    TbScrollRect(&moved, 1, 1, nullptr);
    ForeHex(0x999999);
    DrawPath({{C.left + 1, C.bottom - 1}, {C.left + 1, C.top + 1}, {C.right - 1, C.top + 1}});
    ForeHex(0xDDDDDD);
    DrawPath({{C.left + 2, C.bottom - 1}, {C.left + 2, C.top + 2}, {C.right - 1, C.top + 2}});
  }
  TbRGBForeColor(&back);
}

// Repaints one cell in place by moving its existing picture, so calls must alternate: pressing
// moves it right and down, releasing moves it back. Two presses in a row would shift it twice. An
// invalid cell changes nothing.
void VI_Handler_Platinum::DrawGridCellFrame(const TbRect& bounds, int16_t cell, int16_t columns, int16_t rows,
                                            bool pressed) {
  TbRect C;
  if (!GetGridCellRect(bounds, cell, columns, rows, C)) return;
  TbRect moved{int16_t(C.top + 1), int16_t(C.left + 1), C.bottom, C.right};
  TbScrollRect(&moved, int16_t(pressed ? 1 : -1), int16_t(pressed ? 1 : -1), nullptr);
  if (pressed) {
    ForeHex(0x999999);
    DrawPath({{C.left + 1, C.bottom - 1}, {C.left + 1, C.top + 1}, {C.right - 1, C.top + 1}});
    ForeHex(0xDDDDDD);
    DrawPath({{C.left + 2, C.bottom - 1}, {C.left + 2, C.top + 2}, {C.right - 1, C.top + 2}});
  } else {
    TbForeColor(kTbWhiteColor);
    DrawPath({{C.left + 1, C.bottom - 1}, {C.left + 1, C.top + 1}, {C.right - 1, C.top + 1}});
    ForeHex(0x999999);
    // Besides giving the raised edge, this path covers the bottom row and right column that the
    // move up and left has emptied.
    DrawPath({{C.left + 2, C.bottom - 1}, {C.right - 1, C.bottom - 1}, {C.right - 1, C.top + 2}});
  }
  ResetPortColors();
}

void VI_Handler_Platinum::ShiftPressedContent(VIObj& object) {
  const TbRect& r = object.data.bounds;
  // The picture moves one pixel up and left inside this rectangle only, so the edge pixels outside
  // it, two at the top and left and one at the bottom and right, stay where they are.
  TbRect moved{int16_t(r.top + 2), int16_t(r.left + 2), int16_t(r.bottom - 1), int16_t(r.right - 1)};
  TbScrollRect(&moved, -1, -1, nullptr);
}
