// LookServices: the making of the look handlers, one per look kind, which the graphics keep from
// their start-up to their shut-down. The handlers are the platform looks'; they install the maker
// at their start-up.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

class VLookHandler;

struct LookServices {
  // A new handler for a look kind 1 to 7, owned by the caller.
  VLookHandler* (*makeLookHandler)(int32_t lookKind);
};
template <>
const LookServices ServiceHook<LookServices>::kStandard;

VLookHandler* MakeLookHandler(int32_t lookKind);
