#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "app/shell/MainFrame.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/ToolbarMargins.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"

namespace {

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
  VRect client;
  system.GetMainClientBounds(&client);
  EXPECT_EQ(client, VRect(0, 0, 800, 600));

  CloseMainFrame();
  EXPECT_EQ(TbGetLayerOption(kTbMainFrameOption), 0);
  EXPECT_EQ(system.GetInstanceHandle(), nullptr) << "the record went with the frame";
  EXPECT_EQ(system.GetMainWindow(), nullptr) << "no frame and no window of the layer";
  system.GetMainClientBounds(&client);
  EXPECT_EQ(client, VRect());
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
    VRect area;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, VRect(5, menu + 5, 790, 590)},
      {{30, 55, 0, 20}, VRect(35, 55 + menu + 5, 760, 515)},
      {{400, 0, 400, 0}, VRect(405, menu + 5, 0, 590)},  // nothing left across, not a negative width
  };
  for (const Case& c : cases) {
    VRect area;
    system.GetDocumentArea(c.toolbars, &area);
    EXPECT_EQ(area, c.area) << "margins " << c.toolbars.left << " " << c.toolbars.top << " " << c.toolbars.right
                            << " " << c.toolbars.bottom << ": got " << area.GetLeft() << " " << area.GetTop() << " "
                            << area.GetWidth() << " " << area.GetHeight();
  }
}

}  // namespace
