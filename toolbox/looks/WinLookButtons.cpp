// VWinLookHandler: the elements drawn from colour icons, check boxes and radio buttons with their
// labels and the scroll arrows on their buttons.
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/looks/VWinLookHandler.h"
#include "toolbox/looks/WinLookElements.h"
#include "toolbox/looks/WinLookPen.h"

namespace {

constexpr int16_t kLeft = 0;
constexpr int16_t kLabelFont = 2;

// Decides only the label's drawing; the icon for a disabled state is chosen by the loaders from
// the same state.
bool IsDisabledState(int32_t state) {
  return state == kElementDisabled || state == kElementDisabledChecked || state == kElementDisabledMixed;
}

constexpr LookStateNames kCheckNames = {"WinCheckNormal",         "WinCheckChecked",        "WinCheckMixed",
                                        "WinCheckPushedNormal",   "WinCheckPushedChecked",  "WinCheckPushedMixed",
                                        "WinCheckDisabledNormal", "WinCheckDisabledChecked", "WinCheckDisabledMixed"};
constexpr LookStateNames kRadioNames = {"WinRadioNormal",         "WinRadioChecked",        "WinRadioMixed",
                                        "WinRadioPushedNormal",   "WinRadioPushedChecked",  "WinRadioPushedMixed",
                                        "WinRadioDisabledNormal", "WinRadioDisabledChecked", "WinRadioDisabledMixed"};
constexpr LookArrowNames kArrowNames = {"ArrowLeft", "ArrowRight", "ArrowTop", "ArrowBottom"};

}  // namespace

VWinLookHandler::VWinLookHandler() = default;

VWinLookHandler::~VWinLookHandler() = default;

// The result refers to the icon in the handler's slot, not to a copy, so a position set on it
// remains until the next drawing sets another.
VIcon& VWinLookHandler::LoadCheckBitmap(VPainter&, int32_t state) {
  return LoadStateIcon(fCheckBitmaps, kCheckNames, state);
}

VIcon& VWinLookHandler::LoadRadioBitmap(VPainter&, int32_t state) {
  return LoadStateIcon(fRadioBitmaps, kRadioNames, state);
}

VIcon& VWinLookHandler::LoadArrowBitmap(VPainter&, int32_t element) {
  return LoadArrowIcon(fArrowBitmaps, kArrowNames, element);
}

// The label starts 20 pixels in and the icon 4, which leaves 16 pixels for the icon before it
// reaches under the text.
void DrawLabelledBitmap(VPainter& painter, const VLookHandler& look, VIcon& icon, int32_t state, int32_t L, int32_t T,
                        int32_t W, int32_t H, const VString* text) {
  // Centres the icon vertically: with T 10, H 20 and an icon 13 high, the top is 10 + 7 / 2 = 13.
  icon.SetPosition(L + 4, T + (H - icon.GetHeight()) / 2);
  painter.DrawIcon(icon, 0);
  if (!text) return;
  WinLookPen pen(painter, look);
  painter.SetFontByNumber(kLabelFont);
  if (IsDisabledState(state)) {
    // The highlight copy, one pixel right and down, must come first so that the grey text covers
    // it and only its edge shows.
    pen.Text(*text, kLookColorHighlightEdge, kLeft, L + 21, T + 1, W - 20, H, false);
    pen.Text(*text, kLookColorDisabledText, kLeft, L + 20, T, W - 20, H, false);
  } else {
    pen.Text(*text, kLookColorText, kLeft, L + 20, T, W - 20, H, false);
  }
}

void VWinLookHandler::DrawBitmapButton(VPainter& painter, int32_t element, int32_t state, int32_t L, int32_t T,
                                       int32_t W, int32_t H, const VString* text) {
  // Every element other than the radio button gets a check box icon.
  VIcon& icon = element == kElementRadioButton ? LoadRadioBitmap(painter, state) : LoadCheckBitmap(painter, state);
  DrawLabelledBitmap(painter, *this, icon, state, L, T, W, H, text);
}

// Draws the button first and the arrow over it, centred in the rectangle x, y, w, h that the
// button's state leaves.
void VWinLookHandler::DrawArrowButton(VPainter& painter, int32_t element, int32_t state, int32_t L, int32_t T,
                                      int32_t W, int32_t H) {
  WinLookPen pen(painter, *this);
  int32_t x = L, y = T, w = W, h = H;
  if (state == kElementPushed) {
    painter.SetFillRGB(GetColorRef(kLookColorFace));
    painter.SetLineRGB(GetColorRef(kLookColorShadowEdge));
    painter.PaintRectCoords(L, T, W, H);
  } else {
    // The raised button comes from the virtual DrawElement, so a derived look can supply its own
    // thumb.
    DrawElement(painter, kElementHorizontalThumb, state, L, T, W, H, nullptr, nullptr);
    // Leaves out one pixel at the left and top and two at the right and bottom. With L 0, W 16 and
    // an arrow 8 wide, the arrow stands at 1 + 6 - 4 = 3, but at 8 - 4 = 4 when pushed, so it
    // moves with the press; with an odd width such as 17 both give 4.
    x = L + 1, y = T + 1, w = W - 3, h = H - 3;
  }
  // States other than normal, pushed and disabled get the button without an arrow.
  VIcon& arrow = LoadArrowBitmap(painter, element);
  arrow.SetPosition(x + w / 2 - arrow.GetWidth() / 2, y + h / 2 - arrow.GetHeight() / 2);
  // The disabled arrow is the embossed form: the grey image over its white shadow.
  if (state == kElementNormal || state == kElementPushed)
    painter.DrawIcon(arrow, 0);
  else if (state == kElementDisabled)
    painter.DrawIconEmbossed(arrow);
}
