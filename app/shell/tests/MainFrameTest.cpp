/*
 * Drives the application's main frame through its life on simulated screens: opening, placing,
 * resizing, titling, taking keys and dropped files, closing. The open frame is shared state,
 * reached through gShellFrame and seen again through the layer's main frame record and VSystem,
 * and the checks compare these views. OpenMainFrame covers the main screen, CreateFrameWindow
 * takes a place saved as profile text, and StartFrameAndLayer is used where accelerators or
 * document kinds matter. A second open is refused while a frame exists, so each open is paired
 * with a close, and the fixtures close whatever is left and put the screen back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostIniFile.h"
#include "platform/host/HostSystemParameters.h"
#include "tests/TempFolder.h"
#include "app/shell/ApplicationActivity.h"
#include "app/shell/MainFrame.h"
#include "language/core/FileTypes.h"
#include "platform/porting/TbFileTypes.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/system/MenuKeys.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ToolbarMargins.h"
#include "toolbox/system/VSystem.h"

namespace {

// Compared field by field, because the porting layer's TbRect and the display's DisplayRect are
// separate types; the overload below does the same for the other one. Both are initialised as top,
// left, bottom, right.
bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

bool SameRect(const DisplayRect& a, const DisplayRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Prints left, top, right, bottom, the order of the saved placement text and not that of the
// struct's fields, so a failure message can be held against the saved string directly.
std::string Text(const DisplayRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Two screens side by side, 800 wide and 600 high each, so that covering the main screen (right
// edge 800) can be told from covering both (right edge 1600).
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const DisplayRect screens[] = {{0, 0, 600, 800}, {0, 800, 600, 1600}};
    DisplaySetScreens(screens, 2);
  }
  // Also runs after tests that closed the frame themselves, so CloseMainFrame has to accept that
  // there is none. The screen setting outlives the test and is put back to a single 1024 by 768
  // one.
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
  // The layer option holds an id, not a pointer; the record is looked up from it. An id of 0 means
  // no main frame, as checked after the close.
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
  // client still holds 0, 0, 600, 800 from the call above, so the zeros expected next prove that
  // the call writes the rectangle even without a frame.
  system.GetMainClientBounds(&client);
  EXPECT_TRUE(SameRect(client, TbRect{0, 0, 0, 0}));
}

TEST_F(MainFrameTest, WithoutAFrameTheFrontVisibleWindowIsTheMainWindow) {
  VSystem system;
  TbRect r{100, 100, 200, 300};
  TbWindowPtr back = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  // Made last and in front of all, so the hidden window is the frontmost one; a search that
  // ignored visibility would return it instead of back.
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
  // The area starts 5 below the menu bar. The bar's height moves the area down but is not taken
  // from its height, which stays 590, the frame's 600 less 5 at each end.
  const int16_t top = int16_t(menu + 5);
  // Margins are left, top, right, bottom. In the second case left is 5 + 30 = 35, the top moves
  // down by 55, and the height is 590 - 55 - 20 = 515. In the third, left is 405 while the right
  // edge would fall at 800 - 5 - 400 = 395, so it is held at 405.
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

namespace {

TEST(FramePlacement, FourIntegersAreReadApartByAnythingButDigits) {
  struct Case {
    const char* text;
    bool valid;
    DisplayRect rect;  // top, left, bottom, right
  };
  // The text gives left, top, right, bottom while the rectangle lists top first, so "10 20 300
  // 400" becomes {20, 10, 400, 300}.
  const Case cases[] = {
      {"10 20 300 400", true, {20, 10, 400, 300}},
      {"-4,-4,1284,1004", true, {-4, -4, 1004, 1284}},
      {"x1;2y3 - 4", true, {2, 1, 4, 3}},  // a '-' before a blank is no sign
      {"1 2 3", false, {0, 0, 0, 0}},
      {"", false, {0, 0, 0, 0}},
      {"99999999 0 5 5", true, {0, 32767, 5, 5}},  // held to what a coordinate can be
  };
  for (const Case& c : cases) {
    // Starts at ones so that the zeros expected for the refused texts show that a failed parse
    // clears the rectangle and does not leave it untouched.
    DisplayRect rect{1, 1, 1, 1};
    EXPECT_EQ(ParseFramePlacement(c.text, &rect), c.valid) << c.text;
    EXPECT_TRUE(SameRect(rect, c.rect)) << c.text << ": " << Text(rect);
  }
}

// Adds a private Windows folder to the two screens, so the profile entries written here land in a
// temporary folder. The screens differ in size (1280 by 994 and 1024 by 768), which shows which of
// them a frame filled.
class FrameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostSetWindowsFolder(folder.Path());
    const DisplayRect screens[] = {{0, 0, 994, 1280}, {0, 1280, 768, 2304}};
    DisplaySetScreens(screens, 2);
  }
  void TearDown() override {
    CloseMainFrame();
    DisplaySetScreenSize(1024, 768);
    HostSetWindowsFolder("");
  }
  // An ASSERT in a helper returns from the helper alone: if the write fails, the test is marked
  // failed but its body runs on.
  void Save(const char* text) { ASSERT_TRUE(WriteProfileStringA("Q9_Station", "MDI", text)); }
  TempFolder folder;
};

TEST_F(FrameWindowTest, TheFrameOpensAtItsSavedPlaceOrFillsTheNearestWorkArea) {
  struct Case {
    const char* saved;  // null: no key
    DisplayRect bounds;
  };
  // A saved place is used as it stands when it lies wholly inside one work area; otherwise the
  // frame fills a whole one. "1200 100 1800 500" has 80 of its 600 columns on the first screen and
  // 520 on the second, so the second is filled. "-4 -4 1284 1004" overhangs the first by a few
  // pixels and fills that one.
  const Case cases[] = {
      {"100 50 900 650", {50, 100, 650, 900}},
      {"-4 -4 1284 1004", {0, 0, 994, 1280}},         // off the work area: the whole of it
      {"1400 100 1800 500", {100, 1400, 500, 1800}},  // on the second screen
      {"1200 100 1800 500", {0, 1280, 768, 2304}},    // mostly on the second, not inside it
      {"3000 100 3100 200", {0, 1280, 768, 2304}},    // off every screen: the nearest
      {"1 2 3", {0, 0, 994, 1280}},                   // short
      {nullptr, {0, 0, 994, 1280}},
  };
  for (const Case& c : cases) {
    if (c.saved)
      Save(c.saved);
    else
      WriteProfileStringA("Q9_Station", "MDI", nullptr);
    ASSERT_TRUE(CreateFrameWindow(nullptr)) << (c.saved ? c.saved : "none");
    const DisplayRect got = DisplayGetWindowBounds(gShellFrame.frameWindow);
    EXPECT_TRUE(SameRect(got, c.bounds)) << (c.saved ? c.saved : "none") << ": " << Text(got);
    EXPECT_TRUE(DisplayIsWindowShown(gShellFrame.frameWindow));
    CloseMainFrame();
  }
}

TEST_F(FrameWindowTest, TheFrameShowsInTheWindowColourAndSavesItsPlaceAsItCloses) {
  Save("100 50 900 650");
  ASSERT_TRUE(CreateFrameWindow(nullptr));
  EXPECT_FALSE(CreateFrameWindow(nullptr)) << "one frame at a time";
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // A COLORREF keeps red in its low byte, while the screen pixel has red in the high one of its
  // three, so red and blue change places: 0x00C08040 becomes 0x4080C0.
  const uint32_t expected = (window & 0xFF) << 16 | (window & 0xFF00) | (window >> 16 & 0xFF);
  EXPECT_EQ(DisplayGetScreenPixel(500, 300), expected) << "inside the frame";
  EXPECT_NE(DisplayGetScreenPixel(50, 300), expected) << "left of the frame: the desktop";
  TbRect client;
  VSystem().GetMainClientBounds(&client);
  EXPECT_TRUE(SameRect(client, TbRect{50, 100, 650, 900})) << "the layer's windows find the frame's client area";

  // Top is -3 and left is 7, so the text expected below, "7 -3 600 500", also proves the order in
  // which the edges are written.
  DisplayMoveWindowTo(gShellFrame.frameWindow, DisplayRect{-3, 7, 500, 600});
  CloseFrameAndLayer();
  EXPECT_EQ(gShellFrame.frameWindow, nullptr);
  char saved[64];
  GetProfileStringA("Q9_Station", "MDI", "", saved, sizeof saved);
  EXPECT_STREQ(saved, "7 -3 600 500");
  ASSERT_TRUE(CreateFrameWindow(nullptr));
  EXPECT_TRUE(SameRect(DisplayGetWindowBounds(gShellFrame.frameWindow), DisplayRect{0, 0, 994, 1280}))
      << "a place above the screen's top is not inside it";
}

// The screen resized under the frame: the frame that covered it covers the new one, a frame at a
// place of its own stays (cut to fit), and a window the smaller screen cuts comes back inside while
// one that fits stays; the handler runs from the porting layer's next look at its input.
TEST_F(FrameWindowTest, AResizedScreenIsCoveredByTheFrameAndKeepsTheWindowsOnIt) {
  DisplaySetScreenSize(1024, 768);
  TbSetScreenResizeHandler(FollowScreenResize);
  struct Case {
    const char* saved;
    int16_t width, height;
    DisplayRect frame;
  };
  // Covering is judged against the 1024 by 768 screen set at the start of each turn. In the last
  // case the right edge at 900 passes the new width of 700, so the frame takes the whole 700 by
  // 500.
  const Case kCases[] = {
      {"0 0 1024 768", 1300, 900, {0, 0, 900, 1300}},   // covered: grows with it
      {"0 0 1024 768", 800, 600, {0, 0, 600, 800}},     // covered: shrinks with it
      {"100 50 900 650", 1300, 900, {50, 100, 650, 900}},  // its own place: kept
      {"100 50 900 650", 700, 500, {0, 0, 500, 700}},   // cut to fit
  };
  for (const Case& c : kCases) {
    // The turn before left the screen at its own size; without this reset "0 0 1024 768" would no
    // longer cover the screen when the frame opens.
    DisplaySetScreenSize(1024, 768);
    Save(c.saved);
    ASSERT_TRUE(CreateFrameWindow(nullptr)) << c.saved;
    // fits ends at 400 across and stays inside even the 700 wide screen. cut ends at 1000: inside
    // 1024 and 1300, but past the edge at 800 and 700.
    const TbRect fits{100, 100, 300, 400}, cut{100, 600, 300, 1000};
    TbWindowPtr kept = TbNewCWindow(nullptr, &fits, reinterpret_cast<const unsigned char*>("\x04kept"), true, 0,
                                    kTbInFrontOfAll, false, 0);
    TbWindowPtr moved = TbNewCWindow(nullptr, &cut, reinterpret_cast<const unsigned char*>("\x05moved"), true, 0,
                                     kTbInFrontOfAll, false, 0);
    TbRect keptBefore{};
    TbGetWindowStructureRect(kept, &keptBefore);
    DisplayResizeScreen(c.width, c.height);
    TbEventRecord event{};
    // Without this call the resize would not have reached the handler yet, and the checks below
    // would see the old bounds.
    TbEventAvail(kTbEveryEvent, &event);
    const std::string name = std::string(c.saved) + " to " + std::to_string(c.width);
    const DisplayRect got = DisplayGetWindowBounds(gShellFrame.frameWindow);
    EXPECT_TRUE(SameRect(got, c.frame)) << name << ": " << Text(got);
    EXPECT_TRUE(SameRect(DisplayGetWindowBounds(gShellFrame.clientWindow), c.frame)) << name;
    TbRect r{};
    TbGetWindowStructureRect(kept, &r);
    EXPECT_TRUE(SameRect(r, keptBefore)) << name << ": a window that fits stays";
    TbGetWindowStructureRect(moved, &r);
    EXPECT_LE(r.right, c.width) << name << ": the cut window is inside again";
    // The structure is wider than the content by the window's borders. That extra is measured on
    // kept and added to cut's 400: if kept's structure were 312 for a content of 300, moved would
    // have to be 412.
    EXPECT_EQ(r.right - r.left, cut.right - cut.left + (keptBefore.right - keptBefore.left) - (fits.right - fits.left))
        << name << ": moved, not resized";
    TbDisposeWindow(moved);
    TbDisposeWindow(kept);
    CloseMainFrame();
  }
  // The handler is set apart from the frame and is not dropped by closing it, so it is taken off
  // here before other tests change the screen.
  TbSetScreenResizeHandler(nullptr);
}

// The product name of the program's resources titles the native window; a later copy's hand-over
// brings back a frame that was hidden.
TEST_F(FrameWindowTest, TheFrameIsTitledWithTheProductNameAndComesBackToTheFront) {
  EXPECT_EQ(FrameTitle(), "Q9Client");
  // A known other title first, so that the product name found afterwards must have been set by
  // opening the frame.
  DisplaySetNativeTitle("before");
  ASSERT_TRUE(CreateFrameWindow(nullptr));
  EXPECT_EQ(DisplayNativeTitle(), "Q9Client");
  DisplayShowWindow(gShellFrame.frameWindow, false);
  BringFrameToFront();
  EXPECT_TRUE(DisplayIsWindowShown(gShellFrame.frameWindow));
  CloseMainFrame();
  BringFrameToFront();  // without a frame: nothing
  EXPECT_EQ(gShellFrame.frameWindow, nullptr);
}

// While the frame is open its accelerators stand for the standard edit menu's items, when the menu is
// in the bar and the item enabled; the command keys of the menus still work beside them.
TEST_F(FrameWindowTest, TheFramesAcceleratorsChooseTheEditMenusItems) {
  const unsigned char title[] = "\x04" "Edit";
  TbMenuHandle edit = TbNewMenu(1704, title);
  // Pascal strings, each with its length in the first byte. Where the text begins with a hex digit
  // letter, as in Cut, Copy and Edit, the literal is split, or the escape would swallow that
  // letter. The separator counts as item 3, which makes Cut 4, Copy 5 and Paste 6.
  for (const char* item : {"\x04Undo", "\x04Redo", "\x01-", "\x03" "Cut", "\x04" "Copy", "\x05Paste"})
    TbAppendMenuItem(edit, reinterpret_cast<const unsigned char*>(item));
  TbSetMenuItemCommand(edit, 4, 'X');
  TbInsertMenu(edit, 0);
  // Modifiers must match exactly: Delete alone and Shift+Ctrl+Insert choose nothing, though
  // Shift+Delete and Ctrl+Insert do. Ctrl+X is the menu's own command key, kept as a contrast to
  // the accelerators.
  struct Case {
    const char* key;
    uint8_t keyCode, character;
    uint16_t modifiers;
    int16_t item;  // 0: no choice
  } const kCases[] = {
      {"Alt+Backspace", 0x33, 0x08, kTbOptionKey, 1}, {"Shift+Delete", 0x75, 0x7F, kTbShiftKey, 4},
      {"Ctrl+Insert", 0x72, 0x05, kTbCmdKey, 5},      {"Shift+Insert", 0x72, 0x05, kTbShiftKey, 6},
      {"Delete", 0x75, 0x7F, 0, 0},                   {"Shift+Ctrl+Insert", 0x72, 0x05, kTbShiftKey | kTbCmdKey, 0},
      {"Ctrl+X", 0x07, 'x', kTbCmdKey, 4},
  };
  auto choice = [](const Case& c) {
    TbEventRecord key{};
    key.what = kTbKeyDown;
    // The key code sits in the second byte and the character in the lowest, so Ctrl+X gives
    // 0x0778.
    key.message = uint32_t(c.keyCode) << 8 | c.character;
    key.modifiers = c.modifiers;
    return MenuKeyFromEvent(&key);
  };
  ASSERT_TRUE(StartFrameAndLayer(nullptr));
  // A choice carries the menu's id in the high 16 bits and the item in the low ones: Cut is 1704 *
  // 65536 + 4 = 111673348. No choice is 0.
  for (const Case& c : kCases) EXPECT_EQ(choice(c), c.item ? (1704 << 16) | c.item : 0) << c.key;
  TbDisableMenuItem(edit, 6);
  EXPECT_EQ(choice(kCases[3]), 0) << "a disabled item takes no accelerator";
  TbEnableMenuItem(edit, 6);
  CloseFrameAndLayer();
  EXPECT_EQ(choice(kCases[1]), 0) << "the accelerators go with the frame";
  EXPECT_EQ(choice(kCases[6]), (1704 << 16) | 4) << "the command key stays";
  // Takes the menu out of the bar, while the handle stays valid until TbDisposeMenu at the end.
  // The frame is then started again to show that the accelerators depend on the bar and not on the
  // menu's existence.
  TbDeleteMenu(1704);
  EXPECT_EQ(StartFrameAndLayer(nullptr), true);
  EXPECT_EQ(choice(kCases[1]), 0) << "without the edit menu in the bar";
  CloseFrameAndLayer();
  TbDisposeMenu(edit);
}

// The frame's start hands the layer the kinds of the program's own documents.
TEST_F(FrameWindowTest, StartingTheFrameHandsTheLayerTheProgramsDocumentKinds) {
  ASSERT_TRUE(StartFrameAndLayer(nullptr));
  const TbFileTypeEntry* table = TbGetFileTypeTable();
  ASSERT_NE(table, nullptr);
  // The table has no stored length here; an entry with type 0 ends it. The exact count below has
  // to change whenever a document kind is added or removed.
  int count = 0;
  while (table[count].type != 0) ++count;
  EXPECT_EQ(count, 16);
  EXPECT_EQ(table[0].type, TbFourCC("BAS5"));
  struct Case {
    TbTypeCode type;
    const char* extension;
    const char* description;
  } const kCases[] = {{TbFourCC("BAS5"), "Q9B", "Database v5"},
                      {TbFourCC("paTH"), "PTH", "Path file"},
                      {TbFourCC("Q9CB"), "QCX", "Carbon External Packages"}};
  for (const Case& c : kCases) {
    // Room for three letters and the terminating zero. The description comes back as a Pascal
    // string instead, so it is rebuilt from its length byte.
    char extension[4] = {};
    unsigned char description[256] = {};
    ASSERT_TRUE(FindFileType(c.type, extension, description)) << c.extension;
    EXPECT_STREQ(extension, c.extension);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(description + 1), description[0]), c.description) << c.extension;
  }
  CloseFrameAndLayer();
}

}  // namespace

namespace {

// Kept outside the fixture because the handler is a plain function with no access to the test
// object. It is cleared before each drop, so its size tells how often that one drop was handed
// over.
std::vector<std::string> gDropped;
void KeepDropped(const std::string& path) { gDropped.push_back(path); }

// The drop as the scheduler fetches it and hands it to the shell first.
TbEventRecord FetchDrop() {
  // Other events, such as those from opening a window, are discarded on the way. When the queue
  // runs out an empty event is returned, which the caller's check of what turns into a failure.
  TbEventRecord event{};
  while (TbGetNextEvent(kTbEveryEvent, &event))
    if (event.what == kTbDropEvent) return event;
  return TbEventRecord{};
}

TEST_F(MainFrameTest, AFileDroppedOnTheFrameIsADocumentToOpenAndADropOnAWindowStaysTheWindows) {
  ASSERT_TRUE(OpenMainFrame(nullptr));
  gDropped.clear();
  SetFrameDocumentHandler(KeepDropped);
  TbRect r{100, 100, 200, 300};
  TbWindowPtr window = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  ASSERT_NE(window, nullptr);
  const std::string longPath = "/tmp/" + std::string(300, 'p') + ".Q9B";
  // An empty handed means that the handler must not be called. Dropped text on the frame is the
  // case between: it is not handed over as a document, yet it is used up and not left for a
  // window.
  struct Case { DisplayPoint at; uint8_t kind; std::string text; std::string handed; bool leftForTheWindow; };
  const Case kCases[] = {
      {{400, 500}, kDisplayDropFile, "/tmp/Demo.Q9B", "/tmp/Demo.Q9B", false},
      {{400, 500}, kDisplayDropFile, longPath, longPath.substr(0, kDroppedPathLimit), false},
      {{400, 500}, kDisplayDropText, "some text", "", false},
      {{150, 200}, kDisplayDropFile, "/tmp/onTheWindow.Q9B", "", true},
  };
  for (const auto& c : kCases) {
    gDropped.clear();
    DisplayInjectDrop(c.at, c.kind, c.text.c_str());
    const TbEventRecord drop = FetchDrop();
    ASSERT_EQ(drop.what, kTbDropEvent) << c.text;
    // The shell looks at the event before any window does; for a drop on the frame it takes the
    // content and passes on a path of at most kDroppedPathLimit characters.
    NoteShellEvent(&drop);
    EXPECT_EQ(gDropped.size(), c.handed.empty() ? 0u : 1u) << c.text;
    if (!c.handed.empty() && !gDropped.empty()) EXPECT_EQ(gDropped[0], c.handed);
    uint8_t kind = 0;
    std::string left;
    // The event's message identifies the drop. Taking it succeeds while its content is still
    // there, so true means that the shell left it for the window and false that the shell already
    // took it.
    EXPECT_EQ(DisplayTakeDrop(drop.message, &kind, &left), c.leftForTheWindow) << c.text;
  }
  SetFrameDocumentHandler(nullptr);
  TbDisposeWindow(window);
}

}  // namespace
