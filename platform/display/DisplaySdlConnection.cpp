// The descriptor of the native window's connection to the X server, which the wait point polls so
// that a sleeping program wakes as soon as native input arrives. SDL_syswm.h brings in Xlib's
// names, so this stays in a file of its own. Other video drivers give none; the wait is then
// bounded instead (DisplaySdlWaitLimit).
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/display/DisplaySdlScreen.h"

int DisplaySdlConnectionDescriptor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

void DisplaySdlFlushConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) XFlush(info.info.x11.display);
#else
  (void)window;
#endif
}
