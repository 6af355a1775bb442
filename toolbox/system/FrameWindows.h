// FrameWindows: the program's frame (the desktop's native window that holds the virtual screen), its
// menu bar and the zoom state of its windows, as the language's window and menu commands and the
// shell ask for them. A maximised window is one shown in its standard (zoomed) state; a minimised
// one is hidden.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

// The frame's title, a length-prefixed Mac Roman text, as the desktop shows it.
void SetFrameTitle(const unsigned char* title);
// The frame in front of the desktop's windows with the keyboard (restored first when minimised); and
// only restored when minimised. Nothing on the headless screen.
void FocusFrame();
void RestoreFrame();

// The menu bar taken away and held (twice hides once), and given back.
void HideMenuBar();
void RestoreMenuBar();

// For a window with a zoom box: zoom gives an unzoomed window its standard state, otherwise a
// zoomed window goes back to its user state.
void ZoomWindow(TbWindowPtr window, bool zoom);
bool IsWindowMaximized(TbWindowPtr window);
bool IsWindowNormal(TbWindowPtr window);  // shown and not maximised

// The window follows the mouse from where it is now while the button stays down, within the desktop,
// as a press on its title makes it.
void StartWindowDrag(TbWindowPtr window);
