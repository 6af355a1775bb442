// IndexLocks: the lock nests within one process (a change may search the same index), so beside
// the bit each index keeps its holder and depth.
#include "server/index/IndexLocks.h"

#include <cstddef>
#include <vector>

#include "server/index/IndexState.h"
#include "toolbox/system/BusyBits.h"
#include "toolbox/system/ProcessTable.h"

namespace {

uint32_t* LockBits() { return gIndexLocks.bits; }

std::vector<IndexLockOwner>& Holders() { return gIndexLocks.holders; }

}  // namespace

void IndexLock(int16_t index) {
  if (index < 1) return;
  if (Holders().size() <= size_t(index)) Holders().resize(size_t(index) + 1);
  const int16_t me = CurrentProcessNumber();
  if (Holders()[size_t(index)].depth > 0 && Holders()[size_t(index)].process == me) {
    ++Holders()[size_t(index)].depth;
    return;
  }
  WaitAndSetBusyBit(LockBits(), index);
  Holders()[size_t(index)] = IndexLockOwner{me, 1};
}

void IndexUnlock(int16_t index) {
  if (index < 1 || Holders().size() <= size_t(index)) return;
  IndexLockOwner& h = Holders()[size_t(index)];
  if (h.depth <= 0 || --h.depth > 0) return;
  h.process = -1;
  ClearBusyBit(LockBits(), index);
}
