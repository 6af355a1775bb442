// The native window's connection to the X server: its descriptor, which the wait point polls so
// that a sleeping program wakes as soon as native input arrives, its flush, and what its loss does.
// SDL_syswm.h brings in Xlib's names, so this stays in a file of its own. Other video drivers give
// none; the wait is then bounded instead (DisplaySdlWaitLimit).
#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/display/DisplayState.h"
#include "platform/display/DisplaySdlScreen.h"

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib's own handler calls exit() from wherever the loss was seen (inside a menu's tracking, a
// dialog): the state records were torn down under the code still using them, which corrupted the
// heap or left the program looping on a freed map, and a server's cache was never written. Here the
// screen turns headless at once (nothing is shown or read on the dead connection again) and the
// program is asked to stop as SIGTERM asks, in order, its data written.
int StopOnLoss(Display*) {
  DisplayStartedState& started = CurrentDisplayState().started;
  if (started.kind == DisplayKind::kSdl) {
    started.kind = DisplayKind::kHeadless;
    started.connectionLost = true;
    // No release can come now: a press held stays held no longer.
    CurrentDisplayState().input.buttonDown = false;
    CurrentDisplayState().input.modifiers = 0;
    const char* program = program_invocation_short_name;
    const char* text = ": the connection to the display is lost; the program stops\n";
    (void)!write(STDERR_FILENO, program, std::strlen(program));
    (void)!write(STDERR_FILENO, text, std::strlen(text));
    kill(getpid(), SIGTERM);
  }
  return 0;
}

// Without it Xlib ends the program once the handler above returns; the display stays dead, and
// Xlib's calls on it return at once from then on.
void KeepRunning(Display*, void*) {}

// The X connection of SDL's window, null when its video driver is another.
Display* X11DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display : nullptr;
}

}  // namespace
#endif

void DisplayStopOnConnectionLoss(void* xDisplay) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!xDisplay) return;
  XSetIOErrorHandler(StopOnLoss);
  XSetIOErrorExitHandler(static_cast<Display*>(xDisplay), KeepRunning, nullptr);
#else
  (void)xDisplay;
#endif
}

void DisplaySdlStopOnConnectionLoss(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  DisplayStopOnConnectionLoss(X11DisplayOf(window));
#else
  (void)window;
#endif
}

int DisplaySdlConnectionDescriptor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (Display* display = X11DisplayOf(window)) return ConnectionNumber(display);
#else
  (void)window;
#endif
  return -1;
}

void DisplaySdlFlushConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (Display* display = X11DisplayOf(window)) XFlush(display);
#else
  (void)window;
#endif
}
