// AllocationProbe: a heap with little room left that notes the largest request it had to refuse,
// so that a reader of crafted input can be shown to ask for no block sized by a count it did not
// check. The previous budget and low-memory procedure come back at the end of the probe.
#pragma once

#include <cstdint>

#include "platform/porting/TbMemory.h"
#include "tests/MemoryBudget.h"

class AllocationProbe {
 public:
  explicit AllocationProbe(int64_t roomLeft = int64_t(1) << 20) : fBudget(roomLeft) {
    fLargest = 0;
    TbSetLowMemoryProc(Note);
  }
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The bytes of the largest request that did not fit the room left; 0 when every one fitted.
  int32_t LargestRefused() const { return fLargest; }

 private:
  static int32_t Note(int32_t bytesWanted) {
    if (bytesWanted > fLargest) fLargest = bytesWanted;
    return 0;
  }

  MemoryBudget fBudget;
  static inline int32_t fLargest = 0;
};
