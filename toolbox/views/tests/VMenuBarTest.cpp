/*
 * Drives a menu bar built from templates through the frame window it is installed on. The fixture
 * registers commands and templates, gives the frame a recording procedure of its own and lays the
 * toolbox's menu procedure over it. Input is queued first, and the bar's loop consumes it when the
 * next event is asked for. Choices that belong to the bar arrive in the control's sent list, while
 * other command messages arrive in gFrameOwnCommands. Teardown takes the procedures off in the
 * reverse order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbNativeMenuBar.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMenuProc.h"
#include "toolbox/views/VMenuBar.h"
#include "toolbox/views/VTextMenu.h"
#include "toolbox/views/tests/MenuScreen.h"

namespace {

enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kRight = 0x1D, kDown = 0x1F, kF10 = 0x10 };

// Lives outside the fixture because FrameOwnProc is a plain function with no pointer to the
// running test. SetUp clears it, so each test starts from an empty list.
std::vector<uintptr_t> gFrameOwnCommands;

intptr_t FrameOwnProc(HWND, uint16_t message, uintptr_t wParam, intptr_t) {
  if (message == kTbMsgCommand) gFrameOwnCommands.push_back(wParam);
  return 0;
}

// The bar 'XMBR' 1400 of "File" (80: Open 81, Close 82) and "Edit" (90: Cut 91), owned by the
// control, on the frame window with the views' menu procedure.
class VMenuBarTest : public MenuScreen {
 protected:
  void SetUp() override {
    MenuScreen::SetUp();
    for (auto [n, name] : {std::pair{80, "File"}, {81, "Open"}, {82, "Close"}, {90, "Edit"}, {91, "Cut"}})
      host->Add(n, name);
    AddTemplate(TbFourCC("XMNU"), 1300, MenuResource("File", 80, {{"Open", TbFourCC("TEXT"), 81}, {"Close", TbFourCC("TEXT"), 82}}));
    AddTemplate(TbFourCC("XMNU"), 1301, MenuResource("Edit", 90, {{"Cut", TbFourCC("TEXT"), 91}}));
    TemplateBytes bar;
    // The bar's template has 64 bytes ahead of its count. The count, 2, is followed by that many
    // menu numbers, 1300 and 1301, in the order of the titles.
    for (int n = 0; n < 64; ++n) bar.Byte(0);
    bar.Short(2).Short(1300).Short(1301);
    AddTemplate(TbFourCC("XMBR"), 1400, bar);
    frame = gVSystem->GetMainWindow();
    ASSERT_NE(frame, nullptr);
    gFrameOwnCommands.clear();
    // The frame's own procedure has to be in place before the menu procedure is installed, since
    // that is the one unclaimed commands are passed on to and the one that returns on removal.
    TbSetMenuMessageProc(frame, FrameOwnProc);
    InstallFrameMenuProc();
  }
  void TearDown() override {
    RemoveFrameMenuProc();
    TbSetMenu(frame, nullptr);
    TbSetMenuMessageProc(frame, nullptr);
    MenuScreen::TearDown();
  }
  // The program asks for its next event: a press on the bar or F10 runs the bar's loop inside.
  static void Serve() {
    // Stops at the first call that yields no event. The limit of 20 keeps a queue that never
    // empties from hanging the test.
    TbEventRecord e{};
    for (int guard = 0; guard < 20 && TbOwnGetNextEvent(kTbEveryEvent, &e); ++guard) {
    }
  }
  static void F10() {
    DisplayInjectKeyDown(kF10, 0x6D);
    DisplayInjectKeyUp(kF10, 0x6D);
  }
  HWND frame = nullptr;
};

TEST_F(VMenuBarTest, TheBarShowsItsMenusAsTitlesOnTheFrame) {
  VMenuBar bar(control, Templates(), 1400);
  ASSERT_EQ(bar.CountMenus(), 2);
  EXPECT_EQ(CountMenuBars(), 1);
  bar.Install();
  TbNativeMenu native = bar.GetNativeMenu();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(TbGetMenu(frame), native);
  EXPECT_EQ(FindMenuBarOfNativeMenu(native), &bar);
  ASSERT_EQ(TbCountNativeMenuItems(native), 2);
  EXPECT_EQ(TbGetNativeMenuItem(native, 1)->text, "File");
  EXPECT_EQ(TbGetNativeMenuItem(native, 2)->text, "Edit");
  EXPECT_EQ(TbGetNativeMenuItem(native, 2)->submenu, bar.GetMenu(2)->GetNativeMenu());
  bar.Show();
  EXPECT_EQ(bar.GetNativeMenu(), native) << "shown twice: built once";
  bar.Uninstall();
  bar.Install();
  EXPECT_EQ(bar.GetNativeMenu(), native) << "installed again: the same native menu";
  bar.Uninstall();
}

TEST_F(VMenuBarTest, UninstallingPutsTheFramesMenuBack) {
  TbNativeMenu before = TbCreateBarMenu();
  TbSetMenu(frame, before);
  {
    VMenuBar bar(control, Templates(), 1400);
    bar.Install();
    EXPECT_NE(TbGetMenu(frame), before);
    bar.Uninstall();
    EXPECT_EQ(TbGetMenu(frame), before);
    EXPECT_FALSE(bar.IsShown());
  }
  TbSetMenu(frame, nullptr);
  TbDestroyNativeMenu(before);
}

TEST_F(VMenuBarTest, TitlesAndItemsFollowTheirCommands) {
  VMenuBar bar(control, Templates(), 1400);
  bar.Install();
  TbNativeMenu native = bar.GetNativeMenu();
  host->commands[90]->SetEnabled(false, 1);
  EXPECT_TRUE(TbGetNativeMenuItem(native, 1)->enabled);
  EXPECT_FALSE(TbGetNativeMenuItem(native, 2)->enabled) << "the second title grays";
  host->commands[90]->SetEnabled(true, 1);
  EXPECT_TRUE(TbGetNativeMenuItem(native, 2)->enabled);
  host->commands[82]->SetEnabled(false, 1);
  EXPECT_FALSE(TbGetNativeMenuItem(bar.GetMenu(1)->GetNativeMenu(), 2)->enabled) << "an item refreshed in place";
  VMenuBar empty(control, nullptr, 0);
  // This bar starts with no menus, so the added one is number 1. Its command 90 can be reached
  // only by way of control, the owner both bars share.
  empty.AddMenu(new VTextMenu(&empty, nullptr, 0, Templates(), 1301), true);
  EXPECT_EQ(empty.GetMenu(1)->GetCommand(), host->commands[90].get()) << "found through the bar's owner";
  bar.Uninstall();
}

TEST_F(VMenuBarTest, AChoiceOnTheBarIsCarriedOutAfterTheLoop) {
  VMenuBar bar(control, Templates(), 1400);
  bar.Install();
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    std::vector<int32_t> sent;
  };
  const std::vector<Case> cases = {
      {"F10, down, return: the first item", {kDown, kReturn}, {81}},
      {"to the second title", {kRight, kDown, kReturn}, {91}},
      {"the second item", {kDown, kDown, kReturn}, {82}},
      {"escape", {kDown, kEscape}, {}},
  };
  for (const Case& c : cases) {
    control->sent.clear();
    DisplayClearInput();
    // The whole key sequence is queued before Serve, because the loop that F10 starts does not
    // return until the menus are closed.
    F10();
    Keys(c.keys);
    Serve();
    EXPECT_EQ(control->sent, c.sent) << c.name;
    // A choice must name control as its sender and escape must leave no sender at all, so the list
    // is cleared after each case.
    EXPECT_EQ(control->senders.empty() ? nullptr : control->senders.back(), c.sent.empty() ? nullptr : control)
        << c.name;
    control->senders.clear();
  }
  // By the mouse: a press on the title, then on the first item of its drop-down.
  control->sent.clear();
  TbRect title{};
  ASSERT_TRUE(TbGetMenuBarTitleRect(1, &title));
  // The points give the vertical coordinate first. The second one lies 5 below the title's bottom
  // edge, within the first line of the drop-down.
  const DisplayPoint onTitle{int16_t(title.top + 5), int16_t(title.left + 5)};
  const DisplayPoint onOpen{int16_t(title.bottom + 5), int16_t(title.left + 20)};
  DisplayInjectMouseDown(onTitle);
  DisplayInjectMouseUp(onTitle);
  DisplayInjectMouseDown(onOpen);
  DisplayInjectMouseUp(onOpen);
  Serve();
  EXPECT_EQ(control->sent, (std::vector<int32_t>{81}));
  EXPECT_TRUE(gFrameOwnCommands.empty()) << "the bar's commands stay with the bar";
  bar.Uninstall();
}

TEST_F(VMenuBarTest, SystemCommandsReachTheFramesOwnProcedure) {
  VMenuBar bar(control, Templates(), 1400);
  bar.Install();
  TbSendMenuMessage(frame, kTbMsgCommand, 0xF060, 0);
  EXPECT_EQ(gFrameOwnCommands, (std::vector<uintptr_t>{0xF060}));
  // The templates use 80, 81, 82, 90 and 91, so 999 matches no line.
  TbSendMenuMessage(frame, kTbMsgCommand, 999, 0);
  EXPECT_TRUE(control->sent.empty()) << "an identifier without a line chooses nothing";
  bar.Uninstall();
  // TearDown removes the procedure once more, so a second removal has to be harmless.
  RemoveFrameMenuProc();
  TbSendMenuMessage(frame, kTbMsgCommand, 0xF020, 0);
  EXPECT_EQ(gFrameOwnCommands.back(), 0xF020u) << "the frame's own procedure is back";
}

TEST_F(VMenuBarTest, AFrameShowsATextMenuOverItself) {
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    std::vector<int32_t> sent;
  };
  for (const Case& c : {Case{"the second item", {kDown, kDown, kReturn}, {82}}, Case{"escape", {kEscape}, {}}}) {
    control->sent.clear();
    // ShowTextMenu runs the menu before it returns, so the keys must already be waiting. Two downs
    // reach the second line, Close, which sends 82.
    Keys(c.keys);
    control->ShowTextMenu(Templates(), 1300, 10, 10, 0);
    EXPECT_EQ(control->sent, c.sent) << c.name;
  }
}

}  // namespace
