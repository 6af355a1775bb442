/*
 * Copies a named shared-memory mapping into a new block of the given manager; a name that does not
 * open or a failed allocation gives null, and the mapping itself is only read.
 */
#include "toolbox/values/SharedBlockServices.h"

#include <cstring>

#include "platform/host/HostSharedMemory.h"

namespace {

VBlockRef ReadMapping(VMemoryMgr& manager, const char* name) {
  HostSharedMemory shared;
  if (!shared.Open(name)) return nullptr;
  const int32_t size = shared.GetDataSize();
  VBlockRef block = manager.NewBlock(size, 0);
  if (!block) return nullptr;
  std::memcpy(manager.LockBlock(block), shared.GetData(), size_t(size));
  manager.UnlockBlock(block);
  return block;
}

}  // namespace

template <>
const SharedBlockServices ServiceHook<SharedBlockServices>::kStandard = {
    .newBlockFromSharedMemory = ReadMapping,
};
