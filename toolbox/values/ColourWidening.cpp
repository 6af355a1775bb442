/*
 * Repeats the low byte in both halves of each 16-bit component: 0x80 becomes 0x8080.
 */
#include "toolbox/values/ColourWidening.h"

namespace {

uint16_t Widened(uint32_t component) { return uint16_t((component & 0xFF) * 257); }

}  // namespace

void RGB8ToRGB16(uint32_t red, uint32_t green, uint32_t blue, TbRGBColor* colour) {
  *colour = TbRGBColor{Widened(red), Widened(green), Widened(blue)};
}
