/*
 * Checks the display layer without a native window: the tree of windows and its focus, the input
 * queue and the device state, the layout of several screens, the clipboard kept in the program,
 * and the fall back to the headless screen. The tests work on state shared by the process, so they
 * clear the input, put the screen size back or compare with a count taken beforehand. The last one
 * sets the environment for each case through a scoped guard, starts the screen and reads what it
 * wrote to standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/display/DisplayClipboard.h"
#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayWindow.h"

namespace {

TEST(DisplayWindow, FocusAndChildren) {
  HWND top = DisplayCreateWindow(nullptr, {0, 0, 100, 100});
  HWND child = DisplayCreateWindow(top, {10, 10, 20, 20});
  HWND grandChild = DisplayCreateWindow(child, {10, 10, 20, 20});
  EXPECT_TRUE(IsChild(top, grandChild));
  EXPECT_FALSE(IsChild(grandChild, top));
  EXPECT_FALSE(IsChild(top, top));
  SetFocus(grandChild);
  // SetFocus answers the window that had the focus before.
  EXPECT_EQ(SetFocus(top), grandChild);
  SetFocus(child);
  // Destroying the top window takes its children with it, so the focus held by the child must go
  // too.
  DisplayDestroyWindow(top);
  EXPECT_EQ(GetFocus(), nullptr) << "the focus leaves a destroyed window";
  EXPECT_FALSE(IsChild(top, child));
}

TEST(DisplayScreen, InjectedInputChangesTheDeviceState) {
  DisplayClearInput();
  DisplayInjectMouseDown({.v = 5, .h = 6}, kDisplayShiftKey);
  EXPECT_TRUE(DisplayIsButtonDown());
  EXPECT_EQ(DisplayGetModifiers(), kDisplayShiftKey);
  DisplayInjectMouseUp({.v = 7, .h = 8});
  // The state changes when the input is injected, not when it is taken: nothing has left the queue
  // yet.
  EXPECT_FALSE(DisplayIsButtonDown());
  EXPECT_EQ(DisplayGetMouse().h, 8);
  DisplayInjectKeyDown('a', 0x00);
  uint8_t keys[16];
  DisplayGetKeyMap(keys);
  EXPECT_EQ(keys[0] & 1, 1) << "key code 0 is down";
  EXPECT_EQ(DisplayPendingInputCount(), 3);
  DisplayInput in;
  ASSERT_TRUE(DisplayTakeInput(&in));
  EXPECT_EQ(in.what, kDisplayMouseDown);
  DisplayClearInput();
  EXPECT_EQ(DisplayPendingInputCount(), 0);
}

TEST(DisplayScreen, TheVirtualScreenHoldsAllItsScreens) {
  // The sides are top, left, bottom, right. The second screen starts at the first one's right
  // edge, 100 higher, so the bounds run from min(0, -100) = -100 to max(768, 924) = 924.
  const DisplayRect screens[] = {{0, 0, 768, 1024}, {-100, 1024, 924, 2304}};
  DisplaySetScreens(screens, 2);
  EXPECT_EQ(DisplayScreenCount(), 2);
  DisplayRect all = DisplayGetScreenBounds();
  EXPECT_EQ(all.top, -100);
  EXPECT_EQ(all.left, 0);
  EXPECT_EQ(all.bottom, 924);
  EXPECT_EQ(all.right, 2304);
  EXPECT_EQ(DisplayGetScreen(1).left, 1024);
  EXPECT_EQ(DisplayGetScreen(2).right, 0) << "no third screen";
  DisplaySetScreens(nullptr, 0);
  EXPECT_EQ(DisplayScreenCount(), 2) << "a layout of no screen is refused";
  DisplaySetScreenSize(800, 600);
  EXPECT_EQ(DisplayScreenCount(), 1);
  EXPECT_EQ(DisplayGetScreenBounds().right, 800);
  DisplaySetScreenSize(1024, 768);
}

TEST(DisplayClipboard, TheHeadlessClipboardKeepsTheTextInTheProgram) {
  uint32_t before = DisplayClipboardChangeCount();
  DisplayPutClipboardText("caf\xC3\xA9");
  std::string text;
  EXPECT_TRUE(DisplayGetClipboardText(&text));
  EXPECT_EQ(text, "caf\xC3\xA9");
  DisplayPutClipboardText("");
  EXPECT_FALSE(DisplayGetClipboardText(&text)) << "an empty text is none";
  // The empty text counts as a change too.
  EXPECT_EQ(DisplayClipboardChangeCount(), before + 2);
}

// Sets an environment variable for the test's time, and back after it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : fName(name) {
    // The old value is copied, since setenv may invalidate the pointer getenv gave. fHad tells a
    // variable that was set but empty from one that was not set.
    if (const char* old = std::getenv(name)) fOld = old, fHad = true;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (fHad) setenv(fName, fOld.c_str(), 1); else unsetenv(fName);
  }
  // A copy would restore the variable a second time.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* fName;
  std::string fOld;
  bool fHad = false;
};

TEST(DisplayNative, AScreenThatCannotStartLeavesTheHeadlessOneWithOneLine) {
  ScopedEnvironment noDriver("SDL_VIDEODRIVER", "none");  // no such driver: SDL cannot start
  // line is only the start of the expected message, because the reason in the brackets is SDL's;
  // an empty one means silence.
  struct Case { const char* asked; const char* display; const char* line; };
  const Case kCases[] = {
      {"headless", ":0", ""},
      {nullptr, nullptr, ""},  // no display to show windows on
      {"sdl", nullptr, "test: the SDL2 screen cannot start ("},
      {nullptr, ":0", "test: the SDL2 screen cannot start ("},
      {"x11", nullptr, "test: Q9_DISPLAY=x11 is neither headless nor sdl: the headless screen is used\n"},
  };
  for (const Case& c : kCases) {
    ScopedEnvironment asked("Q9_DISPLAY", c.asked);
    ScopedEnvironment display("DISPLAY", c.display);
    // Without this, a Wayland session on the machine running the test could count as a display in
    // the cases that want none.
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(DisplayStartScreen("test"), DisplayKind::kHeadless) << (c.asked ? c.asked : "(none)");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.substr(0, std::string(c.line).size()), c.line) << said;
    // An empty start matches any output, so silence is checked here.
    EXPECT_EQ(said.empty(), !*c.line) << said;
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  EXPECT_FALSE(DisplayPumpNativeEvents());
  EXPECT_EQ(DisplayNativeDescriptor(), -1);
  EXPECT_EQ(DisplayNativeWaitLimit(), UINT64_MAX);
}

}  // namespace
