// HelpTipServices: the help-tip window's look at every event the scheduler fetches (or at none), so that
// the tip comes after the mouse rests, goes at a press or a key and redraws itself. The tip window is
// the view toolbox's; it installs the filter at its start-up.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct HelpTipServices {
  // Answers the event's kind, 0 when the filter took the event (an update of the tip window).
  int16_t (*filterEvent)(TbEventRecord* event);
};
template <>
const HelpTipServices ServiceHook<HelpTipServices>::kStandard;

inline int16_t FilterHelpTipEvent(TbEventRecord* event) { return Installed<HelpTipServices>().filterEvent(event); }
