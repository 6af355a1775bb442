/*
 * Checks that the chain of screen device records follows the display's list of screens, and that a
 * record outlives its screen. Each test sets the screens, then walks the chain from its head; the
 * screen list is shared, so TearDown puts back a single screen.
 */
#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbScreenDevices.h"

namespace {

class ScreenDevices : public ::testing::Test {
 protected:
  void TearDown() override { DisplaySetScreenSize(1024, 768); }
};

TEST_F(ScreenDevices, OneActiveDeviceForEachScreenTheMainOneFirst) {
  const DisplayRect screens[] = {{0, 0, 768, 1024}, {0, 1024, 1024, 2304}, {768, 0, 1368, 800}};
  DisplaySetScreens(screens, 3);
  TbGDHandle device = TbGetDeviceList();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device, TbGetMainDevice());
  int n = 0;
  for (; device; device = TbGetNextDevice(device), ++n) {
    // Guards the index into screens and stops the walk if the chain is too long or runs in a
    // circle.
    ASSERT_LT(n, 3);
    EXPECT_EQ((*device)->gdRect.left, screens[n].left) << "device " << n;
    EXPECT_EQ((*device)->gdRect.bottom, screens[n].bottom) << "device " << n;
    EXPECT_TRUE(TbTestDeviceAttribute(device, kTbScreenDevice));
    EXPECT_TRUE(TbTestDeviceAttribute(device, kTbScreenActive));
    EXPECT_EQ(TbTestDeviceAttribute(device, kTbMainScreen), n == 0) << "device " << n;
    EXPECT_EQ((*device)->gdPixelSize, 32);
  }
  EXPECT_EQ(n, 3);
}

TEST_F(ScreenDevices, ARecordOfAScreenThatWentAwayStaysButLeavesTheChain) {
  const DisplayRect two[] = {{0, 0, 768, 1024}, {0, 1024, 768, 2048}};
  DisplaySetScreens(two, 2);
  TbGDHandle second = TbGetNextDevice(TbGetDeviceList());
  ASSERT_NE(second, nullptr);
  // Leaves one screen, so the second record drops out of the chain. Its handle stays valid and is
  // reused when a second screen returns, so callers may keep it.
  DisplaySetScreenSize(640, 480);
  EXPECT_EQ(TbGetNextDevice(TbGetDeviceList()), nullptr);
  EXPECT_FALSE(TbTestDeviceAttribute(second, kTbScreenActive)) << "the old handle still answers";
  EXPECT_EQ((*TbGetMainDevice())->gdRect.right, 640) << "the main device follows the screen";
  DisplaySetScreens(two, 2);
  EXPECT_EQ(TbGetNextDevice(TbGetDeviceList()), second) << "the same record comes back";
  EXPECT_TRUE(TbTestDeviceAttribute(second, kTbScreenActive));
  EXPECT_FALSE(TbTestDeviceAttribute(nullptr, kTbScreenActive));
}

}  // namespace
