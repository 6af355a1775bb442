// The design process's commands on a client against a real server (a process of its own): the window set
// kept at the design menu's quit and reopened at the next entry, the explorer's menu reached from the
// band's menus, the command file beside the structure, a table's trigger opened and made, the structure's
// version check and its change counter, which a second client reads back from the server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/shell/UserModeWindow.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/DesignWindowMenu.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "server/requests/ServerSessionServices.h"
#include "server/requests/tests/TestServer.h"
#include "tests/LanguageProcess.h"
#include "tests/PassesWhile.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"

namespace {


int16_t Admit(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "Designer" ? 1 : 5;
  return 0;
}
ServerSessionServices gSessions{
    .checkSessionUser = Admit,
    .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
    .connectionClosed = [](int32_t, int32_t, int32_t) {},
};

const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

void MakeStructure(const std::string& folder) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  UsePseudoResFile(ref);
  InitEmptyStructure(0);
  int16_t table = 0, field = 0;
  AddTableResources(0, P("\x09" "Customers"), false, true, 20, 20, &table);
  AddFieldToTable(0, table, 0, P("\x04" "Name"), kFieldAlpha, 20, kNewFieldFlags, &field);
  UpdatePseudoResFile(ref);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(ref));
}

// The design process sleeps between its events: the waits are counted in time.
template <typename Pred>
void Wait(Pred going) {
  RunPassesWhile(going, true, std::chrono::seconds(15));
}

bool ExplorerShown() { return TheExplorer() && TheExplorer()->IsOpen() && TheExplorer()->Page() != 0; }

class DesignCommandsClient : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    SetAlertsAllowed(false);
    gVSystem = &fSystem;
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
    ForgetTableDescriptors();
    settings.session = &gSessions;
    settings.describeIn = MakeStructure;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    ASSERT_EQ(OpenClientDatabase({server->Address(), false, "Designer", ""}, root.Path(), &database), 0)
        << (database.failedStep ? database.failedStep : "");
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    CloseExplorer();
    for (MethodEditor* editor : std::vector<MethodEditor*>(TheMethodEditorState().openEditors)) editor->Close(false);
    Wait([] { return !TheMethodEditorState().openEditors.empty(); });
    if (DesignProcessRunning()) {
      QuitDesign();
      Wait([] { return DesignProcessRunning(); });
    }
    // The editors' processes (this program has no editor's form: each ends at its opening) end first.
    Wait([] {
      for (int16_t n = 1; n <= ProcessCount(); ++n)
        if (ProcessIsAlive(n)) return true;
      return false;
    });
    ResetExplorerState();
    CloseClientDatabase(database);
    if (server) EXPECT_EQ(server->Stop(), 0);
    ForgetTableDescriptors();
    PseudoResOnServer = true;
    InitPseudoResources();
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }

  // What the server holds of a resource, as a second client reads it (empty when it has none).
  std::vector<uint8_t> ServersResource(TbTypeCode type, int16_t id) {
    TestClient other;
    if (other.Open(*server) != 0 || other.Session("Designer") != 0) return {};
    Reply r = other.Send(kRequestGetResource, Fields().L(gServerStructureRef).L(int32_t(type)).W(id).W(0));
    if (r.status != 0 || r.data.size() < 4) return {};
    r.data.resize(r.data.size() - 4);  // its stamp
    return r.data;
  }

  VSystem fSystem;
  TempFolder root;
  TestServerSettings settings;
  std::unique_ptr<TestServer> server;
  ClientDatabase database;
};

// The explorer opened from the band's explorer menu runs in the design process; the set the design
// menu's save keeps lists it, and the next entry opens it again on its last page. With the options
// word's bit the set is removed and none is written.
TEST_F(DesignCommandsClient, TheExplorersMenuOpensItsPageAndTheWindowSetReopensItAtTheNextEntry) {
  const int16_t chooser = Spawn([](LanguageTask*) { DoUserMenuChoice(DesignCommand(kExplorerMenu, 2)); });
  ASSERT_GT(chooser, 0);
  Wait([] { return !ExplorerShown(); });
  ASSERT_TRUE(ExplorerShown());
  EXPECT_EQ(TheExplorer()->Page(), kPageTables) << "item 2 is the tables page";
  EXPECT_TRUE(DesignProcessRunning()) << "the menu entered the design environment";
  EXPECT_EQ(CurrentWindowSet(), (std::vector<WindowSetEntry>{{kSetExplorer, -1}}));
  // The file menu's quit, chosen outside the design process, is taken while the explorer runs there.
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kDesignFileMenu, 13)));
  Wait([] { return ReadWindowSet().empty(); });
  EXPECT_EQ(ReadWindowSet(), (std::vector<WindowSetEntry>{{kSetExplorer, -1}}));
  UpdatePseudoResFile(CurPseudoResFile());
  const std::vector<uint8_t> stored = ServersResource(kWindowSetType, 1);
  ASSERT_EQ(stored.size(), 6u) << "the server keeps the Designer's set";
  int16_t count = 0, number = 0;
  std::memcpy(&count, stored.data(), 2);
  std::memcpy(&number, stored.data() + 4, 2);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(stored[2], kSetExplorer);
  EXPECT_EQ(number, -1);

  CloseExplorer();
  Wait([] { return DesignProcessRunning(); });
  ASSERT_FALSE(DesignProcessRunning());
  ASSERT_TRUE(EnterDesign());
  Wait([] { return !ExplorerShown(); });
  ASSERT_TRUE(ExplorerShown()) << "the set reopened the explorer";
  EXPECT_EQ(TheExplorer()->Page(), kPageTables) << "on its last page";

  TbHandle head = StructureHead();
  ASSERT_TRUE(head && *head);
  uint16_t options = 0;
  std::memcpy(&options, *head + kHeadOptions, 2);
  options |= kOptionNoWindowSet;
  std::memcpy(*head + kHeadOptions, &options, 2);
  SaveWindowSet();
  EXPECT_TRUE(ReadWindowSet().empty()) << "the old set is gone and no new one is written";
}

// The design process shows a bar of its own; Command-Q, its file menu's Quit Design, saves the window
// set and ends the design environment.
TEST_F(DesignCommandsClient, TheDesignProcessHasItsOwnMenusWhoseQuitEndsIt) {
  ASSERT_TRUE(EnterDesign());
  // The entry goes on once the structure window is there; the bar comes just after.
  auto ids = [] {
    std::vector<int16_t> shown;
    if (VQ9MenuBar* bar = GetProcessMenuBar(DesignProcessNumber()))
      for (int16_t i = 1; i <= bar->CountMenus(); ++i) shown.push_back(TbGetMenuID(bar->GetNthMenu(i)));
    return shown;
  };
  Wait([&] { return ids().empty(); });
  // The design menu is the client's own: this program's resources have none.
  EXPECT_EQ(ids(), (std::vector<int16_t>{kDesignFileMenu, kDesignEditMenu, kDesignNewMenu, kDesignOpenMenu, kExplorerMenu,
                                         kDesignWindowMenu, kDesignModeMenu}))
      << "the design process's bar";
  TbEventRecord key{kTbKeyDown, 'q', 0, TbPoint{0, 0}, kTbCmdKey};
  PostEventToProcess(&key, DesignProcessNumber());
  Wait([] { return DesignProcessRunning(); });
  EXPECT_FALSE(DesignProcessRunning()) << "the quit ended the design loop";
}

// The file menu's Close hides the structure window (the design environment goes on); the design menu's
// Structure shows it again in front.
TEST_F(DesignCommandsClient, CloseHidesTheStructureWindowAndTheDesignMenuBringsItBack) {
  ASSERT_TRUE(EnterDesign());
  TbWindowPtr window = TheStructureView().window;
  ASSERT_NE(window, nullptr);
  Wait([&] { return TbFrontWindow() != window; });
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kDesignFileMenu, 4)));
  Wait([&] { return TbIsWindowVisible(window); });
  EXPECT_FALSE(TbIsWindowVisible(window));
  EXPECT_TRUE(DesignProcessRunning());
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kDesignToolsMenu, 3)));
  Wait([&] { return !TbIsWindowVisible(window); });
  EXPECT_TRUE(TbIsWindowVisible(window));
  EXPECT_EQ(TbFrontWindow(), window);
  EXPECT_FALSE(DoDesignCommand(DesignCommand(kDesignFileMenu, 2))) << "no such item";
}

// The band shows the menus as they stood at its last drawing: a state the design process changes
// (File's Print, which only the structure window offers) draws it again, and a process at rest does
// not draw it over and over.
TEST_F(DesignCommandsClient, TheBandIsDrawnAgainWhenAMenuStateChangesAndOnlyThen) {
  ASSERT_TRUE(EnterDesign());
  TbWindowPtr window = TheStructureView().window;
  ASSERT_NE(window, nullptr);
  auto printEnabled = [] {
    VQ9MenuBar* bar = GetProcessMenuBar(DesignProcessNumber());
    TbMenuHandle file = bar ? bar->GetMenuHandle(kDesignFileMenu) : nullptr;
    return file && TbIsMenuItemEnabled(file, 11);
  };
  Wait([&] { return !printEnabled(); });
  ASSERT_TRUE(printEnabled());
  const int32_t resting = TbMenuBarDrawCount();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  Wait([&] { return std::chrono::steady_clock::now() < until; });
  EXPECT_EQ(TbMenuBarDrawCount(), resting) << "drawn again with nothing changed";
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kDesignFileMenu, 4)));
  Wait([&] { return printEnabled(); });
  EXPECT_FALSE(printEnabled());
  EXPECT_GT(TbMenuBarDrawCount(), resting) << "the band still offers Print";
}

// The window menu lists the design windows, the front one checked; Minimize takes the front window
// off the screen, its entry (in italics) or Restore All brings it back; Cascade piles the windows from
// the document area's top left.
TEST_F(DesignCommandsClient, TheWindowMenuMinimizesRestoresListsAndCascadesTheDesignWindows) {
  ASSERT_TRUE(EnterDesign());
  TbWindowPtr structure = TheStructureView().window;
  ASSERT_NE(structure, nullptr);
  Wait([&] { return TbFrontWindow() != structure; });
  ASSERT_EQ(TbFrontWindow(), structure);
  // The menu as the design bar's idle pass makes it (an open explorer's dialog shows a bar of its own).
  TbMenuHandle windows = TbNewMenu(kDesignWindowMenu, reinterpret_cast<const unsigned char*>("\x06" "Window"));
  for (const char* item : {"\x08Minimize", "\x0cMinimize All", "\x02(-", "\x0bRestore All", "\x07" "Cascade", "\x02(-"})
    TbAppendMenu(windows, reinterpret_cast<const unsigned char*>(item));
  auto menu = [windows] {
    BuildWindowsMenu(windows);
    return windows;
  };
  ASSERT_EQ(TbCountMenuItems(menu()), kWindowFirstEntryItem) << "the structure window's entry";
  unsigned char title[256] = {0};
  TbGetMenuItemText(menu(), kWindowFirstEntryItem, title);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]),
            std::string(reinterpret_cast<const char*>(structure->title + 1), structure->title[0]));
  EXPECT_EQ(TbGetMenuItemMark(menu(), kWindowFirstEntryItem), kTbCheckMark) << "the front window is checked";

  // Minimised: off the screen, listed still, in italics; its entry brings it back in front.
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kDesignWindowMenu, kWindowMinimizeItem)));
  Wait([&] { return !TbIsWindowMinimized(structure); });
  EXPECT_TRUE(TbIsWindowMinimized(structure));
  EXPECT_FALSE(TbIsWindowVisible(structure));
  EXPECT_TRUE(DesignProcessRunning());
  EXPECT_EQ(TbGetMenuItemStyle(menu(), kWindowFirstEntryItem), 2) << "a minimised window's entry is in italics";
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kDesignWindowMenu, kWindowFirstEntryItem)));
  Wait([&] { return TbIsWindowMinimized(structure); });
  EXPECT_TRUE(TbIsWindowVisible(structure));
  EXPECT_EQ(TbFrontWindow(), structure);
  EXPECT_EQ(TbGetMenuItemStyle(menu(), kWindowFirstEntryItem), 0);

  // Every document window minimised, then every one restored.
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kDesignWindowMenu, kWindowMinimizeAllItem)));
  Wait([&] { return TbIsWindowVisible(structure); });
  EXPECT_TRUE(TbIsWindowMinimized(structure));
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kDesignWindowMenu, kWindowRestoreAllItem)));
  Wait([&] { return TbIsWindowMinimized(structure); });
  EXPECT_TRUE(TbIsWindowVisible(structure));

  // With the explorer open: two entries, the structure first; Cascade piles them from the top left.
  ASSERT_TRUE(DoDesignMenuCommand(DesignCommand(kExplorerMenu, 2)));
  Wait([] { return !ExplorerShown(); });
  ASSERT_TRUE(ExplorerShown());
  TbWindowPtr explorer = TheExplorer()->GetNativeWindow();
  ASSERT_NE(explorer, nullptr);
  EXPECT_EQ(DesignWindowEntries(), (std::vector<TbWindowPtr>{structure, explorer}));
  EXPECT_EQ(TbCountMenuItems(menu()), kWindowFirstEntryItem + 1);
  CascadeDesignWindows();
  TbRect area{}, back{}, next{};
  TbGetDocumentArea(&area);
  // The explorer is in front: the structure window, behind it, starts the pile.
  TbGetWindowStructureRect(structure, &back);
  TbGetWindowStructureRect(explorer, &next);
  EXPECT_EQ(back.left, area.left);
  EXPECT_EQ(back.top, area.top);
  EXPECT_EQ(next.left - back.left, 20) << "the next one a title bar further";
  EXPECT_EQ(next.top - back.top, 20);
  TbDisposeMenu(windows);
}

// The command file: a method's record opens it (in an editor process of its own), the others are
// skipped (a form the structure lacks, a command no editor here has, a method 0), the file is deleted.
TEST_F(DesignCommandsClient, TheCommandFileOpensItsMethodSkipsOtherCommandsAndIsDeleted) {
  const int16_t method = NewProjectMethodNamed("FromFile", false);
  ASSERT_GT(method, 0);
  const std::string structure = root.Path() + "/Base.Q9B";
  {
    std::ofstream out(structure + ".cmd", std::ios::binary);
    const int16_t records[][2] = {{7, method}, {0, 999}, {2, 1}, {1, method}, {1, 0}};
    out.write(reinterpret_cast<const char*>(records), sizeof records);
    out.write("\x01", 1);  // a stray byte, no record
  }
  EXPECT_EQ(RunCommandFile(structure), (std::vector<WindowSetEntry>{{kSetMethodEditor, method}}));
  EXPECT_FALSE(std::filesystem::exists(structure + ".cmd"));
  EXPECT_TRUE(RunCommandFile(structure).empty()) << "a missing file changes nothing";
  EXPECT_FALSE(OpenMethodByNumber(999, kSetMethodEditor)) << "no method has that number";
}

// In a process, as the explorer and the design process ask: the table's edit lock is taken and given back.
TEST_F(DesignCommandsClient, ATableTriggerIsMadeWhenAbsentAndKeptOnTheServer) {
  auto trigger = [] {
    int16_t number = 0;
    if (TbHandle descriptor = TableDescriptor(1)) std::memcpy(&number, *descriptor + kDescriptorTriggerMethod, 2);
    return number;
  };
  ASSERT_EQ(trigger(), 0);
  bool opened = false;
  RunInProcess([&](LanguageTask*) { opened = OpenTrigger(1); });
  EXPECT_TRUE(opened);
  const int16_t made = trigger();
  EXPECT_GT(made, 0);
  EXPECT_TRUE(OpenMethodByNumber(made, kSetMethodEditor)) << "found again by its number";
  UpdatePseudoResFile(CurPseudoResFile());
  const std::vector<uint8_t> stored = ServersResource(kStructureDescriptorType, TableEntryWord(1, kEntryDescriptorId));
  ASSERT_GE(stored.size(), size_t(kTableDescriptorHeadSize));
  int16_t kept = 0;
  std::memcpy(&kept, stored.data() + kDescriptorTriggerMethod, 2);
  EXPECT_EQ(kept, made);
  RunInProcess([&](LanguageTask*) { opened = OpenTrigger(1); });
  EXPECT_TRUE(opened) << "the lock was given back";
  EXPECT_EQ(trigger(), made) << "an existing trigger is opened, not made anew";
  RunInProcess([&](LanguageTask*) { opened = OpenTrigger(7); });
  EXPECT_FALSE(opened) << "no such table";
}

TEST_F(DesignCommandsClient, TheChangeCounterStartsAtOneAndTheServerKeepsIt) {
  const int32_t before = StructureCounter();
  BumpStructureCounter();
  EXPECT_EQ(StructureCounter(), before + 1);
  NewTable(nullptr, P("\x06" "Orders"));
  EXPECT_GT(StructureCounter(), before + 1) << "a new table counts as a change";
  UpdatePseudoResFile(CurPseudoResFile());
  const std::vector<uint8_t> stored = ServersResource(kStructureCounterType, 0);
  ASSERT_EQ(stored.size(), 4u);
  int32_t kept = 0;
  std::memcpy(&kept, stored.data(), 4);
  EXPECT_EQ(kept, StructureCounter());
}

TEST(StructureVersion, FifteenIsUsableOlderOnesAreRefusedSilentlyOthersWithAMessage) {
  SetAlertsAllowed(false);
  struct Case {
    uint8_t version;
    bool usable;
    bool message;
  } const cases[] = {{15, true, false}, {9, false, false}, {3, false, false}, {14, false, true}, {16, false, true}};
  for (const Case& c : cases) {
    TbHandle head = TbNewHandleClear(kStructureHeadBytes);
    ASSERT_TRUE(head);
    (*head)[kHeadVersion] = char(c.version);
    testing::internal::CaptureStderr();
    EXPECT_EQ(CheckStructureVersion(head), c.usable) << int(c.version);
    EXPECT_EQ(!testing::internal::GetCapturedStderr().empty(), c.message) << int(c.version);
    TbDisposeHandle(head);
  }
  EXPECT_FALSE(CheckStructureVersion(nullptr));
}

}  // namespace
