// The SDL2 screen's native window over SDL's dummy video driver, in a child process of its own so
// that SDL starts and stops there: it shows from the first pump, with or without a window on the
// virtual screen, and stays shown when the last window goes, so that a program between its windows
// can still be seen and closed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/display/DisplayWindow.h"

namespace {

// The screen's one native window: SDL numbers windows from 1 as it makes them.
SDL_Window* NativeWindow() {
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

bool Shown() {
  SDL_Window* window = NativeWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

// Pumps for a little more than two frames, so that a change waiting for its frame is shown.
bool PumpTwoFrames() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(40);
  while (std::chrono::steady_clock::now() < end) DisplaySdlPump();
  return true;
}

// The child's exit code tells the first step that failed.
int ShowsAndStaysShown() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string reason;
  if (!DisplaySdlStart("test", &reason)) return 10;
  if (!NativeWindow()) return 11;
  if (Shown()) return 12;  // hidden until the first pump
  if (!PumpTwoFrames() || !Shown()) return 13;  // no window on the virtual screen, shown all the same
  HWND window = DisplayCreateWindow(nullptr, {10, 10, 50, 80});
  DisplayShowWindow(window, true);
  if (!PumpTwoFrames() || !Shown()) return 14;
  DisplayDestroyWindow(window);
  if (!PumpTwoFrames() || !Shown()) return 15;  // the last window gone: still there to be closed
  DisplaySdlStop();
  return 0;
}

TEST(DisplaySdlScreen, TheNativeWindowShowsFromTheFirstPumpAndStaysWhenTheLastWindowGoes) {
  EXPECT_EXIT(std::_Exit(ShowsAndStaysShown()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
