// The design toolbar on the headless screen: a window of the design process in front turns the strip
// into the design toolbar (the form "ToolBar", 55 pixels high, on its design page); its buttons, pressed
// by injected events, post their messages to the design process; a window of another process in front
// gives the strip back to the icon toolbar's mode. The actions' messages are checked as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "app/shell/DesignToolBar.h"
#include "app/shell/ToolBarManager.h"
#include "design/structure/StructureState.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogTitleFit.h"
#include "tests/LanguageProcess.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/WindowTable.h"

namespace {

class DesignToolBarTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    SetAlertsAllowed(false);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    ToolBar().CloseToolBar();
    CurrentStructureState().designProcess = 0;
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    LanguageProcessFixture::TearDown();
  }
  // The design process: its window comes in front and it takes its events until `*stop` (each process
  // message into `received` when given, a copy: the event is packed). Its number, once its window is there.
  int16_t SpawnDesignWindow(TbWindowPtr* window, const bool* stop, std::vector<uint32_t>* received = nullptr) {
    const int16_t design = Spawn([window, stop, received](LanguageTask*) {
      static const unsigned char kTitle[] = "\x06" "Design";
      *window = NewProcessWindow(TbRect{200, 100, 400, 500}, false, kTitle, true, 0, kTbInFrontOfAll, false, 0);
      TbEventRecord event{};
      while (!*stop)
        if (WaitNextProcessEvent(kTbEveryEvent, &event, 1) && received && event.what == kEventProcessMessage)
          received->push_back(uint32_t(event.message));
      TbDisposeWindow(*window);
      *window = nullptr;
    });
    if (design <= 0) return design;
    CurrentStructureState().designProcess = design;
    for (int i = 0; i < 1000 && !*window; ++i) YieldToScheduler();
    return design;
  }
  // A press and release at (v, h) of the strip, its events handed to the toolbar as the owner's loop does.
  static void Press(int16_t v, int16_t h) {
    TbRect content{};
    TbGetWindowContentRect(GetToolBarWindow(), &content);
    const DisplayPoint at{.v = int16_t(content.top + v), .h = int16_t(content.left + h)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
    TbEventRecord event{};
    for (int i = 0; i < 20; ++i)
      if (WaitNextProcessEvent(kTbEveryEvent, &event, 1)) ToolBar().HandleEvent(event);
  }
  // The strip's events handed over until none is left, so that what was invalidated is drawn.
  static void Pump() {
    TbEventRecord event{};
    for (int i = 0; i < 20; ++i)
      if (WaitNextProcessEvent(kTbEveryEvent, &event, 1)) ToolBar().HandleEvent(event);
  }
  // The buttons' row of the strip as it stands on the screen.
  static std::vector<uint32_t> StripPixels() {
    TbRect content{};
    TbGetWindowContentRect(GetToolBarWindow(), &content);
    std::vector<uint32_t> pixels;
    for (int16_t v = 0; v < 40; ++v)
      for (int16_t h = 0; h < 760; ++h) pixels.push_back(DisplayGetScreenPixel(content.left + h, content.top + v));
    return pixels;
  }
  // The toolbar refreshes at most once every 6 ticks: the next refresh is let through.
  static void RefreshAfterPause() {
    const uint32_t start = TbTickCount();
    while (TbTickCount() - start < 8) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ToolBar().Design()->UpdateButtons(false);
    Pump();
  }
};

TEST_F(DesignToolBarTest, TheActionsPostTheirMessages) {
  struct Case {
    const char* name;
    int32_t action;
  };
  for (const Case& c : {Case{"btnTBDV8", 8}, Case{"btnTBUD13", 13}, Case{"SearchField", 0}, Case{"btnTBDV", 0},
                        Case{"other12", 0}})
    EXPECT_EQ(ToolbarButtonAction(c.name), c.action) << c.name;
  struct Message {
    int32_t action;
    uint32_t design, user;
  };
  const Message kMessages[] = {
      {2, TbFourCC("OPEN"), TbFourCC("OPEN")}, {6, TbFourCC("USMD"), TbFourCC("DSMD")},
      {7, TbFourCC("STRC"), TbFourCC("QURY")}, {8, TbFourCC("EXPL"), TbFourCC("SALL")},
      {10, TbFourCC("COMP"), TbFourCC("LBLS")}, {104, TbFourCC("NWTA"), 0},
      {602, TbFourCC("USMD"), TbFourCC("USMD")}, {999, 0, 0},
  };
  for (const Message& m : kMessages) {
    EXPECT_EQ(DesignToolbarMessage(m.action, nullptr), m.design) << m.action;
    EXPECT_EQ(UserToolbarMessage(m.action), m.user) << m.action;
  }
  EXPECT_EQ(DesignToolbarMessage(1, nullptr), 0u) << "New without a front window asks nothing";
}

TEST_F(DesignToolBarTest, TheDesignProcessInFrontGetsTheDesignToolbarAndItsButtonsMessages) {
  std::vector<uint32_t> received;
  TbWindowPtr designWindow = nullptr;
  bool stop = false;
  // The toolbar's process is the first, as in the programs; the design process comes second.
  RunWithEvents([&] {
    ASSERT_GT(SpawnDesignWindow(&designWindow, &stop, &received), 0);
    ASSERT_NE(designWindow, nullptr);
    ToolBar().SetOwnerProcess(CurrentProcessNumber());
    ToolBar().SetShowInDesign(true, false);
    ToolBar().ChooseMode();
    ASSERT_EQ(ToolBar().GetMode(), kDesignMode);
    ASSERT_NE(ToolBar().Design(), nullptr);
    TbWindowPtr strip = GetToolBarWindow();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip, ToolBar().Design()->Window()) << "the form's window is the strip";
    EXPECT_EQ(strip->port.portRect.bottom - strip->port.portRect.top, kDesignToolbarHeight);
    EXPECT_EQ(ToolBar().Design()->Page(), kDesignToolbarPage);

    // Every title shows whole (Structure's button is wider than the five before it).
    for (const std::string& cut : TitlesThatDoNotFit(ToolBar().Design()->GetContext())) ADD_FAILURE() << cut;
    // The buttons lie side by side from the left (New first, Structure sixth, Explorer seventh); each
    // press reaches the design process.
    struct Button {
      int16_t h;
      uint32_t message;
    };
    const Button kButtons[] = {{524, TbFourCC("EXPL")}, {444, TbFourCC("STRC")}, {44, TbFourCC("NWDB")}};
    for (const Button& b : kButtons) {
      received.clear();
      Press(19, b.h);
      for (int i = 0; i < 100 && received.empty(); ++i) YieldToScheduler();
      EXPECT_EQ(received, std::vector<uint32_t>{b.message}) << "the button at " << b.h;
    }
    // The form is drawn in the strip: a line through the buttons crosses their dark edges, one below
    // them does not.
    TbRect content{};
    TbGetWindowContentRect(strip, &content);
    const auto darkAlong = [&](int16_t v) {
      int dark = 0;
      for (int16_t h = 0; h < 720; ++h)
        if ((DisplayGetScreenPixel(content.left + h, content.top + v) & 0xFF) < 0x60) ++dark;
      return dark;
    };
    EXPECT_GT(darkAlong(19), 19) << "two edges of each of the ten buttons";
    EXPECT_EQ(darkAlong(45), 0);
    received.clear();
    Press(45, 524);
    for (int i = 0; i < 20; ++i) YieldToScheduler();
    EXPECT_TRUE(received.empty()) << "below the buttons nothing is asked";

    // The design window gone, the front is no longer the design process's: the icon toolbar's mode.
    stop = true;
    for (int i = 0; i < 1000 && designWindow; ++i) YieldToScheduler();
    ToolBar().ChooseMode();
    EXPECT_EQ(ToolBar().Design(), nullptr);
    EXPECT_NE(ToolBar().GetMode(), kDesignMode);
  });
}

// The Undo and Print buttons follow their menu items both ways, on the screen as well as in their
// variables' flags, while the design process's window stays in front.
TEST_F(DesignToolBarTest, TheDesignButtonsFollowTheirMenuItemsOnTheScreen) {
  TbWindowPtr designWindow = nullptr;
  bool stop = false;
  RunWithEvents([&] {
    ASSERT_GT(SpawnDesignWindow(&designWindow, &stop), 0);
    ASSERT_NE(designWindow, nullptr);

    TbMenuHandle file = TbNewMenu(1400, reinterpret_cast<const unsigned char*>("\x04" "File"));
    for (int n = 1; n <= 11; ++n) TbAppendMenuItem(file, reinterpret_cast<const unsigned char*>("\x04" "Item"));
    TbMenuHandle edit = TbNewMenu(1500, reinterpret_cast<const unsigned char*>("\x04" "Edit"));
    TbAppendMenuItem(edit, reinterpret_cast<const unsigned char*>("\x09" "Undo Move"));
    TbAppendMenuItem(edit, reinterpret_cast<const unsigned char*>("\x04" "Redo"));
    TbInsertMenu(file, 0);
    TbInsertMenu(edit, 0);
    TbDisableMenuItem(edit, 1);
    TbEnableMenuItem(file, 11);

    ToolBar().SetOwnerProcess(CurrentProcessNumber());
    ToolBar().SetShowInDesign(true, false);
    ToolBar().ChooseMode();
    ASSERT_EQ(ToolBar().GetMode(), kDesignMode);
    ASSERT_NE(ToolBar().Design(), nullptr);
    DialogContext* context = ToolBar().Design()->GetContext();
    const auto enabled = [&](const char* name) {
      unsigned char pascal[32];
      pascal[0] = uint8_t(std::strlen(name));
      std::memcpy(pascal + 1, name, pascal[0]);
      return IsDialogObjectEnabled(context, pascal);
    };
    RefreshAfterPause();
    EXPECT_FALSE(enabled("btnTBDV4"));
    EXPECT_TRUE(enabled("btnTBDV3"));
    const std::vector<uint32_t> undoOff = StripPixels();

    // An object moved: Undo comes on in the menu, and so on the screen.
    TbEnableMenuItem(edit, 1);
    RefreshAfterPause();
    EXPECT_TRUE(enabled("btnTBDV4"));
    const std::vector<uint32_t> undoOn = StripPixels();
    int changed = 0, left = 10000, right = -1;
    for (size_t n = 0; n < undoOn.size(); ++n)
      if (undoOn[n] != undoOff[n]) {
        ++changed;
        left = std::min(left, int(n % 760));
        right = std::max(right, int(n % 760));
      }
    EXPECT_GT(changed, 0) << "the Undo button is drawn enabled";
    EXPECT_LT(right - left, 100) << "only the one button is drawn again otherwise";

    // The Print item off (another window than the structure's in front): Print dims; Undo off again
    // gives back the first picture but for Print.
    TbDisableMenuItem(file, 11);
    RefreshAfterPause();
    EXPECT_FALSE(enabled("btnTBDV3"));
    EXPECT_TRUE(StripPixels() != undoOn) << "the Print button is drawn disabled";
    TbEnableMenuItem(file, 11);
    TbDisableMenuItem(edit, 1);
    RefreshAfterPause();
    EXPECT_FALSE(enabled("btnTBDV4"));
    EXPECT_TRUE(enabled("btnTBDV3"));
    EXPECT_TRUE(StripPixels() == undoOff) << "Undo drawn disabled again";

    TbDeleteMenu(1400);
    TbDeleteMenu(1500);
    TbDisposeMenu(file);
    TbDisposeMenu(edit);
    stop = true;
    for (int i = 0; i < 1000 && designWindow; ++i) YieldToScheduler();
  });
}

// Without the user environment running, a window of the first process in front is an application's
// window: the strip leaves the design toolbar (its user page is never turned to) for the icon toolbar,
// or closes when that is not shown; the document windows move up by what the strip gave back. The
// design window back in front brings the design toolbar back on its design page.
TEST_F(DesignToolBarTest, TheFirstProcessInFrontLeavesTheDesignToolbar) {
  struct Case {
    bool iconsShown;
    int16_t mode, shifted;
  };
  for (const Case& c : {Case{true, 2, 30}, Case{false, -1, 0}}) {
    TbWindowPtr designWindow = nullptr;
    bool stop = false;
    RunWithEvents([&] {
      ASSERT_GT(SpawnDesignWindow(&designWindow, &stop), 0);
      ASSERT_NE(designWindow, nullptr);
      ToolBar().SetOwnerProcess(CurrentProcessNumber());
      ToolBar().SetShowInDesign(true, false);
      ToolBar().SetShowInApplication(c.iconsShown, false);
      ToolBar().ChooseMode();
      ASSERT_EQ(ToolBar().GetMode(), kDesignMode);
      ASSERT_EQ(ToolBar().GetShiftedHeight(), kDesignToolbarHeight);
      TbRect before{};
      TbGetWindowContentRect(designWindow, &before);

      static const unsigned char kTitle[] = "\x04" "Form";
      TbWindowPtr form = NewProcessWindow(TbRect{220, 120, 420, 520}, false, kTitle, true, 0, kTbInFrontOfAll, false, 0);
      ASSERT_NE(form, nullptr);
      ToolBar().ChooseMode();
      EXPECT_EQ(ToolBar().GetMode(), c.mode) << "icons shown " << c.iconsShown;
      EXPECT_EQ(ToolBar().Design(), nullptr) << "no user page without the user environment";
      EXPECT_EQ(ToolBar().GetShiftedHeight(), c.shifted);
      EXPECT_EQ(GetToolBarWindow() != nullptr, c.iconsShown);
      if (TbWindowPtr strip = GetToolBarWindow()) {
        EXPECT_EQ(strip->port.portRect.bottom - strip->port.portRect.top, c.shifted);
      }
      TbRect after{};
      TbGetWindowContentRect(designWindow, &after);
      EXPECT_EQ(before.top - after.top, kDesignToolbarHeight - c.shifted) << "the windows move up by the height given back";

      TbDisposeWindow(form);
      ToolBar().ChooseMode();
      EXPECT_EQ(ToolBar().GetMode(), kDesignMode);
      ASSERT_NE(ToolBar().Design(), nullptr);
      EXPECT_EQ(ToolBar().Design()->Page(), kDesignToolbarPage);
      ToolBar().CloseToolBar();
      stop = true;
      for (int i = 0; i < 1000 && designWindow; ++i) YieldToScheduler();
    });
  }
  ToolBar().SetShowInApplication(false, false);
}

}  // namespace
