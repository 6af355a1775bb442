#include "toolbox/system/HelpTipServices.h"

namespace {

// Without the view toolbox there is no tip window: every event goes on as it came.
int16_t PassEvent(TbEventRecord* event) { return event->what; }

}  // namespace

template <>
const HelpTipServices ServiceHook<HelpTipServices>::kStandard = {.filterEvent = PassEvent};
