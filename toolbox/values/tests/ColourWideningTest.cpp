/*
 * Checks that widening uses only a component's low byte: 0x1FF counts as 0xFF and gives 255 * 257
 * = 65535, and 0x100 gives 0.
 */
#include <gtest/gtest.h>

#include "toolbox/values/ColourWidening.h"

namespace {

TEST(ColourWidening, EachComponentIsTimes257OfItsLowByte) {
  struct Case {
    uint32_t red, green, blue;
    uint16_t wideRed, wideGreen, wideBlue;
  } const kCases[] = {{0x80, 0, 0xFF, 32896, 0, 65535}, {0x1FF, 0x100, 0x2A01, 65535, 0, 257}};
  for (const Case& c : kCases) {
    TbRGBColor colour{1, 1, 1};
    RGB8ToRGB16(c.red, c.green, c.blue, &colour);
    EXPECT_EQ(colour.red, c.wideRed);
    EXPECT_EQ(colour.green, c.wideGreen);
    EXPECT_EQ(colour.blue, c.wideBlue);
  }
}

}  // namespace
