// FrontWindows: the front windows as the window rules and the event routing see them: the front
// document window leaves out the floating windows, the palettes and the shell's toolbar and tip
// windows.
#pragma once

#include "platform/porting/TbWindows.h"

TbWindowPtr GetFrontDocumentWindow();  // not floating, not a palette, not the toolbar
TbWindowPtr FindFrontVisibleWindow();  // of the window list, window kind 3 skipped
// The first visible window, the palettes of other processes skipped; the list's first when none is.
TbWindowPtr FirstVisibleWindow();
// The first visible window of the running process that is not a palette; null when none is.
TbWindowPtr FirstOwnWindow();
// The first visible window, palettes skipped unless marked as foreign (-1111); the list's first when none is.
TbWindowPtr FirstVisibleForeignWindow();
