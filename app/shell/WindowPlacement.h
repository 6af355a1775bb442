// WindowPlacement: where a window whose place is kept per user opens. A kept place is taken only
// when its title bar can still be reached on the desktop and it lies inside the frame's client
// area; otherwise the window opens in the next place of a cascade below the frame's top, one step
// per window already open, and is pulled back onto the main screen.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The rectangle the window takes, in global coordinates: `saved` when it may be kept, else a new
// one of the given width and height.
TbRect GetWindowPlacement(const TbRect& saved, int16_t width, int16_t height);
