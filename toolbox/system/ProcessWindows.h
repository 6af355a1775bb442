// ProcessWindows: a toolbox window made for the running process (registered as its own by the
// window traps), optionally kept clear of the design toolbar.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

// With adjustUnderToolbar a window whose top would fall under the design toolbar is moved below it.
// Behind is a window, null (at the back) or kTbInFrontOfAll. Null when no window could be made.
TbWindowPtr NewProcessWindow(const TbRect& bounds, bool adjustUnderToolbar, const unsigned char* title, bool visible,
                             int16_t kind, TbWindowPtr behind, bool closeBox, int32_t refCon);
// The whole of the window's port is drawn again at its next update; the current port is kept.
void RedrawWindowContent(TbWindowPtr window);
