// ActivationNotices: the forms runtime's handling of an activation notice (an event of kind
// kEventActivationNotice naming a window, its modifiers' bit 0 telling active) for the current
// process: the frame attached to the window is activated or deactivated.
#pragma once

#include "toolbox/system/FormsServices.h"

// The forms services that handle the notices.
const FormsServices& ActivationNoticeServices();
