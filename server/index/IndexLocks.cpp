// IndexLocks: the lock nests within one process (a change may search the same index), so beside
// the bit each index keeps its holder and depth.
#include "server/index/IndexLocks.h"

#include <cstddef>
#include <vector>

#include "toolbox/system/BusyBits.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int32_t kIndexLockBits = 32768;

struct Holder {
  int16_t process = -1;
  int16_t depth = 0;
};

uint32_t* LockBits() {
  static uint32_t bits[kIndexLockBits / 32] = {};
  return bits;
}

std::vector<Holder>& Holders() {
  static std::vector<Holder> holders;
  return holders;
}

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
  Holders()[size_t(index)] = Holder{me, 1};
}

void IndexUnlock(int16_t index) {
  if (index < 1 || Holders().size() <= size_t(index)) return;
  Holder& h = Holders()[size_t(index)];
  if (h.depth <= 0 || --h.depth > 0) return;
  h.process = -1;
  ClearBusyBit(LockBits(), index);
}
