// User mode's standard edit menu over an entry window of a client connected to a real server, on the
// headless screen: a name typed into the first field is selected with the command key of Select
// All, cut by Edit > Cut pulled down in the band and pasted into the second field by Edit > Paste;
// each time the menu is down its items show what the focus can do. The record saved on the server
// holds the moved name.
#include <functional>
#include <string>
#include <vector>

#include "app/dataentry/EntryShellServices.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/shell/ApplicationWindowKinds.h"
#include "app/shell/UserEditMenu.h"
#include "app/shell/UserModeWindow.h"
#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/FormResources.h"
#include "language/commands/DatabaseAccess.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbScrap.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/InputOnceShown.h"
#include "server/shell/tests/StoredFieldText.h"
#include "toolbox/system/ShellServices.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/views/ClipboardWindow.h"

namespace {

constexpr int16_t kTable = 1;
const TestServerSettings kSettings{.fieldTypes = {kFieldText, kFieldText}};
constexpr uint8_t kEntryActionCut = 18;
constexpr uint8_t kTab = 9, kReturn = 13, kTabCode = 0x30, kReturnCode = 0x24;

constexpr ObjectRect kCutButton{80, 100, 100, 180}, kOkButton{80, 10, 100, 90};

std::unique_ptr<RuntimeObjectRecord> Button(const char* variable, const char* title, uint8_t action, ObjectRect rect) {
  auto button = std::make_unique<RuntimeObjectRecord>();
  button->type = kRecordActive;
  button->kind = kActiveButton;
  button->action = action;
  button->name = button->variable = variable;
  button->format = title;
  button->rect = rect;
  return button;
}

// The table's two text fields, then an accept button, in the entry order; with a cut button beside
// it when asked.
std::unique_ptr<FormRecord> TwoFieldForm(bool cutButton = false) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  for (int16_t n : {int16_t(1), int16_t(2)}) {
    auto field = std::make_unique<RuntimeObjectRecord>();
    field->type = kRecordField;
    field->fieldNumber = n;
    field->name = n == 1 ? "name" : "city";
    field->rect = ObjectRect{int16_t(10 + 30 * (n - 1)), 10, int16_t(30 + 30 * (n - 1)), 200};
    form->pages[1].push_back(std::move(field));
  }
  form->pages[1].push_back(Button("bOK", "OK", kActionAccept, kOkButton));
  if (cutButton) form->pages[1].push_back(Button("bCut", "Cut", kEntryActionCut, kCutButton));
  form->LinkChains();
  return form;
}

std::string StoredText(int32_t record, int16_t field) { return StoredFieldText(kTable, record, field); }

// The standard edit menu as user mode puts it in the band, its items at the edit menu's numbers.
TbMenuHandle ShowStandardEditMenu() {
  TbMenuHandle menu = TbNewMenu(kUserEditMenu, reinterpret_cast<const unsigned char*>("\x04" "Edit"));
  for (const char* item : {"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Clear", "Select All", "-", "Show Clipboard"}) {
    unsigned char text[32];
    text[0] = uint8_t(std::strlen(item));
    std::memcpy(text + 1, item, text[0]);
    TbAppendMenuItem(menu, text);
    TbDisableMenuItem(menu, TbCountMenuItems(menu));
  }
  for (auto [item, key] : {std::pair{kEntryEditUndo, 'Z'}, {kEntryEditCut, 'X'}, {kEntryEditCopy, 'C'},
                           {kEntryEditPaste, 'V'}, {kEntryEditSelectAll, 'A'}})
    TbSetMenuItemCommand(menu, item, int16_t(key));
  TbInsertMenu(menu, 0);
  TbDrawMenuBar();
  return menu;
}

// The enabled items of the menu as its drop-down shows them ("Cut Copy ...").
std::string EnabledItems(TbMenuHandle menu) {
  std::string out;
  for (int16_t n = 1; n <= TbCountMenuItems(menu); ++n) {
    if (!TbIsMenuItemEnabled(menu, n)) continue;
    unsigned char text[256];
    TbGetMenuItemText(menu, n, text);
    out += (out.empty() ? "" : " ") + std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  return out;
}

// Where an item of the drop-down under the band's first title lies: 18 pixels a text item, 8 a
// separator.
DisplayPoint ItemPoint(int16_t item) {
  TbRect title{};
  TbGetMenuBarTitleRect(1, &title);
  int16_t top = title.bottom;
  for (int16_t n = 1; n < item; ++n) top = int16_t(top + (n == 3 || n == 9 ? kTbNativeSeparatorHeight : kTbNativeItemHeight));
  return DisplayPoint{int16_t(top + kTbNativeItemHeight / 2), int16_t(title.left + 20)};
}

void PressTitle() {
  TbRect title{};
  TbGetMenuBarTitleRect(1, &title);
  const DisplayPoint at{int16_t((title.top + title.bottom) / 2), int16_t(title.left + 5)};
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}

void Click(DisplayPoint at) {
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}

void Key(uint8_t character, uint8_t code, uint16_t modifiers = 0) {
  DisplayInjectKeyDown(character, code, modifiers);
  DisplayInjectKeyUp(character, code, modifiers);
}

// What each pull-down saw, and what it chose.
struct PullDowns {
  TbMenuHandle menu = nullptr;
  std::vector<std::string> seen;
};
PullDowns gPulls;

class UserEditMenuClient : public ClientMethodFixture {
 protected:
  UserEditMenuClient() : ClientMethodFixture(kSettings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    TbFlushEvents(kTbEveryEvent, 0);
    savedShell = Installed<ShellServices>();
    savedEntry = Installed<EntryShellServices>();
    ShellServices shell = savedShell;
    shell.menuChoice = DoUserMenuChoice;
    InstallHook<ShellServices>(shell);
    InstallHook<EntryShellServices>(EntryShellServices{
        .showPreferences = savedEntry.showPreferences,
        .applyMenuStates = ApplyActionStates,
    });
    TbZeroScrap();
    gPulls = PullDowns{};
  }
  void TearDown() override {
    InstallHook<ShellServices>(savedShell);
    InstallHook<EntryShellServices>(savedEntry);
    TbFlushEvents(kTbEveryEvent, 0);
    TbZeroScrap();
    ClientMethodFixture::TearDown();
  }
  ShellServices savedShell{};
  EntryShellServices savedEntry{};
};

TEST_F(UserEditMenuClient, CutFromTheBandAndPasteElsewhereFollowTheFocusAndAreSaved) {
  RunConnected([&] {
    gPulls.menu = ShowStandardEditMenu();
    ASSERT_TRUE(TbClassicMenuBarShown());
    // Each time the drop-down is down: its items noted, then the next step's input given.
    TbSetMenuMessageProc(CurrentPortingState().menus.classicOwner, [](HWND, uint16_t message, uintptr_t, intptr_t) -> intptr_t {
      if (message != kTbMsgEnterIdle || gPulls.seen.size() >= 2) return 0;
      gPulls.seen.push_back(EnabledItems(gPulls.menu));
      if (gPulls.seen.size() == 1) {
        Click(ItemPoint(kEntryEditCut));
        Key(kTab, kTabCode);  // to the second field
        PressTitle();
      } else {
        Click(ItemPoint(kEntryEditPaste));
        Key(kTab, kTabCode);  // to the accept button, which Return presses
        Key(kReturn, kReturnCode);
      }
      return 0;
    });
    InputOnceShown input([] {
      for (char c : std::string("Hopper")) Key(uint8_t(c), 0);
      Key('a', 0, kDisplayCmdKey);  // Select All's command key
      PressTitle();
    });
    EXPECT_TRUE(EnterRecordWithForm(TwoFieldForm(), kTable, kNewRecord, true)) << "the accept button saved it";
    const int32_t record = CurrentRecordOf(kTable);
    ASSERT_GE(record, 0);
    EXPECT_EQ(StoredText(record, 1), "") << "the name was cut";
    EXPECT_EQ(StoredText(record, 2), "Hopper") << "and pasted into the second field";
    TbDeleteMenu(kUserEditMenu);
    TbDisposeMenu(gPulls.menu);
    TbDrawMenuBar();
  });
  ASSERT_EQ(gPulls.seen.size(), 2u) << (gPulls.seen.empty() ? std::string() : gPulls.seen[0]);
  // The first field types in its editor, which offers the typing's undo and, as text frames do, always paste.
  EXPECT_EQ(gPulls.seen[0], "Undo Cut Copy Paste Clear Select All") << "the whole name selected";
  EXPECT_EQ(gPulls.seen[1], "Paste") << "an empty field: only the cut name to paste";
}

// A button whose action is cut acts on the field that had the focus: its click leaves the focus there.
TEST_F(UserEditMenuClient, AButtonWithTheCutActionCutsTheSelectionOfTheField) {
  RunConnected([&] {
    gPulls.menu = ShowStandardEditMenu();
    static TbRect content;
    InputOnceShown input([] {
      TbGetWindowContentRect(TbFrontWindow(), &content);
      for (char c : std::string("Hopper")) Key(uint8_t(c), 0);
      Key('a', 0, kDisplayCmdKey);  // Select All's command key
      auto at = [](const ObjectRect& r) {
        return DisplayPoint{int16_t(content.top + (r.top + r.bottom) / 2), int16_t(content.left + (r.left + r.right) / 2)};
      };
      Click(at(kCutButton));
      Click(at(kOkButton));
    });
    EXPECT_TRUE(EnterRecordWithForm(TwoFieldForm(true), kTable, kNewRecord, true));
    const int32_t record = CurrentRecordOf(kTable);
    ASSERT_GE(record, 0);
    EXPECT_EQ(StoredText(record, 1), "") << "the button cut the name";
    EXPECT_TRUE(ClipboardHoldsText()) << "onto the clipboard";
    TbDeleteMenu(kUserEditMenu);
    TbDisposeMenu(gPulls.menu);
    TbDrawMenuBar();
  });
}


InputSteps* gSteps = nullptr;

// What the clipboard window showed at each step.
struct ClipboardSeen {
  TbWindowPtr window = nullptr;
  bool inFront = false;
  int32_t drawn = -1;
};

ClipboardSeen SeeClipboard() {
  const ClipboardWindowState& s = ClipboardWindow();

  return ClipboardSeen{s.window, s.window && TbFrontWindow() == s.window, s.drawnTextLength};
}

// A copy in a form field shows in the clipboard window that Edit > Show Clipboard opened; a second
// copy is drawn there in its place, and the command brings the open window back to the front.
TEST_F(UserEditMenuClient, ShowClipboardShowsWhatACopyPutThereAndFollowsTheNextCopy) {
  std::vector<ClipboardSeen> seen;
  static TbWindowPtr entryWindow = nullptr;
  BuildWindowKindTable(false);  // as the client starts: its kinds with their hooks
  RunConnected([&] {
    gPulls.menu = ShowStandardEditMenu();
    TbEnableMenuItem(gPulls.menu, kEntryEditShowClipboard);
    // Each time the drop-down is down Show Clipboard is chosen.
    TbSetMenuMessageProc(CurrentPortingState().menus.classicOwner, [](HWND, uint16_t message, uintptr_t, intptr_t) -> intptr_t {
      if (message != kTbMsgEnterIdle || !gSteps || !gSteps->held) return 0;
      gSteps->held = false;
      Click(ItemPoint(kEntryEditShowClipboard));
      return 0;
    });
    auto showClipboard = [] {
      gSteps->held = true;
      PressTitle();
    };
    // A click in the second field, which brings the form's window back in front.
    auto clickSecondField = [] {
      TbRect content{};
      TbGetWindowContentRect(entryWindow, &content);
      Click(DisplayPoint{int16_t(content.top + 50), int16_t(content.left + 100)});
    };
    // The clipboard window dragged by its title off the form's window.
    auto dragClipboard = [] {
      TbRect frame{};
      TbGetWindowStructureRect(ClipboardWindow().window, &frame);
      const DisplayPoint title{int16_t(frame.top + 8), int16_t(frame.left + 100)};
      DisplayInjectMouseDown(title);
      DisplayInjectMouseUp(DisplayPoint{int16_t(title.v + 250), int16_t(title.h + 300)});
    };
    InputSteps steps({
        [&] {
          entryWindow = TbFrontWindow();
          for (char c : std::string("Hopper")) Key(uint8_t(c), 0);
          Key('a', 0, kDisplayCmdKey);
          Key('c', 0, kDisplayCmdKey);  // Copy's command key
          showClipboard();
        },
        [&] {
          seen.push_back(SeeClipboard());
          dragClipboard();
        },
        [&] { clickSecondField(); },
        [&] {
          for (char c : std::string("Ada")) Key(uint8_t(c), 0);
          Key('a', 0, kDisplayCmdKey);
          Key('c', 0, kDisplayCmdKey);
        },
        [&] {
          seen.push_back(SeeClipboard());
          showClipboard();
        },
        [&] {
          seen.push_back(SeeClipboard());
          clickSecondField();
        },
        [&] {
          Key(kTab, kTabCode);  // to the accept button, which Return presses
          Key(kReturn, kReturnCode);
        },
    }, false);
    gSteps = &steps;
    EXPECT_TRUE(EnterRecordWithForm(TwoFieldForm(), kTable, kNewRecord, true));
    EXPECT_TRUE(steps.AllGiven());
    gSteps = nullptr;
    CloseClipboardWindow();
    TbDeleteMenu(kUserEditMenu);
    TbDisposeMenu(gPulls.menu);
    TbDrawMenuBar();
  });
  ClearWindowKindTable();
  ASSERT_EQ(seen.size(), 3u);
  ASSERT_NE(seen[0].window, nullptr) << "Show Clipboard opened the window";
  EXPECT_TRUE(seen[0].inFront);
  EXPECT_EQ(seen[0].drawn, 6) << "the copied name drawn in it";
  EXPECT_EQ(seen[1].window, seen[0].window);
  EXPECT_FALSE(seen[1].inFront) << "behind the form's window";
  EXPECT_EQ(seen[1].drawn, 3) << "the second copy drawn in its place";
  EXPECT_EQ(seen[2].window, seen[0].window) << "one clipboard window";
  EXPECT_TRUE(seen[2].inFront) << "brought to the front by the command";
}

}  // namespace
