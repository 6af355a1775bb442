/*
 * Answers the Mac look's questions about colours, fonts, metrics and arrow icons from fixed
 * tables. Colours are asked first of the table shared by the looks and then of this look's own
 * switch, while fonts come wholly from the shared table. The arrow icons are the one thing stored
 * in the handler.
 */
#include "toolbox/looks/VMacLookHandler.h"

#include <iterator>

#include "toolbox/graphics/LookCodes.h"
#include "toolbox/looks/SharedLookValues.h"

namespace {

// By metric number 0 to 12: the scroll bars' sizes, the drop-down button and the fixed sizes.
constexpr int32_t kMacMetrics[] = {0, 16, 16, 16, 0, 16, 0, 16, 16, 16, 18, 12, 0};

constexpr LookArrowNames kArrowNames = {"ArrowLeftMac", "ArrowRightMac", "ArrowTopMac", "ArrowBottomMac"};

}  // namespace

COLORREF VMacLookHandler::GetColorRef(int32_t index) const {
  COLORREF shared = 0;
  // Shared indexes are answered here, so a case below takes effect only for a code outside 0 to
  // 16.
  if (SharedLookColor(index, &shared)) return shared;
  switch (index) {
    case kLookColorFace:
    case kLookColorGripFace:
    case kLookColorMenuBackground:
      return LookColorOfHex(0xDDDDDD);
    case kLookColorLightEdge:
    case kLookColorHighlightEdge:
      return LookColorOfHex(0xEEEEEE);
    case kLookColorShadowEdge:
    case kLookColorDarkShadow:
    case kLookColorSelectedMenuBackground:
      return LookColorOfHex(0x666666);
    case kLookColorScrollTrack:
      return LookColorOfHex(0x999999);
    case kLookColorCaptionText:
    case kLookColorFieldBackground:
    case kLookColorSelectedMenuText:
    case kLookColorTipText:
      return LookColorOfHex(0xFFFFFF);
    case kLookColorText:
    case kLookColorButtonText:
    case kLookColorSelectedText:
    case kLookColorMenuText:
    case kLookColorOtherSelectedText:
      return LookColorOfHex(0x000000);
    case kLookColorDisabledText:
    case kLookColorOtherDisabledText:
      return LookColorOfHex(0x888888);
    case kLookColorSelection:
    case kLookColorOtherSelection:
      return LookColorOfHex(0x99CCFF);
    case kLookColorTipBackground:
      return LookColorOfHex(0xFFFFAA);
    default:
      return kNoLookColor;
  }
}

bool VMacLookHandler::GetFont(HDC, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const {
  return FixedLookFont(number, name, size, bold, italic);
}

int32_t VMacLookHandler::GetMetric(int32_t number) const {
  // Number 10 gives 18; -1 and 13 lie outside the table and give 0, which is also a regular entry,
  // so 0 does not tell the two apart.
  return number >= 0 && number < int32_t(std::size(kMacMetrics)) ? kMacMetrics[number] : 0;
}

VIcon& VMacLookHandler::LoadArrowBitmap(VPainter&, int32_t element) {
  return LoadArrowIcon(fArrowBitmaps, kArrowNames, element);
}
