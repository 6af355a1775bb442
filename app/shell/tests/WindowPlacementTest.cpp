// Where a window kept per user opens, on the headless screen: a kept place that can be reached is
// taken as it is; any other place gives the next place of the cascade, one step per document window
// open, pulled back onto the screen.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/WindowPlacement.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/InputWrappers.h"

namespace {

constexpr int16_t kSizableProc = 8;

class WindowPlacementTest : public ::testing::Test {
 protected:
  // Each test gets a new fixture, but the windows it opened are held by the window layer, so they
  // are disposed here. One left open would add a step to the cascade that the next test measures.
  void TearDown() override {
    for (TbWindowPtr w : fWindows) TbDisposeWindow(w);
  }
  void OpenDocument() {
    // A TbRect is written top, left, bottom, right, so this is 160 wide and 120 high.
    const TbRect r{200, 200, 320, 360};
    fWindows.push_back(TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01W"), true, kSizableProc,
                                    kTbInFrontOfAll, true, 0));
  }
  static TbRect Screen() {
    TbRect s{};
    GetMainClientBounds(&s, true);
    return s;
  }
  std::vector<TbWindowPtr> fWindows;
};

TEST_F(WindowPlacementTest, AKeptPlaceOnTheScreenIsTakenAsItIs) {
  const TbRect saved{90, 130, 290, 430};
  // The size asked for, 50 by 50, differs from the kept 300 by 200, so the result shows which of
  // the two was used.
  const TbRect r = GetWindowPlacement(saved, 50, 50);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.bottom, 290) << "the kept size too, not the size asked for";
  EXPECT_EQ(r.right, 430);
}

TEST_F(WindowPlacementTest, AnyOtherPlaceGivesTheCascadeStepPerOpenWindow) {
  const TbRect screen = Screen();
  TbRect client{};
  GetMainClientBounds(&client, false);
  const int16_t firstTop = int16_t(client.top + 22 + GetTitleBarHeight());
  struct Case {
    TbRect saved;
    int16_t open;
    const char* why;
  };
  const Case kCases[] = {
      {TbRect{0, 0, 0, 0}, 0, "nothing kept"},
      {TbRect{9000, 9000, 9200, 9300}, 0, "kept on another, larger screen"},
      {TbRect{-300, 40, -100, 240}, 0, "its title bar above the screen"},
      {TbRect{int16_t(screen.bottom - 100), 40, int16_t(screen.bottom + 100), 240}, 0, "reaching below the screen"},
      {TbRect{0, 0, 0, 0}, 2, "two documents open"},
  };
  // Windows are only added in this loop, so the cases must be listed with their open counts
  // rising; a lower count after a higher one would be checked with too many windows open.
  for (const Case& c : kCases) {
    while (int16_t(fWindows.size()) < c.open) OpenDocument();
    const TbRect r = GetWindowPlacement(c.saved, 300, 200);
    // With two windows open the left edge is client.left + 10 + 20 and the top is firstTop + 36.
    EXPECT_EQ(r.left, client.left + 10 + 10 * c.open) << c.why;
    EXPECT_EQ(r.top, firstTop + 18 * c.open) << c.why;
    EXPECT_EQ(r.right - r.left, 300) << c.why;
    EXPECT_EQ(r.bottom - r.top, 200) << c.why;
  }
}

TEST_F(WindowPlacementTest, ANewPlaceIsPulledBackOntoTheScreen) {
  const TbRect screen = Screen();
  // The size fits the screen with only 4 and 6 to spare, while a cascade starts 10 in from the
  // left and more than 22 down, so an uncorrected place would overhang at the right and at the
  // bottom.
  const int16_t width = int16_t(screen.right - screen.left - 4), height = int16_t(screen.bottom - screen.top - 6);
  const TbRect r = GetWindowPlacement(TbRect{}, width, height);
  EXPECT_EQ(r.right, screen.right) << "moved left as far as its width needs";
  EXPECT_EQ(r.bottom, screen.bottom) << "moved up as far as its height needs";
  EXPECT_GE(r.left, screen.left);
  EXPECT_GE(r.top, screen.top);
}

}  // namespace
