// The size box followed: the window's content grows by the mouse's move since the press, within bounds.
#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "toolbox/system/WindowSizing.h"
#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

class WindowSizing : public SchedulerFixture {};

TEST_F(WindowSizing, TheSizeFollowsTheMouseWithinTheBounds) {
  struct Case { int16_t dh, dv, minW, maxW, minH, maxH; bool changed; int16_t width, height; };
  const Case kCases[] = {
      {30, 20, 0, kLargestWindowSide, 0, kLargestWindowSide, true, 330, 220},  // free
      {500, 500, 0, 400, 0, 250, true, 400, 250},                               // held at the largest
      {-250, -150, 200, 1000, 100, 1000, true, 200, 100},                       // held at the smallest
      {0, 0, 0, kLargestWindowSide, 0, kLargestWindowSide, false, 300, 200},    // no move
      {-400, -400, 0, kLargestWindowSide, 0, kLargestWindowSide, true, 1, 1},   // never below one pixel
  };
  for (const Case& c : kCases) {
    TbRect r{100, 100, 300, 400};
    TbWindowPtr w = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01w"), true, 0,
                                 kTbInFrontOfAll, true, 0);
    ASSERT_NE(w, nullptr);
    const TbPoint press{.v = 295, .h = 395};
    DisplayMoveMouse({.v = int16_t(press.v + c.dv), .h = int16_t(press.h + c.dh)});
    EXPECT_EQ(GrowWindowBetween(w, press, c.minW, c.maxW, c.minH, c.maxH), c.changed) << c.dh << "," << c.dv;
    TbRect content{};
    TbGetWindowContentRect(w, &content);
    EXPECT_EQ(content.right - content.left, c.width) << c.dh << "," << c.dv;
    EXPECT_EQ(content.bottom - content.top, c.height) << c.dh << "," << c.dv;
    TbDisposeWindow(w);
  }
}

}  // namespace
