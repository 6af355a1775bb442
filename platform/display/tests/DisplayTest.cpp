#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayWindow.h"

namespace {

TEST(DisplayWindow, FocusAndChildren) {
  HWND top = DisplayCreateWindow(nullptr, {0, 0, 100, 100});
  HWND child = DisplayCreateWindow(top, {10, 10, 20, 20});
  HWND grandChild = DisplayCreateWindow(child, {10, 10, 20, 20});
  EXPECT_TRUE(IsChild(top, grandChild));
  EXPECT_FALSE(IsChild(grandChild, top));
  EXPECT_FALSE(IsChild(top, top));
  SetFocus(grandChild);
  EXPECT_EQ(SetFocus(top), grandChild);
  SetFocus(child);
  DisplayDestroyWindow(top);
  EXPECT_EQ(GetFocus(), nullptr) << "the focus leaves a destroyed window";
  EXPECT_FALSE(IsChild(top, child));
}

TEST(DisplayScreen, InjectedInputChangesTheDeviceState) {
  DisplayClearInput();
  DisplayInjectMouseDown({.v = 5, .h = 6}, kDisplayShiftKey);
  EXPECT_TRUE(DisplayIsButtonDown());
  EXPECT_EQ(DisplayGetModifiers(), kDisplayShiftKey);
  DisplayInjectMouseUp({.v = 7, .h = 8});
  EXPECT_FALSE(DisplayIsButtonDown());
  EXPECT_EQ(DisplayGetMouse().h, 8);
  DisplayInjectKeyDown('a', 0x00);
  uint8_t keys[16];
  DisplayGetKeyMap(keys);
  EXPECT_EQ(keys[0] & 1, 1) << "key code 0 is down";
  EXPECT_EQ(DisplayPendingInputCount(), 3);
  DisplayInput in;
  ASSERT_TRUE(DisplayTakeInput(&in));
  EXPECT_EQ(in.what, kDisplayMouseDown);
  DisplayClearInput();
  EXPECT_EQ(DisplayPendingInputCount(), 0);
}

TEST(DisplayScreen, TheVirtualScreenHoldsAllItsScreens) {
  const DisplayRect screens[] = {{0, 0, 768, 1024}, {-100, 1024, 924, 2304}};
  DisplaySetScreens(screens, 2);
  EXPECT_EQ(DisplayScreenCount(), 2);
  DisplayRect all = DisplayGetScreenBounds();
  EXPECT_EQ(all.top, -100);
  EXPECT_EQ(all.left, 0);
  EXPECT_EQ(all.bottom, 924);
  EXPECT_EQ(all.right, 2304);
  EXPECT_EQ(DisplayGetScreen(1).left, 1024);
  EXPECT_EQ(DisplayGetScreen(2).right, 0) << "no third screen";
  DisplaySetScreens(nullptr, 0);
  EXPECT_EQ(DisplayScreenCount(), 2) << "a layout of no screen is refused";
  DisplaySetScreenSize(800, 600);
  EXPECT_EQ(DisplayScreenCount(), 1);
  EXPECT_EQ(DisplayGetScreenBounds().right, 800);
  DisplaySetScreenSize(1024, 768);
}

}  // namespace
