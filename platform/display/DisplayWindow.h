// DisplayWindow: the native windows of the virtual screen (what the Windows build called window
// handles): a top-level window per toolbox window, child windows inside them, and the keyboard
// focus, with the focus calls of Windows in this form.
#pragma once

#include "TbTypes.h"

struct DisplayWindow;
using HWND = DisplayWindow*;

HWND DisplayCreateWindow(HWND parent, TbRect globalBounds);
void DisplayDestroyWindow(HWND window);  // children too; the focus leaves a destroyed window
void DisplayMoveWindowTo(HWND window, TbRect globalBounds);
TbRect DisplayGetWindowBounds(HWND window);
HWND DisplayGetParent(HWND window);

HWND SetFocus(HWND window);  // answers the window that had the focus
HWND GetFocus();
bool IsChild(HWND parent, HWND window);  // window lies (at any depth) inside parent
