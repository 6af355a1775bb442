// User mode's choices against a structure with menu bar 1 ("Tools": Count here, Count apart, a
// separator, Leave): a choice runs its method in the process that made it or in a new process named
// "ML_" and a counter; the bar is in the band behind the application's own menu, and a press there
// or the item's command key chooses as the bar's loop does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/shell/ApplicationFolders.h"
#include "app/shell/LocalPreferences.h"
#include "app/shell/MenuItemProvider.h"
#include "app/shell/ProgramStart.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/ToolBarManager.h"
#include "app/shell/UserEditMenu.h"
#include "app/shell/UserModeWindow.h"
#include "language/callback/EngineCallBack.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/system/MenuKeys.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/system/WindowKinds.h"

namespace {

constexpr uint16_t kEnabled = 1u << 8, kNewProcess = 1u << 0, kSeparator = 1u << 9, kShortcut = 1u << 10;
constexpr uint8_t kCommandAndShift = 0x81;  // the modifier flags byte: the command key's flag and Shift
constexpr int16_t kCountCode = 80;
constexpr int16_t kToolsInBand = 3;  // after the application's menu and the standard edit menu
constexpr int16_t kWindowsMenuAfter = 3;  // the Designer's design menu, then the windows and help menus end the band

struct Item {
  const char* text;
  const char* method;
  uint16_t flags;
  char key;
  int16_t action = 0;
  uint8_t modifiers = 0;  // the modifier flags byte
};

bool Write(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
  return WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), type, id, 0);
}

void Put(std::vector<uint8_t>& bytes, size_t at, int16_t value) { std::memcpy(&bytes[at], &value, 2); }

void PutText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  bytes[at] = uint8_t(text.size());
  std::memcpy(&bytes[at + 1], text.data(), text.size());
}

void Hold(int32_t hold) {
  static const unsigned char kName[] = "\x07<>vHold";
  LangValue value;
  value.tag = kLangLong;
  value.longValue = hold;
  SetNamedVariable(kScopeInterprocess, kName, value, 0);
}

// Passes of the scheduler that fetch and route the screen's input, until the condition holds or 10 s passed.
bool PassWithInput(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
  return done();
}

int16_t ProcessNamed(const std::string& name) {
  unsigned char pascal[32];
  pascal[0] = uint8_t(name.size());
  std::memcpy(pascal + 1, name.data(), name.size());
  return FindLiveProcessNamed(pascal);
}

// <>vRuns from 0, <>vHold as given.
void StartCounting(int32_t hold) {
  static const unsigned char kName[] = "\x07<>vRuns";
  LangValue zero;
  zero.tag = kLangLong;
  zero.longValue = 0;
  SetNamedVariable(kScopeInterprocess, kName, zero, 0);
  Hold(hold);
}

double Runs() {
  static const unsigned char kName[] = "\x07<>vRuns";
  LangValue value;
  GetNamedVariable(kScopeInterprocess, kName, value, 0);
  return value.tag == kLangReal ? value.real : value.tag == kLangLong ? double(value.longValue) : -1;
}

class UserModeWindowTest : public LanguageProcessFixture {
 protected:
  // The methods' commands are read with the shipped syntax.
  static void SetUpTestSuite() {
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ASSERT_GT(structure.File(), 0);
    std::vector<uint8_t> list(kMethodEntrySize, 0);
    PutText(list, 0, "Count");
    Put(list, 32, kCountCode);
    ASSERT_TRUE(Write(kMethodListType, 0, list));
    ASSERT_TRUE(Write(TbFourCC("CCQ9"), kCountCode, AssembleMethod({"<>vRuns:=<>vRuns+1", "While (<>vHold=1)", "End while"})));
    LoadMethodNameList();
    const std::vector<Item> items = {{"Count here", "Count", kEnabled | kShortcut, 'k'},
                                     {"Count apart", "Count", kEnabled | kNewProcess | kShortcut, 'k', 0, kCommandAndShift},
                                     {"(-", "", kSeparator, 0},
                                     {"Leave", "", kEnabled, 0},
                                     {"Next record", "", kEnabled, 0, 24}};
    std::vector<uint8_t> menu(24 + items.size() * 86, 0);
    Put(menu, 0, int16_t(items.size()));
    PutText(menu, 2, "Tools");
    for (size_t i = 0; i < items.size(); ++i) {
      const size_t at = 24 + i * 86;
      PutText(menu, at, items[i].text);
      PutText(menu, at + 32, items[i].method);
      Put(menu, at + 64, int16_t(items[i].flags));
      menu[at + 68] = uint8_t(items[i].key);
      menu[at + 66] = items[i].modifiers;
      Put(menu, at + 74, items[i].action);
    }
    Put(menu, 24 + 70, 1);  // "Count here" has a toolbar button, showing picture 1
    ASSERT_TRUE(Write(TbFourCC("MENQ"), 5, menu));
    std::vector<uint8_t> form(24 + 86, 0);  // bar 2, a form's own: "Form" with one item
    Put(form, 0, 1);
    PutText(form, 2, "Form");
    PutText(form, 24, "Count in the form");
    PutText(form, 24 + 32, "Count");
    Put(form, 24 + 64, int16_t(kEnabled));
    ASSERT_TRUE(Write(TbFourCC("MENQ"), 6, form));
    for (int16_t n : {1, 2}) {
      std::vector<uint8_t> bar(12 + 6, 0);
      Put(bar, 0, 1);
      Put(bar, 12, int16_t(n == 1 ? 5 : 6));
      ASSERT_TRUE(Write(TbFourCC("BAQ9"), n, bar));
    }
    ASSERT_TRUE(Write(TbFourCC("LIBA"), 0, {2, 0, 1, 0, 2, 0}));
  }
  void TearDown() override {
    CurrentSystemState().shell.quitRequested = false;
    LanguageProcessFixture::TearDown();
  }
  // In a process: the user bar shown, <>vRuns set to 0, the body run with the Tools menu's id.
  void WithUserBar(std::function<void(int16_t)> body) {
    RunInProcess([&](LanguageTask*) {
      StartCounting(0);
      InstallUserMenuBar(1, false);
      TbMenuHandle tools = ProcessMenuAt(1);
      ASSERT_NE(tools, nullptr);
      body(TbGetMenuID(tools));
      InstallUserMenuBar(0, false);
    });
  }

  TemporaryStructure structure;
};

double Chosen() {
  LangValue v;
  GetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x09<>vChosen"), v, 0);
  double n = -1;
  LangValueNumber(v, &n);
  return n;
}

// The method an item runs reads the item chosen, its menu given by its number among the process's
// menus (Tools is the first), in the process that chose and in a new one.
TEST_F(UserModeWindowTest, TheChosenMenuItemIsTheItemThatRanTheMethod) {
  constexpr int16_t kChosenCode = 87;
  ASSERT_TRUE(Write(TbFourCC("CCQ9"), kChosenCode, AssembleMethod({"<>vRuns:=<>vRuns+1", "<>vChosen:=#152"})));
  std::vector<uint8_t> list(kMethodEntrySize, 0);
  PutText(list, 0, "Count");
  Put(list, 32, kChosenCode);
  ASSERT_TRUE(Write(kMethodListType, 0, list));
  LoadMethodNameList();
  const int32_t expected[] = {65536 + 1, 65536 + 2};
  for (int16_t item : {1, 2}) {
    WithUserBar([&](int16_t tools) { EXPECT_TRUE(DoUserMenuChoice((int32_t(tools) << 16) | item)); });
    ASSERT_TRUE(Pass([&] { return int32_t(Chosen()) == expected[item - 1]; })) << "item " << item << ": " << Chosen();
  }
}

TEST_F(UserModeWindowTest, ChoicesRunTheirMethodsHereOrInNewProcessesNamedInTurn) {
  ASSERT_TRUE(StructureHasMenuBars());
  double here = 0;
  std::vector<int16_t> apart;
  WithUserBar([&](int16_t tools) {
    EXPECT_TRUE(DoUserMenuChoice((int32_t(tools) << 16) | 1));
    here = Runs();
    Hold(1);  // the new processes wait in their method until let go
    const int32_t before = MenuProcessCount();
    EXPECT_TRUE(DoUserMenuChoice((int32_t(tools) << 16) | 2));
    EXPECT_TRUE(DoUserMenuChoice((int32_t(tools) << 16) | 2));
    EXPECT_EQ(MenuProcessCount(), before + 2);
    // Chosen in a process that is not the user-mode window's, as an entry window's bar is.
    for (int32_t n : {before + 1, before + 2}) apart.push_back(ProcessNamed("M_" + std::to_string(n)));
    Hold(0);
    EXPECT_FALSE(DoUserMenuChoice((int32_t(tools) << 16) | 3)) << "the separator is no choice";
    EXPECT_FALSE(DoUserMenuChoice((int32_t(tools) << 16) | 5)) << "an entry's action without an entry";
    EXPECT_FALSE(ApplicationQuitRequested()) << "and it does not leave";
    EXPECT_FALSE(DoUserMenuChoice(0));
    EXPECT_FALSE(DoUserMenuChoice(1));
  });
  EXPECT_EQ(here, 1) << "the first ran in the process that chose";
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_GT(apart[0], 0) << "the first new process runs the method";
  EXPECT_GT(apart[1], 0) << "the second too";
  EXPECT_NE(apart[0], apart[1]);
  ASSERT_TRUE(Pass([&] { return !ProcessIsAlive(apart[0]) && !ProcessIsAlive(apart[1]); }));
  RunInProcess([](LanguageTask*) { EXPECT_EQ(Runs(), 3) << "each new process ran the method once"; });
}

TEST_F(UserModeWindowTest, ThePressInTheBandAndTheCommandKeyChooseTheItem) {
  double afterPress = 0, afterKey = 0;
  WithUserBar([&](int16_t) {
    ASSERT_TRUE(TbClassicMenuBarShown());
    TbRect file{}, tools{};
    ASSERT_TRUE(TbGetMenuBarTitleRect(1, &file)) << "the application's own menu first";
    ASSERT_TRUE(TbGetMenuBarTitleRect(kToolsInBand, &tools));
    // The first item of the drop-down under "Tools", released on as the loop starts.
    const DisplayPoint item{int16_t(tools.bottom + 8), int16_t(tools.left + 20)};
    DisplayInjectMouseDown(item);
    DisplayInjectMouseUp(item);
    TbEventRecord press{};
    press.what = kTbMouseDown;
    press.where = TbPoint{int16_t((tools.top + tools.bottom) / 2), int16_t(tools.left + 5)};
    EXPECT_TRUE(TakeMenuBarPress(&press));
    afterPress = Runs();
    TbEventRecord key{};
    key.what = kTbKeyDown;
    key.message = 'k';
    key.modifiers = kTbCmdKey;
    EXPECT_TRUE(TakeMenuKey(&key));
    afterKey = Runs();
    key.message = 'j';
    EXPECT_FALSE(TakeMenuKey(&key)) << "no item takes Ctrl+J";
  });
  EXPECT_EQ(afterPress, 1);
  EXPECT_EQ(afterKey, 2);
}

// An item given a toolbar picture is a button of the icon toolbar, once the structure asks for the
// toolbar: a click on it chooses the item as its menu would, and the item's method runs.
TEST_F(UserModeWindowTest, TheIconToolbarsButtonChoosesItsItem) {
  double afterClick = 0;
  size_t buttons = 0;
  RunWithEvents([&] {
    StartCounting(0);
    InstallUserMenuBar(1, false);
    TbMenuHandle tools = ProcessMenuAt(1);
    ASSERT_NE(tools, nullptr);
    ToolBar().SetOwnerProcess(CurrentProcessNumber());
    ToolBar().SetShowInApplication(true, false);
    ToolBar().ChooseMode();
    ASSERT_NE(GetToolBarWindow(), nullptr);
    for (const OldQ9ToolBar::Button& b : ToolBar().Icons().Buttons())
      buttons += b.menu == TbGetMenuID(tools) && b.item == 1;
    TbRect content{};
    TbGetWindowContentRect(GetToolBarWindow(), &content);
    const DisplayPoint button{int16_t(content.top + 15), int16_t(content.left + 20)};
    DisplayInjectMouseDown(button);
    DisplayInjectMouseUp(button);
    // The press goes to the toolbar; the choice comes back to this process as a menu event, which its
    // menu handling takes as a press in the band.
    TbEventRecord event{};
    for (int i = 0; i < 40 && Runs() < 1; ++i) {
      if (!WaitNextProcessEvent(kTbEveryEvent, &event, 1)) continue;
      if (!ToolBar().HandleEvent(event)) TakeMenuBarPress(&event);
    }
    afterClick = Runs();
    ToolBar().CloseToolBar();
    InstallUserMenuBar(0, false);
  });
  EXPECT_EQ(buttons, 1u) << "the item's button";
  EXPECT_EQ(afterClick, 1) << "the click ran the item's method";
}

// An item whose shortcut asks for Shift besides the command key shows it in the format the start-up
// gives the layer, and takes only that key; the item without Shift keeps the plain key.
TEST_F(UserModeWindowTest, AnItemWithTwoModifiersShowsCtrlShiftAndTakesThatKey) {
  SetTwoModifierShortcutFormat();
  EXPECT_EQ(TbGetLayerTextOption(kTbOptionTwoModifierShortcut), "\tCtrl+Shift+%s");
  WithUserBar([&](int16_t toolsId) {
    TbMenuHandle tools = TbGetMenuHandle(toolsId);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(TbGetMenuItemModifiers(tools, 2), kTbMenuCommandModifier | kTbMenuShiftModifier);
    EXPECT_EQ(TbMenuShortcutText(TbGetMenuItemCommandKey(tools, 2), TbGetMenuItemModifiers(tools, 2)), "Ctrl+Shift+K");
    EXPECT_EQ(TbMenuShortcutText(TbGetMenuItemCommandKey(tools, 1), TbGetMenuItemModifiers(tools, 1)), "Ctrl+K");
    // The band's drop-down of "Tools" shows both shortcuts at the right of their items.
    ASSERT_TRUE(TbClassicMenuBarShown());
    TbNativeMenu bar = CurrentPortingState().menus.classicBar;
    ASSERT_NE(bar, nullptr);
    const TbNativeMenuItem* band = TbGetNativeMenuItem(bar, kToolsInBand);
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->text, "Tools");
    const TbNativeMenuItem* here = TbGetNativeMenuItem(band->submenu, 1);
    const TbNativeMenuItem* apart = TbGetNativeMenuItem(band->submenu, 2);
    ASSERT_TRUE(here && apart);
    EXPECT_EQ(here->shortcut, "Ctrl+K");
    EXPECT_EQ(apart->shortcut, "Ctrl+Shift+K");
    TbEventRecord key{};
    key.what = kTbKeyDown;
    key.message = 'K';
    key.modifiers = kTbCmdKey | kTbShiftKey;
    EXPECT_EQ(MenuKeyFromEvent(&key), (int32_t(toolsId) << 16) | 2) << "Ctrl+Shift+K";
    key.modifiers = kTbCmdKey;
    EXPECT_EQ(MenuKeyFromEvent(&key), (int32_t(toolsId) << 16) | 1) << "Ctrl+K";
  });
}

// The user-mode window's own loop: a press on "Tools" in the band reaches its process, the loop of
// the bar runs there, and "Count apart" released on starts "ML_1", then "ML_2".
TEST_F(UserModeWindowTest, TheWindowsLoopTakesThePressAndStartsMenuProcessesNamedInTurn) {
  RunInProcess([](LanguageTask*) {
    StartCounting(1);
  });
  ASSERT_TRUE(StartUserMode());
  ASSERT_TRUE(PassWithInput([] { return TbClassicMenuBarShown() && TbCountMenuBarMenus() == kToolsInBand + kWindowsMenuAfter; }));
  TbRect tools{};
  ASSERT_TRUE(TbGetMenuBarTitleRect(kToolsInBand, &tools));
  static DisplayPoint item;
  item = DisplayPoint{int16_t(tools.bottom + 18 + 8), int16_t(tools.left + 20)};
  static bool clicked;
  TbSetMenuMessageProc(CurrentPortingState().menus.classicOwner, [](HWND, uint16_t message, uintptr_t, intptr_t) -> intptr_t {
    if (message == kTbMsgEnterMenuLoop) clicked = false;
    if (message == kTbMsgEnterIdle && !clicked) {
      clicked = true;
      DisplayInjectMouseDown(item);
      DisplayInjectMouseUp(item);
    }
    return 0;
  });
  const DisplayPoint title{int16_t((tools.top + tools.bottom) / 2), int16_t(tools.left + 5)};
  std::vector<int16_t> started;
  for (const char* name : {"ML_1", "ML_2"}) {
    DisplayInjectMouseDown(title);
    DisplayInjectMouseUp(title);
    EXPECT_TRUE(PassWithInput([&] { return ProcessNamed(name) > 0; })) << name << " was not started";
    started.push_back(ProcessNamed(name));
  }
  RunInProcess([](LanguageTask*) { Hold(0); });
  ASSERT_TRUE(PassWithInput([&] {
    for (int16_t n : started)
      if (n > 0 && ProcessIsAlive(n)) return false;
    return true;
  }));
  EndUserMode();
  EXPECT_FALSE(UserModeRunning());
  EXPECT_FALSE(TbClassicMenuBarShown()) << "the bar went with user mode";
  RunInProcess([](LanguageTask*) { EXPECT_EQ(Runs(), 2); });
}

// Two processes with bars of their own: the band shows the menus of the one whose window is in
// front (the bar's owner), and comes back to the other's when it is in front again.
TEST_F(UserModeWindowTest, TheBandShowsTheMenusOfTheProcessInFront) {
  static bool done;
  done = false;
  auto waiting = [](int16_t currentBar) {
    return [currentBar](LanguageTask*) {
      InstallUserMenuBar(1, false);
      if (currentBar != 0) SetCurrentMenuBar(currentBar);
      TbEventRecord event{};
      while (!done) WaitNextProcessEvent(kTbEveryEvent, &event, 1);
      ClearProcessMenuBars(CurrentProcessNumber());
    };
  };
  const int16_t user = Spawn(waiting(0));
  const int16_t form = Spawn(waiting(2));
  ASSERT_GT(user, 0);
  ASSERT_GT(form, 0);
  // Neither is in front yet: each process's menus wait in its own bar, the band shows neither.
  ASSERT_TRUE(PassWithInput([form] { return GetProcessMenuBar(form) && GetProcessMenuBar(form)->CountMenus() == kToolsInBand + 1 + kWindowsMenuAfter; }))
      << "the form's process built its bars";
  EXPECT_FALSE(GetProcessMenuBar(form)->IsInstalled());
  auto titles = [] {
    std::string all;
    for (int16_t n = 1; n <= TbCountMenuBarMenus(); ++n) {
      unsigned char title[256];
      TbGetMenuTitle(TbGetIndMenuBarMenu(n), title);
      all += std::string(reinterpret_cast<const char*>(title + 1), title[0]) + " ";
    }
    return all;
  };
  SetMenuBarOwner(user);
  EXPECT_EQ(titles(), "File Edit Tools Design Windows Help ");
  SetMenuBarOwner(form);
  EXPECT_EQ(titles(), "File Edit Tools Form Design Windows Help ") << "the form's own bar after the user's";
  SetMenuBarOwner(user);
  EXPECT_EQ(titles(), "File Edit Tools Design Windows Help ");
  done = true;
  ASSERT_TRUE(PassWithInput([&] { return !ProcessIsAlive(user) && !ProcessIsAlive(form); }));
}

// A dialog of a process puts up its own bar: when the process comes to the front again while the
// dialog runs, the band shows the dialog's bar alone, not the process's menus after it, and the
// process's menus come back when the dialog closes.
TEST_F(UserModeWindowTest, ADialogsBarStaysAloneWhileItsProcessComesBackToTheFront) {
  static bool open, done;
  open = done = false;
  static DialogContext* dialog;
  const int16_t user = Spawn([](LanguageTask*) {
    InstallUserMenuBar(1, false);
    dialog = NewDialogContext(false);
    InstallDialogMenuBar(dialog);
    TbEventRecord event{};
    while (!open) WaitNextProcessEvent(kTbEveryEvent, &event, 1);
    RestoreDialogMenuBar(dialog);
    DiscardDialogContext(dialog);
    while (!done) WaitNextProcessEvent(kTbEveryEvent, &event, 1);
    ClearProcessMenuBars(CurrentProcessNumber());
  });
  const int16_t other = Spawn([](LanguageTask*) {
    InstallUserMenuBar(1, false);
    TbEventRecord event{};
    while (!done) WaitNextProcessEvent(kTbEveryEvent, &event, 1);
    ClearProcessMenuBars(CurrentProcessNumber());
  });
  ASSERT_GT(user, 0);
  ASSERT_GT(other, 0);
  auto titles = [] {
    std::string all;
    for (int16_t n = 1; n <= TbCountMenuBarMenus(); ++n) {
      unsigned char title[256];
      TbGetMenuTitle(TbGetIndMenuBarMenu(n), title);
      all += std::string(reinterpret_cast<const char*>(title + 1), title[0]) + " ";
    }
    return all;
  };
  ASSERT_TRUE(PassWithInput([user] { return ProcessShowsDialogMenuBar(user); }));
  SetMenuBarOwner(other);
  EXPECT_EQ(titles(), "File Edit Tools Design Windows Help ");
  SetMenuBarOwner(user);
  EXPECT_EQ(titles(), "Edit ") << "the dialog's bar, without the process's menus after it";
  open = true;
  ASSERT_TRUE(PassWithInput([user] { return !ProcessShowsDialogMenuBar(user); }));
  SetMenuBarOwner(other);
  SetMenuBarOwner(user);
  EXPECT_EQ(titles(), "File Edit Tools Design Windows Help ") << "the process's bar back once the dialog closed";
  done = true;
  ASSERT_TRUE(PassWithInput([&] { return !ProcessIsAlive(user) && !ProcessIsAlive(other); }));
}

// The menu item commands of a method change the items of the running process's bar: disabled and
// enabled again, marked and unmarked, renamed and read back; an item past the menu's end, a menu
// that does not exist and a process that does not live change nothing.
TEST_F(UserModeWindowTest, TheMenuItemCommandsChangeTheItemsOfTheProcesssBar) {
  const MenuItemServices saved = Installed<MenuItemServices>();
  InstallHook<MenuItemServices>(ShellMenuItemServices());
  constexpr int16_t kChangeCode = 81, kRestoreCode = 82;
  ASSERT_TRUE(Write(TbFourCC("CCQ9"), kChangeCode,
                    AssembleMethod({"#150(1;1)", "#208(1;2;\"x\")", "#348(1;4;\"Go on\")", "<>vText:=#428(1;4)",
                                    "<>vNone:=#428(1;9)", "#150(1;9)", "#150(7;1)", "#149(1;5;999)"})));
  ASSERT_TRUE(Write(TbFourCC("CCQ9"), kRestoreCode, AssembleMethod({"#149(1;1)", "#208(1;2;\"\")"})));
  std::vector<uint8_t> list(3 * kMethodEntrySize, 0);
  for (auto [at, name, code] : {std::tuple{0, "Count", kCountCode}, {1, "Change", kChangeCode}, {2, "Restore", kRestoreCode}}) {
    PutText(list, size_t(at) * kMethodEntrySize, name);
    Put(list, size_t(at) * kMethodEntrySize + 32, code);
  }
  ASSERT_TRUE(Write(kMethodListType, 0, list));
  LoadMethodNameList();
  auto text = [](const char* name) {
    LangValue value;
    unsigned char pascal[32];
    pascal[0] = uint8_t(std::strlen(name));
    std::memcpy(pascal + 1, name, pascal[0]);
    GetNamedVariable(kScopeInterprocess, pascal, value, 0);
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    return LangValueText(value, &chars, &length) ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
                                                 : std::string("<no text>");
  };
  WithUserBar([&](int16_t toolsId) {
    TbMenuHandle tools = TbGetMenuHandle(toolsId);
    ASSERT_NE(tools, nullptr);
    TbDisableMenuItem(tools, 5);
    const int32_t drawn = TbMenuBarDrawCount();
    ASSERT_TRUE(RunProjectMethod(kChangeCode, 0, nullptr));
    EXPECT_FALSE(TbIsMenuItemEnabled(tools, 1)) << "disabled";
    EXPECT_EQ(TbGetMenuItemMark(tools, 2), 'x') << "marked with the text's first character";
    unsigned char item[256];
    TbGetMenuItemText(tools, 4, item);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item + 1), item[0]), "Go on");
    EXPECT_EQ(text("<>vText"), "Go on") << "read back";
    EXPECT_EQ(text("<>vNone"), "") << "no ninth item";
    EXPECT_FALSE(TbIsMenuItemEnabled(tools, 5)) << "process 999 does not live: nothing changed";
    EXPECT_GT(TbMenuBarDrawCount(), drawn) << "the band is drawn again";
    EXPECT_EQ(TbMenuKeyWithModifiers('k', false, false), 0) << "the disabled item's command key chooses nothing";
    ASSERT_TRUE(RunProjectMethod(kRestoreCode, 0, nullptr));
    EXPECT_TRUE(TbIsMenuItemEnabled(tools, 1)) << "enabled again";
    EXPECT_EQ(TbGetMenuItemMark(tools, 2), 0) << "an empty mark removes it";
  });
  InstallHook<MenuItemServices>(saved);
}

// The menu bar commands of a method on the running process's bar: menus and items counted, items
// added (literally with a first byte 1), inserted and deleted, keys, styles and titles; an item or a
// menu that does not exist and a process that does not live change nothing and answer 0 or "".
TEST_F(UserModeWindowTest, TheMenuBarCommandsCountAddAndChangeTheProcesssMenus) {
  const MenuItemServices saved = Installed<MenuItemServices>();
  InstallHook<MenuItemServices>(ShellMenuItemServices());
  constexpr int16_t kMenusCode = 83;
  ASSERT_TRUE(Write(TbFourCC("CCQ9"), kMenusCode,
                    AssembleMethod({"<>vMenus:=#404", "<>vItems:=#405(1)", "#411(1;\"One;Two;Three\")",
                                    "<>vAppended:=#405(1)", "#411(1;#90(1)+\"(Plain/x\"+#90(1)+\"Second\")",
                                    "<>vLiteral:=#422(1;9)", "<>vLiteralCount:=#405(1)", "#412(1;1;\"After first\")",
                                    "<>vInserted:=#422(1;2)", "#413(1;2)", "<>vDeleted:=#422(1;2)", "#413(1;99)",
                                    "<>vAfterBad:=#405(1)", "#423(1;1;75)", "<>vKey:=#424(1;1)", "#425(1;1;3)",
                                    "<>vStyle:=#426(1;1)", "<>vNoStyle:=#426(1;99)", "<>vTitle:=#430(1)",
                                    "<>vNoTitle:=#430(77)", "<>vNoProcess:=#405(1;999)", "<>vNoMenu:=#405(77)"})));
  std::vector<uint8_t> list(2 * kMethodEntrySize, 0);
  for (auto [at, name, code] : {std::tuple{0, "Count", kCountCode}, {1, "Menus", kMenusCode}}) {
    PutText(list, size_t(at) * kMethodEntrySize, name);
    Put(list, size_t(at) * kMethodEntrySize + 32, code);
  }
  ASSERT_TRUE(Write(kMethodListType, 0, list));
  LoadMethodNameList();
  auto value = [](const char* name) {
    LangValue v;
    unsigned char pascal[32];
    pascal[0] = uint8_t(std::strlen(name));
    std::memcpy(pascal + 1, name, pascal[0]);
    GetNamedVariable(kScopeInterprocess, pascal, v, 0);
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    if (LangValueText(v, &chars, &length)) return std::string(reinterpret_cast<const char*>(chars), size_t(length));
    double number = 0;
    return LangValueNumber(v, &number) ? std::to_string(int64_t(number)) : std::string("<undefined>");
  };
  WithUserBar([&](int16_t) { ASSERT_TRUE(RunProjectMethod(kMenusCode, 0, nullptr)); });
  const struct {
    const char* variable;
    const char* expected;
    const char* why;
  } cases[] = {
      {"<>vMenus", "1", "the user bar's one menu"},
      {"<>vItems", "5", "the items of Tools"},
      {"<>vAppended", "8", "three items added"},
      {"<>vLiteral", "(Plain/x", "a literal item keeps its metacharacters"},
      {"<>vLiteralCount", "10", "two literal items"},
      {"<>vInserted", "After first", "inserted after the first item"},
      {"<>vDeleted", "Count apart", "the inserted item deleted again"},
      {"<>vAfterBad", "10", "an item past the end is not deleted"},
      {"<>vKey", "75", "the command key set and read"},
      {"<>vStyle", "3", "bold and italic"},
      {"<>vNoStyle", "0", "no item 99"},
      {"<>vTitle", "Tools", "the menu's title"},
      {"<>vNoTitle", "", "no menu 77"},
      {"<>vNoProcess", "0", "process 999 does not live"},
      {"<>vNoMenu", "0", "no menu 77"},
  };
  for (const auto& c : cases) EXPECT_EQ(value(c.variable), c.expected) << c.variable << ": " << c.why;
  InstallHook<MenuItemServices>(saved);
}

// A method's bar change: bar 2 by number and by a name that ends with its number, the menus built
// afresh; a bar that does not exist raises runtime error 31 and leaves the bar as it was.
TEST_F(UserModeWindowTest, SetMenuBarInstallsTheBarNamedOrRefusesOneThatDoesNotExist) {
  const MenuItemServices saved = Installed<MenuItemServices>();
  InstallHook<MenuItemServices>(ShellMenuItemServices());
  constexpr int16_t kByNumber = 84, kByName = 85, kMissing = 86;
  ASSERT_TRUE(Write(TbFourCC("CCQ9"), kByNumber, AssembleMethod({"#67(2)", "<>vTitle:=#430(1)"})));
  ASSERT_TRUE(Write(TbFourCC("CCQ9"), kByName, AssembleMethod({"#67(\"Bar 2\")", "<>vNamed:=#430(1)"})));
  ASSERT_TRUE(Write(TbFourCC("CCQ9"), kMissing, AssembleMethod({"<>vAfter:=0", "#67(9)", "<>vAfter:=1"})));
  std::vector<uint8_t> list(4 * kMethodEntrySize, 0);
  for (auto [at, name, code] : {std::tuple{0, "Count", kCountCode}, {1, "ByNumber", kByNumber}, {2, "ByName", kByName},
                                {3, "Missing", kMissing}}) {
    PutText(list, size_t(at) * kMethodEntrySize, name);
    Put(list, size_t(at) * kMethodEntrySize + 32, code);
  }
  ASSERT_TRUE(Write(kMethodListType, 0, list));
  LoadMethodNameList();
  auto value = [](const char* name) {
    LangValue v;
    unsigned char pascal[32];
    pascal[0] = uint8_t(std::strlen(name));
    std::memcpy(pascal + 1, name, pascal[0]);
    GetNamedVariable(kScopeInterprocess, pascal, v, 0);
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    if (LangValueText(v, &chars, &length)) return std::string(reinterpret_cast<const char*>(chars), size_t(length));
    double number = 0;
    return LangValueNumber(v, &number) ? std::to_string(int64_t(number)) : std::string("<undefined>");
  };
  int16_t barAfterNumber = 0, barAfterMissing = 0;
  int16_t error = 0;
  WithUserBar([&](int16_t) {
    RunProjectMethod(kByNumber, 0, nullptr);
    barAfterNumber = ProcessUserMenuBar();
    InstallUserMenuBar(1, false);
    RunProjectMethod(kByName, 0, nullptr);
    RunProjectMethod(kMissing, 0, nullptr);
    error = PendingRuntimeError();
    PendingRuntimeError() = 0;
    barAfterMissing = ProcessUserMenuBar();
  });
  EXPECT_EQ(barAfterNumber, 2);
  EXPECT_EQ(value("<>vTitle"), "Form") << "bar 2's menu";
  EXPECT_EQ(value("<>vNamed"), "Form") << "a name without a bar of its own gives the number it ends with";
  EXPECT_EQ(error, 31) << "no bar 9";
  EXPECT_EQ(value("<>vAfter"), "0") << "the method stops at the error";
  EXPECT_EQ(barAfterMissing, 2) << "the bar stays";
  InstallHook<MenuItemServices>(saved);
}

TEST_F(UserModeWindowTest, QuitAndAnItemWithoutMethodEndUserModeAndTheProgram) {
  struct Case {
    const char* name;
    bool applicationMenu;
    int16_t item;
  };
  const Case cases[] = {{"Quit of the application's menu", true, kApplicationQuitItem}, {"Leave", false, 4}};
  for (const Case& c : cases) {
    CurrentSystemState().shell.quitRequested = false;
    WithUserBar([&](int16_t tools) {
      const int16_t menu = c.applicationMenu ? kApplicationMenuId : tools;
      EXPECT_TRUE(DoUserMenuChoice((int32_t(menu) << 16) | c.item)) << c.name;
    });
    EXPECT_TRUE(ApplicationQuitRequested()) << c.name;
  }
}

}  // namespace

TEST_F(UserModeWindowTest, APositionSplitsIntoTheUserBarsMenusAndThenTheCurrentBars) {
  WithUserBar([&](int16_t toolsId) {
    SetCurrentMenuBar(2);
    struct Case {
      int16_t position, bar, inBar;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 0, 0}, Case{0, 0, 0}, Case{-4, 0, 0}}) {
      int16_t inBar = -1;
      EXPECT_EQ(SplitMenuPosition(c.position, &inBar), c.bar) << c.position;
      EXPECT_EQ(inBar, c.inBar) << c.position;
    }
    EXPECT_EQ(TbGetMenuID(ProcessMenuAt(1)), toolsId);
    ASSERT_NE(ProcessMenuAt(2), nullptr);
    EXPECT_NE(TbGetMenuID(ProcessMenuAt(2)), toolsId) << "the current bar's Form menu";
    EXPECT_EQ(ResolveMenuNumber(2049), 2);
    EXPECT_EQ(ProcessMenuAt(3), nullptr);
    RemoveCurrentMenuBar();
    EXPECT_EQ(SplitMenuPosition(2, nullptr), 0) << "no current bar any more";
  });
}

// A form's bar as its entry shows it: after the user's bar while shown, taken away only by the
// entry that showed it, and a bar the structure lacks shows nothing.
TEST_F(UserModeWindowTest, AFormsBarFollowsTheUserBarWhileItsEntryShowsIt) {
  WithUserBar([&](int16_t toolsId) {
    auto title = [](int16_t position) {
      TbMenuHandle menu = ProcessMenuAt(position);
      if (!menu) return std::string("(none)");
      unsigned char text[256];
      TbGetMenuTitle(menu, text);
      return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    };
    ShowFormMenuBar(2, true);
    EXPECT_EQ(ProcessCurrentMenuBar(), 2);
    EXPECT_EQ(TbGetMenuID(ProcessMenuAt(1)), toolsId) << "the user's bar stays first";
    EXPECT_EQ(title(2), "Form");
    ShowFormMenuBar(1, false);
    EXPECT_EQ(title(2), "Form") << "another bar taken away leaves the form's";
    ShowFormMenuBar(2, false);
    EXPECT_EQ(ProcessCurrentMenuBar(), 0);
    EXPECT_EQ(title(2), "(none)");
    ShowFormMenuBar(9, true);
    EXPECT_EQ(ProcessCurrentMenuBar(), 0) << "no bar 9 in the structure";
    EXPECT_EQ(title(2), "(none)");
  });
}

TEST(StandardActionItem, EachEditActionHasItsItemOfTheStandardEditMenu) {
  struct Case {
    int16_t action, item;
  };
  for (const Case& c : {Case{17, 1}, Case{31, 2}, Case{18, 4}, Case{19, 5}, Case{20, 6}, Case{21, 7}, Case{22, 8},
                        Case{23, 10}, Case{24, 0}, Case{27, 0}, Case{0, 0}, Case{34, 0}, Case{-1, 0}}) {
    const int32_t reference = StandardActionItem(c.action);
    EXPECT_EQ(reference & 0xFFFF, c.item) << c.action;
    EXPECT_EQ(reference >> 16, c.item ? kStandardEditMenuId : 0) << c.action;
  }
}

TEST_F(UserModeWindowTest, BuiltInItemsAreFoundByTheirReferenceAndOnlyThose) {
  WithUserBar([&](int16_t toolsId) {
    const int32_t cut = (int32_t(kStandardEditMenuId) << 16) | 4;
    struct Case {
      int32_t reference;
      int16_t item;
    };
    for (const Case& c : {Case{cut, 4}, Case{int32_t(kStandardEditMenuId) << 16, 0},
                          Case{(int32_t(kStandardEditMenuId) << 16) | 99, 0}, Case{(int32_t(toolsId) << 16) | 1, 0},
                          Case{(1601 << 16) | 1, 0}, Case{(int32_t(kApplicationMenuId) << 16) | 1, 1}}) {
      int16_t item = -1;
      TbMenuHandle menu = FindBuiltInMenu(c.reference, &item);
      EXPECT_EQ(menu != nullptr, c.item != 0) << std::hex << c.reference;
      EXPECT_EQ(item, c.item) << std::hex << c.reference;
    }
    const bool was = IsMenuItemEnabled(cut);
    EXPECT_TRUE(EnableMenuItem(cut, !was));
    EXPECT_FALSE(EnableMenuItem(cut, !was)) << "no change the second time";
    EXPECT_EQ(IsMenuItemEnabled(cut), !was);
    EXPECT_EQ(TbIsMenuItemEnabled(TbGetMenuHandle(kStandardEditMenuId), 4), !was) << "the band's menu itself";
    EXPECT_TRUE(EnableMenuItem(cut, was));
    EXPECT_FALSE(EnableMenuItem((int32_t(toolsId) << 16) | 1, false)) << "a bar's item is no built-in one";
    EXPECT_TRUE(TbIsMenuItemEnabled(TbGetMenuHandle(toolsId), 1));
  });
}

TEST_F(UserModeWindowTest, AStandardActionEnablesItsBuiltInItemAndTheItemsBoundToIt) {
  WithUserBar([&](int16_t toolsId) {
    TbMenuHandle tools = TbGetMenuHandle(toolsId);
    TbMenuHandle edit = TbGetMenuHandle(kStandardEditMenuId);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(EnableStandardAction(24, false)) << "Next record is bound to action 24";
    EXPECT_FALSE(TbIsMenuItemEnabled(tools, 5));
    EXPECT_FALSE(EnableStandardAction(24, false)) << "nothing changes the second time";
    EXPECT_TRUE(TbIsMenuItemEnabled(tools, 1)) << "an item bound to no action is left";
    EXPECT_TRUE(EnableStandardAction(24, true));
    EXPECT_TRUE(TbIsMenuItemEnabled(tools, 5));
    EnableStandardAction(18, true);
    EXPECT_TRUE(EnableStandardAction(18, false));
    EXPECT_FALSE(TbIsMenuItemEnabled(edit, 4)) << "cut";
    EXPECT_TRUE(TbIsMenuItemEnabled(tools, 5));
    for (int16_t none : {0, -1, 35, 200}) EXPECT_FALSE(EnableStandardAction(none, false)) << none;
  });
}

// A plug-in area with the focus tells its edit states through the call-back entry (307): each of the
// seven edit items follows its bit, and the items bound to those actions with it.
TEST_F(UserModeWindowTest, APluginsEditStatesEnableTheEditItemsBitByBit) {
  WithUserBar([&](int16_t) {
    TbMenuHandle edit = TbGetMenuHandle(kStandardEditMenuId);
    ASSERT_NE(edit, nullptr);
    const int16_t actions[] = {17, 31, 18, 19, 20, 21, 22};  // undo, redo, cut, copy, paste, clear, select all
    for (uint32_t bits : {0x7Fu, 0u, 0x14u, 0x41u}) {
      EngineBlock block;
      block.first = intptr_t(bits);
      DispatchEngineCallBack(kSelSetEditMenuState, &block);
      EXPECT_EQ(block.error, 0);
      for (size_t bit = 0; bit < std::size(actions); ++bit) {
        const int32_t reference = StandardActionItem(actions[bit]);
        ASSERT_NE(reference, 0) << actions[bit];
        EXPECT_EQ(TbIsMenuItemEnabled(edit, int16_t(reference & 0xFFFF)), ((bits >> bit) & 1) != 0)
            << "bits " << std::hex << bits << ", action " << std::dec << actions[bit];
      }
    }
  });
}

// The main window opens where it was when user mode last ended, kept in the installation's
// preferences: a place whose title band was off the screen is not kept, and one too small to use is
// replaced by the default rectangle.
TEST_F(UserModeWindowTest, TheWindowOpensWhereItWasWhenUserModeLastEnded) {
  TempFolder home;
  const char* data = std::getenv("XDG_DATA_HOME");
  const std::string savedData = data ? data : "";
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  std::filesystem::create_directories(DataFolderPath());  // as the program makes it at its start
  // The program finds its preferences file once per run: an earlier test of the run may have kept a
  // place in it.
  ASSERT_NE(OpenLocalPreferences(), -1);
  while (TbHandle place = TbGet1IndResource(TbFourCC("UMPL"), 1)) {
    TbRemoveResource(place);
    TbDisposeHandle(place);
  }
  CloseLocalPreferences();
  const TbRect kept{100, 120, 300, 420};
  struct Case {
    TbRect moved;
    bool atDefault;  // else where it was kept
    const char* what;
  };
  const Case kCases[] = {
      {kept, true, "nothing kept yet: the default"},
      {TbRect{5, 120, 200, 420}, false, "the place kept"},
      {TbRect{100, 120, 120, 140}, false, "a title band off the screen was not kept"},
      {kept, true, "a place of 20 x 20 gives the default"},
  };
  TbRect fallback{};
  for (const Case& c : kCases) {
    ASSERT_TRUE(StartUserMode()) << c.what;
    TbWindowPtr window = nullptr;
    ASSERT_TRUE(PassWithInput([&] {
      for (TbWindowPtr w = TbGetWindowList(); w && !window; w = TbGetNextWindow(w))
        if (WindowKindCode(w) == kUserWindowKind) window = w;
      return window != nullptr;
    })) << c.what;
    TbRect opened{};
    TbGetWindowContentRect(window, &opened);
    if (&c == &kCases[0]) fallback = opened;  // the default of the process's screen
    const TbRect& expected = c.atDefault ? fallback : kept;
    EXPECT_EQ(std::tie(opened.top, opened.left, opened.bottom, opened.right),
              std::tie(expected.top, expected.left, expected.bottom, expected.right))
        << c.what;
    TbMoveWindow(window, c.moved.left, c.moved.top, false);
    TbSizeWindow(window, int16_t(c.moved.right - c.moved.left), int16_t(c.moved.bottom - c.moved.top), false);
    EndUserMode();
    ASSERT_FALSE(UserModeRunning()) << c.what;
    CurrentSystemState().shell.quitRequested = false;
  }
  const TbRect read = ReadUserModePlace();
  EXPECT_EQ(std::tie(read.top, read.left, read.bottom, read.right), std::tie(kept.top, kept.left, kept.bottom, kept.right))
      << "the last place kept";
  if (data) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}
