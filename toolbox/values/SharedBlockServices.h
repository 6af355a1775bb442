// SharedBlockServices: the named shared-memory blocks that the memory manager turns into ordinary
// blocks belong to the system, which installs the reading of one under the blocks' mutex and with
// their holders' rules at start-up.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"
#include "toolbox/values/VMemoryMgr.h"

struct SharedBlockServices {
  // A new block of the manager holding the named shared block's data; null when there is none.
  VBlockRef (*newBlockFromSharedMemory)(VMemoryMgr& manager, const char* name);
};

// Without the system: the block's mapping read as it stands, without its mutex.
template <>
const SharedBlockServices ServiceHook<SharedBlockServices>::kStandard;
