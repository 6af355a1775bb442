// While a dialog runs, its process's menu bar gives way to the dialog bar of the resources (1500,
// else 1701, else an empty bar), and the bar comes back when the dialog closes; a damaged 'MBAR'
// is read only as far as its data goes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "tests/DialogTestForm.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/tests/SchedulerFixture.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/dialogs/DialogModalLoop.h"

namespace {

const unsigned char kForm[] = "\x04" "Test";

TbHandle Bytes(const std::vector<uint8_t>& bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// A 'MENU' with its 14-byte head, the title and items of (text, key).
TbHandle Menu(const std::string& title, const std::vector<std::pair<std::string, char>>& items) {
  std::vector<uint8_t> bytes(14, 0);
  const uint32_t everyItemEnabled = 0xFFFFFFFFu;
  std::memcpy(bytes.data() + 10, &everyItemEnabled, 4);
  bytes.push_back(uint8_t(title.size()));
  bytes.insert(bytes.end(), title.begin(), title.end());
  for (const auto& [text, key] : items) {
    bytes.push_back(uint8_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), {0, uint8_t(key), 0, 0});
  }
  bytes.push_back(0);
  return Bytes(bytes);
}

std::string Titles() {
  std::string titles;
  for (int16_t n = 1; n <= TbCountMenuBarMenus(); ++n) titles += std::to_string(TbGetMenuID(TbGetIndMenuBarMenu(n))) + " ";
  return titles;
}

class DialogMenuBars : public ResourceFilesFixture {
 protected:
  void SetUp() override {
    fApplication = TbNewMenu(128, reinterpret_cast<const unsigned char*>("\x04" "File"));
    TbInsertMenu(fApplication, 0);
  }
  void TearDown() override {
    TbDeleteMenu(128);
    TbDisposeMenu(fApplication);
    TbFlushEvents(kTbEveryEvent, 0);
    ResourceFilesFixture::TearDown();
  }
  // One step of a dialog that closes itself at its second idle event; answers the bar it showed then.
  static std::string BarWhileRunning() {
    DialogTestForm forms;
    DialogContext* context =
        BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    std::string shown = "(never)";
    int idles = 0;
    DialogTestForm::onEvent = [&](TestDialogFormRecord&, TbEventRecord& event) {
      if (event.what != kFormEventIdle || ++idles < 2) return;
      shown = Titles();
      EndDialogFromCode(context, false);
    };
    unsigned char name[32];
    bool cancelled = true;
    EXPECT_TRUE(RunDialogStep(context, name, &cancelled));
    EXPECT_EQ(context->menuBarInstalled, 0) << "the closing step gave the bar back";
    CloseDialog(context, false);
    return shown;
  }

  TbMenuHandle fApplication = nullptr;
};

TEST_F(DialogMenuBars, TheDialogBarOf1500ComesFirstAndTheProcessBarComesBack) {
  CreateAndOpen("bars.rsrc");
  TbAddResource(Bytes({0x00, 0x02, 0x05, 0xDD, 0x05, 0xDE}), kMenuBarType, kDialogMenuBar, nullptr);
  TbAddResource(Bytes({0x00, 0x01, 0x06, 0xA6}), kMenuBarType, kFallbackDialogMenuBar, nullptr);
  TbAddResource(Menu("Edit", {{"Cut", 'X'}, {"Copy", 'C'}}), kTbTypeMenu, 1501, nullptr);
  TbAddResource(Menu("Font", {{"Bigger", 0}}), kTbTypeMenu, 1502, nullptr);
  TbAddResource(Menu("Other", {{"Item", 0}}), kTbTypeMenu, 1702, nullptr);
  EXPECT_EQ(BarWhileRunning(), "1501 1502 ");
  EXPECT_EQ(Titles(), "128 ");
  EXPECT_EQ(TbMenuKeyWithModifiers('X', false, false), 0) << "the dialog's menus are gone";
}

TEST_F(DialogMenuBars, WithoutTheFirstBarTheFallbackOrAnEmptyBarShows) {
  CreateAndOpen("fallback.rsrc");
  TbAddResource(Bytes({0x00, 0x01, 0x06, 0xA6}), kMenuBarType, kFallbackDialogMenuBar, nullptr);
  TbAddResource(Menu("Other", {{"Item", 0}}), kTbTypeMenu, 1702, nullptr);
  EXPECT_EQ(BarWhileRunning(), "1702 ");
  EXPECT_EQ(Titles(), "128 ");
  // A fallback whose menus are missing shows an empty bar.
  TbHandle fallback = TbGet1Resource(kMenuBarType, kFallbackDialogMenuBar);
  TbSetHandleSize(fallback, 4);
  (*fallback)[2] = 0x06;
  (*fallback)[3] = char(0xAF);
  TbChangedResource(fallback);
  EXPECT_EQ(BarWhileRunning(), "");
  EXPECT_EQ(Titles(), "128 ");
  // Without the file's own, the client's shipped bar shows: its edit menu, with the editing keys.
  TbRemoveResource(fallback);
  TbDisposeHandle(fallback);
  EXPECT_EQ(BarWhileRunning(), "1701 ");
  EXPECT_EQ(Titles(), "128 ");
}

TEST_F(DialogMenuBars, TheClientsDialogBarIsTheEditMenuAtTheItemsTheEntryAnswers) {
  ASSERT_EQ(FindMenuBarResource(kDialogMenuBar), nullptr) << "the client ships no bar in front of its fallback";
  ASSERT_NE(FindMenuBarResource(kFallbackDialogMenuBar), nullptr);
  std::vector<std::string> items;
  std::vector<bool> enabled;
  std::vector<char> keys;
  DialogTestForm forms;
  DialogContext* context = BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
  int idles = 0;
  DialogTestForm::onEvent = [&](TestDialogFormRecord&, TbEventRecord& event) {
    if (event.what != kFormEventIdle || ++idles < 2) return;
    if (TbMenuHandle menu = TbGetMenuHandle(kFallbackDialogMenuBar)) {
      for (int16_t i = 1; i <= TbCountMenuItems(menu); ++i) {
        unsigned char text[256];
        TbGetMenuItemText(menu, i, text);
        items.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
        enabled.push_back(TbIsMenuItemEnabled(menu, i));
      }
    }
    for (char c : std::string("ZXCVA")) keys.push_back(char(TbMenuKeyWithModifiers(c, false, false) & 0xFF));
    EndDialogFromCode(context, false);
  };
  unsigned char name[32];
  bool cancelled = true;
  RunDialogStep(context, name, &cancelled);
  CloseDialog(context, false);
  ASSERT_EQ(items.size(), 10u);
  struct Case {
    int16_t item;
    const char* text;
  } const kItems[] = {{1, "Undo"}, {4, "Cut"}, {5, "Copy"}, {6, "Paste"}, {7, "Clear"}, {8, "Select All"},
                      {10, "Show Clipboard"}};
  for (const Case& c : kItems) EXPECT_EQ(items[size_t(c.item - 1)], c.text) << "item " << c.item;
  ASSERT_EQ(enabled.size(), 10u);
  EXPECT_TRUE(enabled[0]) << "Undo";
  EXPECT_FALSE(enabled[1]) << "Redo is stored disabled and stays so";
  EXPECT_EQ(keys, (std::vector<char>{1, 4, 5, 6, 8})) << "Z, X, C, V and A choose undo, cut, copy, paste, select all";
}

TEST_F(DialogMenuBars, ADamagedBarShowsOnlyTheMenusItsDataHolds) {
  CreateAndOpen("damaged.rsrc");
  // Counts far beyond the data, a menu that is missing, and a 'MENU' cut inside its item.
  TbAddResource(Bytes({0x7F, 0xFF, 0x05, 0xDD, 0x05, 0xDF, 0x05}), kMenuBarType, kDialogMenuBar, nullptr);
  TbAddResource(Menu("Edit", {{"Cut", 'X'}}), kTbTypeMenu, 1501, nullptr);
  EXPECT_EQ(BarWhileRunning(), "1501 ");
  TbHandle menu = TbGet1Resource(kTbTypeMenu, 1501);
  TbSetHandleSize(menu, 14 + 5 + 2);  // the title and two bytes of the item
  TbChangedResource(menu);
  EXPECT_EQ(BarWhileRunning(), "1501 ");
  EXPECT_EQ(Titles(), "128 ");
}

// The menus shown before the dialog come back after it only while they still live and while the
// bar holds no menu of their number: a menu its owner disposed of during the dialog, or one whose
// number another menu took meanwhile, would leave the bar a freed menu or two menus of one number.
TEST_F(DialogMenuBars, TheMenusGivenBackAreLiveAndTheirNumbersStayOne) {
  CreateAndOpen("giveback.rsrc");
  struct Case {
    const char* what;
    bool disposedDuring;  // the owner of the menu shown before disposes of it while the dialog runs
    bool takenDuring;     // another menu of its number comes into the bar while the dialog runs
  } cases[] = {{"disposed during the dialog", true, false}, {"its number taken during the dialog", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TbMenuHandle kept = TbNewMenu(300, reinterpret_cast<const unsigned char*>("\x04" "Kept"));
    TbMenuHandle other = TbNewMenu(300, reinterpret_cast<const unsigned char*>("\x05" "Other"));
    TbInsertMenu(kept, 0);
    ASSERT_EQ(Titles(), "128 300 ");
    DialogTestForm forms;
    DialogContext* context =
        BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    int idles = 0;
    DialogTestForm::onEvent = [&](TestDialogFormRecord&, TbEventRecord& event) {
      if (event.what != kFormEventIdle || ++idles < 2) return;
      if (c.disposedDuring) {
        TbDisposeMenu(kept);
        kept = nullptr;
      }
      if (c.takenDuring) TbInsertMenu(other, 0);
      EndDialogFromCode(context, false);
    };
    unsigned char name[32];
    bool cancelled = true;
    EXPECT_TRUE(RunDialogStep(context, name, &cancelled));
    CloseDialog(context, false);
    if (c.disposedDuring) {
      EXPECT_EQ(Titles(), "128 ") << "no freed menu comes back";
    } else {
      EXPECT_EQ(Titles(), "300 128 ") << "one menu of that number";
      EXPECT_EQ(TbGetMenuHandle(300), other) << "the one that took it";
    }
    if (kept) TbDisposeMenu(kept);
    TbDisposeMenu(other);
    EXPECT_EQ(Titles(), "128 ");
  }
}

// In a process the dialog takes the place of the process's own menu bar object while it runs.
using DialogMenuBarsInAProcess = SchedulerFixture;

TEST_F(DialogMenuBarsInAProcess, TheProcessHasAnotherBarWhileTheDialogRunsAndItsOwnAfter) {
  static VQ9MenuBar* sOwn;
  static bool sReplaced, sBack, sDone;
  sOwn = nullptr;
  sReplaced = sBack = sDone = false;
  Spawn([] {
    YieldToScheduler();  // live from its first return on
    const int16_t self = CurrentProcessNumber();
    sOwn = new VQ9MenuBar;
    SetProcessMenuBar(self, sOwn);
    DialogTestForm forms;
    DialogContext* context =
        BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    bool stepping = false;
    DialogTestForm::onEvent = [&](TestDialogFormRecord&, TbEventRecord&) {
      if (!stepping) return;
      sReplaced = GetProcessMenuBar(self) != sOwn && GetProcessMenuBar(self) != nullptr;
      EndDialogFromCode(context, false);
    };
    unsigned char name[32];
    bool cancelled = true;
    stepping = true;
    RunDialogStep(context, name, &cancelled);
    stepping = false;
    sBack = GetProcessMenuBar(self) == sOwn;
    CloseDialog(context, false);
    sOwn->Release();
    sDone = true;
  });
  ASSERT_TRUE(PassUntil([] { return sDone; }, 200));
  EXPECT_TRUE(sReplaced) << "while the dialog ran";
  EXPECT_TRUE(sBack) << "after it closed";
}

// A dialog of a process in the back changes that process's own bar, never the bar of the process in
// front, whose menus stay shown and stay its own after the dialog closed.
TEST_F(DialogMenuBarsInAProcess, ADialogOfAProcessInTheBackLeavesTheFrontsBarAlone) {
  static VQ9MenuBar* sFront;
  static bool sQuit, sDone;
  static std::string sShownDuring, sShownAfter, sBackAfter;
  sFront = nullptr;
  sQuit = sDone = false;
  const int16_t front = Spawn([] {
    YieldToScheduler();
    sFront = new VQ9MenuBar;
    SetProcessMenuBar(CurrentProcessNumber(), sFront);
    sFront->InsertMenu(TbNewMenu(300, reinterpret_cast<const unsigned char*>("\x06" "Design")), 0);
    sFront->InsertMenu(TbNewMenu(301, reinterpret_cast<const unsigned char*>("\x05" "Tools")), 0);
    sFront->Install();
    while (!sQuit) YieldToScheduler();
    for (int16_t n = sFront->CountMenus(); n >= 1; --n) sFront->DisposeMenu(TbGetMenuID(sFront->GetNthMenu(n)));
    sFront->Release();
  });
  ASSERT_EQ(front, 1) << "the first process owns the bar";
  ASSERT_TRUE(PassUntil([] { return sFront && sFront->CountMenus() == 2; }, 50));
  Spawn([] {
    YieldToScheduler();
    const int16_t self = CurrentProcessNumber();
    VQ9MenuBar* own = new VQ9MenuBar;
    SetProcessMenuBar(self, own);
    own->InsertMenu(TbNewMenu(400, reinterpret_cast<const unsigned char*>("\x04" "Mine")), 0);
    DialogTestForm forms;
    DialogContext* context = BuildDialog(kForm, kForm, 1, 0, nullptr, 0, 5, false, NewDialogContext(true), false);
    bool stepping = false;
    DialogTestForm::onEvent = [&](TestDialogFormRecord&, TbEventRecord&) {
      if (!stepping) return;
      sShownDuring = Titles();
      EndDialogFromCode(context, false);
    };
    unsigned char name[32];
    bool cancelled = true;
    stepping = true;
    RunDialogStep(context, name, &cancelled);
    stepping = false;
    CloseDialog(context, false);
    sShownAfter = Titles();
    {
      MenuListScope scope(own->MenuList());
      sBackAfter = Titles();
    }
    own->DisposeMenu(400);
    own->Release();
    sDone = true;
  });
  ASSERT_TRUE(PassUntil([] { return sDone; }, 200));
  sQuit = true;
  PassUntil([] { return false; }, 5);
  EXPECT_EQ(sShownDuring, "300 301 ") << "the front's bar while the dialog in the back ran";
  EXPECT_EQ(sShownAfter, "300 301 ");
  EXPECT_EQ(sBackAfter, "400 ") << "the back process's own menus are its own again";
}

// A dialog whose window leaves the bar to its process (its menu-bar flag cleared, as the explorer's)
// runs under the process's own menus; a modal dialog of the same process shows the dialog bar, and the
// process's menus come back after it.
TEST_F(DialogMenuBarsInAProcess, AWindowWithoutTheMenuBarFlagKeepsTheProcessMenusAndAModalOneShowsItsBar) {
  static VQ9MenuBar* sOwn;
  static bool sDone;
  static std::string sUnflagged, sModal, sAfter;
  static bool sOwnedUnflagged, sOwnedModal, sOwnBarUnflagged, sOwnBarModal;
  sOwn = nullptr;
  sDone = false;
  sUnflagged = sModal = sAfter = "(never)";
  const int16_t first = Spawn([] {
    YieldToScheduler();
    sOwn = new VQ9MenuBar;
    SetProcessMenuBar(CurrentProcessNumber(), sOwn);
    sOwn->InsertMenu(TbNewMenu(300, reinterpret_cast<const unsigned char*>("\x06" "Design")), 0);
    sOwn->InsertMenu(TbNewMenu(301, reinterpret_cast<const unsigned char*>("\x05" "Tools")), 0);
    sOwn->Install();
    DialogTestForm forms;
    const struct {
      int16_t kind;
      bool flag;
      std::string* shown;
      bool* owned;
      bool* ownBar;
    } cases[] = {{0, false, &sUnflagged, &sOwnedUnflagged, &sOwnBarUnflagged},
                 {kDialogModal, true, &sModal, &sOwnedModal, &sOwnBarModal}};
    for (const auto& c : cases) {
      DialogContext* context =
          BuildDialog(kForm, kForm, 1, 0, nullptr, c.kind, 5, false, NewDialogContext(true), false);
      TbWindowPtr window = GetDialogWindow(context);
      if (!c.flag) SetWindowMenuBarFlag(window, false);
      *c.owned = WindowOwnsMenuBar(window);
      bool stepping = false;
      DialogTestForm::onEvent = [&](TestDialogFormRecord&, TbEventRecord&) {
        if (!stepping) return;
        *c.shown = Titles();
        *c.ownBar = GetProcessMenuBar(CurrentProcessNumber()) == sOwn;
        EndDialogFromCode(context, false);
      };
      unsigned char name[32];
      bool cancelled = true;
      stepping = true;
      RunDialogStep(context, name, &cancelled);
      stepping = false;
      CloseDialog(context, false);
      DialogTestForm::onEvent = nullptr;  // it holds this case's locals
    }
    sAfter = Titles();
    for (int16_t n = sOwn->CountMenus(); n >= 1; --n) sOwn->DisposeMenu(TbGetMenuID(sOwn->GetNthMenu(n)));
    sOwn->Release();
    sDone = true;
  });
  ASSERT_EQ(first, 1) << "the first process owns the bar";
  ASSERT_TRUE(PassUntil([] { return sDone; }, 200));
  EXPECT_FALSE(sOwnedUnflagged);
  EXPECT_EQ(sUnflagged, "300 301 ") << "the process's menus while the unflagged dialog ran";
  EXPECT_TRUE(sOwnBarUnflagged);
  EXPECT_TRUE(sOwnedModal);
  EXPECT_FALSE(sOwnBarModal) << "the dialog bar in the process's place while the modal dialog ran";
  EXPECT_NE(sModal, "(never)");
  EXPECT_EQ(sAfter, "300 301 ") << "the process's menus after it";
}

}  // namespace
