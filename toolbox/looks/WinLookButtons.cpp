// VWinLookHandler: the elements drawn from colour icons, check boxes and radio buttons with their
// labels and the scroll arrows on their buttons.
#include "toolbox/graphics/LookElements.h"
#include "toolbox/looks/LookCodes.h"
#include "toolbox/looks/VWinLookHandler.h"
#include "toolbox/looks/WinLookPen.h"

namespace {

constexpr int16_t kLeft = 0;
constexpr int16_t kLabelFont = 2;

bool IsDisabledState(int32_t state) {
  return state == kElementDisabled || state == kElementDisabledChecked || state == kElementDisabledMixed;
}

}  // namespace

void VWinLookHandler::DrawBitmapButton(VPainter& painter, int32_t, int32_t state, int32_t L, int32_t T, int32_t W,
                                       int32_t H, const VString* text) {
  if (!text) return;
  WinLookPen pen(painter, *this);
  painter.SetFontByNumber(kLabelFont);
  if (IsDisabledState(state)) {
    pen.Text(*text, kLookColorHighlightEdge, kLeft, L + 21, T + 1, W - 20, H, false);
    pen.Text(*text, kLookColorDisabledText, kLeft, L + 20, T, W - 20, H, false);
  } else {
    pen.Text(*text, kLookColorText, kLeft, L + 20, T, W - 20, H, false);
  }
}

void VWinLookHandler::DrawArrowButton(VPainter& painter, int32_t, int32_t state, int32_t L, int32_t T, int32_t W,
                                      int32_t H) {
  WinLookPen pen(painter, *this);
  if (state == kElementPushed) {
    painter.SetFillRGB(GetColorRef(kLookColorFace));
    painter.SetLineRGB(GetColorRef(kLookColorShadowEdge));
    painter.PaintRectCoords(L, T, W, H);
  } else {
    DrawElement(painter, kElementHorizontalThumb, state, L, T, W, H, nullptr, nullptr);
  }
}
