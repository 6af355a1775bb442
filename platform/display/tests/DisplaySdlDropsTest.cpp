// Drops from another program on the SDL2 screen in a real X server: Xvfb runs for the test, the
// screen starts on it in a child process, and the test plays the other program, a drag source that
// speaks the drag-and-drop protocol to the screen's window (enter, position, drop, then the answers
// to the screen's requests for the data). Text comes in whole, as one drop at the point of the drop,
// with its rich text when offered; a list of files stays SDL's.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySdlScreen.h"
#include "tests/XvfbTools.h"

namespace {

// The other program: a window that owns the drag's selection and serves each type it offers.
struct DragSource {
  Display* x = nullptr;
  Window window = 0, target = 0;
  std::vector<std::pair<std::string, std::string>> data;  // each offered type, in the order offered, and what it gives
  std::string silentType;                   // a type asked for and never answered
  std::vector<std::string> asked;           // the types the display itself asked for (SDL's aside), in order

  Atom A(const char* name) { return XInternAtom(x, name, False); }

  void Send(const char* message, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = A(message);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(window);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(x, target, False, NoEventMask, &e);
    XFlush(x);
  }

  void Answer(const XSelectionRequestEvent& r) {
    char* name = XGetAtomName(x, r.target);
    if (r.requestor != target) asked.push_back(name);
    if (silentType == name) {
      XFree(name);
      return;
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    auto it = std::find_if(data.begin(), data.end(), [&](const auto& offered) { return offered.first == name; });
    if (it != data.end()) {
      XChangeProperty(x, r.requestor, r.property, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(it->second.data()), int(it->second.size()));
      reply.xselection.property = r.property;
    }
    XFree(name);
    XSendEvent(x, r.requestor, False, NoEventMask, &reply);
    XFlush(x);
  }

  // Enter (the types in the message, or in the list when there are more than three), a position at
  // the root point, and the drop once the screen answered; true when the screen said it finished.
  // Run beside the screen, which waits for the data it asks for: requests that come after the end
  // are still answered a while, as a program that still holds its selection does.
  bool Drop(int rootX, int rootY) {
    XSetSelectionOwner(x, A("XdndSelection"), window, CurrentTime);
    std::vector<Atom> types;
    for (const auto& [type, bytes] : data) types.push_back(A(type.c_str()));
    if (types.size() > 3) {
      XChangeProperty(x, window, A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(types.data()), int(types.size()));
      Send("XdndEnter", (5L << 24) | 1, 0, 0, 0);
    } else {
      types.resize(3, None);
      Send("XdndEnter", 5L << 24, long(types[0]), long(types[1]), long(types[2]));
    }
    Send("XdndPosition", 0, (long(rootX) << 16) | rootY, CurrentTime, long(A("XdndActionCopy")));
    bool dropped = false, finished = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      while (XPending(x) > 0) {
        XEvent e;
        XNextEvent(x, &e);
        if (e.type == SelectionRequest) Answer(e.xselectionrequest);
        if (e.type != ClientMessage) continue;
        if (e.xclient.message_type == A("XdndStatus") && !dropped) {
          dropped = true;
          Send("XdndDrop", 0, CurrentTime, 0, 0);
        }
        if (e.xclient.message_type == A("XdndFinished") && !finished) {
          finished = true;
          end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
      }
      usleep(2000);
    }
    return finished;
  }

  // The drop played on a thread of its own while the screen pumps.
  bool DropBesideTheScreen(int rootX, int rootY) {
    std::atomic<bool> done{false};
    bool finished = false;
    std::thread other([&] {
      finished = Drop(rootX, rootY);
      done = true;
    });
    while (!done) DisplayPumpNativeEvents(), usleep(2000);
    other.join();
    return finished;
  }
};

// The drops that came in, with their data.
struct Taken {
  uint8_t kind;
  std::string text, rtf;
  DisplayPoint where;
};

std::vector<Taken> TakeDrops() {
  // SDL's own reading of the drop comes after it finished: pumped a while.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < end) DisplayPumpNativeEvents(), usleep(5000);
  std::vector<Taken> drops;
  for (DisplayInput in; DisplayTakeInput(&in);) {
    if (in.what != kDisplayDrop) continue;
    Taken t{};
    t.where = in.where;
    if (DisplayTakeDrop(in.message, &t.kind, &t.text, &t.rtf)) drops.push_back(t);
  }
  return drops;
}

// The child's exit code tells the first step that failed.
int DropsComeInWhole(int display) {
  setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
  setenv("Q9_DISPLAY", "sdl", 1);
  unsetenv("SDL_VIDEODRIVER");
  XInitThreads();  // the other program's connection is used on a thread of its own
  if (DisplayStartScreen("drops") != DisplayKind::kSdl) return 10;
  SDL_Window* window = DisplaySdlWindow();
  for (int i = 0; i < 40; ++i) DisplayPumpNativeEvents(), usleep(5000);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 11;
  DragSource source;
  source.x = XOpenDisplay(nullptr);
  if (!source.x) return 12;
  source.window = XCreateSimpleWindow(source.x, DefaultRootWindow(source.x), 0, 0, 1, 1, 0, 0, 0);
  source.target = info.info.x11.window;
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(source.x, source.target, DefaultRootWindow(source.x), 40, 30, &rootX, &rootY, &child);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  const DisplayPoint expected = DisplaySdlScreenPoint(window, rootX - wx, rootY - wy);
  DisplayClearInput();

  // Rich text with its text in UTF-8 and 8-bit: the rich text and the UTF-8 text, whole.
  source.data = {{"text/rtf", "{\\rtf1\\ansi {\\b bold} rest}"},
                 {"text/plain;charset=utf-8", "line one\nline two caf\xC3\xA9"},
                 {"text/plain", "line one\nline two"}};
  if (!source.DropBesideTheScreen(rootX, rootY)) return 20;
  std::vector<Taken> drops = TakeDrops();
  if (drops.size() != 1) return 21;  // one drop, SDL's lines passed by
  if (drops[0].kind != kDisplayDropText || drops[0].text != "line one\nline two caf\xC3\xA9") return 22;
  if (drops[0].rtf != "{\\rtf1\\ansi {\\b bold} rest}") return 23;
  if (drops[0].where.h != expected.h || drops[0].where.v != expected.v) return 24;
  if (source.asked != std::vector<std::string>{"text/rtf", "text/plain;charset=utf-8"}) return 25;  // rich text first

  // More than three types, of which only Latin-1 text is ours: the list read, the text in UTF-8.
  source.asked.clear();
  source.data = {{"STRING", "caf\xE9"}, {"image/png", "x"}, {"text/x-moz-url", "y"}, {"application/x-other", "z"}};
  if (!source.DropBesideTheScreen(rootX, rootY)) return 30;
  drops = TakeDrops();
  if (drops.size() != 1 || drops[0].text != "caf\xC3\xA9" || !drops[0].rtf.empty()) return 31;

  // Plain text of no stated set: UTF-8 when it reads as such, else Latin-1.
  for (const auto& [bytes, expectedText] : {std::pair<std::string, std::string>{"na\xC3\xAFve", "na\xC3\xAFve"},
                                            std::pair<std::string, std::string>{"caf\xE9", "caf\xC3\xA9"}}) {
    source.data = {{"text/plain", bytes}};
    if (!source.DropBesideTheScreen(rootX, rootY)) return 32;
    drops = TakeDrops();
    if (drops.size() != 1 || drops[0].text != expectedText) return 33;
  }

  // A program that never answers for its rich text: after the bounded wait, SDL's text serves.
  source.data = {{"text/rtf", "{\\rtf1 never}"}, {"text/plain", "one line"}};
  source.silentType = "text/rtf";
  const auto before = std::chrono::steady_clock::now();
  if (!source.DropBesideTheScreen(rootX, rootY)) return 34;
  drops = TakeDrops();
  source.silentType.clear();
  if (drops.size() != 1 || drops[0].text != "one line" || !drops[0].rtf.empty()) return 35;
  if (std::chrono::steady_clock::now() - before > std::chrono::seconds(5)) return 36;

  // Files: SDL's, one drop a file.
  source.data = {{"text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/c.txt\r\n"}, {"text/plain", "/tmp/a b.txt"}};
  if (!source.DropBesideTheScreen(rootX, rootY)) return 40;
  drops = TakeDrops();
  if (drops.size() != 2 || drops[0].kind != kDisplayDropFile || drops[0].text != "/tmp/a b.txt") return 41;
  if (drops[0].where.h != expected.h || drops[0].where.v != expected.v) return 42;  // not at the mouse

  // Only rich text offered: the rich text alone, and no text of SDL's is waited for.
  source.data = {{"text/rtf", "{\\rtf1 only}"}};
  if (!source.DropBesideTheScreen(rootX, rootY)) return 50;
  drops = TakeDrops();
  if (drops.size() != 1 || drops[0].rtf != "{\\rtf1 only}" || !drops[0].text.empty()) return 51;
  source.data = {{"text/plain", "after"}};
  if (!source.DropBesideTheScreen(rootX, rootY)) return 52;
  drops = TakeDrops();
  if (drops.size() != 1 || drops[0].text != "after") return 53;

  XCloseDisplay(source.x);
  DisplayStopScreen();
  return 0;
}

TEST(DisplaySdlDrops, TextDroppedByAnotherProgramComesInWholeWithItsRichTextUnderXvfb) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs xvfb)";
  const int display = FreeXDisplay();
  const pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    execlp("Xvfb", "Xvfb", (":" + std::to_string(display)).c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
  for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i) usleep(50000);
  ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not start on :" << display;
  EXPECT_EXIT(std::_Exit(DropsComeInWhole(display)), ::testing::ExitedWithCode(0), "");
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
}

}  // namespace
