/*
 * Gives the looks a common base: a default drawing that declines each element, and two lookups of
 * fixed colours and fonts by number. Both lookups tell through their result whether the number is
 * known, and write their outputs only if it is, so a caller can go on to a table of its own.
 */
#include "toolbox/looks/VLookHandler.h"

#include "toolbox/values/VString.h"

namespace {

constexpr uint8_t kGreyRamp[10] = {255, 230, 204, 179, 153, 128, 104, 77, 52, 26};
constexpr COLORREF kPureColors[6] = {RGB(0xFF, 0, 0),    RGB(0, 0xFF, 0),    RGB(0, 0, 0xFF),
                                     RGB(0xFF, 0xFF, 0), RGB(0xFF, 0x0F, 0xFF), RGB(0, 0xFF, 0xFF)};

}  // namespace

bool VLookHandler::DrawElement(VPainter&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const VString*,
                               const void*) {
  return false;
}

// Index 9 gives the darkest grey, 26 in each channel; index 13 gives kPureColors[2], blue.
bool SharedLookColor(int32_t index, COLORREF* color) {
  if (index >= 0 && index <= 9) {
    *color = RGB(kGreyRamp[index], kGreyRamp[index], kGreyRamp[index]);
  } else if (index == 10) {
    *color = RGB(0, 0, 0);
  } else if (index >= 11 && index <= 16) {
    *color = kPureColors[index - 11];
  } else {
    return false;
  }
  return true;
}

bool FixedLookFont(int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) {
  struct Font {
    const char* name;
    int16_t size;
    uint8_t bold;
  };
  static const Font kFonts[8] = {{"Arial", 10, 1},         {"MS Sans Serif", 8, 0}, {"Arial", 10, 1},
                                 {nullptr, 0, 0},          {"MS Sans Serif", 8, 0}, {"MS Sans Serif", 8, 0},
                                 {"Times New Roman", 10, 0}, {"Arial", 10, 0}};
  // Number 3 has a null name, so it fails just like a number out of range.
  if (number < 0 || number > 7 || !kFonts[number].name) return false;
  name.FromAnsiCString(kFonts[number].name);
  *size = kFonts[number].size;
  *bold = kFonts[number].bold;
  *italic = 0;
  return true;
}
