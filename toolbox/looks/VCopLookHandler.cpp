#include "toolbox/looks/VCopLookHandler.h"

#include "platform/porting/TbHilite.h"

namespace {

// Greys 37 to 48 and lavenders 49 to 58; 46 has no colour.
constexpr uint32_t kCopColors[22] = {0xEEEEEE, 0xDDDDDD, 0xCCCCCC, 0xBBBBBB, 0xAAAAAA, 0x999999,
                                     0x888888, 0x777777, 0x666666, 0xFFFFFFFF, 0x444444, 0x222222,
                                     0xEEEEEE, 0xCCCCFF, 0x9999FF, 0x6666CC, 0x333399, 0x000088,
                                     0x000055, 0x000000, 0x6666CC, 0x000088};

// Selected text is white on a pure black or pure white selection, black on any other.
COLORREF SelectedTextColor() {
  TbRGBColor hilite{};
  TbGetHiliteRGB(&hilite);
  bool black = hilite.red == 0 && hilite.green == 0 && hilite.blue == 0;
  bool white = hilite.red == 0xFFFF && hilite.green == 0xFFFF && hilite.blue == 0xFFFF;
  return black || white ? LookColorOfHex(0xFFFFFF) : LookColorOfHex(0x000000);
}

}  // namespace

COLORREF VCopLookHandler::GetColorRef(int32_t index) const {
  COLORREF shared = 0;
  if (SharedLookColor(index, &shared)) return shared;
  if (index >= 37 && index <= 58) {
    uint32_t color = kCopColors[index - 37];
    return color == 0xFFFFFFFF ? kNoLookColor : LookColorOfHex(color);
  }
  switch (index) {
    case 17:
    case 18:
    case 33:
      return LookColorOfHex(0xDDDDDD);
    case 19:
      return LookColorOfHex(0xEEEEEE);
    case 20:
    case 24:
    case 27:
    case 32:
    case 35:
      return LookColorOfHex(0xFFFFFF);
    case 21:
    case 29:
    case 65:
      return LookColorOfHex(0x888888);
    case 22:
      return LookColorOfHex(0x666666);
    case 23:
      return LookColorOfHex(0x999999);
    case 25:
    case 26:
    case 31:
      return LookColorOfHex(0x000000);
    case 28:
    case 61:
      return SelectedTextColor();
    case 30:
      return LookColorOfHex(0x99CCFF);
    case 34:
      return LookColorOfHex(0x333399);
    case 36:
      return LookColorOfHex(0xFFFFAA);
    case 60:
    case 62:
      return LookColorOfHex(0xBBBBBB);
    default:
      return kNoLookColor;
  }
}

bool VCopLookHandler::GetFont(HDC, int32_t number, VString& name, int16_t* size, uint8_t* bold,
                              uint8_t* italic) const {
  return FixedLookFont(number, name, size, bold, italic);
}

int32_t VCopLookHandler::GetMetric(int32_t number) const {
  switch (number) {
    case 1:
    case 2:
    case 3:
    case 5:
      return 16;
    case 7:
      return 24;
    case 8:
    case 9:
      return 22;
    case 10:
      return 18;
    default:
      return 0;
  }
}
