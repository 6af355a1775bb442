/*
 * Answers which colour, font, size and icon an element of this look takes, largely from constant
 * tables. A colour number is tried against the shared colours first, then the grey and lavender
 * table, then a switch, so an earlier step hides a later one. Text on a selection depends on the
 * porting layer's highlight colour, which is asked for again at each request. The icon loaders
 * hand the handler's own slots and a resource name to common helpers, so the slots live as long as
 * the handler. A number without an entry gives kNoLookColor or a metric of 0, not an error.
 */
#include "toolbox/looks/VCopLookHandler.h"

#include <iterator>

#include "platform/porting/TbHilite.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/looks/SharedLookValues.h"

namespace {

// Greys 37 to 48 and lavenders 49 to 58; 46 has no colour.
constexpr uint32_t kCopColors[kLookColorLastCopLavender - kLookColorFirstCopGrey + 1] = {
    0xEEEEEE, 0xDDDDDD, 0xCCCCCC, 0xBBBBBB, 0xAAAAAA, 0x999999, 0x888888, 0x777777, 0x666666, 0xFFFFFFFF, 0x444444,
    0x222222, 0xEEEEEE, 0xCCCCFF, 0x9999FF, 0x6666CC, 0x333399, 0x000088, 0x000055, 0x000000, 0x6666CC,   0x000088};

// By metric number 0 to 12: the scroll bars' sizes, the drop-down button and the fixed sizes.
constexpr int32_t kCopMetrics[] = {0, 16, 16, 16, 0, 16, 0, 24, 22, 22, 18, 0, 0};

// Selected text is white on a pure black or pure white selection, black on any other.
COLORREF SelectedTextColor() {
  TbRGBColor hilite{};
  TbGetHiliteRGB(&hilite);
  // The porting layer's components are 16 bits wide, so full white is 0xFFFF in each one, not
  // 0xFF.
  bool black = hilite.red == 0 && hilite.green == 0 && hilite.blue == 0;
  bool white = hilite.red == 0xFFFF && hilite.green == 0xFFFF && hilite.blue == 0xFFFF;
  return black || white ? LookColorOfHex(0xFFFFFF) : LookColorOfHex(0x000000);
}

// Filled by position: normal, checked and mixed, first plain, then pushed, then disabled. The
// radio names below keep the same order, and a name out of place would show another state's icon.
constexpr LookStateNames kCheckNames = {"CopCheckNormal",         "CopCheckChecked",        "CopCheckMixed",
                                        "CopCheckPushedNormal",   "CopCheckPushedChecked",  "CopCheckPushedMixed",
                                        "CopCheckDisabledNormal", "CopCheckDisabledChecked", "CopCheckDisabledMixed"};
constexpr LookStateNames kRadioNames = {"CopRadioNormal",         "CopRadioChecked",        "CopRadioMixed",
                                        "CopRadioPushedNormal",   "CopRadioPushedChecked",  "CopRadioPushedMixed",
                                        "CopRadioDisabledNormal", "CopRadioDisabledChecked", "CopRadioDisabledMixed"};

}  // namespace

COLORREF VCopLookHandler::GetColorRef(int32_t index) const {
  COLORREF shared = 0;
  if (SharedLookColor(index, &shared)) return shared;
  if (index >= kLookColorFirstCopGrey && index <= kLookColorLastCopLavender) {
    // The table starts at the first grey: 50 reads entry 50 - 37 = 13, which is 0xCCCCFF. The
    // marker 0xFFFFFFFF must be caught before LookColorOfHex, since it stands for no colour and is
    // not an RGB value.
    uint32_t color = kCopColors[index - kLookColorFirstCopGrey];
    return color == 0xFFFFFFFF ? kNoLookColor : LookColorOfHex(color);
  }
  switch (index) {
    case kLookColorFace:
    case kLookColorGripFace:
    case kLookColorMenuBackground:
      return LookColorOfHex(0xDDDDDD);
    case kLookColorLightEdge:
      return LookColorOfHex(0xEEEEEE);
    case kLookColorHighlightEdge:
    case kLookColorCaptionText:
    case kLookColorFieldBackground:
    case kLookColorSelectedMenuText:
    case kLookColorTipText:
      return LookColorOfHex(0xFFFFFF);
    case kLookColorShadowEdge:
    case kLookColorDisabledText:
    case kLookColorOtherDisabledText:
      return LookColorOfHex(0x888888);
    case kLookColorDarkShadow:
      return LookColorOfHex(0x666666);
    case kLookColorScrollTrack:
      return LookColorOfHex(0x999999);
    case kLookColorText:
    case kLookColorButtonText:
    case kLookColorMenuText:
      return LookColorOfHex(0x000000);
    case kLookColorSelectedText:
    case kLookColorOtherSelectedText:
      return SelectedTextColor();
    case kLookColorSelection:
      return LookColorOfHex(0x99CCFF);
    case kLookColorSelectedMenuBackground:
      return LookColorOfHex(0x333399);
    case kLookColorTipBackground:
      return LookColorOfHex(0xFFFFAA);
    case kLookColorOtherFace:
    case kLookColorOtherSelection:
      return LookColorOfHex(0xBBBBBB);
    default:
      return kNoLookColor;
  }
}

bool VCopLookHandler::GetFont(HDC, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const {
  return FixedLookFont(number, name, size, bold, italic);
}

int32_t VCopLookHandler::GetMetric(int32_t number) const {
  // Number 7 gives 24, and 13 or -1 gives 0. Some entries inside the table are 0 too, so a caller
  // cannot tell an unknown number from a size of 0.
  return number >= 0 && number < int32_t(std::size(kCopMetrics)) ? kCopMetrics[number] : 0;
}

VIcon& VCopLookHandler::LoadCheckBitmap(VPainter&, int32_t state) {
  return LoadStateIcon(fCheckBitmaps, kCheckNames, state);
}

VIcon& VCopLookHandler::LoadRadioBitmap(VPainter&, int32_t state) {
  return LoadStateIcon(fRadioBitmaps, kRadioNames, state);
}

// One slot serves every state, so the arrow itself does not change when the button is pressed or
// disabled.
VIcon& VCopLookHandler::LoadDropArrowBitmap(VPainter&) { return LoadNamedIcon(fDropArrowBitmap, "ArrowBottom"); }
