// The server window's lines: the open database with its files and port, and the counters of its
// clients, processes, requests and cache; its menus, the quit question and the shut-down window
// on the headless screen, and the paths it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWindows.h"
#include "app/shell/ApplicationFolders.h"
#include "server/engine/EngineStatistics.h"
#include "server/index/IndexState.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/VRequestLogger.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/ServerMenus.h"
#include "server/shell/ServerQuit.h"
#include "server/shell/ServerWindowView.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "services/debugger/DebugRequests.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// These tests set up one piece of server state at a time, then ask the code that builds lines,
// menus and dialogs for its result or read it back from the headless screen. Two tests here
// compare text lines; the later ones, on a fixture that also clears windows and menus, drive the
// menu bar, the quit and shut-down dialogs, the task list and the cache window. State flows
// through globals such as the selection in gServerWindow, gCacheWriter, the cache counters and the
// scheduler, so tests put back or drain what they changed. Dialogs that wait for input get their
// keys queued before they open. Background processes end only after gStop is set and the scheduler
// has run again.
class ServerWindow : public ServerShellFixture {};

// A search backwards from position 0 can match only at the start of a line, so this is a prefix
// test: "Clients: 0" would also accept a line that goes on after the zero. An empty list gives
// false.
bool HasLine(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// The server's resident memory in kilobytes, from its line; -1 without one.
int64_t MemoryKilobytes(const std::vector<std::string>& lines) {
  // The prefix takes 8 characters and " KB" takes 3, so a length above 11 leaves at least one
  // character between them. For "Memory: 5120 KB", 15 characters long, the part from 8 with length
  // 4 is "5120". The first line of this form decides.
  for (const std::string& line : lines)
    if (line.rfind("Memory: ", 0) == 0 && line.size() > 11 && line.compare(line.size() - 3, 3, " KB") == 0)
      return std::stoll(line.substr(8, line.size() - 11));
  return -1;
}

TEST_F(ServerWindow, TheWindowShowsTheDatabaseAndItsCounters) {
  const std::vector<std::string> closed = ServerWindowLines();
  // A failed ASSERT leaves the test at once, which keeps the indexing of closed[0] and closed[1]
  // below within the list.
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[0], "No database is open.");
  EXPECT_GT(MemoryKilobytes(closed), 0) << closed[1] << ": the memory shows without a database too";
  // The lines without a database have to be taken before this, since from here on the database
  // stays open for the rest of the test.
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  const std::vector<std::string> lines = ServerWindowLines();
  // The resident set the system reports, within what the program's own heap and code surely take.
  const int64_t memory = MemoryKilobytes(lines);
  // The line counts in kilobytes, so the toolbox's figure is divided by 1024 to compare like with
  // like.
  EXPECT_GT(memory, TbMemoryInUse() / 1024) << "the memory the server holds";
  // 64 shifted left by 20 is 67,108,864, which in kilobytes is 64 GB. The bound catches a figure
  // given in bytes or read from the wrong field, not a server that has grown a little.
  EXPECT_LT(memory, int64_t(64) << 20) << "under 64 GB";
  // Where the value is known for a fresh database, the zero is part of the expected start. The
  // other lines depend on the machine or the folder, so their label alone is checked.
  for (const char* start : {"Database: Base", "Structure: ", "Data file: ", "Port: ", "Clients: 0", "Processes: ",
                            "Requests: 0", "Cache: "})
    EXPECT_TRUE(HasLine(lines, start)) << start;
  const ServerCounters counters = CurrentServerCounters();
  EXPECT_EQ(counters.clients, 0);
  EXPECT_EQ(counters.requests, 0u);
  EXPECT_GE(counters.cacheHits + counters.cacheMisses, 0);
}

// The cache being written shows in the window unless Database Properties turned that off.
TEST_F(ServerWindow, TheCacheBeingWrittenShowsUnlessTheStructureSaysNot) {
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  // The flag belongs to the cache writer and outlives the test, so its value is kept here and put
  // back at the end.
  const bool saved = gCacheWriter.flushing;
  gCacheWriter.flushing = false;
  EXPECT_FALSE(HasLine(ServerWindowLines(), "Cache: writing"));
  gCacheWriter.flushing = true;
  EXPECT_TRUE(HasLine(ServerWindowLines(), "Cache: writing")) << "shown by default";
  EXPECT_TRUE(TakeServerWindowFigures(0).cacheFlushShown);
  // A resource of one byte holding 0 turns the display off. The flushing flag is still true at
  // this point, so the line can vanish only because of the resource, and the same figures then
  // report cacheFlushShown as false.
  TbHandle off = TbNewHandle(1);
  **off = 0;
  ASSERT_TRUE(AddPseudoResource(off, TbFourCC("WFSH"), -1));
  EXPECT_FALSE(HasLine(ServerWindowLines(), "Cache: writing"));
  EXPECT_FALSE(TakeServerWindowFigures(0).cacheFlushShown);
  gCacheWriter.flushing = saved;
}

}  // namespace

namespace {

// The fixture for tests that open windows, dialogs or a menu bar on the headless screen. Tests may
// end with the shut-down window or the menu bar still there, as the closing step removes both.
class ServerWindowParts : public ServerShellFixture {
 protected:
  // The base comes first, so that the shell it prepares is there before the screen is emptied of
  // what an earlier test left.
  void SetUp() override {
    ServerShellFixture::SetUp();
    ClearModalDialogScreen();
  }
  // The steps run in the reverse order of the set-up, with the base last. The test framework calls
  // this after a failed ASSERT too, so both closing calls are also made when no bar or window was
  // opened.
  void TearDown() override {
    DisposeServerMenuBar();
    CloseShutDownWindow();
    ClearModalDialogScreen();
    ServerShellFixture::TearDown();
  }
};

TEST_F(ServerWindowParts, TheMenusFollowTheSelectionTheWindowAndAQuitUnderWay) {
  const TbRect bounds{60, 40, 200, 400};
  // Titles are length-prefixed strings: the first byte, 6, counts the letters of "Server". The
  // count has to be changed together with the text.
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  SetUpServerMenuBar(TbGetWindowHWND(window));
  // A menu number and an item number together give one 32-bit value, and the menu functions for
  // text, enabling, position and choice take that value.
  const int32_t quit = ServerMenuItem(kServerFileMenu, kFileQuitItem);
  const int32_t abort = ServerMenuItem(kServerUsersMenu, kUsersAbortItem);
  const int32_t toggle = ServerMenuItem(kServerUsersMenu, kUsersToggleWindowItem);
  EXPECT_EQ(ServerMenuItemText(quit), "Quit");
  EXPECT_EQ(ServerMenuItemText(abort), "Abort");
  EXPECT_EQ(ServerMenuItemText(ServerMenuItem(kServerFileMenu, 3)), "") << "an item without a text is left out";
  EXPECT_EQ(ServerMenuItemForKey('Q'), quit) << "Ctrl+Q quits";
  EXPECT_EQ(ServerMenuNumbers(),
            (std::vector<int16_t>{kServerFileMenu, kServerEditMenu, kServerUsersMenu, kServerDataMenu, kServerWebMenu}));
  // The edit items with their texts, checked in one loop below. Show Clipboard is the single one
  // expected to be enabled while nothing can be edited.
  struct EditItem {
    int16_t item;
    const char* text;
  } const kEditItems[] = {{kEditUndoItem, "Undo"},       {kEditCutItem, "Cut"},     {kEditCopyItem, "Copy"},
                          {kEditPasteItem, "Paste"},     {kEditClearItem, "Clear"}, {kEditSelectAllItem, "Select All"},
                          {kEditShowClipboardItem, "Show Clipboard"}};
  const int32_t preferences = ServerMenuItem(kServerEditMenu, kEditPreferencesItem);
  // The last value given says whether a database is open. This call and the one after the loop
  // differ in that value alone, so the change in the Preferences item comes from it.
  UpdateServerMenus(ServerMenuState{true, false, 0, 0, false, true});
  for (const EditItem& e : kEditItems) {
    EXPECT_EQ(ServerMenuItemText(ServerMenuItem(kServerEditMenu, e.item)), e.text);
    EXPECT_EQ(ServerMenuItemEnabled(ServerMenuItem(kServerEditMenu, e.item)), e.item == kEditShowClipboardItem)
        << e.text << ": nothing to edit, the clipboard window always there";
  }
  EXPECT_EQ(ServerMenuItemText(preferences), "Preferences...");
  EXPECT_TRUE(ServerMenuItemEnabled(preferences)) << "the settings of the open database";
  UpdateServerMenus(ServerMenuState{true, false, 0, 0, false, false});
  EXPECT_FALSE(ServerMenuItemEnabled(preferences)) << "no database open";
  // The lower-case letter finds the item as the capital did for Quit above, so command keys do not
  // depend on the Shift key.
  EXPECT_EQ(ServerMenuItemForKey('c'), ServerMenuItem(kServerEditMenu, kEditCopyItem));
  HandleServerMenuChoice(ServerMenuItem(kServerEditMenu, kEditCopyItem));  // disabled: does nothing
  struct Case {
    ServerMenuState state;
    bool quitEnabled, abortEnabled;
    const char* toggleText;
  };
  // The values are the window shown, a timed quit pending, the selected user and the selected
  // process; the rest take their defaults. User 0 is no selection and user 1 the server's own, so
  // Abort needs user 2 or higher. With {true, true, 2, 0} Abort is enabled though no process is
  // selected, while Quit is not.
  const Case kCases[] = {
      {{true, false, 0, 0}, true, false, "Hide Server Window"},
      {{false, false, 0, 0}, true, false, "Show Server Window"},
      {{true, false, 1, 0}, true, false, "Hide Server Window"},  // the server's own user has nothing to abort
      {{true, false, 2, 5}, true, true, "Hide Server Window"},
      {{true, true, 2, 0}, false, true, "Hide Server Window"},  // no second quit while a timed one runs
  };
  for (const Case& c : kCases) {
    UpdateServerMenus(c.state);
    EXPECT_EQ(ServerMenuItemEnabled(quit), c.quitEnabled) << c.state.selectedUser << " " << c.state.timedQuitPending;
    EXPECT_EQ(ServerMenuItemEnabled(abort), c.abortEnabled) << c.state.selectedUser;
    EXPECT_EQ(ServerMenuItemText(toggle), c.toggleText);
  }
  const int32_t segments = ServerMenuItem(kServerDataMenu, kDataSegmentsItem);
  EXPECT_EQ(ServerMenuItemText(segments), "Data Segments...");
  // The state in force is the last one of the loop above, which names no open database. A case
  // added at the end of that table would change what this line checks.
  EXPECT_FALSE(ServerMenuItemEnabled(segments)) << "no data file to cut without a database";
  UpdateServerMenus(ServerMenuState{true, false, 0, 0, false, true});
  EXPECT_TRUE(ServerMenuItemEnabled(segments));
  // The state just set has a database open, so these items are disabled for a reason of their own
  // and not for want of a database. They still show a text.
  for (int16_t item : {kFileInstallServiceItem, kFileRemoveServiceItem, kFileRemoveInactiveServicesItem}) {
    EXPECT_FALSE(ServerMenuItemText(ServerMenuItem(kServerFileMenu, item)).empty()) << item;
    EXPECT_FALSE(ServerMenuItemEnabled(ServerMenuItem(kServerFileMenu, item))) << item << ": without the service functions";
  }
  const int32_t collapse = ServerMenuItem(kServerUsersMenu, kUsersCollapseItem);
  EXPECT_EQ(ServerMenuItemText(collapse), "Collapse All");
  UpdateServerMenus(ServerMenuState{false, false, 0, 0});
  EXPECT_FALSE(ServerMenuItemEnabled(collapse)) << "only while the window is shown";
  UpdateServerMenus(ServerMenuState{true, false, 0, 0});
  EXPECT_TRUE(ServerMenuItemEnabled(collapse));
  // Nothing is waiting yet, which shows that the updates and the disabled Copy choice above left
  // no choice behind. Choosing an item only stores it; taking it returns it and empties the store.
  EXPECT_EQ(TakeServerMenuChoice(), 0);
  ChooseServerMenuItem(quit);
  EXPECT_EQ(TakeServerMenuChoice(), quit);
  EXPECT_EQ(TakeServerMenuChoice(), 0) << "a choice is carried out once";
}

// The toolbox's standard actions find their items on the server's bar, and are enabled and read
// through them; the users menu reaches the runtime explorer and the debugger of the selected process,
// the edit menu the clipboard window.
TEST_F(ServerWindowParts, TheStandardActionsFindTheirItemsAndTheUsersMenuReachesTheExplorerAndTheDebugger) {
  const TbRect bounds{60, 40, 200, 400};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  SetUpServerMenuBar(TbGetWindowHWND(window));
  const int32_t quit = ServerMenuItem(kServerFileMenu, kFileQuitItem);
  const int32_t preferences = ServerMenuItem(kServerEditMenu, kEditPreferencesItem);
  const int32_t copy = ServerMenuItem(kServerEditMenu, kEditCopyItem);
  struct Case {
    int16_t action;
    int32_t item;
  };
  // Toolbox action numbers paired with the server's items. The last three actions have no item on
  // this bar and give 0, so a caller can tell "no item" from a real choice.
  const Case kCases[] = {{17, ServerMenuItem(kServerEditMenu, kEditUndoItem)}, {19, copy},
                         {22, ServerMenuItem(kServerEditMenu, kEditSelectAllItem)},
                         {23, ServerMenuItem(kServerEditMenu, kEditShowClipboardItem)}, {27, quit}, {32, preferences},
                         {1, 0}, {24, 0}, {33, 0}};
  for (const Case& c : kCases) EXPECT_EQ(ServerActionItem(c.action), c.item) << c.action;

  // The array is indexed by the action number itself, hence one slot more than the count. A value
  // of 1 enables, 0 disables and 255 stands for an action whose state is not given, so this call
  // touches Copy and Quit alone.
  uint8_t states[kServerActionCount + 1];
  std::fill(std::begin(states), std::end(states), uint8_t(255));
  states[19] = 1;
  states[27] = 0;
  ApplyServerActionStates(states);
  EXPECT_TRUE(ServerMenuItemEnabled(copy));
  EXPECT_FALSE(ServerMenuItemEnabled(quit));
  // With true the function gives the item only if it is enabled, with false whatever its state.
  // Both are asked while Quit is disabled, since they would give the same answer otherwise.
  EXPECT_EQ(ServerQuitItem(true), 0) << "quit is disabled";
  EXPECT_EQ(ServerQuitItem(false), quit);
  EXPECT_EQ(ServerStandardItem(27, false), quit);
  // The number here is not the one ServerActionItem takes: Preferences is 5 in this call and 32 in
  // the table above, while Quit is 27 in both.
  EXPECT_EQ(ServerStandardItem(5, false), preferences);
  EnableServerAction(27, true);
  EXPECT_EQ(ServerQuitItem(true), quit);
  // Reading fills a state only where the action is wanted and its state is still 255. Copy and
  // Quit were enabled above and read as 1, action 24 has no item and reads as 0, action 17 keeps
  // its 7, and action 20 is not wanted and stays 255.
  uint8_t wanted[kServerActionCount + 1] = {};
  wanted[19] = wanted[24] = wanted[27] = wanted[17] = 1;
  std::fill(std::begin(states), std::end(states), uint8_t(255));
  states[17] = 7;  // already answered: left as it is
  ReadServerActionStates(wanted, states);
  EXPECT_EQ(states[19], 1);
  EXPECT_EQ(states[27], 1);
  EXPECT_EQ(states[24], 0) << "an action without an item";
  EXPECT_EQ(states[17], 7);
  EXPECT_EQ(states[20], 255) << "not asked for";
  // A place of the file menu back to its item, a separator to none.
  EXPECT_EQ(ServerMenuResourceItem(kServerFileMenu, ServerMenuPosition(quit)), quit);
  // The place just before Quit holds a separator, and 99 lies past the end of the menu. Both give
  // 0.
  EXPECT_EQ(ServerMenuResourceItem(kServerFileMenu, ServerMenuPosition(ServerMenuItem(kServerFileMenu, kFileQuitItem)) - 1), 0);
  EXPECT_EQ(ServerMenuResourceItem(kServerFileMenu, 99), 0);

  const int32_t explorer = ServerMenuItem(kServerUsersMenu, kUsersRuntimeExplorerItem);
  const int32_t debug = ServerMenuItem(kServerUsersMenu, kUsersDebugItem);
  EXPECT_EQ(ServerMenuItemText(debug), "Debug Process");
  struct ExplorerCase {
    ServerMenuState state;
    bool enabled;
    const char* text;
  };
  ServerMenuState open{true, false, 0, 0, false, true};
  ServerMenuState shown = open;
  shown.explorerOpen = true;
  ServerMenuState quitting = open;
  quitting.timedQuitPending = true;
  // The explorer needs an open database and no timed quit under way. The last case keeps the
  // database open and changes only the pending quit, so the quit alone disables the item. The text
  // changes only when the explorer is already open.
  const ExplorerCase kExplorerCases[] = {{ServerMenuState{true, false, 0, 0}, false, "Runtime Explorer"},
                                         {open, true, "Runtime Explorer"},
                                         {shown, true, "Bring Runtime Explorer to Front"},
                                         {quitting, false, "Runtime Explorer"}};
  for (const ExplorerCase& c : kExplorerCases) {
    UpdateServerMenus(c.state);
    EXPECT_EQ(ServerMenuItemEnabled(explorer), c.enabled) << c.text;
    EXPECT_EQ(ServerMenuItemText(explorer), c.text);
  }
  // The debugger is asked for the selected process of a user other than the server's own.
  int16_t mode = 0, process = 0;
  // Requests wait in a queue shared with earlier tests. It is emptied first, so that the checks
  // below see only what this test asked for.
  while (TakeDebugRequest(&mode, &process)) {
  }
  gServerWindow.selectedUser = 1;
  gServerWindow.selectedProcess = 3;
  HandleServerMenuChoice(debug);
  EXPECT_FALSE(TakeDebugRequest(&mode, &process)) << "the server's own user";
  EXPECT_EQ(gServerWindow.selectedProcess, 0) << "the selection is cleared";
  // The first choice cleared the selection although it asked for nothing, so user and process have
  // to be set again before the second.
  gServerWindow.selectedUser = 2;
  gServerWindow.selectedProcess = 3;
  HandleServerMenuChoice(debug);
  ASSERT_TRUE(TakeDebugRequest(&mode, &process));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(process, 3);
  EXPECT_EQ(gServerWindow.selectedUser, 0);

  HandleServerMenuChoice(ServerMenuItem(kServerEditMenu, kEditShowClipboardItem));
  unsigned char title[256] = {};
  ASSERT_NE(TbFrontWindow(), window) << "the clipboard window came in front";
  TbGetWTitle(TbFrontWindow(), title);
  // The title comes back as a length in title[0] with the letters from title[1] on and no closing
  // zero, so the string is built from both.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Clipboard");
  // The clipboard window is in front and goes first; the test's own window is disposed of after
  // it.
  TbDisposeWindow(TbFrontWindow());
  TbDisposeWindow(window);
}

// A translation lays the bar out its own way: the menus' order and titles, the file menu's items
// and texts; each item keeps its number, its command key and its enabling wherever it shows.
TEST_F(ServerWindowParts, TheLayoutListsOrderTheMenusAndTheFileMenusItems) {
  const TbRect bounds{60, 40, 200, 400};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  // The lists below are added to this new file, which has to be open while the bar is built, since
  // the bar looks them up then.
  const int16_t layout = CreateOpenResFile(folder / "Layout.rsrc");
  ASSERT_GT(layout, 0);
  const unsigned char kNoName[] = "";
  // List 220 orders the menus and list 230 gives their titles by the same position: "5" is the web
  // menu with "Internet", "1" the file menu with "Server". The empty second entry gives no menu,
  // and "2" is the users menu. The edit menu comes along after the file menu without being listed;
  // the data menu is not named and is left out.
  TbAddResource(MakeStringList({"5", "", "1", "2"}), kTbTypeStringList, 220, kNoName);
  TbAddResource(MakeStringList({"Internet", "", "Server"}), kTbTypeStringList, 230, kNoName);
  // "8" puts Quit at place 1, "-2" takes place 2 without being an item, "-1" takes no place, and
  // "1" puts the backup at place 3. The texts of list 231 go by these places, which is why "Save
  // Now" is its third entry and "Stop" its first.
  TbAddResource(MakeStringList({"8", "-2", "-1", "1", "9"}), kTbTypeStringList, 221, kNoName);
  TbAddResource(MakeStringList({"Stop", "", "Save Now"}), kTbTypeStringList, 231, kNoName);
  SetUpServerMenuBar(TbGetWindowHWND(window));
  // The file is closed before the checks, so the bar has to have taken over the order, places and
  // texts it needs while it was being built.
  TbCloseResFile(layout);
  EXPECT_EQ(ServerMenuNumbers(), (std::vector<int16_t>{kServerWebMenu, kServerFileMenu, kServerEditMenu, kServerUsersMenu}))
      << "the edit menu follows the file menu";
  const int32_t quit = ServerMenuItem(kServerFileMenu, kFileQuitItem);
  const int32_t backup = ServerMenuItem(kServerFileMenu, kFileBackupItem);
  struct Case {
    int32_t item;
    int16_t position;
    const char* text;
  } const kCases[] = {
      {quit, 1, "Stop"},
      {backup, 3, "Save Now"},
      {ServerMenuItem(kServerFileMenu, kFileJournalBrowserItem), 0, ""},  // the layout leaves it out
      {ServerMenuItem(kServerUsersMenu, kUsersAbortItem), 1, "Abort"},    // other menus keep their own
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ServerMenuPosition(c.item), c.position) << c.text;
    EXPECT_EQ(ServerMenuItemText(c.item), c.text) << c.position;
  }
  EXPECT_EQ(ServerMenuItemForKey('q'), quit) << "the command key stays with its item";
  EXPECT_EQ(ServerMenuItemForKey('k'), 0);
  // A pending timed quit disables Quit, here shown at place 1 as "Stop", and the next update
  // without one enables it again.
  UpdateServerMenus(ServerMenuState{true, true, 0, 0});
  EXPECT_FALSE(ServerMenuItemEnabled(quit)) << "enabling follows the item to its place";
  UpdateServerMenus(ServerMenuState{true, false, 0, 0});
  EXPECT_TRUE(ServerMenuItemEnabled(quit));
  TbDisposeWindow(window);
}

// Menu 402 is the resources' own: it takes its place between the users and the data menus when they
// give it (a translation's layout list names it 3), and its items run no command of the server's.
TEST_F(ServerWindowParts, TheInsertedMenuTakesItsPlaceWhenTheResourcesGiveIt) {
  const TbRect bounds{60, 40, 200, 400};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  SetUpServerMenuBar(TbGetWindowHWND(window));
  EXPECT_EQ(ServerMenuNumbers(), (std::vector<int16_t>{kServerFileMenu, kServerEditMenu, kServerUsersMenu,
                                                       kServerDataMenu, kServerWebMenu}))
      << "the program's own resources give no menu 402";
  const unsigned char kNoName[] = "";
  struct Case {
    std::vector<std::string> order;
    // With no order list the inserted menu stands in its usual place. With {"3", "1"} it comes
    // first, the file menu follows and brings the edit menu with it, and the menus not named are
    // missing.
    std::vector<int16_t> menus;
  } const kCases[] = {
      {{}, {kServerFileMenu, kServerEditMenu, kServerUsersMenu, kServerInsertedMenu, kServerDataMenu, kServerWebMenu}},
      {{"3", "1"}, {kServerInsertedMenu, kServerFileMenu, kServerEditMenu}},
  };
  for (const Case& c : kCases) {
    const int16_t file = CreateOpenResFile(folder / "Inserted.rsrc");
    ASSERT_GT(file, 0);
    // The list's number is 4000 plus the menu number 402. Its first string is the menu's title, so
    // "Notes" is item 1.
    TbAddResource(MakeStringList({"Tools", "Notes"}), kTbTypeStringList, 4402, kNoName);
    if (!c.order.empty()) TbAddResource(MakeStringList(c.order), kTbTypeStringList, 220, kNoName);
    SetUpServerMenuBar(TbGetWindowHWND(window));
    TbCloseResFile(file);
    // Both rounds use the same file name, so the file is removed before the next round creates its
    // own.
    std::filesystem::remove(folder / "Inserted.rsrc");
    EXPECT_EQ(ServerMenuNumbers(), c.menus) << c.order.size();
    const int32_t note = ServerMenuItem(kServerInsertedMenu, 1);
    EXPECT_EQ(ServerMenuItemText(note), "Notes");
    HandleServerMenuChoice(note);  // nothing to do, and nothing goes wrong
  }
  DisposeServerMenuBar();
  TbDisposeWindow(window);
}

// The file menu's last item stays last whatever the layout: the layout cannot place it, and it
// follows what the layout placed; without a layout it keeps its own place.
TEST_F(ServerWindowParts, TheFileMenusLastItemStaysLastUnderALayout) {
  const TbRect bounds{60, 40, 200, 400};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  // The item values are taken before a bar exists. They depend on the menu and item numbers alone,
  // so they stay usable while each round below builds and disposes of its own bar.
  const int32_t last = ServerMenuItem(kServerFileMenu, kFileKeptLastItem);
  const int32_t quit = ServerMenuItem(kServerFileMenu, kFileQuitItem);
  const unsigned char kNoName[] = "";
  // In the second case "8" takes place 1, "-2" place 2 and "1" place 3, so the last item lands on
  // 4. In the third, "1" and "2" take places 1 and 2 and the last item gets 3. An item that is not
  // shown has position 0.
  struct Case {
    std::vector<std::string> order, layout;
    int16_t lastPosition, quitPosition;
  } const kCases[] = {
      {{}, {}, 9, 8},                               // the menu's own order (9, 10 have no text)
      {{"1"}, {"11", "8", "-2", "1"}, 4, 1},        // the layout's "11" is passed over
      {{"1"}, {"1", "2"}, 3, 0},                    // quit left out, the last item still there
  };
  for (const Case& c : kCases) {
    const int16_t file = CreateOpenResFile(folder / "Layout.rsrc");
    ASSERT_GT(file, 0);
    // The first string is the title, so "Quit/Q" is item 8 and "Kept Last" is item 11. Items 9 and
    // 10 are empty and take no place, which puts the last item at 9 in the first case.
    TbAddResource(MakeStringList({"File", "Back Up...", "Journal Browser...", "-", "Install as Service...",
                                  "Remove Service", "Remove Inactive Services", "-", "Quit/Q", "", "", "Kept Last"}),
                  kTbTypeStringList, 4000 + kServerFileMenu, kNoName);
    if (!c.order.empty()) TbAddResource(MakeStringList(c.order), kTbTypeStringList, 220, kNoName);
    if (!c.layout.empty()) TbAddResource(MakeStringList(c.layout), kTbTypeStringList, 221, kNoName);
    SetUpServerMenuBar(TbGetWindowHWND(window));
    TbCloseResFile(file);
    std::filesystem::remove(folder / "Layout.rsrc");
    EXPECT_EQ(ServerMenuPosition(last), c.lastPosition) << c.layout.size();
    EXPECT_EQ(ServerMenuItemText(last), "Kept Last");
    EXPECT_EQ(ServerMenuPosition(quit), c.quitPosition) << c.layout.size();
    DisposeServerMenuBar();
  }
  TbDisposeWindow(window);
}

TEST_F(ServerWindowParts, TheQuitQuestionIsAnsweredWithKeys) {
  struct Case {
    const char* keys;  // typed into the minutes field, then Return; "\x1b" alone cancels
    QuitAnswer answer;
    int16_t minutes;
  };
  const Case kCases[] = {
      {"\x1b", QuitAnswer::kCancelled, 0},
      {"", QuitAnswer::kAfterDelay, 10},          // the proposed ten minutes
      {"\b\b3", QuitAnswer::kAfterDelay, 3},
      {"\b\bx", QuitAnswer::kAfterDelay, 0},      // no digits: at once
  };
  for (const Case& c : kCases) {
    // The question runs its own loop until it is answered, so the keys have to be waiting before
    // it opens. An empty string adds nothing here and leaves Return alone.
    for (const char* k = c.keys; *k; ++k) DisplayInjectKeyDown(uint8_t(*k), 0);
    // Escape already closes the question. A Return added after it would stay in the queue and
    // answer the next case.
    if (std::string(c.keys) != "\x1b") DisplayInjectKeyDown(13, 0x24);
    // The start value of -1 is no valid answer, so a 0 afterwards proves that the function wrote
    // the minutes, on a cancel too.
    int16_t minutes = -1;
    EXPECT_EQ(AskHowToQuit(&minutes), c.answer) << c.keys;
    EXPECT_EQ(minutes, c.minutes) << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the question is closed";
  }
}

// The signal for the idle processes to end. A test sets it to 0 before it starts them and to 1
// when it is done with them.
uint8_t gStop = 0;

// Keeps a process alive without work. The processes share the scheduler by yielding, so the loop
// has to give way on each turn, or the test itself would not go on.
void Idle() {
  while (!gStop) YieldToScheduler();
}

// Processes beyond the three of the system are listed under the server's own user; collapsed, the
// list holds the users' lines alone.
TEST_F(ServerWindowParts, TheTaskListListsTheProcessesUnlessCollapsed) {
  const auto* name = reinterpret_cast<const unsigned char*>("\x04idle");
  gStop = 0;
  std::vector<int16_t> started;
  for (int i = 0; i < 5; ++i) started.push_back(NewLanguageProcess(Idle, 4, 0x40000, name));
  // Numbers up to 3 belong to the system's processes. At most three of the five started could hold
  // such a number, so at least two count as beyond them.
  const int64_t beyond = std::count_if(started.begin(), started.end(), [](int16_t n) { return n >= 4; });
  ASSERT_GE(beyond, 2);
  const ServerWindowFigures expanded = TakeServerWindowFigures(0);
  // One line for the server's own user and one for each process beyond the three. The server's
  // user is not a client, which is why countUser stays 0.
  ASSERT_EQ(expanded.tasks.size(), size_t(1 + beyond));
  EXPECT_EQ(expanded.tasks[0].text, "Server");
  EXPECT_EQ(expanded.tasks[1].text.rfind("  Process ", 0), 0u) << expanded.tasks[1].text;
  EXPECT_EQ(expanded.countUser, 0);
  EXPECT_GE(expanded.countTask, int32_t(beyond));
  const ServerWindowFigures collapsed = TakeServerWindowFigures(0, true);
  ASSERT_EQ(collapsed.tasks.size(), 1u);
  EXPECT_EQ(collapsed.tasks[0].text, "Server");
  gStop = 1;
  // Setting the flag does not end a process by itself: each has to be scheduled once more to see
  // it and return. The passes let them finish before the next test starts its own.
  for (int pass = 0; pass < 50; ++pass) RunSchedulerPass(false);
}

// A client opens a connection for each of its processes: the connections of one user on one station
// are one user with its processes beneath; a connection still logging in is a user of its own.
TEST_F(ServerWindowParts, TheConnectionsOfOneUserOnOneStationAreOneUser) {
  // Address, station and user name together make one user. Numbering starts at 2, as the server's
  // own user is 1: the first and third connections share user 2, Ann is 3, the other station 4 and
  // the other address 5. The last two are alike but have no name yet, so they stay apart as 6 and
  // 7.
  struct Connection {
    uint32_t peer;
    const char* station;
    const char* user;
  } connections[] = {
      {0x7F000001, "vm", "Designer"}, {0x7F000001, "vm", "Ann"},      {0x7F000001, "vm", "Designer"},
      {0x7F000001, "box", "Designer"}, {0x0A000002, "vm", "Designer"}, {0x7F000001, "vm", ""},
      {0x7F000001, "vm", ""},
  };
  // The literal is split because "c" is a hexadecimal digit: written as one, the escape would
  // swallow it and the length byte would no longer be 6.
  const auto* name = reinterpret_cast<const unsigned char*>("\x06" "client");
  gStop = 0;
  std::vector<int16_t> started;
  for (const Connection& c : connections) {
    const int16_t n = NewLanguageProcess(Idle, 4, 0x40000, name);
    ASSERT_GT(n, 0);
    ServerProcessRecord& p = NewServerProcessRecord(n);
    p.peer = c.peer;
    p.stationName = c.station;
    p.userName = c.user;
    started.push_back(n);
  }
  const ServerWindowFigures expanded = TakeServerWindowFigures(0);
  EXPECT_EQ(expanded.countUser, 6) << "the two connections of the Designer on vm from one address are one user";
  EXPECT_EQ(ConnectedClientUsers(), 6) << "the users a quit counts are the window's";
  std::vector<std::string> lines;
  // Process 0 marks a user's line, which is kept as it is. A process line is reduced to its user
  // number, and processes this test did not start are passed over, so the comparison does not
  // depend on process numbers or on what else runs.
  for (const ServerTaskLine& t : expanded.tasks)
    if (t.process == 0 || std::find(started.begin(), started.end(), t.process) != started.end())
      lines.push_back(t.process == 0 ? t.text : "  " + std::to_string(t.user));
  const std::vector<std::string> expected = {"Server",          "Designer on vm", "  2", "  2", "Ann on vm",
                                             "  3",             "Designer on box", "  4", "Designer on vm",
                                             "  5",             "(logging in) on vm", "  6", "(logging in) on vm",
                                             "  7"};
  EXPECT_EQ(lines, expected);
  const ServerWindowFigures collapsed = TakeServerWindowFigures(0, true);
  EXPECT_EQ(collapsed.countUser, 6);
  EXPECT_EQ(collapsed.tasks.size(), 7u) << "the server's line and one line a user";
  // The records were made by hand for idle processes, so they are removed by hand; otherwise these
  // users would still be counted as connected.
  for (int16_t n : started) ForgetServerProcessRecord(n);
  gStop = 1;
  for (int pass = 0; pass < 50; ++pass) RunSchedulerPass(false);
}

// A signal while the question is open asks the program to quit: the question ends as cancelled,
// so that the server window process goes on to the quit at once.
TEST_F(ServerWindowParts, AQuitAskedOfTheProgramEndsTheQuestion) {
  RequestApplicationQuit();
  // The key is typed without a Return, so nothing in the queue would answer the question. It can
  // end here only through the quit request.
  DisplayInjectKeyDown('5', 0);
  int16_t minutes = -1;
  EXPECT_EQ(AskHowToQuit(&minutes), QuitAnswer::kCancelled);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the question is closed";
  // The request is a lasting flag of the system state. Left set, it would be seen by later tests
  // that open a dialog.
  CurrentSystemState().shell.quitRequested = false;
}

TEST_F(ServerWindowParts, TheShutDownWindowShowsTheTimeLeftAndItsButtonCancels) {
  OpenShutDownWindow(true);
  ASSERT_TRUE(ShutDownWindowOpen());
  // 599 seconds are 9 times 60 plus 59, shown as "9 min 59 s" in item 2. The 2 users and 3
  // processes go to item 3.
  UpdateShutDownWindow(true, 599, 2, 3);
  TbDialogPtr dialog = TbFrontWindow();
  ASSERT_NE(dialog, nullptr);
  unsigned char text[256];
  TbGetDialogItemText(dialog, 2, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "The server quits in 9 min 59 s");
  TbGetDialogItemText(dialog, 3, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Users: 2, processes: 3");
  TbEventRecord key{};
  key.what = kTbKeyDown;
  key.message = 13;
  bool cancel = false;
  // The event goes straight to the handler without passing through the queue. The result tells
  // that the dialog took it, and cancel carries the answer.
  EXPECT_TRUE(ShutdownDialogEvent(key, &cancel));
  EXPECT_TRUE(cancel) << "Return is its Cancel Quit button";
  CloseShutDownWindow();
  EXPECT_FALSE(ShutDownWindowOpen());
  OpenShutDownWindow(false);
  // No update is made after this opening, so the text for a quit without a time limit has to be
  // written when the window opens.
  TbGetDialogItemText(TbFrontWindow(), 2, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]),
            "The server quits once every client has disconnected.");
}

// The gauge's colour in the window's pixels: for each band of rows that holds it, from the top,
// the widest run of it in a row.
std::vector<int> GaugeFills(HWND window) {
  constexpr uint32_t kGauge = 0x2060C0;
  std::vector<int> fills;
  bool inBand = false;
  // The scan goes somewhat beyond the window's nominal size in both directions. A row's widest run
  // grows the current band, and a row without the colour ends it: rows of 0, 5, 7, 0 and 3 pixels
  // give the fills 7 and 3. Gauges touching each other without a free row would count as one.
  for (int y = 0; y < kCacheWindowHeight + 40; ++y) {
    int run = 0, widest = 0;
    for (int x = 0; x < kCacheWindowWidth + 20; ++x) {
      run = DisplayGetWindowPixel(window, x, y) == kGauge ? run + 1 : 0;
      widest = std::max(widest, run);
    }
    if (widest > 0 && !inBand) fills.push_back(0);
    if (widest > 0) fills.back() = std::max(fills.back(), widest);
    inBand = widest > 0;
  }
  return fills;
}

// The cache window shows one gauge per kind of block, as the engine counted its look-ups; the
// Option key on its button starts every counter again.
TEST_F(ServerWindowParts, TheCacheWindowShowsEachKindsHitsAndCanStartThemAgain) {
  // The counters are global and hold what earlier tests looked up, so they are cleared before
  // exact percentages are expected.
  ResetCacheCounters();
  for (bool hit : {true, true, true, false}) CountCacheLookUp(kCacheKindRecords, hit);
  for (bool hit : {true, false}) CountCacheLookUp(kCacheKindBitTables, hit);
  CountCacheLookUp(kCacheKindIndexPages, false);
  const CacheWindowFigures figures = TakeCacheWindowFigures();
  // Three hits of four are 75 and one of two is 50. The index pages had one look-up without a hit
  // and show 0, the same as kinds with no look-up.
  const double expected[kCacheKinds] = {75, 0, 0, 0, 50};
  for (int k = 0; k < kCacheKinds; ++k) EXPECT_DOUBLE_EQ(figures.cacheHit[k], expected[k]) << "kind " << k + 1;
  OpenCacheWindow(false);
  ASSERT_TRUE(CacheWindowOpen());
  TbWindowPtr window = TbFrontWindow();
  ASSERT_NE(window, nullptr);
  unsigned char title[256];
  TbGetWTitle(window, title);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Cache Window");
  // The width loses one pixel at each side, which leaves the part that can be filled. The fills
  // may differ from the exact share by 2 pixels for rounding.
  const int inside = CacheGaugeRect(1).right - CacheGaugeRect(1).left - 2;
  const std::vector<int> fills = GaugeFills(TbGetWindowHWND(window));
  ASSERT_EQ(fills.size(), 2u) << "the records' and the bit tables' gauges hold something";
  EXPECT_NEAR(fills[0], inside * 3 / 4, 2) << "records: 75 %";
  EXPECT_NEAR(fills[1], inside / 2, 2) << "bit tables: 50 %";
  // The window is still open, so asking for a restart has no effect and the four record look-ups
  // remain. Only after closing it does the same call clear the counters, and the new window then
  // shows no gauge colour.
  OpenCacheWindow(true);
  EXPECT_EQ(CacheCounters().lookUps[kCacheKindRecords], 4) << "an open window is only brought forward";
  CloseCacheWindow();
  EXPECT_FALSE(CacheWindowOpen());
  OpenCacheWindow(true);
  EXPECT_EQ(CacheCounters().lookUps[kCacheKindAll], 0) << "the Option key starts the counters again";
  EXPECT_TRUE(GaugeFills(TbGetWindowHWND(TbFrontWindow())).empty());
  CloseCacheWindow();
  const TbRect button = ShowCacheRect();
  // A point gives the vertical value first. The first one lies 2 pixels inside the button's top
  // left corner, the second at the same height but 2 pixels left of its edge.
  EXPECT_TRUE(ShowCacheAt(TbPoint{int16_t(button.top + 2), int16_t(button.left + 2)}));
  EXPECT_FALSE(ShowCacheAt(TbPoint{int16_t(button.top + 2), int16_t(button.left - 2)}));
}

// The requests log that Ctrl+Alt+L opens lies in the program's local folder, beside the debug log.
TEST_F(ServerWindowParts, TheRequestsLogLiesInTheProgramsLocalFolder) {
  // The kind of program is global and set to server just for this test, so the earlier value is
  // put back before the results are checked.
  const bool wasServer = ProgramIsServer();
  SetProgramIsServer(true);
  const std::string local = GetApplicationFolderPath(kApplicationClientLocalFolder, 0);
  ASSERT_FALSE(local.empty());
  ASSERT_TRUE(VRequestLogger::Get().Open(1));
  // The path is read while the log is open, and the file is then removed so that the run leaves no
  // log behind.
  const std::string path = VRequestLogger::Get().Path();
  VRequestLogger::Get().Close();
  std::filesystem::remove(path);
  SetProgramIsServer(wasServer);
  EXPECT_EQ(path.substr(0, local.size()), local) << path;
  // The name, whose fixed start has 14 characters, begins exactly where the folder's path ends.
  // The folder's path therefore has to end in its separator, and the log lies directly in the
  // folder.
  EXPECT_EQ(path.substr(local.size(), 14), "Q9RequestsLog_") << path;
}

TEST(ServerWindowPaths, AFileInTheStructuresFolderShowsItsNameAlone) {
  struct Case {
    const char* path;
    const char* shown;
  };
  // Only a file directly in the folder is shortened. One in a subfolder such as Journals keeps its
  // full path, since its name alone would look like a file beside the structure; an empty path
  // stays empty.
  const Case kCases[] = {{"/data/Base/Base.Q9D", "Base.Q9D"},
                         {"/elsewhere/Base.Q9D", "/elsewhere/Base.Q9D"},
                         {"/data/Base/Journals/Base.journal", "/data/Base/Journals/Base.journal"},
                         {"", ""}};
  for (const Case& c : kCases) EXPECT_EQ(ShownPath(c.path, "/data/Base/"), c.shown) << c.path;
}

}  // namespace
