// VMacLookHandler: the look elements in the Mac OS appearance. Faces, fields, tracks and thumbs are
// the Windows look's in the fixed greys; buttons have their own edges, check boxes and radio
// buttons are white boxes (crossed when checked), pop-up buttons a box with a drop shadow, grips a
// diagonal hatching, and the scroll arrows small icons that do not move when pressed.
#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/looks/VMacLookHandler.h"
#include "toolbox/looks/WinLookElements.h"
#include "toolbox/looks/WinLookPen.h"
#include "toolbox/values/VString.h"

namespace {

constexpr int16_t kLeft = 0;
constexpr int16_t kCaptionFont = 2;
constexpr int32_t kMacBoxSize = 12;
constexpr int32_t kHatchStep = 5;
constexpr int32_t kMenuGrey = 7;  // of the grey ramp: the progress fill

bool IsMixedState(int32_t state) {
  return state == kElementMixed || state == kElementPushedMixed || state == kElementDisabledMixed;
}

bool IsDisabledState(int32_t state) {
  return state == kElementDisabled || state == kElementDisabledChecked || state == kElementDisabledMixed;
}

bool IsCheckedState(int32_t state) {
  return state == kElementOn || state == kElementPushedChecked || state == kElementDisabledChecked;
}

bool IsRaisedState(int32_t element, int32_t state) {
  switch (state) {
    case kElementNormal:
    case kElementDisabled:
      return element == kElementPushButton;
    case kElementMixed:
    case kElementHot:
    case kElementHotButton:
    case kElementPushedMixed:
      return true;
    default:
      return false;
  }
}

bool IsSunkenState(int32_t state) {
  return state == kElementOn || state == kElementHotOn || state == kElementPushedChecked || state == kElementPushed;
}

// Push and toolbar buttons: the Windows face, a one-pixel outer edge with an inner shadow, the
// caption inside it in font 2.
void DrawButton(WinLookPen& pen, VLookHandler& look, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W,
                int32_t H, const VString* text) {
  const int32_t R = L + W - 1, B = T + H - 1;
  DrawWindowsButtonFace(pen, look, state, L, T, W, H);
  bool edges = true;
  if (IsRaisedState(element, state)) {
    pen.Corner(L, B, L, T, R, T, kLookColorHighlightEdge);
    pen.LineColorIndex(kLookColorBlack);
    pen.Corner(L, B, R, B, R, T);
    pen.Corner(L + 1, B - 1, R - 1, B - 1, R - 1, T + 1, kLookColorShadowEdge);
  } else if (IsSunkenState(state)) {
    pen.Corner(L, B, L, T, R, T, kLookColorBlack);
    pen.LineColorIndex(kLookColorHighlightEdge);
    pen.Corner(L, B, R, B, R, T);
    pen.Corner(L + 1, B - 1, L + 1, T + 1, R - 1, T + 1, kLookColorShadowEdge);
  } else {
    edges = false;
  }
  const LookRect caption = edges ? LookRect{L + 1, T + 1, W - 3, H - 3} : LookRect{L, T, W, H};
  look.DrawElement(pen.painter(), kElementCaption, state, caption.x, caption.y, caption.w, caption.h, text, nullptr);
}

// Elements 12 and 13: a 12-pixel box 4 pixels in, grey in the mixed states, crossed when checked,
// grey-lined when disabled, then the label.
void DrawBox(WinLookPen& pen, int32_t state, int32_t L, int32_t T, int32_t W, int32_t H, const VString* text) {
  VPainter& painter = pen.painter();
  painter.SetFillColor(IsMixedState(state) ? 3 : kLookColorWhite);
  painter.SetLineColor(IsDisabledState(state) ? kLookColorDisabledText : kLookColorBlack);
  painter.SetLineSize(1);
  const int32_t E = T + (H - kMacBoxSize) / 2;
  painter.PaintRectCoords(L + 4, E, kMacBoxSize, kMacBoxSize);
  if (IsCheckedState(state)) {
    pen.Line(L + 4, E, L + 4 + kMacBoxSize, E + kMacBoxSize);
    pen.Line(L + 4, E + kMacBoxSize, L + 4 + kMacBoxSize, E);
  }
  if (!text) return;
  painter.SetFontByNumber(kCaptionFont);
  pen.Text(*text, IsDisabledState(state) ? kLookColorDisabledText : kLookColorText, kLeft, L + 20, T, W - 20, H,
           false);
}

// One family of the grip's parallel diagonals, each from (x, T) down to the left, clipped to the
// element's rectangle so that the hatching stays inside it.
void Hatch(WinLookPen& pen, int32_t first, int32_t color, int32_t L, int32_t T, int32_t W, int32_t H) {
  const int32_t R = L + W - 1, B = T + H - 1;
  pen.LineColor(color);
  for (int32_t x = first; x < L + W + H; x += kHatchStep) {
    // The pixels (x - k, T + k) for k = 0 to H that lie in the rectangle.
    int32_t kFrom = std::max<int32_t>(0, x - R), kTo = std::min<int32_t>({H, x - L, B - T});
    if (kFrom > kTo) continue;
    pen.Line(x - kFrom, T + kFrom, x - kTo, T + kTo);
  }
}

// The pop-up button: a white box outlined in black with a drop shadow on its right and bottom.
void DrawPopupButton(WinLookPen& pen, int32_t L, int32_t T, int32_t W, int32_t H) {
  VPainter& painter = pen.painter();
  const int32_t R = L + W - 1, B = T + H - 1;
  painter.SetFillColor(kLookColorWhite);
  painter.SetLineColor(kLookColorBlack);
  painter.PaintRectCoords(L, T, W - 1, H - 1);
  pen.Line(L + 2, B, L + W, B);
  pen.Line(R, T + 2, R, T + H);
}

}  // namespace

bool VMacLookHandler::DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t L, int32_t T, int32_t W,
                                  int32_t H, const VString* text, const void*) {
  WinLookPen pen(painter, *this);
  pen.Reset();
  const int32_t R = L + W - 1, B = T + H - 1;
  switch (element) {
    case kElementFace:
    case kElementSeparator:
    case kElementToggleKey:
    case kElementListItem:
    case kElementMenuSeparator:
    case kElementGroove:
    case kElementEtchedFrame:
    case kElementHorizontalThumb:
    case kElementVerticalThumb:
    case kElementSplitterAcross:
    case kElementSplitterAlong:
    // The Windows drawings of these name colours 0 and 27 where this look has colour 0 for both
    // (white), so they draw the same pixels.
    case kElementTextField:
    case kElementHorizontalTrack:
    case kElementVerticalTrack:
      return DrawWindowsElement(painter, *this, element, state, L, T, W, H, text);
    case kElementScrollBarBack:
      return true;
    case kElementMenuItem:
    case kElementMenuItemSmall:
    case kElementMenuButtonItem:
      DrawWindowsMenuItem(pen, element, state, L, T, W, H, text, kLookColorSelectedText);
      return true;
    case kElementPushButton:
    case kElementToolbarButton:
      DrawButton(pen, *this, element, state, L, T, W, H, text);
      return true;
    case kElementCaption:
      painter.SetFontByNumber(kCaptionFont);
      DrawWindowsCaption(pen, state, LookRect{L, T, W, H}, text);
      return true;
    case kElementRadioButton:
    case kElementCheckBox:
      DrawBox(pen, state, L, T, W, H, text);
      return true;
    case kElementGrip:
      Hatch(pen, L - 2, kLookColorShadowEdge, L, T, W, H);
      Hatch(pen, L - 1, kLookColorHighlightEdge, L, T, W, H);
      return true;
    case kElementRaisedEdge:
      pen.Corner(L, B, L, T, R, T, kLookColorHighlightEdge);
      pen.Corner(L, B, R, B, R, T, kLookColorShadowEdge);
      return true;
    case kElementSunkenEdge:
      pen.Corner(L, B, L, T, R, T, kLookColorShadowEdge);
      pen.Corner(L, B, R, B, R, T, kLookColorHighlightEdge);
      return true;
    case kElementLeftArrow:
    case kElementRightArrow:
    case kElementUpArrow:
    case kElementDownArrow:
    case kElementDropDownArrow:
      DrawArrowButton(painter, element, state, L, T, W, H);
      return true;
    case kElementProgressFill:
      pen.Fill(L, T, W, H, kMenuGrey);
      return true;
    case kElementComboButton:
      DrawPopupButton(pen, L, T, W, H);
      return true;
    case kElementPopupTitle:
      return DrawElement(painter, kElementMenuItemSmall, state, L, T, W - H, H, text, nullptr);
    case kElementComboField:
      DrawElement(painter, kElementTextField, state, L, T, W - H - 6, H, text, nullptr);
      return DrawElement(painter, kElementComboButton, state, L + W - H - 6, T, H, H, nullptr, nullptr);
    case kElementPopupField:
      return DrawElement(painter, kElementMenuItemSmall, state, L, T, W - H - 6, H, text, nullptr);
    default:
      painter.SetFillColor(kLookColorWhite);
      painter.SetLineColor(kLookColorBlack);
      painter.PaintRectCoords(L, T, W, H);
      return true;
  }
}

// The button of a scroll arrow: a raised face, or one outlined in the shadow while pressed; the
// arrow's icon always at one pixel in.
void VMacLookHandler::DrawArrowButton(VPainter& painter, int32_t element, int32_t state, int32_t L, int32_t T,
                                      int32_t W, int32_t H) {
  WinLookPen pen(painter, *this);
  if (state == kElementPushed) {
    painter.SetFillRGB(pen.ColorOf(kLookColorFace));
    painter.SetLineRGB(pen.ColorOf(kLookColorShadowEdge));
    painter.PaintRectCoords(L, T, W, H);
  } else {
    DrawWindowsThumb(pen, L, T, W, H);
  }
  VIcon& arrow = LoadArrowBitmap(painter, element);
  arrow.SetPosition(L + 1, T + 1);
  if (state == kElementNormal || state == kElementPushed)
    painter.DrawIcon(arrow, 0);
  else if (state == kElementDisabled)
    painter.DrawIconDisabled(arrow);
}
