/*
 * Declines every element drawing by default, and answers the colours that looks have in common
 * from fixed tables, without any state of its own.
 */
#include "toolbox/graphics/VLookHandler.h"

namespace {

constexpr uint8_t kGreyRamp[10] = {255, 230, 204, 179, 153, 128, 104, 77, 52, 26};
constexpr COLORREF kPureColors[6] = {RGB(0xFF, 0, 0),    RGB(0, 0xFF, 0),    RGB(0, 0, 0xFF),
                                     RGB(0xFF, 0xFF, 0), RGB(0xFF, 0x0F, 0xFF), RGB(0, 0xFF, 0xFF)};

}  // namespace

bool VLookHandler::DrawElement(VPainter&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const VString*,
                               const void*) {
  return false;
}

// Index 3 gives grey 179 and index 13 gives kPureColors[2], blue. A false answer leaves *color
// untouched.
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
