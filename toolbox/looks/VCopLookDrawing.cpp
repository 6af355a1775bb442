// VCopLookHandler: the look elements in the Cop appearance: grey faces with two-pixel bevels,
// sunken tracks, ridged lavender thumbs, drawn chevron arrows, a dotted grip and a rounded pop-up
// button with a double arrow. Colours are named by their index among the look's greys (37 to 48)
// and lavenders (49 to 58); grey 46 has no colour and draws as white.
#include <cstdint>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/looks/VCopLookHandler.h"
#include "toolbox/looks/WinLookElements.h"
#include "toolbox/looks/WinLookPen.h"
#include "toolbox/values/VString.h"

namespace {

constexpr int32_t kCopGreyEE = 37;
constexpr int32_t kCopGreyDD = 38;
constexpr int32_t kCopGreyCC = 39;
constexpr int32_t kCopGreyBB = 40;
constexpr int32_t kCopGreyAA = 41;
constexpr int32_t kCopGrey99 = 42;
constexpr int32_t kCopGrey88 = 43;
constexpr int32_t kCopGrey77 = 44;
constexpr int32_t kCopGrey66 = 45;
constexpr int32_t kCopWhite = 46;  // no colour of its own
constexpr int32_t kCopGrey44 = 47;
constexpr int32_t kCopGrey22 = 48;
constexpr int32_t kCopLavender = 49;  // the lightest of the thumb's ramp; 56 its outline
constexpr int32_t kCopThumbOutline = 56;

constexpr int16_t kLeft = 0;
constexpr int16_t kCentred = 1;
constexpr int16_t kMenuFont = 0;
constexpr int16_t kSmallFont = 1;
constexpr int16_t kSolidPattern = 6;
constexpr int16_t kCopyMode = 0;
constexpr int16_t kTransparentMode = 1;
constexpr int32_t kPopupArrowWidth = 22;
constexpr int32_t kGripThickness = 6;
constexpr int32_t kRidgedThumbWidth = 10;

// The grip's two interleaved dot patterns.
constexpr uint8_t kGripDots[2][8] = {{0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55},
                                     {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00}};

bool Enabled(int32_t state) { return state != kElementDisabled; }

int32_t TextColor(int32_t state) {
  if (state == kElementPushed) return kLookColorSelectedText;
  return Enabled(state) ? kLookColorText : kLookColorDisabledText;
}

// Element 4: a sunken field with a white well, its text inside.
void DrawTextField(WinLookPen& pen, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H, const VString* text) {
  const int32_t R = L + W - 1, B = T + H - 1;
  pen.Fill(L, T, W, H, kCopGreyDD);
  if (Enabled(state)) {
    pen.Line(L, T, R - 1, T, kCopGreyAA);
    pen.Line(L, T, L, B - 1);
    pen.Line(R, T + 1, R, T + H, kLookColorWhite);
    pen.Line(L + 1, B, L + W, B);
    pen.Outline(L + 1, T + 1, W - 2, H - 2, kLookColorBlack);
  } else {
    pen.Outline(L + 1, T + 1, W - 2, H - 2, kCopWhite);
  }
  const LookRect content = H > 17 ? LookRect{L + 3, T + 3, W - 6, H - 6} : LookRect{L + 2, T + 2, W - 4, H - 4};
  pen.Fill(content.x, content.y, content.w, content.h, state == kElementPushed ? kLookColorSelection : kLookColorWhite);
  if (text) pen.Text(*text, TextColor(state), kLeft, content.x, content.y, content.w, content.h, true);
}

// Elements 5, 6 and 8: menu-style items; 5 and 6 left-aligned, 8 centred.
void DrawMenuItem(WinLookPen& pen, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H,
                  const VString* text) {
  pen.Fill(L, T, W, H, state == kElementPushed ? kLookColorSelectedMenuBackground : kLookColorMenuBackground);
  if (!text) return;
  pen.painter().SetFontByNumber(element == kElementMenuItem ? kMenuFont : kSmallFont);
  const int16_t align = element == kElementMenuButtonItem ? kCentred : kLeft;
  if (state == kElementDisabled) pen.Text(*text, kLookColorHighlightEdge, align, L + 1, T + 1, W + 1, H + 1, false);
  const int32_t color = state == kElementPushed ? kLookColorSelectedMenuText
                        : Enabled(state)        ? kLookColorMenuText
                                                : kLookColorDisabledText;
  pen.Text(*text, color, align, L, T, W, H, false);
}

// A frame of two lines on the top and left and two on the right and bottom.
void Frame(WinLookPen& pen, int32_t x, int32_t y, int32_t right, int32_t bottom, int32_t topLeft,
           int32_t bottomRight) {
  pen.Line(x, y, right, y, topLeft);
  pen.Line(x, y, x, bottom);
  pen.Line(right, y + 1, right, bottom, bottomRight);
  pen.Line(x + 1, bottom, right, bottom);
}

// Elements 9 and 10: a face by state, an outer frame (push buttons) and an inner bevel, the caption.
void DrawButton(WinLookPen& pen, VLookHandler& look, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W,
                int32_t H, const VString* text) {
  const int32_t R = L + W - 1, B = T + H - 1;
  const bool push = element == kElementPushButton;
  switch (state) {
    case kElementNormal: case kElementMixed: case kElementHot: case kElementHotOn: case kElementHotButton:
    case kElementDisabled: case kElementPushedChecked: case kElementPushed:
      pen.Fill(L, T, W, H, kCopGreyDD);
      break;
    case kElementOn:
    case kElementPushedMixed:
      pen.Fill(L, T, W, H, kCopGrey88);
      break;
    default:
      break;
  }
  LookRect caption{L, T, W, H};
  const bool flat = !push && (state == kElementNormal || state == kElementDisabled);
  const bool raised = state == kElementNormal || state == kElementMixed || state == kElementHot ||
                      state == kElementHotButton || state == kElementPushedMixed;
  const bool sunken = state == kElementOn || state == kElementHotOn || state == kElementPushedChecked ||
                      state == kElementPushed;
  if (flat) {
    caption = LookRect{L, T, W, H};
  } else if (raised || sunken) {
    LookRect in{L, T, W - 1, H - 1};
    if (push) {
      Frame(pen, L, T, R, B, raised ? kCopGrey66 : kCopGrey22, raised ? kLookColorBlack : kCopGrey44);
      in = LookRect{L + 1, T + 1, W - 3, H - 3};
    }
    Frame(pen, in.x, in.y, in.x + in.w, in.y + in.h, raised ? kLookColorWhite : kCopWhite,
          raised ? kCopGrey99 : kCopGreyAA);
    caption = in;
  } else if (state == kElementDisabled) {
    Frame(pen, L, T, R, B, kCopGreyAA, kCopGrey99);
    caption = LookRect{L, T, W - 1, H - 1};
  }
  look.DrawElement(pen.painter(), kElementCaption, state, caption.x, caption.y, caption.w, caption.h, text, nullptr);
}

// Element 14: white dots on a grey field, in two passes of interleaved patterns.
void DrawGrip(WinLookPen& pen, int32_t L, int32_t T, int32_t W, int32_t H) {
  VPainter& painter = pen.painter();
  const LookRect grip = H < W ? LookRect{L, T, W, kGripThickness} : LookRect{L, T, kGripThickness, H};
  const int first = (T & 1) != 0 ? 0 : 1;
  painter.SetFillPatternBits(kGripDots[first]);
  painter.SetBackRGB(pen.ColorOf(kCopGreyBB));
  pen.Fill(grip.x, grip.y, grip.w, grip.h, kLookColorWhite);
  painter.SetDrawMode(kTransparentMode);
  painter.SetFillPatternBits(kGripDots[1 - first]);
  pen.Fill(grip.x, grip.y, grip.w, grip.h, kCopWhite);
  painter.SetFillPattern(kSolidPattern);
  painter.SetDrawMode(kCopyMode);
}

// Elements 19 and 20: a sunken well, flat in the flat and disabled states.
void DrawTrack(WinLookPen& pen, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H) {
  const int32_t R = L + W - 1, B = T + H - 1;
  if (state == kElementDisabled || state == kElementFlat) {
    pen.Fill(L, T, W, H, kCopGreyEE);
    return;
  }
  pen.Fill(L, T, W, H, kCopGreyAA);
  if (element == kElementHorizontalTrack) {
    pen.Line(L, T + 1, R, T + 1, kCopGrey77);
    pen.Line(L, T + 1, L, T + H - 3);
    pen.Line(L + 1, T + 2, R, T + 2, kCopGrey88);
    pen.Line(L + 1, T + 2, L + 1, T + H - 4);
    pen.Line(L + 1, B - 1, R, B - 1, kCopGreyCC);
    pen.Line(L + 2, B - 2, R, B - 2, kCopGreyBB);
  } else {
    pen.Line(L + 1, T, R - 2, T, kCopGrey77);
    pen.Line(L + 1, T, L + 1, B);
    pen.Line(L + 2, T + 1, R - 3, T + 1, kCopGrey88);
    pen.Line(L + 2, T + 1, L + 2, B);
    pen.Line(R - 1, T + 1, R - 1, B, kCopGreyCC);
    pen.Line(R - 2, T + 2, R - 2, B, kCopGreyBB);
  }
}

// Elements 21 and 22: a lavender face with a bevel, ridged across its middle when wide enough;
// one step darker while pushed.
void DrawThumb(WinLookPen& pen, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H) {
  const int32_t R = L + W - 1, B = T + H - 1, CX = L + W / 2, CY = T + H / 2;
  const int32_t p = state == kElementPushed ? 1 : 0;
  pen.Fill(L, T, W, H, kCopLavender + 2 + p);
  pen.Outline(L, T, W, H, kCopThumbOutline);
  pen.Line(L + 1, T + 1, R - 2, T + 1, kCopLavender + 1 + p);
  pen.Line(L + 1, T + 1, L + 1, B - 2);
  pen.Line(L + 2, B - 1, R - 1, B - 1, kCopLavender + 3 + p);
  pen.Line(R - 1, T + 2, R - 1, B - 1);
  if (W < kRidgedThumbWidth) return;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t light = -4 + 2 * i, dark = -3 + 2 * i;
    if (element == kElementVerticalThumb) {
      pen.Line(CX - 3, CY + light, CX + 2, CY + light, kCopLavender + 1 + p);
      pen.Line(CX - 3, CY + dark, CX + 3, CY + dark, kCopLavender + 4 + p);
      pen.Line(CX - 4, CY + light, CX - 4, CY + light, kCopLavender + p);
    } else {
      pen.Line(CX + light, CY - 3, CX + light, CY + 2, kCopLavender + 1 + p);
      pen.Line(CX + dark, CY - 3, CX + dark, CY + 3, kCopLavender + 4 + p);
      pen.Line(CX + light, CY - 4, CX + light, CY - 4, kCopLavender + p);
    }
  }
}

// Elements 26 to 29: a bevelled button with a chevron of four one-pixel rows or columns.
void DrawArrowButton(WinLookPen& pen, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H) {
  if (state == kElementFlat) return;
  const int32_t R = L + W - 1, B = T + H - 1, CX = L + W / 2, CY = T + H / 2;
  const bool pushed = state == kElementPushed;
  pen.Fill(L, T, W, H, pushed ? kCopGrey77 : kCopGreyDD);
  if (Enabled(state)) {
    pen.Line(L + 1, T + 1, R - 2, T + 1, pushed ? kCopWhite : kLookColorWhite);
    pen.Line(L + 1, T + 1, L + 1, B - 2);
    pen.Line(L + 2, B - 1, R - 1, B - 1, pushed ? kCopGrey99 : kCopGreyAA);
    pen.Line(R - 1, T + 2, R - 1, B - 1);
  }
  pen.LineColor(Enabled(state) ? kLookColorBlack : kCopGrey77);
  const bool across = element == kElementLeftArrow || element == kElementRightArrow;
  if (across) {
    pen.Line(R, T, R, T + H);
    pen.Line(L, T, L, T + H);
  } else {
    pen.Line(L, B, L + W, B);
    pen.Line(L, T, L + W, T);
  }
  // Row i of the chevron spans 8 - 2i pixels, the widest at the arrow's back.
  for (int32_t i = 0; i < 4; ++i) {
    switch (element) {
      case kElementLeftArrow:
        pen.Line(CX + 1 - i, CY - 4 + i, CX + 1 - i, CY + 3 - i);
        break;
      case kElementRightArrow:
        pen.Line(CX - 2 + i, CY - 4 + i, CX - 2 + i, CY + 3 - i);
        break;
      case kElementUpArrow:
        pen.Line(CX - 4 + i, CY + 1 - i, CX + 3 - i, CY + 1 - i);
        break;
      default:
        pen.Line(CX - 4 + i, CY - 2 + i, CX + 3 - i, CY - 2 + i);
        break;
    }
  }
}

// Element 32: a rounded box whose right 22 pixels hold a double arrow behind a divider.
void DrawPopupButton(WinLookPen& pen, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H) {
  const int32_t R = L + W - 1, B = T + H - 1;
  const bool enabled = Enabled(state), wide = W > 25;
  pen.Fill(L + 1, T + 1, W - 2, H - 2, kCopGreyDD);
  pen.LineColor(enabled ? kLookColorBlack : kCopGrey88);
  pen.Line(L + 2, T, R - 2, T);
  pen.Line(R, T + 2, R, B - 2);
  pen.Line(L + 2, B, R - 2, B);
  pen.Line(L, T + 2, L, B - 2);
  pen.Line(L + 1, T + 1, L + 1, T + 1);
  pen.Line(R - 1, T + 1, R - 1, T + 1);
  pen.Line(R - 1, B - 1, R - 1, B - 1);
  pen.Line(L + 1, B - 1, L + 1, B - 1);
  for (int32_t i = 0; i < 4; ++i) {
    pen.Line(R - 14 + i, T + 7 - i, R - 8 - i, T + 7 - i);
    pen.Line(R - 14 + i, T + 10 + i, R - 8 - i, T + 10 + i);
  }
  if (enabled) {
    pen.Line(L + 2, B - 1, R - 2, B - 1, kCopGrey99);
    pen.Line(R - 2, B - 2, R - 2, B - 2);
    pen.Line(R - 1, T + 3, R - 1, B - 2);
    if (wide) {
      pen.Line(L + 2, T + 1, L + 2, B - 2, kLookColorWhite);
      pen.Line(L + 2, T + 1, R - 22, T + 1);
    }
    pen.Line(R - 2, T + 3, R - 2, B - 3, kCopGreyAA);
    pen.Line(R - 20, B - 2, R - 3, B - 2);
    if (wide) pen.Line(R - 21, T + 2, R - 21, B - 1);
    pen.Line(R - 19, T + 2, R - 19, B - 3, kLookColorWhite);
    pen.Line(R - 19, T + 2, R - 3, T + 2);
    if (wide) pen.Line(R - 21, T + 1, R - 21, T + 1, kCopGreyEE);
  } else {
    pen.Line(R - 21, T + 1, R - 21, B - 1, kCopGreyAA);
  }
}

}  // namespace

bool VCopLookHandler::DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W,
                                  int32_t H, const VString* text, const void*) {
  WinLookPen pen(painter, *this);
  pen.Reset();
  const int32_t R = L + W - 1, B = T + H - 1;
  switch (element) {
    case kElementFace:
      pen.Fill(L, T, W, H, kCopGreyDD);
      return true;
    case kElementSeparator:
    case kElementCaption:
    case kElementGroove:
    case kElementEtchedFrame:
      return DrawWindowsElement(painter, *this, element, state, L, T, W, H, text);
    case kElementToggleKey:
      DrawElement(painter, kElementFace, state, L, T, W, H, nullptr, nullptr);
      DrawElement(painter, kElementSunkenEdge, state, L, T, W, H, nullptr, nullptr);
      if (text) {
        painter.SetFontByNumber(kSmallFont);
        pen.Text(*text, state == kElementNormal ? kLookColorText : kLookColorDisabledText, kCentred, L, T, W, H,
                 false);
      }
      return true;
    case kElementListItem:
      pen.Fill(L, T, W, H, state == kElementPushed ? kLookColorSelection : kLookColorWhite);
      if (text) pen.Text(*text, TextColor(state), kLeft, L, T, W, H, true);
      return true;
    case kElementTextField:
      DrawTextField(pen, state, L, T, W, H, text);
      return true;
    case kElementMenuItem:
    case kElementMenuItemSmall:
    case kElementMenuButtonItem:
      DrawMenuItem(pen, element, state, L, T, W, H, text);
      return true;
    case kElementMenuSeparator:
      pen.Fill(L, T, W, H, kLookColorMenuBackground);
      pen.Line(L, T, L + W, T + H, kLookColorDisabledText);
      pen.Line(L, T + 1, L + W, T + 1 + H, kLookColorWhite);
      return true;
    case kElementPushButton:
    case kElementToolbarButton:
      DrawButton(pen, *this, element, state, L, T, W, H, text);
      return true;
    case kElementRadioButton:
      DrawLabelledBitmap(painter, *this, LoadRadioBitmap(painter, state), state, L, T, W, H, text);
      return true;
    case kElementCheckBox:
      DrawLabelledBitmap(painter, *this, LoadCheckBitmap(painter, state), state, L, T, W, H, text);
      return true;
    case kElementGrip:
      DrawGrip(pen, L, T, W, H);
      return true;
    case kElementRaisedEdge:
      pen.Corner(L, B, L, T, R, T, kLookColorWhite);
      pen.Corner(L, B, R, B, R, T, kCopGreyAA);
      return true;
    case kElementSunkenEdge:
      pen.Corner(L, B, L, T, R, T, kLookColorShadowEdge);
      pen.Corner(L, B, R, B, R, T, kLookColorHighlightEdge);
      return true;
    case kElementHorizontalTrack:
    case kElementVerticalTrack:
      DrawTrack(pen, element, state, L, T, W, H);
      return true;
    case kElementHorizontalThumb:
    case kElementVerticalThumb:
      DrawThumb(pen, element, state, L, T, W, H);
      return true;
    case kElementScrollBarBack:
      pen.Outline(L, T, W, H, Enabled(state) && state != kElementFlat ? kLookColorBlack : kCopWhite);
      return true;
    case kElementSplitterAcross:
    case kElementSplitterAlong:
      pen.Fill(L, T, W, H, state == kElementFlat ? kCopGreyDD : kCopWhite);
      if (state != kElementNormal) return true;
      pen.LineColor(kLookColorBlack);
      if (element == kElementSplitterAlong) {
        pen.Line(L, T, L + W, T);
        pen.Line(L, T + H, L + W, T + H);
      } else {
        pen.Line(L, T, L, T + H);
        pen.Line(L + W, T, L + W, T + H);
      }
      return true;
    case kElementLeftArrow:
    case kElementRightArrow:
    case kElementUpArrow:
    case kElementDownArrow:
      DrawArrowButton(pen, element, state, L, T, W, H);
      return true;
    case kElementDropDownArrow:
      DrawDropArrow(painter, state, L, T, W, H);
      return true;
    case kElementProgressFill:
      pen.Fill(L, T, W, H, kCopGrey44);
      return true;
    case kElementComboButton:
      DrawPopupButton(pen, state, L, T, W, H);
      return true;
    case kElementPopupTitle:
      return DrawElement(painter, kElementMenuItemSmall, state, L, T, W - kPopupArrowWidth, H, text, nullptr);
    case kElementComboField:
      DrawElement(painter, kElementTextField, state, L, T, W - kPopupArrowWidth - 2, H, text, nullptr);
      return DrawElement(painter, kElementComboButton, state, L + W - kPopupArrowWidth, T, kPopupArrowWidth, H,
                         nullptr, nullptr);
    case kElementPopupField:
      return DrawElement(painter, kElementListItem, state, L, T, W, H, text, nullptr);
    case kElementRaisedFace:
      DrawElement(painter, kElementFace, state, L, T, W, H, nullptr, nullptr);
      return DrawElement(painter, kElementRaisedEdge, state, L, T, W, H, nullptr, nullptr);
    default:
      painter.SetFillColor(kLookColorWhite);
      painter.SetLineColor(kLookColorBlack);
      painter.PaintRectCoords(L, T, W, H);
      return true;
  }
}

// Element 30: a push button one pixel taller on each side and one wider, with the Windows look's
// down arrow centred on it, one pixel further right and down while pushed.
void VCopLookHandler::DrawDropArrow(VPainter& painter, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H) {
  DrawElement(painter, kElementPushButton, state, L, T - 1, W + 1, H + 2, nullptr, nullptr);
  VIcon& arrow = LoadDropArrowBitmap(painter);
  const int32_t shift = state == kElementPushed ? 1 : 0;
  arrow.SetPosition(L + (W - arrow.GetWidth()) / 2 + shift, T + (H - arrow.GetHeight()) / 2 + shift);
  if (state == kElementNormal || state == kElementPushed)
    painter.DrawIcon(arrow, 0);
  else if (state == kElementDisabled)
    painter.DrawIconDisabled(arrow);
}
