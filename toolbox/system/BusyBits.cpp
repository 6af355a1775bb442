// BusyBits: the wait yields to the scheduler, so the holder runs on and clears the bit.
#include "toolbox/system/BusyBits.h"

#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

uint32_t Mask(int32_t n) { return uint32_t(1) << (n & 31); }

}  // namespace

void WaitAndSetBusyBit(uint32_t* bits, int32_t n) {
  uint32_t& word = bits[n >> 5];
  if (InsideProcess()) {
    while (word & Mask(n)) YieldToScheduler();
  }
  word |= Mask(n);
}

void ClearBusyBit(uint32_t* bits, int32_t n) { bits[n >> 5] &= ~Mask(n); }

bool IsBusyBitSet(const uint32_t* bits, int32_t n) { return (bits[n >> 5] & Mask(n)) != 0; }
