// The splash on the headless screen: centred, in front of the windows, cut to its outline, and gone
// when closed.
#include <gtest/gtest.h>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySplash.h"
#include "platform/display/DisplayState.h"
#include "platform/display/DisplayWindow.h"

namespace {

// Must differ from the white, 0x00FFFFFF, that is expected inside the outline beyond the picture.
constexpr uint32_t kPicture = 0x00336699;

// A picture of 300 x 200 and an outline that leaves out the square's top-left quarter.
DisplaySplashImage Image() {
  DisplaySplashImage image;
  image.width = 300;
  image.height = 200;
  image.pixels.assign(300 * 200, kPicture);
  image.inside.assign(kDisplaySplashSize * kDisplaySplashSize, 1);
  // inside holds one byte for each pixel of the whole square, row by row, not of the smaller
  // picture: the point (50, 50) is at 50 * 400 + 50 = 20050.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) image.inside[y * kDisplaySplashSize + x] = 0;
  return image;
}

// The display's state is shared by the process, so it is reset on both sides of each test. The
// fixed screen size is what the expected positions rest on.
class DisplaySplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDisplayState();
    DisplayResizeScreen(1024, 768);
  }
  void TearDown() override { ResetDisplayState(); }
};

TEST_F(DisplaySplashTest, TheSplashIsCentredOverTheWindowsWithinItsOutline) {
  // Covers the whole screen from its origin, so window and screen coordinates are the same below.
  HWND window = DisplayCreateWindow(nullptr, {0, 0, 768, 1024});
  DisplayShowWindow(window, true);
  ASSERT_TRUE(DisplayShowSplash(Image()));
  // The square's side is 400: (1024 - 400) / 2 = 312 and (768 - 400) / 2 = 184.
  const DisplayRect r = DisplaySplashBounds();
  EXPECT_EQ(r.left, 312);
  EXPECT_EQ(r.top, 184);
  EXPECT_EQ(r.right, 712);
  EXPECT_EQ(r.bottom, 584);
  struct Case { int x, y; uint32_t expected; const char* why; };
  const Case kCases[] = {
      {312 + 250, 184 + 100, kPicture, "the picture inside the outline"},
      {312 + 350, 184 + 100, 0x00FFFFFF, "beyond the picture, still inside the outline"},
      {312 + 50, 184 + 50, DisplayGetWindowPixel(window, 362, 234), "outside the outline the window shows"},
      {100, 100, DisplayGetWindowPixel(window, 100, 100), "beside the splash"},
  };
  for (const Case& c : kCases) EXPECT_EQ(DisplayGetScreenPixel(c.x, c.y), c.expected) << c.why;
  DisplayCloseSplash();
  EXPECT_FALSE(DisplaySplashShown());
  EXPECT_EQ(DisplayGetScreenPixel(312 + 250, 184 + 100), DisplayGetWindowPixel(window, 562, 284)) << "gone";
  DisplayDestroyWindow(window);
}

// One pixel short of 300 * 200, then an outline of 10 bytes: either is refused, and no splash is
// left showing. With none shown a pixel reads 0xFFFFFFFF, which is not the picture's white.
TEST_F(DisplaySplashTest, PicturesWhoseSizesDoNotHoldTogetherAreRefused) {
  DisplaySplashImage image = Image();
  image.pixels.pop_back();
  EXPECT_FALSE(DisplayShowSplash(image));
  image = Image();
  image.inside.resize(10);
  EXPECT_FALSE(DisplayShowSplash(image));
  EXPECT_FALSE(DisplaySplashShown());
  EXPECT_EQ(DisplayGetSplashPixel(0, 0), 0xFFFFFFFFu);
}

}  // namespace
