// DisplayWindow: the native windows of the virtual screen (what the Windows build called window
// handles): a top-level window per toolbox window, child windows inside them, and the keyboard
// focus, with the focus calls of Windows in this form.
#pragma once

#include <vector>

#include "platform/display/DisplayGeometry.h"

struct DisplayWindow;
using HWND = DisplayWindow*;

HWND DisplayCreateWindow(HWND parent, DisplayRect globalBounds);
void DisplayDestroyWindow(HWND window);  // children too; the focus leaves a destroyed window
void DisplayMoveWindowTo(HWND window, DisplayRect globalBounds);
DisplayRect DisplayGetWindowBounds(HWND window);
HWND DisplayGetParent(HWND window);

// The stacking of the top-level windows on the screen. A new window comes in front of the others;
// DisplayStackWindows puts the windows listed (front first, as the porting layer's window list
// runs) in that order in front of any not listed. A hidden window is not on the screen.
void DisplayStackWindows(const HWND* frontToBack, int count);
void DisplayShowWindow(HWND window, bool shown);
bool DisplayIsWindowShown(HWND window);
std::vector<HWND> DisplayScreenWindows();  // the shown top-level windows, back to front

HWND SetFocus(HWND window);  // answers the window that had the focus
HWND GetFocus();
bool IsChild(HWND parent, HWND window);  // window lies (at any depth) inside parent
