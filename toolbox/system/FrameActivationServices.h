// FrameActivationServices: what a toolbox task asks of the view toolbox when its owned objects
// are switched off. The frames are the view toolbox's; it installs the answer at its start-up.
#pragma once

#include "toolbox/values/ServiceHook.h"

class VObject;

struct FrameActivationServices {
  // Makes the object inactive when it is a frame and visible; leaves anything else as it is.
  void (*deactivateVisibleFrame)(VObject* object);
};
template <>
const FrameActivationServices ServiceHook<FrameActivationServices>::kStandard;

void DeactivateVisibleFrame(VObject* object);
