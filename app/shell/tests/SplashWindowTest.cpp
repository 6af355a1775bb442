// The client's splash on the headless screen, from the program's own bitmap and outline: centred,
// its rounded corners cut away, gone when closed; and outlines whose bytes do not hold together.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/shell/SplashWindow.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySplash.h"

namespace {

// Appends the value low byte first: 400 (0x190) becomes 90 01 00 00. The shift works on the
// unsigned form, so -50 comes out as CE FF FF FF.
void Put32(std::vector<uint8_t>& out, int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// Builds a 32-byte header followed by 16 bytes a rectangle. The declared count goes into the
// header as given, not taken from rects, so a case can promise more rectangles than follow.
std::vector<uint8_t> Region(int32_t declared, const std::vector<std::vector<int32_t>>& rects, int32_t kind = 1) {
  std::vector<uint8_t> out;
  for (int32_t v : {32, kind, declared, declared * 16, 0, 0, 400, 400}) Put32(out, v);
  for (const auto& r : rects)
    for (int32_t v : r) Put32(out, v);
  return out;
}

TEST(SplashWindow, TheProgramsSplashIsCentredWithItsCornersCutAway) {
  DisplayResizeScreen(1024, 768);
  ASSERT_TRUE(ShowSplash(nullptr)) << "the program's bitmap 9999 and region 1";
  // A 400 by 400 splash on this screen: (1024 - 400) / 2 = 312 and (768 - 400) / 2 = 184.
  const DisplayRect r = DisplaySplashBounds();
  EXPECT_EQ(r.left, 312);
  EXPECT_EQ(r.top, 184);
  EXPECT_EQ(r.right, 712);
  EXPECT_EQ(r.bottom, 584);
  EXPECT_EQ(DisplayGetSplashPixel(1, 1), 0xFFFFFFFFu) << "outside the rounded corner";
  EXPECT_EQ(DisplayGetSplashPixel(398, 398), 0xFFFFFFFFu) << "outside the rounded corner";
  const uint32_t middle = DisplayGetSplashPixel(20, 200);
  EXPECT_NE(middle, 0xFFFFFFFFu);
  // Splash pixels count from the splash's own corner, screen pixels from the screen's, hence the
  // added 312 and 184.
  EXPECT_EQ(DisplayGetScreenPixel(312 + 20, 184 + 200), middle) << "in front of the screen";
  const uint32_t r8 = middle >> 16 & 0xFF, b8 = middle & 0xFF;
  EXPECT_LT(r8, b8) << "the splash's blue: " << std::hex << middle;
  CloseSplash();
  EXPECT_FALSE(DisplaySplashShown());
  EXPECT_NE(DisplayGetScreenPixel(312 + 20, 184 + 200), middle) << "gone";
}

TEST(SplashWindow, OutlinesAreBoundedByTheirBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool read;
    int insideCount;
    const char* why;
  };
  // The counts are pixels inside: (30 - 10) * (25 - 20) = 100. Of -50 to 10 only 0 to 10 is kept,
  // 10 * 10; of 395 to 900 only 5 * 5. The third case declares 48 bytes of rectangles and holds
  // 16.
  const Case kCases[] = {
      {Region(1, {{10, 20, 30, 25}}), true, 20 * 5, "one rectangle"},
      {Region(2, {{-50, -50, 10, 10}, {395, 395, 900, 900}}), true, 100 + 25, "clipped to the window"},
      {Region(3, {{0, 0, 1, 1}}), false, 0, "a count beyond the bytes"},
      {Region(1, {{0, 0, 1, 1}}, 2), false, 0, "not rectangles"},
      {std::vector<uint8_t>(20, 0), false, 0, "shorter than its header"},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> mask;
    EXPECT_EQ(SplashOutlineMask(c.bytes.data(), int32_t(c.bytes.size()), 0, 0, &mask), c.read) << c.why;
    int inside = 0;
    for (uint8_t m : mask) inside += m != 0;
    EXPECT_EQ(inside, c.insideCount) << c.why;
  }
  std::vector<uint8_t> mask;
  const std::vector<uint8_t> one = Region(1, {{0, 0, 2, 2}});
  ASSERT_TRUE(SplashOutlineMask(one.data(), int32_t(one.size()), 5, 7, &mask));
  // The mask runs in rows of 400 bytes, so this is column 5 of row 7.
  EXPECT_EQ(mask[7 * 400 + 5], 1) << "shifted by the client area's offset";
  EXPECT_EQ(mask[0], 0);
}

}  // namespace
