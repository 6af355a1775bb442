// VWinLookHandler: the look elements in the Windows appearance: system colours, one- and two-pixel
// 3D edges, 50 % patterned tracks and toggled buttons. Every element is drawn, so that the painter
// never draws its own box for this look; one without a drawing of its own is filled and outlined.
// The drawings that need only colours are free functions over any handler (WinLookElements.h).
#include <cstring>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/looks/VWinLookHandler.h"
#include "toolbox/looks/WinLookElements.h"
#include "toolbox/looks/WinLookPen.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int16_t kLeft = 0;
constexpr int16_t kCentred = 1;
constexpr int16_t kCheckeredPattern = 3;
constexpr int16_t kSolidPattern = 6;
constexpr int16_t kMenuFont = 0;
constexpr int16_t kSmallFont = 1;

// Colour 17 under the 50 % checkerboard, whose clear bits take colour 0.
void CheckeredFace(WinLookPen& pen, const VLookHandler& look, const LookRect& r, int32_t color) {
  VPainter& painter = pen.painter();
  painter.SetBackRGB(look.GetColorRef(kLookColorWhite));
  painter.SetFillPattern(kCheckeredPattern);
  pen.Fill(r.x, r.y, r.w, r.h, color);
  // The pattern is painter state that outlasts this call; without the reset, the next plain fill
  // would come out checkered too.
  painter.SetFillPattern(kSolidPattern);
}

// Push buttons (9), toolbar buttons (10) and header cells (44): a face, edges by state, a caption.
void DrawButton(WinLookPen& pen, const VLookHandler& look, int32_t element, int32_t state, int32_t L, int32_t T,
                int32_t W, int32_t H, const VString* text) {
  const int32_t R = L + W - 1, B = T + H - 1;
  const bool push = element == kElementPushButton;
  DrawWindowsButtonFace(pen, look, state, L, T, W, H);
  // Both caption areas leave out the edge pixels. For a button of 75 by 23 at (0, 0), inner is {1,
  // 1, 72, 20}, clear of the double right edge in columns 73 and 74, and outer is {0, 0, 74, 22},
  // clear of the single one.
  const LookRect inner{L + 1, T + 1, W - 3, H - 3}, outer{L, T, W - 1, H - 1};
  LookRect caption{L, T, W, H};
  // A toolbar button at rest or disabled shows no edges. Both states also count as raised below,
  // so flat has to be tested first. Header cells are never flat and get the single edges of a
  // raised toolbar button.
  const bool flat = element == kElementToolbarButton && (state == kElementNormal || state == kElementDisabled);
  const bool raised = state == kElementNormal || state == kElementMixed || state == kElementHot ||
                      state == kElementHotButton || state == kElementDisabled || state == kElementPushedMixed;
  // The disabled checked and disabled mixed states are in none of the three groups: they get no
  // edges, and the caption keeps the full rectangle.
  const bool sunken = state == kElementOn || state == kElementHotOn || state == kElementPushedChecked ||
                      state == kElementPushed;
  if (flat) {
    caption = outer;
  } else if (raised) {
    pen.Corner(L, B, L, T, R, T, kLookColorHighlightEdge);
    // Push buttons have two-pixel right and bottom edges, black outside and shadow inside; the
    // other elements have one pixel of shadow there. The caption area is chosen to match.
    if (push) {
      pen.LineColorIndex(kLookColorBlack);
      pen.Corner(L, B, R, B, R, T);
      pen.Corner(L + 1, B - 1, R - 1, B - 1, R - 1, T + 1, kLookColorShadowEdge);
      caption = inner;
    } else {
      pen.Corner(L, B, R, B, R, T, kLookColorShadowEdge);
      caption = outer;
    }
  } else if (sunken) {
    pen.Corner(L, B, L, T, R, T, push ? kLookColorBlack : kLookColorShadowEdge);
    if (push) {
      pen.LineColorIndex(kLookColorHighlightEdge);
      pen.Corner(L, B, R, B, R, T);
      pen.Corner(L + 1, B - 1, R - 1, B - 1, R - 1, T + 1, kLookColorHighlightEdge);
      caption = inner;
    } else {
      pen.Corner(L, B, R, B, R, T, kLookColorHighlightEdge);
      caption = outer;
    }
  }
  DrawWindowsCaption(pen, state, caption, text);
}

// The grip has a fixed thickness of three pixels, starting one pixel in, and follows the element
// only in its length. It stands when the element is taller than wide and lies otherwise, so a
// square gets the lying one.
void DrawGrip(WinLookPen& pen, int32_t L, int32_t T, int32_t W, int32_t H) {
  if (W - 2 < H - 2) {
    pen.Line(L + 1, T + 1, L + 2, T + 1, kLookColorWhite);
    pen.Line(L + 1, T + 1, L + 1, T + H - 3, kLookColorWhite);
    pen.Line(L + 1, T + H - 2, L + 3, T + H - 2, kLookColorShadowEdge);
    pen.Line(L + 3, T + 1, L + 3, T + H - 3, kLookColorShadowEdge);
    return;
  }
  pen.Line(L + 1, T + 1, L + 1, T + 2, kLookColorWhite);
  pen.Line(L + 1, T + 1, L + W - 3, T + 1, kLookColorWhite);
  pen.Line(L + 1, T + 3, L + W - 2, T + 3, kLookColorShadowEdge);
  // The far end, as the standing grip's far edge.
  pen.Line(L + W - 2, T + 1, L + W - 2, T + 3, kLookColorShadowEdge);
}

int32_t ListTextColor(int32_t state) {
  if (state == kElementPushed) return kLookColorSelectedText;
  if (state == kElementDisabled) return kLookColorDisabledText;
  return kLookColorText;
}

}  // namespace

// Draws a caption centred in the rectangle, or nothing when there is no text. No font is chosen
// here: a caller that needs a certain one sets it on the painter first, as the Mac look does with
// its font 2.
void DrawWindowsCaption(WinLookPen& pen, int32_t state, const LookRect& r, const VString* text) {
  if (!text) return;
  switch (state) {
    // The text moves one pixel right and down along with the pressed face: for the area {1, 1, 72,
    // 20} it is drawn in {2, 2, 72, 20}. The hot-on and pushed checked states have sunken edges
    // too, but their text stays in place.
    case kElementOn:
    case kElementPushed:
      pen.Text(*text, kLookColorText, kCentred, r.x + 1, r.y + 1, r.w, r.h, false);
      break;
    case kElementMixed:
      pen.Text(*text, kLookColorDisabledText, kCentred, r.x, r.y, r.w, r.h, false);
      break;
    // The light copy goes first, one pixel off, so that the grey text covers it and only a rim
    // shows, which makes the text look engraved. In the other order the rim would lie over the
    // text.
    case kElementDisabled:
      pen.Text(*text, kLookColorHighlightEdge, kCentred, r.x + 1, r.y + 1, r.w, r.h, false);
      pen.Text(*text, kLookColorDisabledText, kCentred, r.x, r.y, r.w, r.h, false);
      break;
    default:
      pen.Text(*text, kLookColorText, kCentred, r.x, r.y, r.w, r.h, false);
      break;
  }
}

void DrawWindowsButtonFace(WinLookPen& pen, const VLookHandler& look, int32_t state, int32_t L, int32_t T, int32_t W,
                           int32_t H) {
  switch (state) {
    case kElementNormal:
    case kElementHot:
    case kElementHotOn:
    case kElementHotButton:
    case kElementDisabled:
    case kElementPushedChecked:
    case kElementPushed:
      pen.Fill(L, T, W, H, kLookColorFace);
      break;
    case kElementOn:
    case kElementPushedMixed:
      CheckeredFace(pen, look, LookRect{L, T, W, H}, kLookColorFace);
      break;
    case kElementMixed:
      // The outermost pixel on each side is left out here; the raised edges that a mixed button
      // gets afterwards cover it.
      CheckeredFace(pen, look, LookRect{L + 1, T + 1, W - 2, H - 2}, kLookColorFace);
      break;
    // A state not listed paints no face, so whatever lay under the button stays visible.
    default:
      break;
  }
}

// The face has to come first because it covers the whole rectangle. The outermost top and left
// pixels keep the face colour: the highlight starts one pixel in, while the right and bottom have
// black outside and shadow inside.
void DrawWindowsThumb(WinLookPen& pen, int32_t L, int32_t T, int32_t W, int32_t H) {
  const int32_t R = L + W - 1, B = T + H - 1;
  pen.Fill(L, T, W, H, kLookColorFace);
  pen.Corner(L, B, R, B, R, T, kLookColorBlack);
  pen.Corner(L + 1, B - 1, L + 1, T + 1, R - 1, T + 1, kLookColorHighlightEdge);
  pen.Corner(L + 1, B - 1, R - 1, B - 1, R - 1, T + 1, kLookColorShadowEdge);
}

// The text colour of a selected item comes from the caller because the looks differ in it: this
// look passes kLookColorSelectedMenuText, the Mac look kLookColorSelectedText. Without text only
// the background is drawn.
void DrawWindowsMenuItem(WinLookPen& pen, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H,
                         const VString* text, int32_t selectedTextColor) {
  VPainter& painter = pen.painter();
  pen.Fill(L, T, W, H, state == kElementPushed ? kLookColorSelectedMenuBackground : kLookColorMenuBackground);
  if (!text) return;
  painter.SetFontByNumber(element == kElementMenuItem ? kMenuFont : kSmallFont);
  // The light copy under the disabled text, as in DrawWindowsCaption; the grey text drawn last has
  // to lie over it.
  if (state == kElementDisabled) pen.Text(*text, kLookColorHighlightEdge, kCentred, L + 1, T + 1, W + 1, H + 1, false);
  int32_t color = state == kElementPushed    ? selectedTextColor
                  : state == kElementDisabled ? kLookColorDisabledText
                                              : kLookColorMenuText;
  pen.Text(*text, color, kCentred, L, T, W, H, false);
}

// Draws with nothing but the handler's colours, so other looks can call it too. False means that
// the element was not drawn and the handler must do it. Parts of a composite element go back
// through look.DrawElement, so that a look with its own version of a part gets that version.
bool DrawWindowsElement(VPainter& painter, VLookHandler& look, int32_t element, int32_t state, int32_t L, int32_t T,
                        int32_t W, int32_t H, const VString* text) {
  WinLookPen pen(painter, look);
  pen.Reset();
  const int32_t R = L + W - 1, B = T + H - 1;
  switch (element) {
    case kElementFace:
      pen.Fill(L, T, W, H, kLookColorFace);
      break;
    case kElementProgressFill:
      pen.Fill(L, T, W, H, kLookColorSelectedMenuBackground);
      break;
    case kElementSeparator:
      // A width of 0 asks for a standing separator. Either way the line is two pixels thick,
      // shadow then highlight, and the size across it is not looked at.
      if (W != 0) {
        pen.Line(L, T, L + W, T, kLookColorShadowEdge);
        pen.Line(L, T + 1, L + W, T + 1, kLookColorHighlightEdge);
      } else {
        pen.Line(L, T, L, T + H, kLookColorShadowEdge);
        pen.Line(L + 1, T, L + 1, T + H, kLookColorHighlightEdge);
      }
      break;
    case kElementToggleKey:
      // For the Mac look the face comes back to this function, but the sunken edge is drawn by
      // that look itself. The face fills the rectangle, so it must precede the edge.
      look.DrawElement(painter, kElementFace, state, L, T, W, H, nullptr, nullptr);
      look.DrawElement(painter, kElementSunkenEdge, state, L, T, W, H, nullptr, nullptr);
      if (text) {
        painter.SetFontByNumber(kSmallFont);
        pen.Text(*text, state == kElementNormal ? kLookColorText : kLookColorDisabledText, kCentred, L, T, W, H,
                 false);
      }
      break;
    case kElementListItem:
      pen.Fill(L, T, W, H, state == kElementPushed ? kLookColorSelection : kLookColorFieldBackground);
      if (text) pen.Text(*text, ListTextColor(state), kLeft, L, T, W, H, true);
      break;
    case kElementTextField:
      pen.Fill(L, T, W, H, kLookColorFieldBackground);
      pen.Corner(L, B, L, T, R, T, kLookColorShadowEdge);
      pen.Corner(L, B, R, B, R, T, kLookColorHighlightEdge);
      pen.Corner(L + 1, B - 1, L + 1, T + 1, R - 1, T + 1, kLookColorBlack);
      pen.Corner(L + 1, B - 1, R - 1, B - 1, R - 1, T + 1, kLookColorLightEdge);
      // The selection colour fills only the inner area, so a margin of field background stays
      // between it and the edges. With L = 0 and W = 100 it covers columns 4 to 94; the edges take
      // 0, 1, 98 and 99.
      pen.Fill(L + 4, T + 4, W - 9, H - 9, state == kElementPushed ? kLookColorSelection : kLookColorFieldBackground);
      if (text) pen.Text(*text, ListTextColor(state), kLeft, L + 4, T + 4, W - 9, H - 9, true);
      break;
    case kElementMenuItem:
    case kElementMenuItemSmall:
    case kElementMenuButtonItem:
      DrawWindowsMenuItem(pen, element, state, L, T, W, H, text, kLookColorSelectedMenuText);
      break;
    case kElementMenuSeparator:
      pen.Fill(L, T, W, H, kLookColorMenuBackground);
      pen.Line(L, T, L + W, T + H, kLookColorDisabledText);
      break;
    case kElementPushButton:
    case kElementToolbarButton:
    case kElementHeaderCell:
      DrawButton(pen, look, element, state, L, T, W, H, text);
      break;
    case kElementCaption:
      DrawWindowsCaption(pen, state, LookRect{L, T, W, H}, text);
      break;
    case kElementGrip:
      DrawGrip(pen, L, T, W, H);
      break;
    case kElementGroove:
      // The two lines straddle the middle: with L = 0 and W = 10, the shadow is at x = 4 and the
      // highlight at x = 5. A square element gets the lying groove.
      if (W < H) {
        int32_t x = L + W / 2 - 1;
        pen.Line(x, T, x, T + H, kLookColorShadowEdge);
        pen.Line(x + 1, T, x + 1, T + H, kLookColorHighlightEdge);
      } else {
        int32_t y = T + H / 2 - 1;
        pen.Line(L, y, L + W, y, kLookColorShadowEdge);
        pen.Line(L, y + 1, L + W, y + 1, kLookColorHighlightEdge);
      }
      break;
    case kElementRaisedEdge:
    case kElementSunkenEdge: {
      const bool raised = element == kElementRaisedEdge;
      // Pushed does not turn the edge over: a raised edge stays raised, but in plain white and
      // black for a stronger contrast. Only the edges are painted, so the content inside is kept.
      if (state == kElementPushed) {
        pen.LineColorIndex(raised ? kLookColorWhite : kLookColorBlack);
        pen.Corner(L, B, L, T, R, T);
        pen.LineColorIndex(raised ? kLookColorBlack : kLookColorWhite);
        // Starting at L + 1 and ending at T + 1 leaves the bottom left and top right corner pixels
        // to the first pair of lines.
        pen.Corner(L + 1, B, R, B, R, T + 1);
      } else {
        pen.Corner(L, B, L, T, R, T, raised ? kLookColorHighlightEdge : kLookColorShadowEdge);
        pen.Corner(L + 1, B, R, B, R, T + 1, raised ? kLookColorShadowEdge : kLookColorHighlightEdge);
      }
      break;
    }
    case kElementEtchedFrame:
      // Two outlines of the same size, one pixel apart, look like a groove. The shadow is drawn
      // second and wins where they cross.
      pen.Outline(L + 1, T + 1, W - 1, H - 1, kLookColorHighlightEdge);
      pen.Outline(L, T, W - 1, H - 1, kLookColorShadowEdge);
      break;
    case kElementHorizontalTrack:
    case kElementVerticalTrack:
      CheckeredFace(pen, look, LookRect{L, T, W, H},
                    state == kElementPushed ? kLookColorDarkShadow : kLookColorScrollTrack);
      break;
    case kElementHorizontalThumb:
    case kElementVerticalThumb:
    case kElementSplitterAcross:
    case kElementSplitterAlong:
      DrawWindowsThumb(pen, L, T, W, H);
      break;
    case kElementScrollBarBack:
      // Nothing is painted, but the result is still true; false would report the element as not
      // drawn.
      break;
    case kElementRadioButton:
    case kElementCheckBox:
    case kElementLeftArrow:
    case kElementRightArrow:
    case kElementUpArrow:
    case kElementDownArrow:
    case kElementDropDownArrow:
    case kElementHeaderItem:
    case kElementHeaderItemPressed:
    case kElementHeaderItemLast:
      // These need the handler's bitmaps or the extra values, which this function does not get.
      // VWinLookHandler::DrawElement takes the same ten elements out before calling here, so the
      // two lists have to agree.
      return false;
    case kElementComboButton:
    case kElementComboField:
      // The field fills the whole rectangle, so the arrow must come after it; it also covers any
      // text that runs under it.
      look.DrawElement(painter, kElementTextField, state, L, T, W, H, text, nullptr);
      // The arrow is a square inside the field's two-pixel edges: with L = 0, W = 100 and H = 20
      // it starts at x = 82, is 16 wide and ends at 97. It goes through the handler because this
      // function draws no arrows itself.
      look.DrawElement(painter, kElementDropDownArrow, state, L + W - H + 2, T + 2, H - 4, H - 4, nullptr, nullptr);
      break;
    case kElementPopupTitle:
    case kElementPopupField:
      look.DrawElement(painter, kElementListItem, state, L, T, W, H, text, nullptr);
      break;
    default:
      painter.SetFillColor(kLookColorWhite);
      painter.SetLineColor(kLookColorBlack);
      painter.PaintRectCoords(L, T, W, H);
      break;
  }
  return true;
}

bool VWinLookHandler::DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W,
                                  int32_t H, const VString* text, const void* values) {
  WinLookPen(painter, *this).Reset();
  switch (element) {
    case kElementRadioButton:
    case kElementCheckBox:
      DrawBitmapButton(painter, element, state, L, T, W, H, text);
      return true;
    case kElementLeftArrow:
    case kElementRightArrow:
    case kElementUpArrow:
    case kElementDownArrow:
    case kElementDropDownArrow:
      DrawArrowButton(painter, element, state, L, T, W, H);
      return true;
    case kElementHeaderItem:
    case kElementHeaderItemPressed:
    case kElementHeaderItemLast: {
      int32_t first = 0;
      // Non-null values must point to at least four readable bytes. Copying them puts no demand on
      // their alignment. Only the low byte holds the sort flags, and a null pointer leaves them 0,
      // which means no arrow.
      if (values) std::memcpy(&first, values, sizeof first);
      DrawHeaderItem(painter, element, state, uint8_t(first & 0xFF), L, T, W, H);
      return true;
    }
    default:
      return DrawWindowsElement(painter, *this, element, state, L, T, W, H, text);
  }
}

// The element goes unused, so the plain, pressed and last header items look alike; only the state
// selects the pressed drawing.
void VWinLookHandler::DrawHeaderItem(VPainter& painter, int32_t, int32_t state, uint8_t sortFlags, int32_t L,
                                     int32_t T, int32_t W, int32_t H) {
  WinLookPen pen(painter, *this);
  pen.Reset();
  const int32_t R = L + W - 1, B = T + H - 1;
  pen.Fill(L, T, W, H, kLookColorFace);
  if (state == kElementPushed) {
    pen.Outline(L, T, W, H, kLookColorShadowEdge);
  } else {
    // The light lines are given ends at R - 1 and B - 1, short of the right column and bottom row,
    // which belong to the dark shadow.
    pen.Line(L, T, R - 1, T, kLookColorHighlightEdge);
    pen.Line(L, T, L, B - 1, kLookColorHighlightEdge);
    pen.Line(L, B, R, B, kLookColorDarkShadow);
    pen.Line(R, T, R, B, kLookColorDarkShadow);
    pen.Line(L + 1, B - 1, R - 1, B - 1, kLookColorShadowEdge);
    pen.Line(R - 1, T + 1, R - 1, B - 1, kLookColorShadowEdge);
  }
  // If both flags are set, the upward arrow wins.
  if (sortFlags & kSortUp)
    DrawSortArrow(painter, kSortArrowUp, state, L, T, W, H);
  else if (sortFlags & kSortDown)
    DrawSortArrow(painter, kSortArrowDown, state, L, T, W, H);
}

void VWinLookHandler::DrawSortArrow(VPainter& painter, char direction, int32_t, int32_t L, int32_t T, int32_t W,
                                    int32_t H) {
  if (direction != kSortArrowUp && direction != kSortArrowDown) return;
  WinLookPen pen(painter, *this);
  // The arrow is 7 pixels wide and 4 high, near the right end and centred in height. An item at
  // (0, 0) of 100 by 20 gives x0 = 88 and y0 = 8, with the tip's column at 91. Below 12 pixels of
  // width, x0 would fall left of the item.
  const int32_t x0 = L + W - 12, y0 = T + (H - 4) / 2;
  pen.LineColor(kLookColorShadowEdge);
  for (int32_t row = 0; row < 4; ++row) {
    // Half the row's width grows from 0 to 3 for the upward arrow and shrinks from 3 to 0 for the
    // downward one. In the example above, row 3 of the upward arrow runs from x = 88 to 94.
    int32_t half = direction == kSortArrowUp ? row : 3 - row;
    pen.Line(x0 + 3 - half, y0 + row, x0 + 3 + half, y0 + row);
  }
}
