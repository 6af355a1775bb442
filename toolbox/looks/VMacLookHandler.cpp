#include "toolbox/looks/VMacLookHandler.h"

COLORREF VMacLookHandler::GetColorRef(int32_t index) const {
  COLORREF shared = 0;
  if (SharedLookColor(index, &shared)) return shared;
  switch (index) {
    case 17:
    case 18:
    case 33:
      return LookColorOfHex(0xDDDDDD);
    case 19:
    case 20:
      return LookColorOfHex(0xEEEEEE);
    case 21:
    case 22:
    case 34:
      return LookColorOfHex(0x666666);
    case 23:
      return LookColorOfHex(0x999999);
    case 24:
    case 27:
    case 32:
    case 35:
      return LookColorOfHex(0xFFFFFF);
    case 25:
    case 26:
    case 28:
    case 31:
    case 61:
      return LookColorOfHex(0x000000);
    case 29:
    case 65:
      return LookColorOfHex(0x888888);
    case 30:
    case 62:
      return LookColorOfHex(0x99CCFF);
    case 36:
      return LookColorOfHex(0xFFFFAA);
    default:
      return kNoLookColor;
  }
}

bool VMacLookHandler::GetFont(HDC, int32_t number, VString& name, int16_t* size, uint8_t* bold,
                              uint8_t* italic) const {
  return FixedLookFont(number, name, size, bold, italic);
}

int32_t VMacLookHandler::GetMetric(int32_t number) const {
  switch (number) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
      return 16;
    case 10:
      return 18;
    case 11:
      return 12;
    default:
      return 0;
  }
}
