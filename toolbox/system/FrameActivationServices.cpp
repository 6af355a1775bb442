#include "toolbox/system/FrameActivationServices.h"

namespace {

// Without the view toolbox no owned object is a frame: nothing is switched off.
void LeaveAsItIs(VObject*) {}

}  // namespace

template <>
const FrameActivationServices ServiceHook<FrameActivationServices>::kStandard = {.deactivateVisibleFrame = LeaveAsItIs};

void DeactivateVisibleFrame(VObject* object) { Installed<FrameActivationServices>().deactivateVisibleFrame(object); }
