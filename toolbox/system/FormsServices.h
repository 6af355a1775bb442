// FormsServices: what the window rules ask of the forms runtime: the handling, at once and for the
// current process, of an activation notice (kEventActivationNotice naming a window, its modifiers'
// bit 0 telling active). The forms runtime installs its own at start-up.
#pragma once

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

struct FormsServices {
  void (*handleActivationNotice)(TbWindowPtr window, const TbEventRecord* event);
};
template <>
const FormsServices ServiceHook<FormsServices>::kStandard;

inline void HandleActivationNotice(TbWindowPtr window, const TbEventRecord* event) {
  Installed<FormsServices>().handleActivationNotice(window, event);
}
