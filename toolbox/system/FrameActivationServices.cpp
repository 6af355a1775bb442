#include "toolbox/system/FrameActivationServices.h"

namespace {

// Without the view toolbox no owned object is a frame: nothing is switched off.
void LeaveAsItIs(VObject*) {}

FrameActivationServices gFrameActivation{LeaveAsItIs};

}  // namespace

void InstallFrameActivationServices(const FrameActivationServices& services) { gFrameActivation = services; }

void DeactivateVisibleFrame(VObject* object) { gFrameActivation.deactivateVisibleFrame(object); }
