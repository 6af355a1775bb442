// AreaWindowServices: the windows that show a plug-in's area on their own belong to the call-back,
// which installs this: CLOSE PROCESS WINDOW given such a window's reference closes it. Without the
// call-back no reference is an area window.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct AreaWindowServices {
  // Closes the area window of that reference; false when no open area window has it.
  bool (*closeAreaWindow)(int32_t reference);
};
template <>
const AreaWindowServices ServiceHook<AreaWindowServices>::kStandard;
