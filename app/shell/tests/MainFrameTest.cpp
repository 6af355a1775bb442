#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "app/shell/MainFrame.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ToolbarMargins.h"
#include "toolbox/system/VSystem.h"

namespace {

bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const DisplayRect screens[] = {{0, 0, 600, 800}, {0, 800, 600, 1600}};
    DisplaySetScreens(screens, 2);
  }
  void TearDown() override {
    CloseMainFrame();
    DisplaySetScreenSize(1024, 768);
  }
};

TEST_F(MainFrameTest, TheFrameCoversTheMainScreenAndIsTheLayersMainFrame) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_TRUE(OpenMainFrame(program));
  EXPECT_FALSE(OpenMainFrame(program)) << "one frame at a time";
  DisplayRect frame = DisplayGetWindowBounds(gShellFrame.frameWindow);
  EXPECT_EQ(frame.right, 800);
  EXPECT_EQ(frame.bottom, 600);
  EXPECT_EQ(DisplayGetParent(gShellFrame.clientWindow), gShellFrame.frameWindow);
  TbMainFrameRecord* record = TbMainFrameFromId(TbGetLayerOption(kTbMainFrameOption));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->frameWindow, gShellFrame.frameWindow);
  EXPECT_EQ(record->clientWindow, gShellFrame.clientWindow);
  EXPECT_EQ(record->instance, program);

  VSystem system;
  EXPECT_EQ(system.GetMainWindow(), gShellFrame.frameWindow);
  EXPECT_EQ(system.GetInstanceHandle(), program);
  TbRect client;
  system.GetMainClientBounds(&client);
  EXPECT_TRUE(SameRect(client, TbRect{0, 0, 600, 800}));

  CloseMainFrame();
  EXPECT_EQ(TbGetLayerOption(kTbMainFrameOption), 0);
  EXPECT_EQ(system.GetInstanceHandle(), nullptr) << "the record went with the frame";
  EXPECT_EQ(system.GetMainWindow(), nullptr) << "no frame and no window of the layer";
  system.GetMainClientBounds(&client);
  EXPECT_TRUE(SameRect(client, TbRect{0, 0, 0, 0}));
}

TEST_F(MainFrameTest, WithoutAFrameTheFrontVisibleWindowIsTheMainWindow) {
  VSystem system;
  TbRect r{100, 100, 200, 300};
  TbWindowPtr back = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  TbWindowPtr hidden = TbNewCWindow(nullptr, &r, nullptr, false, 0, kTbInFrontOfAll, false, 0);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(system.GetMainWindow(), TbGetWindowHWND(back)) << "the hidden window in front does not count";
  EXPECT_EQ(system.GetInstanceHandle(), nullptr);
  TbDisposeWindow(hidden);
  TbDisposeWindow(back);
}

TEST_F(MainFrameTest, TheDocumentAreaIsWhatTheToolbarsLeave) {
  ASSERT_TRUE(OpenMainFrame(nullptr));
  VSystem system;
  const int32_t menu = VSystem::GetMenuBarHeight();
  struct Case {
    ToolbarMargins toolbars;
    TbRect area;
  };
  const int16_t top = int16_t(menu + 5);
  const Case cases[] = {
      {{0, 0, 0, 0}, {top, 5, int16_t(top + 590), 795}},
      {{30, 55, 0, 20}, {int16_t(55 + top), 35, int16_t(55 + top + 515), 795}},
      {{400, 0, 400, 0}, {top, 405, int16_t(top + 590), 405}},  // nothing left across, not a negative width
  };
  for (const Case& c : cases) {
    TbRect area;
    system.GetDocumentArea(c.toolbars, &area);
    EXPECT_TRUE(SameRect(area, c.area)) << "margins " << c.toolbars.left << " " << c.toolbars.top << " "
                                        << c.toolbars.right << " " << c.toolbars.bottom << ": got " << area.left << " "
                                        << area.top << " " << area.right << " " << area.bottom;
  }
}

}  // namespace
