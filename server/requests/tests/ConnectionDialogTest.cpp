// The server connection dialog worked by injected keys and clicks on the headless screen against a
// real server: a typed address connects, a wrong one shows the dialog again with the reason, a
// named server of "Q9NCTCP.INI" is chosen from the list by a click, by the arrow keys or by the
// name it starts with, and Cancel ends without a connection.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/connection/ConnectionDialog.h"
#include "app/connection/ConnectionFile.h"
#include "app/network/NetworkOptions.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostStopSignals.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTraps.h"
#include "platform/porting/TbWindows.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

// Dialog 4003 opens at (80, 100); its list lies at 66, 20 to 210, 400 in it, 16 pixels a row.
constexpr int kDialogTop = 80;
// Added to every dialog coordinate the tests use, as is the top: Click(270, 240) presses at screen
// row 350, column 340. A dialog that opened elsewhere would make the clicks and the pixel counts
// miss.
constexpr int kDialogLeft = 100;
constexpr int kListTop = 66;

// Injects one key-down per byte with key code 0. The tests call this before the dialog runs, so
// the keys wait in the input queue and the dialog takes them in the order they were injected.
void Type(const std::string& text) {
  for (char c : text) DisplayInjectKeyDown(uint8_t(c), 0);
}
// Character 8 is the backspace. The count has to cover the text standing in the field at that
// point of the script, or the next typed address would be added to what is left of it.
void Erase(size_t count) {
  for (size_t n = 0; n < count; ++n) DisplayInjectKeyDown(8, 0x33);
}
void Return() { DisplayInjectKeyDown(13, 0x24); }
void Escape() { DisplayInjectKeyDown(27, 0x35); }
// Takes the vertical offset first, then the horizontal one, both measured from the dialog's
// corner. Press and release fall on the same point, so the click cannot turn into a drag.
void Click(int v, int h) {
  const DisplayPoint at{.v = int16_t(kDialogTop + v), .h = int16_t(kDialogLeft + h)};
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}
// Rows count from 0 and begin one pixel below the list's top. Row 1 is clicked at 66 + 1 + 16 + 8
// = 91, the middle of the pixels 83 to 98.
void ClickRow(int row) { Click(kListTop + 1 + row * 16 + 8, 40); }

// All three colour bytes must be below 0x60, so a mid grey or a strong single colour does not
// count as text.
bool Dark(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
}
// Counts over a rectangle in dialog coordinates whose bottom and right edges are left out. The
// pixel reader takes the horizontal position first, the other way round from Click.
int DarkIn(int top, int left, int bottom, int right) {
  int n = 0;
  for (int v = top; v < bottom; ++v)
    for (int h = left; h < right; ++h) n += Dark(DisplayGetScreenPixel(kDialogLeft + h, kDialogTop + v)) ? 1 : 0;
  return n;
}

// What the dialog shows each time it waits for the user: the typed text, the status line and the
// dark pixels of the list's first rows.
struct Seen {
  std::string typed;
  std::string status;
  std::vector<int> rows;
  int prompt;      // the dark pixels of the line that says what to do
  int statusLines; // of the status's lines, those with dark pixels
};
// Global because the replaced trap routine has a fixed signature with no place for a context. A
// test that loops over cases clears it before each one, so front() and back() belong to the
// current case.
std::vector<Seen> gSeen;
// The routine that was installed before the test. WatchedModalStep passes every call on to it and
// TearDown puts it back.
TbTrapRoutine gModalStep = nullptr;

// The text arrives as a Pascal string: byte 0 holds the length and the characters follow, which is
// why 256 bytes are enough for the longest text of 255.
std::string ItemText(TbDialogPtr dialog, int16_t item) {
  unsigned char text[256];
  TbGetDialogItemText(dialog, item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Stands in for the modal dialog trap. It records the dialog before passing the call on, so an
// entry shows the state the next input will meet, and the first entry shows the dialog as it
// opened. When the front window is no dialog, nothing is recorded but the call still goes through.
void WatchedModalStep(TbModalFilterProc filter, int16_t* itemHit) {
  if (TbWindowPtr front = TbFrontWindow(); front && TbIsDialog(front)) {
    Seen s{ItemText(front, kConnectionTypedItem), ItemText(front, kConnectionStatusItem), {}, DarkIn(10, 20, 30, 400),
           (DarkIn(216, 20, 236, 400) > 0 ? 1 : 0) + (DarkIn(236, 20, 256, 400) > 0 ? 1 : 0)};
    // Row 0 is measured from 68 to 82 and row 1 from 84 to 98, which leaves out the outermost
    // pixel lines of a row so that a neighbour's drawing is not counted. Four rows are taken
    // because the list test needs the one below its three entries.
    for (int row = 0; row < 4; ++row) s.rows.push_back(DarkIn(kListTop + 2 + row * 16, 22, kListTop + 16 + row * 16, 398));
    gSeen.push_back(s);
  }
  reinterpret_cast<TbModalDialogProc>(gModalStep)(filter, itemHit);
}

class ConnectionDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input left by an earlier test would be taken before the keys of this one and shift its whole
    // script.
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    HostSetWindowsFolder(windows.Path());
    gSeen.clear();
    // The old address has to be read before the new one is set; otherwise WatchedModalStep would
    // find itself in gModalStep and call itself without end.
    gModalStep = TbGetTrapAddress(kTrapModalDialog, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap<TbModalDialogProc>(WatchedModalStep), kTrapModalDialog, kTbToolTrap);
  }
  void TearDown() override {
    TbSetTrapAddress(gModalStep, kTrapModalDialog, kTbToolTrap);
    CloseAllServerConnections();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    HostSetWindowsFolder("");
  }
  // The stream is a temporary, so the file is written and closed when the statement ends, before
  // the dialog can read it. A second call replaces the file.
  void NameServers(const std::string& lines) { std::ofstream(windows / kNamedServersFile) << "[Servers]\n" << lines; }
  TempFolder windows;
};

TEST_F(ConnectionDialog, ATypedAddressConnectsAndAWrongOneShowsTheDialogAgain) {
  TestServer server;
  ASSERT_TRUE(server.started);
  const std::string wrong = "127.0.0.1,1";
  // The whole session is queued here, ahead of the call that opens the dialog: the failing
  // address, Return, the backspaces, the good address, Return. The backspaces are needed because
  // the dialog comes back with the failed text still in its field.
  Type(wrong);
  Return();
  Erase(wrong.size());
  Type(server.Address());
  Return();
  ServerConnectionAnswer answer;
  ASSERT_TRUE(RunServerConnectionDialog("", nullptr, nullptr, &answer));
  EXPECT_EQ(answer.name, server.Address());
  EXPECT_EQ(answer.address, server.Address());
  ASSERT_NE(CurrentServerConnection(), nullptr) << "the calling process is connected";
  EXPECT_FALSE(CurrentServerConnection()->lost);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  // The first entry with a status is the first wait after the failed attempt, before any backspace
  // has been handled, so its typed text is still the wrong address.
  const auto failed = std::find_if(gSeen.begin(), gSeen.end(), [](const Seen& s) { return !s.status.empty(); });
  ASSERT_NE(failed, gSeen.end()) << "the dialog shown again after the failure";
  EXPECT_EQ(failed->typed, wrong) << "with the text that failed";
  EXPECT_NE(failed->status.find("could not be reached at " + wrong), std::string::npos) << failed->status;
  EXPECT_EQ(failed->statusLines, 2) << "the reason shown whole, on two lines";
  EXPECT_GT(gSeen.front().prompt, 50) << "the dialog says what to do";
  EXPECT_EQ(gSeen.front().statusLines, 0) << "no reason before a failure";
  EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ConnectionDialog, CancelEndsWithoutAConnection) {
  struct Case {
    const char* what;
    void (*act)();
  };
  const Case cases[] = {
      {"Escape", [] { Escape(); }},
      {"Cancel clicked", [] { Click(270, 240); }},  // Cancel: 264, 230 to 284, 310
      {"Connect with nothing typed, then Escape", [] {
         Return();
         Escape();
       }},
  };
  // The case that presses Return on an empty field has to stay last: gSeen is cleared at the start
  // of each case, and the checks after the loop read what that last case left.
  for (const Case& c : cases) {
    gSeen.clear();
    c.act();
    // The answer starts with a text other than the expected one, so a cancel that left the
    // caller's structure untouched would fail the check.
    ServerConnectionAnswer answer{"x", "x"};
    EXPECT_FALSE(RunServerConnectionDialog("", nullptr, nullptr, &answer)) << c.what;
    EXPECT_EQ(answer.address, "") << c.what;
    EXPECT_EQ(CurrentServerConnection(), nullptr) << c.what;
    EXPECT_EQ(TbGetWindowList(), nullptr) << c.what;
  }
  // That case waits at least twice: once as opened, and once more after Return was refused, now
  // with the status line set.
  ASSERT_GE(gSeen.size(), 2u);
  EXPECT_EQ(gSeen.back().status, "Choose a server or type its address first.") << "nothing to connect to";
  SetAlertsAllowed(false);
  gSeen.clear();
  ServerConnectionAnswer answer;
  EXPECT_FALSE(RunServerConnectionDialog("", nullptr, nullptr, &answer)) << "nobody to answer: as a cancel";
  // The expectation above does not leave the test when it fails, so the setting is put back either
  // way and does not reach later tests.
  SetAlertsAllowed(true);
  EXPECT_TRUE(gSeen.empty()) << "nothing waited";
}

TEST_F(ConnectionDialog, TheNamedServersAndThisComputerAreListedAndChosen) {
  TestServer server;
  ASSERT_TRUE(server.started);
  // The first entry leads to port 1 and the second to the running server. A choice that lands on
  // the wrong row therefore fails to connect instead of passing unnoticed.
  NameServers("Elsewhere=127.0.0.1,1\nAccounts=" + server.Address() + "\n");
  const std::vector<ServerListEntry> listed = ConnectionDialogServers();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "Elsewhere");
  EXPECT_EQ(listed[1].name, "Accounts");
  EXPECT_EQ(listed[1].address, server.Address());
  EXPECT_EQ(listed[2].name, "This computer") << "the component's local address";
  // Works out the expected port as the configured one when it is positive, else the default.
  const int32_t port = GetNetworkOption(kNetOptionPort) > 0 ? GetNetworkOption(kNetOptionPort) : kDefaultServerPort;
  EXPECT_EQ(listed[2].address, "127.0.0.1," + std::to_string(port)) << "at the server port";

  struct Case {
    const char* what;
    std::string select;
    void (*act)();
    std::string typedAtFirst;
  };
  // "Accounts" is row 1. With nothing selected at first, two presses of the down arrow (character
  // 31) reach it: the first selects row 0, the second row 1. The name "accounts" finds it in spite
  // of the case, and the field then shows the spelling of the file.
  const Case cases[] = {
      {"a click on its row", "", [] {
         ClickRow(1);
         Return();
       }, ""},
      {"the arrow keys", "", [] {
         DisplayInjectKeyDown(31, 0x7D);
         DisplayInjectKeyDown(31, 0x7D);
         Return();
       }, ""},
      {"selected by its name at first", "accounts", [] { Return(); }, "Accounts"},
      {"the first row tried, then the second clicked", "", [] {
         ClickRow(0);
         Return();
         ClickRow(1);
         Return();
       }, ""},
  };
  for (const Case& c : cases) {
    gSeen.clear();
    c.act();
    ServerConnectionAnswer answer;
    ASSERT_TRUE(RunServerConnectionDialog(c.select, nullptr, nullptr, &answer)) << c.what;
    EXPECT_EQ(answer.name, "Accounts") << c.what;
    EXPECT_EQ(answer.address, server.Address()) << c.what;
    ASSERT_FALSE(gSeen.empty()) << c.what;
    EXPECT_EQ(gSeen.front().typed, c.typedAtFirst) << c.what;
    for (int row = 0; row < 3; ++row) EXPECT_GT(gSeen.front().rows[size_t(row)], 20) << c.what << ": row " << row << " drawn";
    EXPECT_EQ(gSeen.front().rows[3], 0) << c.what << ": nothing below the list's last row";
    // Each case must make its own connection; one left open would still be there when the next
    // case runs.
    CloseAllServerConnections();
  }
  EXPECT_EQ(server.Stop(), 0);
}

// The attempt is the caller's: what it answers decides whether the dialog ends.
int16_t RefuseFirst(const std::string& address, void* context) {
  auto* tried = static_cast<std::vector<std::string>*>(context);
  // The address is noted before the answer is chosen, so the size is 1 during the first attempt,
  // which is refused with -9978, and 2 during the second, which is accepted with 0.
  tried->push_back(address);
  return tried->size() == 1 ? int16_t(-9978) : int16_t(0);
}

TEST_F(ConnectionDialog, TheCallersAttemptDecides) {
  Type("first,1");
  Return();
  // Seven backspaces for the seven characters of "first,1". Neither address needs a server,
  // because the test's own function answers the attempts.
  Erase(7);
  Type("second:2");
  Return();
  std::vector<std::string> tried;
  ServerConnectionAnswer answer;
  ASSERT_TRUE(RunServerConnectionDialog("", RefuseFirst, &tried, &answer));
  EXPECT_EQ(tried, (std::vector<std::string>{"first,1", "second:2"}));
  EXPECT_EQ(answer.address, "second:2");
  ASSERT_FALSE(gSeen.empty());
  // The last wait comes before the Return that succeeds, so the error of the first attempt is
  // still shown while the second address is typed.
  EXPECT_NE(gSeen.back().status.find("error -9978"), std::string::npos) << gSeen.back().status;
}

// The program is asked to quit while the dialog waits: by the close of the screen's window or by a
// signal. The dialog ends as a cancel, the request kept for the program; each runs in a child of
// its own, since the request cannot be taken back, and gives up after a bound.
TEST_F(ConnectionDialog, AQuitRequestEndsTheDialogAsACancel) {
  struct Case {
    const char* what;
    void (*ask)();
  };
  const Case cases[] = {
      {"the window closed", [] { DisplayInjectQuitRequest(); }},
      {"SIGINT", [] { raise(SIGINT); }},
      {"SIGTERM", [] { raise(SIGTERM); }},
  };
  for (const Case& c : cases) {
    // The statement runs in a child process. The alarm's signal ends a child that hangs, which
    // then fails the exit check instead of blocking the run. The handler is installed before the
    // signal is raised, and the request is already pending when the dialog opens. The child
    // reports through its exit status: 0 when the dialog cancelled, the request was kept and no
    // window was left.
    EXPECT_EXIT(
        {
          alarm(20);
          HostCatchStopSignals([](int) { RequestApplicationQuit(); });
          Type("127.0.0.1,");
          c.ask();
          ServerConnectionAnswer answer;
          const bool connected = RunServerConnectionDialog("", nullptr, nullptr, &answer);
          std::_Exit(!connected && ApplicationQuitRequested() && TbGetWindowList() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.what;
  }
}

// What each attempt saw: the text tried and whether the list's focus frame was drawn.
struct Attempt {
  std::string address;
  bool listFocused;
};
int16_t RefuseFirstSeeingTheFocus(const std::string& address, void* context) {
  auto* tried = static_cast<std::vector<Attempt>*>(context);
  // Reads one line of pixels, two above the list's top and 360 wide, while the dialog is still on
  // the screen. More than 300 dark pixels there mean the frame is drawn.
  tried->push_back(Attempt{address, DarkIn(kListTop - 2, 30, kListTop - 1, 390) > 300});
  return tried->size() == 1 ? int16_t(-9978) : int16_t(0);
}

TEST_F(ConnectionDialog, TabMovesTheFocusToTheListAndTypingBringsItBack) {
  // The first Return comes with "ab" typed and the focus on the list. After the refusal "c" is
  // typed with the focus still there, which gives "abc" and takes the focus back to the field. Two
  // more Tabs go to the list and return, so the second attempt sees no frame.
  Type("ab");
  DisplayInjectKeyDown(9, 0x30);
  Return();
  Type("c");
  DisplayInjectKeyDown(9, 0x30);
  DisplayInjectKeyDown(9, 0x30);
  Return();
  std::vector<Attempt> tried;
  ServerConnectionAnswer answer;
  ASSERT_TRUE(RunServerConnectionDialog("", RefuseFirstSeeingTheFocus, &tried, &answer));
  ASSERT_EQ(tried.size(), 2u);
  EXPECT_EQ(tried[0].address, "ab") << "no tab typed";
  EXPECT_TRUE(tried[0].listFocused) << "Tab moved the focus to the list";
  EXPECT_EQ(tried[1].address, "abc") << "the letter went to the field";
  EXPECT_FALSE(tried[1].listFocused) << "Tab twice: the field's again";
}

}  // namespace
