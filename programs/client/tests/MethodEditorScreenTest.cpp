// The method editor in Q9Client on a desktop (Xvfb, the SDL2 screen), against a real Q9Server: the
// design command file beside the client's copy of the structure opens a project method in its editor
// window, where real X keys replace its text (a command's name completed by the type-ahead), undo a
// typing run, replace a word through the replace dialog and save; the method is then chosen in the execute-method dialog and runs its new version on
// the client, which the test sees by the semaphore that version takes on the server. A method typed
// the same way with TRACE at its head stops in the debugger window until Command-R is typed there. A
// third run goes through the editor's own tools: its first panel's list, its context menu's go-to-line,
// F1's help and its run button; a fourth marks a line in the margin and drags a line with the mouse; a
// fifth runs a method marked in the margin, which stops in the debugger; a sixth gives a panel another
// kind of list from its title's menu, and a seventh splits the editor into two panes by real drags.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/DesktopScripts.h"
#include "programs/client/tests/DemoClientScreen.h"
#include "tests/LoopbackPort.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

// The tests of this folder's helper take ports from their own range, and the screen its own display.
constexpr uint16_t kFirstPort = 21100, kLastPort = 21199;
const int kDisplay = FreeXDisplay();
// The debugger's test has a range and a display of its own.
constexpr uint16_t kDebuggerFirstPort = 21700, kDebuggerLastPort = 21799;
const int kDebuggerDisplay = FreeXDisplay();
// The demo's method that sorts first in the execute-method dialog.
constexpr int16_t kEditedMethod = 10;

// The demo database a first run of the server makes, then served on ports of the range.
uint16_t PrepareDemo(const std::string& dataHome, std::string* structure, uint16_t firstPort = kFirstPort,
                     uint16_t lastPort = kLastPort) {
  return DemoOnPortOfRange(dataHome, structure, DemoPortRange{firstPort, lastPort});
}

// The bytes of the method's code in the structure file as the server left it; empty when it has none.
std::string StoredMethodBytes(const std::string& structure, int16_t method) {
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref == 0) return {};
  UsePseudoResFile(ref);
  TbHandle code = Get1PseudoResource(TbFourCC("CCQ9"), method);
  const std::string stored = code && *code ? std::string(*code, size_t(TbGetHandleSize(code))) : std::string();
  ClosePseudoResFile(ref, false);
  return stored;
}

// A connection of the Designer's that asks the server for a semaphore's owner (mode 0) or takes it (1).
class SemaphoreAsker {
 public:
  explicit SemaphoreAsker(const std::string& address) {
    if (OpenServerConnection(address.c_str(), &fConnection) != 0) return;
    uint8_t session[kSessionBlockBytes] = {};
    session[kSessionUserName] = 8;
    std::memcpy(session + kSessionUserName + 1, "Designer", 8);
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestSessionUser, session, kSessionBlockBytes, 0, 0))
      TbDisposeHandle(h);
    fOpen = LastRequestError() == 0;
  }
  int16_t Semaphore(const char* name, int16_t mode) {
    if (!fOpen) return -1;
    uint8_t block[kSemaphoreNameBytes + 6] = {};
    block[0] = uint8_t(std::strlen(name));
    std::memcpy(block + 1, name, block[0]);
    std::memcpy(block + kSemaphoreNameBytes + 4, &mode, 2);
    int16_t answer = -1;
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestSemaphore, block, sizeof block, 0, 0)) {
      if (TbGetHandleSize(h) >= 2) std::memcpy(&answer, *h, 2);
      TbDisposeHandle(h);
    }
    return answer;
  }

 private:
  ServerConnection fConnection;
  bool fOpen = false;
};

// The client holding the semaphore once a run took it, waited for until the script ends: 0 for none.
int16_t HolderOnceTaken(SemaphoreAsker& asker, const TempFolder& out, const char* name) {
  int16_t holder = 0;
  for (int i = 0; i < 1200 && holder <= 0 && !std::filesystem::exists(out / "status"); ++i) {
    holder = asker.Semaphore(name, 0);
    if (holder <= 0) usleep(100000);
  }
  return holder;
}

// The head of an editing script: the editor opened, focused, its text selected.
constexpr const char* kOpenedEditorScript = R"script(log=lines
until_line "opens in the method editor"
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled opened
xdotool mousemove --window "$id" 300 126 click 1
xdotool key --delay 80 ctrl+a
)script";

// The tail of an editing script: saved once the screen shows more than the image named by "last", then
// closed by its close box.
constexpr const char* kSaveAndCloseScript = R"script(xdotool key --delay 80 ctrl+s
settled saved "$last"
xdotool mousemove --window "$id" 72 49 click 1
settled closed saved.xwd
)script";

// The editor window lies at its default place: its content at (60, 60) of the screen, the editor's
// area 56 pixels below the content's top. The script waits for the test's semaphore between runs.
// The caret blinks: a look that differs from the one before only by it is no new state (a save shows
// nothing else, and the editor must be gone before the menus of user mode are used).
constexpr const char* kEditScript = R"script(restless=1
xdotool type --delay 40 '<>held:=semaphore test and s'
xdotool key --delay 80 Tab
xdotool type --delay 40 '("zzz ran")'
xdotool key --delay 80 Return
xdotool type --delay 40 'repeat'
xdotool key --delay 80 Return
xdotool type --delay 40 'until (semaphore test("test done"))'
xdotool key --delay 80 End
xdotool type --delay 40 'vjunk'
xdotool key --delay 80 ctrl+z
settled typed
xdotool key --delay 80 ctrl+Home
xdotool key --delay 80 ctrl+r
settled dialog typed.xwd
xdotool type --delay 40 'zzz'
xdotool key --delay 80 Tab
xdotool type --delay 40 'edited'
xdotool key --delay 80 Return
settled replaced dialog.xwd
xdotool key --delay 80 ctrl+s
settled saved
xdotool mousemove --window "$id" 72 49 click 1
settled closed saved.xwd
)script";

// The editor closed, the form's window is in front with the File menu of user mode; its second item
// opens the execute-method dialog (centred on the screen), whose list begins with the edited method:
// chosen, Return runs it. A loaded machine may show the form alone for a while once the menu has gone
// and before the dialog comes: the window is waited for until it shows neither.
// The script then waits for the test to have seen the method run.
constexpr const char* kExecuteScript = R"script(xdotool mousemove --window "$id" 20 8 click 1
settled menu closed.xwd
xdotool mousemove --window "$id" 60 44 click 1
settled execute menu.xwd
settled execute closed.xwd
xdotool mousemove --window "$id" 420 194 click 1
settled chosen execute.xwd
xdotool key --delay 80 Return
)script";
constexpr const char* kWaitScript = R"script(for n in $(seq 600); do [ -e "$out/seen" ] && break; sleep 0.1; done
)script";

// The method the debugger test types: it stops at its first line, then takes a semaphore and holds
// it until the test is done. Its caret blinks as the edit script's does.
constexpr const char* kTraceScript = R"script(restless=1
xdotool type --delay 40 'trace'
xdotool key --delay 80 Return
xdotool type --delay 40 '<>held:=semaphore test and s'
xdotool key --delay 80 Tab
xdotool type --delay 40 '("debugger went on")'
xdotool key --delay 80 Return
xdotool type --delay 40 'repeat'
xdotool key --delay 80 Return
xdotool type --delay 40 'until (semaphore test("test done"))'
settled typed
xdotool key --delay 80 ctrl+s
settled saved
xdotool mousemove --window "$id" 72 49 click 1
settled closed saved.xwd
)script";

// The debugger window in front: the test looks, then Command-R goes on.
constexpr const char* kGoOnScript = R"script(settled stopped chosen.xwd
touch "$out/stopped"
for n in $(seq 600); do [ -e "$out/checked" ] && break; sleep 0.1; done
xdotool key --delay 80 ctrl+r
)script";

// Q9Client under Xvfb on the display, started in the background with the script (after the script
// head and the desktop functions), against the server on the port; its command file opens the
// edited method in the method editor.
void StartScriptedClient(const TempFolder& folder, const TempFolder& out, uint16_t port, const std::string& script,
                         int display) {
  const std::string address = "127.0.0.1," + std::to_string(port);
  const std::filesystem::path clientFolder = folder / ("q9/Client/127_0_0_1_" + std::to_string(port));
  std::filesystem::create_directories(clientFolder);
  const int16_t record[2] = {1, kEditedMethod};
  std::ofstream(clientFolder / "Structure.LOCQ.cmd", std::ios::binary).write(reinterpret_cast<const char*>(record), 4);
  std::filesystem::create_directories(out / "config");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=0,0,1000,760\n";
  std::ofstream(out / "client.sh") << kDemoClientScriptHead << kDesktopScriptFunctions << script
                                   << "kill -TERM \"$pid\"\nwait \"$pid\"\n";
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  const std::string command = "Q9_APPLICATION_FOLDER='" + (out / "program") + "' XDG_DATA_HOME='" + folder.Path() +
                              "' timeout 150 xvfb-run -n " + std::to_string(display) +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "client.sh") + "' '" + Q9_CLIENT_PROGRAM +
                              "' '" + out.Path() + "' '" + address + "' 2>'" + (out / "xvfb-stderr") + "'; echo $? > '" +
                              (out / "status") + "'";
  ASSERT_EQ(std::system(("(" + command + ") &").c_str()), 0);
}

}  // namespace

// The edit script run on a display and ports of its own: the saved method, chosen in the
// execute-method dialog, runs in its new version, its word replaced.
void ExpectEditedMethodRuns(const std::string& editScript, uint16_t firstPort, uint16_t lastPort, int display) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, firstPort, lastPort);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  SemaphoreAsker asker(address);
  ASSERT_EQ(asker.Semaphore("test done", 0), 0);
  // The script runs beside the test, which watches the server for the semaphore the new version takes.
  TempFolder out;
  StartScriptedClient(folder, out, port, std::string(kOpenedEditorScript) + editScript + kExecuteScript + kWaitScript, display);
  const int16_t holder = HolderOnceTaken(asker, out, "edited ran");
  EXPECT_GT(holder, 0) << "the saved method ran in its new version, its word replaced";
  EXPECT_EQ(asker.Semaphore("zzz ran", 0), 0) << "the word before the replacement";
  EXPECT_EQ(asker.Semaphore("test done", 1), 0);
  std::ofstream(out / "seen") << "seen\n";
  for (int i = 0; i < 600 && !std::filesystem::exists(out / "status"); ++i) usleep(100000);
  const std::string lines = ReadText(out / "lines");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
}

TEST(MethodEditorScreen, AMethodEditedWithRealKeysIsSavedAndRunsInItsNewVersion) {
  ExpectEditedMethodRuns(kEditScript, kFirstPort, kLastPort, kDisplay);
}

namespace {

// The toolbar's test has a range and a display of its own.
constexpr uint16_t kToolbarFirstPort = 27200, kToolbarLastPort = 27299;
const int kToolbarDisplay = FreeXDisplay();

// The edit script with a click on the toolbar's Expand button (its centre 14 pixels below the
// content's top, 262 from its left) just before Ctrl+R: the keys still reach the method text. The
// word to be replaced comes from the first clipboard slot (its button's centre 40 pixels below the
// content's top, 252 from its left): typed and selected, Shift+click stores it, a click pastes it.
std::string ToolbarClickedEditScript() {
  std::string script = kEditScript;
  const auto replace = [&script](const std::string& what, const std::string& with) {
    const size_t at = script.find(what);
    if (at != std::string::npos) script.replace(at, what.size(), with);
  };
  const std::string first = "xdotool type --delay 40 '<>held:=semaphore test and s'\n";
  replace(first, "xdotool type --delay 40 'zzz'\nxdotool key --delay 80 shift+Home\nsettled word\n"
                 "xdotool keydown shift mousemove --window \"$id\" 312 100 click 1 keyup shift\nsettled stored\n" +
                     first);
  // Pasted into the finished line, as a paste reads its line again.
  replace("xdotool type --delay 40 '(\"zzz ran\")'\n",
          "xdotool type --delay 40 '(\" ran\")'\nxdotool key --delay 80 Left Left Left Left Left Left\n"
          "xdotool mousemove --window \"$id\" 312 100 click 1\nsettled pasted\nxdotool key --delay 80 End\n");
  replace("xdotool key --delay 80 ctrl+r\n",
          "xdotool mousemove --window \"$id\" 322 74 click 1\nsettled clicked\nxdotool key --delay 80 ctrl+r\n");
  return script;
}

}  // namespace

// A click on a toolbar button leaves the keys to the method: Ctrl+R typed right after it opens the
// replace dialog, whose replacement the saved method then runs with; the word it replaces was put
// there from a clipboard slot, which only a real Shift+click fills.
TEST(MethodEditorScreen, AfterAToolbarClickTheEditorsKeysStillReachTheMethodAndItsSlotsPaste) {
  ExpectEditedMethodRuns(ToolbarClickedEditScript(), kToolbarFirstPort, kToolbarLastPort, kToolbarDisplay);
}

// A method typed by the script stops in the debugger window when it runs, before the line that takes
// the semaphore; Command-R typed into the window lets it go on and take it.
void ExpectStopUntilGoOn(const std::string& script, const char* semaphore, uint16_t firstPort, uint16_t lastPort,
                         int display) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, firstPort, lastPort);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  SemaphoreAsker asker(address);
  ASSERT_EQ(asker.Semaphore("test done", 0), 0);
  TempFolder out;
  StartScriptedClient(folder, out, port,
                      std::string(kOpenedEditorScript) + script + kExecuteScript + kGoOnScript + kWaitScript, display);
  for (int i = 0; i < 1200 && !std::filesystem::exists(out / "stopped") && !std::filesystem::exists(out / "status"); ++i)
    usleep(100000);
  ASSERT_TRUE(std::filesystem::exists(out / "stopped"))
      << ReadText(out / "lines") << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  usleep(500000);
  EXPECT_EQ(asker.Semaphore(semaphore, 0), 0) << "the method waits in the debugger before the line";
  XwdImage stopped, chosen;
  ASSERT_TRUE(ReadXwd(out / "stopped.xwd", &stopped) && ReadXwd(out / "chosen.xwd", &chosen));
  EXPECT_NE(stopped.pixels, chosen.pixels) << "the debugger window is shown";
  std::ofstream(out / "checked") << "checked\n";
  int16_t holder = 0;
  for (int i = 0; i < 600 && holder <= 0 && !std::filesystem::exists(out / "status"); ++i) {
    holder = asker.Semaphore(semaphore, 0);
    if (holder <= 0) usleep(100000);
  }
  EXPECT_GT(holder, 0) << "Command-R let the method go on to its next line";
  EXPECT_EQ(asker.Semaphore("test done", 1), 0);
  std::ofstream(out / "seen") << "seen\n";
  for (int i = 0; i < 600 && !std::filesystem::exists(out / "status"); ++i) usleep(100000);
  EXPECT_EQ(ReadText(out / "status"), "0\n") << ReadText(out / "lines") << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
}

// The debugger with real input: a typed method whose first line is TRACE stops in the debugger window
// when it runs, before the line that takes the semaphore; Command-R typed into the window lets it go on.
TEST(MethodEditorScreen, TraceStopsTheMethodInTheDebuggerUntilTheUserGoesOn) {
  ExpectStopUntilGoOn(kTraceScript, "debugger went on", kDebuggerFirstPort, kDebuggerLastPort, kDebuggerDisplay);
}

namespace {

// The margin and the drags with real input, on a display and ports of their own.
constexpr uint16_t kMarginFirstPort = 25900, kMarginLastPort = 25999;
const int kMarginDisplay = FreeXDisplay();

// Three lines typed; a click in the margin of the second (the editor's area begins at (64, 116) of the
// screen, its margin 14 pixels wide, its text 31 pixels in) marks it; a triple click takes the third
// line, which the mouse, pressed again once the double-click time is over, drags to the start of the
// first; the method is saved.
constexpr const char* kMarginScript = R"script(xdotool type --delay 40 'vFirst:=1'
xdotool key --delay 80 Return
xdotool type --delay 40 'vSecond:=2'
xdotool key --delay 80 Return
xdotool type --delay 40 'vThird:=3'
xdotool key --delay 80 Return
settled typed
xdotool mousemove --window "$id" 68 141 click 1
settled marked typed.xwd
xdotool mousemove --window "$id" 120 158 click --repeat 3 --delay 60 1
settled selected marked.xwd
sleep 1
xdotool mousemove --window "$id" 120 158 mousedown 1
sleep 0.3
for y in 154 146 136 126 120; do xdotool mousemove --window "$id" 110 $y; sleep 0.1; done
xdotool mousemove --window "$id" 96 119
sleep 0.3
xdotool mouseup 1
settled dropped selected.xwd
last=dropped.xwd
)script";

}  // namespace

// The margin and a drag with the real mouse: the click in the margin draws the breakpoint's mark there,
// and the third line, dragged to the start of the first, is stored first when the method is saved.
TEST(MethodEditorScreen, AMarginClickMarksTheLineAndALineDraggedByTheMouseMovesThere) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, kMarginFirstPort, kMarginLastPort);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  TempFolder out;
  StartScriptedClient(folder, out, port, std::string(kOpenedEditorScript) + kMarginScript + kSaveAndCloseScript,
                      kMarginDisplay);
  for (int i = 0; i < 1500 && !std::filesystem::exists(out / "status"); ++i) usleep(100000);
  EXPECT_EQ(ReadText(out / "status"), "0\n") << ReadText(out / "lines") << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  XwdImage typed, marked;
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed) && ReadXwd(out / "marked.xwd", &marked));
  const auto red = [](const XwdImage& image) {
    int n = 0;
    for (uint32_t y = 133; y < 150; ++y)
      for (uint32_t x = 64; x < 78; ++x) {
        const uint32_t p = image.At(x, y);
        n += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
      }
    return n;
  };
  EXPECT_EQ(red(typed), 0);
  EXPECT_GT(red(marked), 10) << "the mark in the second line's margin";
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  const std::string stored = StoredMethodBytes(structure, kEditedMethod);
  ASSERT_FALSE(stored.empty());
  const size_t first = stored.find("vFirst"), second = stored.find("vSecond"), third = stored.find("vThird");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(third, first) << "the dragged line comes first";
  EXPECT_LT(first, second);
}

namespace {

// The run stopped at the margin's breakpoint has a display and ports of its own, so that it may run
// beside the margin's other test.
constexpr uint16_t kStopFirstPort = 26700, kStopLastPort = 26799;
const int kStopDisplay = FreeXDisplay();

// The method typed after the head, then a click in the margin of its second line sets the breakpoint.
constexpr const char* kStopScript = R"script(xdotool type --delay 40 'vA:=1'
xdotool key --delay 80 Return
xdotool type --delay 40 '<>held:=semaphore test and s'
xdotool key --delay 80 Tab
xdotool type --delay 40 '("margin went on")'
xdotool key --delay 80 Return
xdotool type --delay 40 'repeat'
xdotool key --delay 80 Return
xdotool type --delay 40 'until (semaphore test("test done"))'
settled typed
xdotool mousemove --window "$id" 68 141 click 1
settled marked typed.xwd
last=marked.xwd
)script";

}  // namespace

// The breakpoint of the margin, clicked with the real mouse, stops the saved method run from the
// execute-method dialog before the marked line, until Command-R lets it go on.
TEST(MethodEditorScreen, TheBreakpointClickedInTheMarginStopsTheRunInTheDebugger) {
  ExpectStopUntilGoOn(std::string(kStopScript) + kSaveAndCloseScript, "margin went on", kStopFirstPort, kStopLastPort,
                      kStopDisplay);
}

namespace {

// The breakpoint's properties with real input, on a display and ports of their own.
constexpr uint16_t kPropertiesFirstPort = 28600, kPropertiesLastPort = 28699;
const int kPropertiesDisplay = FreeXDisplay();

// The method of the stop's test; an Alt-click in the margin of its second line opens the new
// breakpoint's properties (their form centred in front), where the condition typed (true when the
// line runs) and Return's OK keep it: a cancel, or no dialog at all, would take it back.
std::string PropertiesScript() {
  std::string script = kStopScript;
  const std::string click = "xdotool mousemove --window \"$id\" 68 141 click 1\nsettled marked typed.xwd\nlast=marked.xwd\n";
  const size_t at = script.find(click);
  if (at == std::string::npos) return {};
  script.replace(at, click.size(),
                 "xdotool keydown alt mousemove --window \"$id\" 68 141 click 1 keyup alt\n"
                 "settled properties typed.xwd\n"
                 "xdotool type --delay 40 'vA=1'\n"
                 "xdotool key --delay 80 Return\n"
                 "settled marked properties.xwd\n"
                 "last=marked.xwd\n");
  return script;
}

}  // namespace

// An Alt-click in the margin opens the breakpoint's properties in the running program; accepted with a
// condition that holds, the breakpoint stops the run before its line until Command-R lets it go on.
TEST(MethodEditorScreen, TheMarginsAltClickOpensTheBreakpointsPropertiesAndTheAcceptedBreakpointStops) {
  const std::string script = PropertiesScript();
  ASSERT_FALSE(script.empty()) << "the stop's script changed";
  ExpectStopUntilGoOn(script + kSaveAndCloseScript, "margin went on", kPropertiesFirstPort, kPropertiesLastPort,
                      kPropertiesDisplay);
}

namespace {

// The editor's tools with real input, on a display and ports of their own.
constexpr uint16_t kToolsFirstPort = 21600, kToolsLastPort = 21699;
const int kToolsDisplay = FreeXDisplay();

// The editor's text replaced by a loop and a comment that the first panel's first table, double-clicked,
// ends (the panel's list from x 490 and y 59 of the window's content at its default size); the context menu's "Go to Line..." (its eleventh item, ten
// rows of 18 pixels below the press) asks for line 1, where the semaphore line is typed in front; F1
// inside the call's parentheses opens the help page of the command through the browser's stand-in;
// the run button runs the method, which the test sees by its semaphore.
constexpr const char* kToolsScript = R"script(xdotool type --delay 40 'repeat'
xdotool key --delay 80 Return
xdotool type --delay 40 'until (semaphore test("test done"))'
xdotool key --delay 80 Return
xdotool type --delay 40 '`'
settled typed
xdotool mousemove --window "$id" 660 129 click --repeat 2 --delay 60 1
settled inserted typed.xwd
xdotool mousemove --window "$id" 300 126 mousedown 3
sleep 0.3
xdotool mousemove --window "$id" 304 316
sleep 0.3
xdotool mouseup 3
settled request inserted.xwd
xdotool type --delay 40 '1'
xdotool key --delay 80 Return
settled line request.xwd
xdotool key --delay 80 Home
xdotool type --delay 40 '<>held:=semaphore test and s'
xdotool key --delay 80 Tab
xdotool type --delay 40 '("me3 ran")'
xdotool key --delay 80 Return
xdotool key --delay 80 Up End Left Left F1
for n in $(seq 100); do [ -s "$out/help-url" ] && break; sleep 0.1; done
settled helped
xdotool mousemove --window "$id" 94 74 click 1
settled ran helped.xwd
for n in $(seq 600); do [ -e "$out/seen" ] && break; sleep 0.1; done
)script";

}  // namespace

TEST(MethodEditorScreen, TheContextMenuGoesToALineF1OpensTheHelpAndTheRunButtonRunsTheMethod) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, kToolsFirstPort, kToolsLastPort);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  const std::filesystem::path clientFolder = folder / ("q9/Client/127_0_0_1_" + std::to_string(port));
  std::filesystem::create_directories(clientFolder);
  const int16_t record[2] = {1, kEditedMethod};
  std::ofstream(clientFolder / "Structure.LOCQ.cmd", std::ios::binary).write(reinterpret_cast<const char*>(record), 4);

  TempFolder out;
  std::filesystem::create_directories(out / "config");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=0,0,1000,760\n";
  // The browser's stand-in notes the address it is given.
  std::ofstream(out / "browser.sh") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (out / "help-url") << "'\n";
  std::filesystem::permissions(out / "browser.sh", std::filesystem::perms::owner_all);
  std::ofstream(out / "client.sh") << kDemoClientScriptHead << kDesktopScriptFunctions << kOpenedEditorScript << kToolsScript
                                   << "kill -TERM \"$pid\"\nwait \"$pid\"\n";
  SemaphoreAsker asker(address);
  ASSERT_EQ(asker.Semaphore("test done", 0), 0);
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  std::ofstream(out / "program/Q9Client Help.htm") << "<html><body>Help</body></html>\n";
  const std::string command = "Q9_BROWSER='" + (out / "browser.sh") + "' Q9_APPLICATION_FOLDER='" + (out / "program") +
                              "' XDG_DATA_HOME='" + folder.Path() + "' timeout 150 xvfb-run -n " +
                              std::to_string(kToolsDisplay) + " -s '-screen 0 1024x768x24' bash '" + (out / "client.sh") +
                              "' '" + Q9_CLIENT_PROGRAM + "' '" + out.Path() + "' '" + address + "' 2>'" +
                              (out / "xvfb-stderr") + "'; echo $? > '" + (out / "status") + "'";
  ASSERT_EQ(std::system(("(" + command + ") &").c_str()), 0);
  int16_t holder = 0;
  for (int i = 0; i < 1200 && holder <= 0 && !std::filesystem::exists(out / "status"); ++i) {
    holder = asker.Semaphore("me3 ran", 0);
    if (holder <= 0) usleep(100000);
  }
  EXPECT_GT(holder, 0) << "the run button ran the method with the line typed at line 1";
  EXPECT_EQ(asker.Semaphore("test done", 1), 0);
  std::ofstream(out / "seen") << "seen\n";
  for (int i = 0; i < 600 && !std::filesystem::exists(out / "status"); ++i) usleep(100000);
  const std::string url = ReadText(out / "help-url");
  EXPECT_NE(url.find("Q9Client%20Help.htm#"), std::string::npos) << url;
  EXPECT_GT(std::atoi(url.substr(url.find('#') + 1).c_str()), 0) << "at the command's topic: " << url;
  const std::string lines = ReadText(out / "lines");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  // The method as the server stored it holds the comment with the first panel's first table.
  const std::string stored = StoredMethodBytes(structure, kEditedMethod);
  EXPECT_NE(stored.find("[Customers]"), std::string::npos) << "the panel's table in the comment";
}

namespace {

// The panels' test with real input, on a display and ports of its own.
constexpr uint16_t kPanelsFirstPort = 25800, kPanelsLastPort = 25899;
const int kPanelsDisplay = FreeXDisplay();

// The method's text becomes a comment's mark; a click on the fourth panel's title button (x 470 of the
// content, the panel from y 374) pops up its kinds, where Down and Return choose the first, the tables
// and their fields. The column's splitter (x 465 to 469) dragged 60 pixels to the left brings the
// panel's list under x 440, where the editor stood before: a double click there on the panel's first
// line inserts that table at the caret only once both the chosen list and the drag have been taken.
const std::string kPanelsScript = std::string(kOpenedEditorScript) + R"script(xdotool type --delay 40 '`'
settled typed opened.xwd
xdotool mousemove --window "$id" 539 487 click 1
settled menu typed.xwd
xdotool key --delay 80 Down Return
settled chosen menu.xwd
xdotool mousemove --window "$id" 527 286 mousedown 1
sleep 0.2
xdotool mousemove --window "$id" 500 286
sleep 0.2
xdotool mousemove --window "$id" 467 286
sleep 0.2
xdotool mouseup 1
settled dragged chosen.xwd
xdotool mousemove --window "$id" 510 447 click --repeat 2 --delay 60 1
settled inserted dragged.xwd
xdotool key --delay 80 ctrl+s
settled saved inserted.xwd
xdotool mousemove --window "$id" 72 49 click 1
settled closed saved.xwd
)script";

}  // namespace

TEST(MethodEditorScreen, APanelShowsTheListChosenInItsTitlesMenuWhereADraggedSplitterLetsADoubleClickInsert) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, kPanelsFirstPort, kPanelsLastPort);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  TempFolder out;
  StartScriptedClient(folder, out, port, kPanelsScript, kPanelsDisplay);
  for (int i = 0; i < 1500 && !std::filesystem::exists(out / "status"); ++i) usleep(100000);
  const std::string lines = ReadText(out / "lines");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  const std::string stored = StoredMethodBytes(structure, kEditedMethod);
  EXPECT_NE(stored.find("[Customers]"), std::string::npos)
      << "the chosen list's first table in the comment, double-clicked where the dragged splitter uncovered it";
}

namespace {

// The splitter's test has a range and a display of its own.
constexpr uint16_t kSplitFirstPort = 26200, kSplitLastPort = 26299;
const int kSplitDisplay = FreeXDisplay();
// The editor's split box lies atop its vertical bar, at (508, 116) of the window, 16 by 5 pixels.
constexpr int kSplitBoxX = 516, kSplitBoxY = 118, kSplitDistance = 150;

// The split box dragged down by the distance, then the bar dragged back to the top.
constexpr const char* kSplitScript = R"script(log=lines
until_line "opens in the method editor"
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled opened
xdotool mousemove --window "$id" 516 118 mousedown 1
sleep 0.2
xdotool mousemove --window "$id" 516 186
sleep 0.2
xdotool mousemove --window "$id" 516 268
sleep 0.2
xdotool mouseup 1
settled split "$out/opened.xwd"
xdotool mousemove --window "$id" 300 268 mousedown 1
sleep 0.2
xdotool mousemove --window "$id" 300 206
sleep 0.2
xdotool mousemove --window "$id" 300 121
sleep 0.2
xdotool mouseup 1
settled joined "$out/split.xwd"
)script";

}  // namespace

TEST(MethodEditorScreen, TheEditorSplitsIntoTwoPanesOfTheMethodByRealDrags) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, kSplitFirstPort, kSplitLastPort);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  TempFolder out;
  StartScriptedClient(folder, out, port, kSplitScript, kSplitDisplay);
  for (int i = 0; i < 1500 && !std::filesystem::exists(out / "status"); ++i) usleep(100000);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  XwdImage opened, split, joined;
  ASSERT_TRUE(ReadXwd(out / "opened.xwd", &opened));
  ASSERT_TRUE(ReadXwd(out / "split.xwd", &split));
  ASSERT_TRUE(ReadXwd(out / "joined.xwd", &joined));
  // The bar lies the distance below the splitter's top, across the editor: one face from side to side.
  const uint32_t barTop = uint32_t(kSplitBoxY - 2 + kSplitDistance);
  EXPECT_GT(ChangedPixels(opened, split, 100, barTop, 400, barTop + 5), 600) << "the split bar";
  const uint32_t face = split.At(100, barTop + 2);
  int differing = 0;
  for (uint32_t x = 100; x < 400; ++x) differing += split.At(x, barTop + 2) != face;
  EXPECT_EQ(differing, 0) << "the bar is one face across the editor";
  EXPECT_GT(ChangedPixels(opened, split, uint32_t(kSplitBoxX - 8), barTop + 5, uint32_t(kSplitBoxX + 8), barTop + 12),
            20)
      << "the lower pane's split box and bar beside it";
  // Dragged to the top, the bar goes and the editor is one pane again.
  EXPECT_EQ(ChangedPixels(opened, joined, 100, barTop, 400, barTop + 5), 0) << "no bar left";
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
}

namespace {

// The side lists' and properties' test has a display and ports of its own.
constexpr uint16_t kListsFirstPort = 26250, kListsLastPort = 26299;
const int kListsDisplay = FreeXDisplay();

// The toolbar's "Lists" button (x 731, y 74 of the window) hides the side lists and shows them again;
// its "Properties" button (x 499) opens the method's properties, where the name typed and Return
// rename the method, which the editor's title shows.
const std::string kListsScript = std::string(kOpenedEditorScript) + R"script(xdotool mousemove --window "$id" 731 74 click 1
settled hidden opened.xwd
xdotool mousemove --window "$id" 731 74 click 1
settled shown hidden.xwd
xdotool mousemove --window "$id" 499 74 click 1
settled dialog shown.xwd
xdotool key --delay 80 ctrl+a
xdotool type --delay 40 'RenamedOnScreen'
xdotool key --delay 80 Return
settled renamed dialog.xwd
xdotool mousemove --window "$id" 72 49 click 1
settled closed renamed.xwd
)script";

}  // namespace

TEST(MethodEditorScreen, TheListsButtonHidesAndShowsTheListsAndThePropertiesRenameTheMethodInTheTitle) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, kListsFirstPort, kListsLastPort);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  TempFolder out;
  StartScriptedClient(folder, out, port, kListsScript, kListsDisplay);
  for (int i = 0; i < 1500 && !std::filesystem::exists(out / "status"); ++i) usleep(100000);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  XwdImage opened, hidden, shown, dialog, renamed;
  ASSERT_TRUE(ReadXwd(out / "opened.xwd", &opened));
  ASSERT_TRUE(ReadXwd(out / "hidden.xwd", &hidden));
  ASSERT_TRUE(ReadXwd(out / "shown.xwd", &shown));
  ASSERT_TRUE(ReadXwd(out / "dialog.xwd", &dialog));
  ASSERT_TRUE(ReadXwd(out / "renamed.xwd", &renamed));
  // The lists' column, right of the editor below the toolbar.
  EXPECT_GT(ChangedPixels(opened, hidden, 560, 120, 1000, 600), 2000) << "the lists went";
  EXPECT_GT(ChangedPixels(hidden, shown, 560, 120, 1000, 600), 2000) << "and came back";
  // The window's title bar, across the top of the window.
  EXPECT_GT(ChangedPixels(dialog, renamed, 100, 40, 900, 58), 20) << "the new name in the title";
}

namespace {

constexpr uint16_t kPlainRunFirstPort = 28300, kPlainRunLastPort = 28399;
const int kPlainRunDisplay = FreeXDisplay();

// In the design environment the explorer makes a method, which opens in its editor at the default
// place of a new method's window, its content at (60, 60) below the design toolbar, which stays while
// the editor is in front; its text area's first line at y 126.
// The method counts its runs in a process variable (an unassigned variable times 1 is 1, so the first
// run counts 2) and takes the semaphore named by the count; the run button (its centre 14 pixels
// below the content's top, 34 from its left) is clicked twice, the second time once the test has seen
// the first run.
std::string PlainRunsScript() {
  return std::string(kDemoClientDesignMenu) + kDemoClientExplorerOpening + DemoClientNewMethodScript("Counting") +
         R"script(xdotool mousemove --window "$id" 300 159 click 1
xdotool type --delay 40 'vRuns:=vRuns*1+1'
xdotool key --delay 80 Return
xdotool type --delay 40 '<>held:=semaphore test and s'
xdotool key --delay 80 Tab
xdotool type --delay 40 '("run "+to text(vRuns))'
settled typed
xdotool mousemove --window "$id" 94 108 click 1
for n in $(seq 600); do [ -e "$out/first" ] && break; sleep 0.1; done
xdotool mousemove --window "$id" 94 108 click 1
for n in $(seq 600); do [ -e "$out/seen" ] && break; sleep 0.1; done
)script";
}


// The demo served on a port of [first, last], the client running the script on the display: the
// holder of the semaphore once the script's method took it (0 when it never did), the script then let
// end; the client and the server must end cleanly. What the script kept is left in out.
int16_t HolderAfterScript(uint16_t first, uint16_t last, int display, const std::string& script,
                          const char* semaphore, const TempFolder& out) {
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, first, last);
  EXPECT_NE(port, 0) << "the demo database on a port of the range";
  if (port == 0) return 0;
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  if (!server.WaitForOutput("serving on port " + std::to_string(port))) {
    ADD_FAILURE() << "the server did not serve";
    return 0;
  }
  SemaphoreAsker asker(address);
  std::thread client([&] { RunDemoClientScript(out, folder.Path(), address, display, script); });
  const int16_t holder = HolderOnceTaken(asker, out, semaphore);
  std::ofstream(out / "seen") << "seen\n";
  client.join();
  const std::string lines = ReadText(out / "lines");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  return holder;
}

constexpr uint16_t kErrorEditFirstPort = 28400, kErrorEditLastPort = 28499;
const int kErrorEditDisplay = FreeXDisplay();

// A method whose first line is no statement, run by the run button: the error dialog's Edit (its
// button 344 and 315 into the window) selects that line in the editor, where what is typed replaces
// it; the run button then runs the mended method in the same process, the kept error not stopping it.
std::string ErrorEditScript() {
  return std::string(kDemoClientDesignMenu) + kDemoClientExplorerOpening + DemoClientNewMethodScript("Failing") +
         R"script(xdotool mousemove --window "$id" 300 159 click 1
xdotool type --delay 40 'FOO BAR(1)'
xdotool key --delay 80 Return
xdotool type --delay 40 'vAfter:=2'
settled typed
xdotool mousemove --window "$id" 94 108 click 1
settled error typed.xwd
xdotool mousemove --window "$id" 472 381 click 1
settled edited error.xwd
xdotool type --delay 40 '<>held:=semaphore test and s'
xdotool key --delay 80 Tab
xdotool type --delay 40 '("mended ran")'
settled mended
xdotool mousemove --window "$id" 94 108 click 1
for n in $(seq 600); do [ -e "$out/seen" ] && break; sleep 0.1; done
)script";
}

}  // namespace

namespace {

constexpr uint16_t kMenuBandFirstPort = 31800, kMenuBandLastPort = 31899;
const int kMenuBandDisplay = FreeXDisplay();

// A new method's editor in the design environment: a typing run taken back by the band's Edit > Undo
// (the title 54 pixels in, its first item 26 down), then the line that takes the semaphore typed and
// run by the run button; the band's menus opened over the editor are kept in edit.xwd and file.xwd.
std::string MenuBandScript() {
  return std::string(kDemoClientDesignMenu) + kDemoClientExplorerOpening + DemoClientNewMethodScript("Menus") +
         R"script(xdotool mousemove --window "$id" 300 159 click 1
xdotool type --delay 40 'vjunk'
settled junk
xdotool mousemove --window "$id" 54 10 click 1
settled edit junk.xwd
xdotool mousemove --window "$id" 60 26 click 1
settled undone edit.xwd
xdotool type --delay 40 '<>held:=semaphore test and s'
xdotool key --delay 80 Tab
xdotool type --delay 40 '("menus ran")'
settled typed undone.xwd
xdotool mousemove --window "$id" 20 10 click 1
settled file typed.xwd
xdotool key --delay 80 Escape
settled closed file.xwd
xdotool mousemove --window "$id" 94 108 click 1
for n in $(seq 600); do [ -e "$out/seen" ] && break; sleep 0.1; done
)script";
}

}  // namespace

// Over a method editor of the design environment the band keeps the design menus: its Edit menu
// offers what the editor can do and its Undo takes back the typing run (left there, the method would
// not run), its File menu offers Save for the changed method; the saved method runs.
TEST(MethodEditorScreen, TheDesignMenusInTheBandActOnTheEditorInFront) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder out;
  EXPECT_GT(HolderAfterScript(kMenuBandFirstPort, kMenuBandLastPort, kMenuBandDisplay, MenuBandScript(), "menus ran",
                              out),
            0)
      << "the method ran without the typing run the menu took back";
  XwdImage junk, edit, typed, file;
  ASSERT_TRUE(ReadXwd(out / "junk.xwd", &junk));
  ASSERT_TRUE(ReadXwd(out / "edit.xwd", &edit));
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed));
  ASSERT_TRUE(ReadXwd(out / "file.xwd", &file));
  // The Edit menu's items (Cut to Select All) drawn in black, not the grey of disabled items; the File
  // menu's Save line the same.
  EXPECT_GT(DarkPixels(edit, 44, 20, 120, 36), 20) << "Undo offered";
  EXPECT_GT(DarkPixels(file, 10, 78, 80, 94), 20) << "Save offered";
}

// The run button's plain run goes to the design process, which runs the method itself: the two runs
// share its process variables, and what they take is held by the design process after they ended.
TEST(MethodEditorScreen, ThePlainRunRunsInTheDesignProcessWhichKeepsItsVariables) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder.Path(), &structure, kPlainRunFirstPort, kPlainRunLastPort);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  SemaphoreAsker asker(address);
  TempFolder out;
  std::thread client([&] { RunDemoClientScript(out, folder.Path(), address, kPlainRunDisplay, PlainRunsScript()); });
  const int16_t first = HolderOnceTaken(asker, out, "run 2");
  EXPECT_GT(first, 0) << "the first run";
  std::ofstream(out / "first") << "first\n";
  const int16_t second = HolderOnceTaken(asker, out, "run 3");
  EXPECT_GT(second, 0) << "the second run counted on from the first one's count";
  EXPECT_EQ(second, first) << "both runs in one process";
  usleep(500000);
  EXPECT_EQ(asker.Semaphore("run 2", 0), first) << "still held once the runs ended: the process lives on";
  std::ofstream(out / "seen") << "seen\n";
  client.join();
  const std::string lines = ReadText(out / "lines");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
}

TEST(MethodEditorScreen, TheErrorDialogsEditSelectsTheLineAndTheMendedMethodRunsAgain) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder out;
  EXPECT_GT(HolderAfterScript(kErrorEditFirstPort, kErrorEditLastPort, kErrorEditDisplay, ErrorEditScript(),
                              "mended ran", out),
            0)
      << "the typed line replaced the one in error, and the run after the error went through";
}
