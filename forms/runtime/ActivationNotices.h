// ActivationNotices: the forms runtime's handling of an activation notice (an event of kind 38
// naming a window, its modifiers' bit 0 telling active) for the current process: the frame
// attached to the window is activated or deactivated.
#pragma once

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

constexpr int16_t kActivationNotice = 38;

void HandleActivationNotice(TbWindowPtr window, const TbEventRecord* event);
