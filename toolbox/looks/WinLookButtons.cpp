// VWinLookHandler: the elements drawn from colour icons, check boxes and radio buttons with their
// labels and the scroll arrows on their buttons.
#include <string>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/looks/LookCodes.h"
#include "toolbox/looks/VWinLookHandler.h"
#include "toolbox/looks/WinLookPen.h"

namespace {

constexpr int16_t kLeft = 0;
constexpr int16_t kLabelFont = 2;

bool IsDisabledState(int32_t state) {
  return state == kElementDisabled || state == kElementDisabledChecked || state == kElementDisabledMixed;
}

// The slot of a state's check-box or radio icon, in the order of the names' suffixes.
size_t StateSlot(int32_t state) {
  switch (state) {
    case kElementOn: return 1;
    case kElementMixed: return 2;
    case kElementPushed: return 3;
    case kElementPushedChecked: return 4;
    case kElementPushedMixed: return 5;
    case kElementDisabled: return 6;
    case kElementDisabledChecked: return 7;
    case kElementDisabledMixed: return 8;
    default: return 0;
  }
}

constexpr const char* kStateSuffixes[9] = {"Normal",        "Checked",        "Mixed",
                                           "PushedNormal",  "PushedChecked",  "PushedMixed",
                                           "DisabledNormal", "DisabledChecked", "DisabledMixed"};

VIcon& LoadSlot(std::unique_ptr<VIcon>& slot, const std::string& name) {
  if (!slot) slot = std::make_unique<VIcon>(VIcon::VIconFromName(nullptr, name.c_str()));
  return *slot;
}

}  // namespace

VWinLookHandler::VWinLookHandler() = default;

VWinLookHandler::~VWinLookHandler() = default;

VIcon& VWinLookHandler::LoadCheckBitmap(VPainter&, int32_t state) {
  size_t slot = StateSlot(state);
  return LoadSlot(fCheckBitmaps[slot], std::string("WinCheck") + kStateSuffixes[slot]);
}

VIcon& VWinLookHandler::LoadRadioBitmap(VPainter&, int32_t state) {
  size_t slot = StateSlot(state);
  return LoadSlot(fRadioBitmaps[slot], std::string("WinRadio") + kStateSuffixes[slot]);
}

VIcon& VWinLookHandler::LoadArrowBitmap(VPainter&, int32_t element) {
  static constexpr const char* kNames[4] = {"ArrowLeft", "ArrowRight", "ArrowTop", "ArrowBottom"};
  size_t slot = element <= kElementLeftArrow ? 0 : element >= kElementDownArrow ? 3 : size_t(element - kElementLeftArrow);
  return LoadSlot(fArrowBitmaps[slot], kNames[slot]);
}

void VWinLookHandler::DrawBitmapButton(VPainter& painter, int32_t element, int32_t state, int32_t L, int32_t T,
                                       int32_t W, int32_t H, const VString* text) {
  VIcon& icon = element == kElementRadioButton ? LoadRadioBitmap(painter, state) : LoadCheckBitmap(painter, state);
  icon.SetPosition(L + 4, T + (H - icon.GetHeight()) / 2);
  painter.DrawIcon(icon, 0);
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

void VWinLookHandler::DrawArrowButton(VPainter& painter, int32_t element, int32_t state, int32_t L, int32_t T,
                                      int32_t W, int32_t H) {
  WinLookPen pen(painter, *this);
  int32_t x = L, y = T, w = W, h = H;
  if (state == kElementPushed) {
    painter.SetFillRGB(GetColorRef(kLookColorFace));
    painter.SetLineRGB(GetColorRef(kLookColorShadowEdge));
    painter.PaintRectCoords(L, T, W, H);
  } else {
    DrawElement(painter, kElementHorizontalThumb, state, L, T, W, H, nullptr, nullptr);
    x = L + 1, y = T + 1, w = W - 3, h = H - 3;
  }
  VIcon& arrow = LoadArrowBitmap(painter, element);
  arrow.SetPosition(x + w / 2 - arrow.GetWidth() / 2, y + h / 2 - arrow.GetHeight() / 2);
  // The disabled arrow is the embossed form: the grey image over its white shadow.
  if (state == kElementNormal || state == kElementPushed)
    painter.DrawIcon(arrow, 0);
  else if (state == kElementDisabled)
    painter.DrawIconEmbossed(arrow);
}
