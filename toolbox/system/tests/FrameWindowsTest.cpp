// The frame and its windows on the headless screen: the frame's title in the desktop's characters,
// the menu bar hidden and given back, and windows zoomed to their standard state and back.
#include <gtest/gtest.h>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/FrameWindows.h"

namespace {

constexpr int16_t kZoomingDocument = 8;

TEST(FrameWindows, TheFrameTitleIsShownInTheDesktopsCharacters) {
  const std::string before = DisplayNativeTitle();
  SetFrameTitle(reinterpret_cast<const unsigned char*>("\x07" "Caf\x8E Q9"));
  EXPECT_EQ(DisplayNativeTitle(), "Caf\xC3\xA9 Q9");
  SetFrameTitle(nullptr);
  EXPECT_EQ(DisplayNativeTitle(), "Caf\xC3\xA9 Q9") << "no title changes nothing";
  RestoreFrame();  // nothing to restore on the headless screen
  FocusFrame();
  DisplaySetNativeTitle(before.c_str());
}

TEST(FrameWindows, TheMenuBarIsHeldOnceAndGivenBack) {
  ASSERT_FALSE(TbMenuBarHidden());
  HideMenuBar();
  HideMenuBar();
  EXPECT_TRUE(TbMenuBarHidden());
  RestoreMenuBar();
  EXPECT_FALSE(TbMenuBarHidden()) << "hidden twice, given back once";
  RestoreMenuBar();
  EXPECT_FALSE(TbMenuBarHidden());
}

TEST(FrameWindows, ZoomingGoesToTheStandardStateAndBack) {
  TbRect r{100, 100, 200, 260};
  TbWindowPtr zooming = TbNewCWindow(nullptr, &r, nullptr, true, kZoomingDocument, kTbInFrontOfAll, true, 0);
  TbWindowPtr plain = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, true, 0);
  ASSERT_TRUE(TbHasZoomBox(zooming));
  EXPECT_TRUE(IsWindowNormal(zooming));
  EXPECT_FALSE(IsWindowMaximized(zooming));

  ZoomWindow(zooming, true);
  EXPECT_TRUE(IsWindowMaximized(zooming));
  EXPECT_FALSE(IsWindowNormal(zooming));
  TbRect standard{};
  TbGetWindowStandardState(zooming, &standard);
  EXPECT_EQ(zooming->port.portRect.right - zooming->port.portRect.left, standard.right - standard.left);
  ZoomWindow(zooming, true);
  EXPECT_TRUE(IsWindowNormal(zooming)) << "asked again, a maximised window is restored";
  EXPECT_EQ(zooming->port.portRect.right - zooming->port.portRect.left, 160) << "back to the user's size";
  ZoomWindow(zooming, true);
  ZoomWindow(zooming, false);
  EXPECT_TRUE(IsWindowNormal(zooming));
  ZoomWindow(zooming, false);
  EXPECT_TRUE(IsWindowNormal(zooming)) << "nothing to restore";

  ZoomWindow(plain, true);
  EXPECT_FALSE(IsWindowMaximized(plain)) << "no zoom box";
  TbHideWindow(plain);
  EXPECT_FALSE(IsWindowNormal(plain)) << "a hidden window is not shown normally";
  EXPECT_FALSE(IsWindowNormal(nullptr));
  TbDisposeWindow(zooming);
  TbDisposeWindow(plain);
}

// On the headless screen the mouse does not travel during the drag: a drag from where the mouse is
// leaves the window in place, however far the press was from it.
TEST(FrameWindows, ADragStartsWhereTheMouseIs) {
  TbRect r{100, 100, 200, 260};
  TbWindowPtr w = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, true, 0);
  DisplayMoveMouse({.v = 300, .h = 400});
  StartWindowDrag(w);
  TbRect content{};
  TbGetWindowContentRect(w, &content);
  EXPECT_EQ(content.top, 100);
  EXPECT_EQ(content.left, 100);
  StartWindowDrag(nullptr);
  TbDisposeWindow(w);
}

}  // namespace
