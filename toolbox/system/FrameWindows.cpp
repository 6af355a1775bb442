/*
 * Carries out frame, menu bar and zoom requests through the display and porting layers, reading
 * the present state from them or from the window and keeping none here.
 */
#include "toolbox/system/FrameWindows.h"

#include <string>

#include "platform/display/DisplayNative.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/system/FrameClientBounds.h"

void SetFrameTitle(const unsigned char* title) {
  if (!title) return;
  // The text has no terminator, so its length comes from byte 0.
  DisplaySetNativeTitle(TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(title + 1), title[0])).c_str());
}

void FocusFrame() { DisplayRaiseNativeWindow(); }

void RestoreFrame() { DisplayRestoreNativeWindow(); }

void HideMenuBar() {
  if (!TbMenuBarHidden()) TbSetMenuBarHidden(true);
}

void RestoreMenuBar() {
  if (TbMenuBarHidden()) TbSetMenuBarHidden(false);
}

void ZoomWindow(TbWindowPtr window, bool zoom) {
  if (!TbHasZoomBox(window)) return;
  // Asking for zoom on a window already zoomed falls through to the second branch and returns it
  // to its user state; without zoom, an unzoomed window is left alone.
  if (zoom && !window->zoomed) {
    TbZoomWindow(window, kTbInZoomOut, false);
  } else if (window->zoomed) {
    TbZoomWindow(window, kTbInZoomIn, false);
  }
}

bool IsWindowMaximized(TbWindowPtr window) { return TbIsWindow(window) && window->zoomed != 0; }

// A hidden window is not normal, yet it still counts as maximised if its zoomed flag is set.
bool IsWindowNormal(TbWindowPtr window) {
  return TbIsWindow(window) && TbIsWindowVisible(window) && window->zoomed == 0;
}

void StartWindowDrag(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  TbPoint mouse{};
  TbGetGlobalMouse(&mouse);
  TbRect limits{};
  // True asks for the whole main screen, not the frame's client area.
  GetMainClientBounds(&limits, true);
  TbDragWindow(window, mouse, &limits);
}
