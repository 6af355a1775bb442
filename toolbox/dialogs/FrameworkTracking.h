// FrameworkTracking: the one polling step of the framework's tracking loops (thumbs, splitters,
// picture buttons): while the button is down, the mouse in the current port's coordinates, with a
// wait at the host's wait point when it has not moved, so that a loop never spins and input that
// comes while it waits is seen.
#pragma once

#include "platform/porting/TbTypes.h"

// False once the button is up; otherwise the mouse in *mouse, after a wait when it equals *mouse.
bool NextTrackedMouse(TbPoint* mouse);
