// MemoryBudget: gives a test a heap that is short of room by a known amount, and puts the
// previous budget and low-memory procedure back at the end of the test.
#pragma once

#include <cstdint>

#include "platform/porting/TbMemory.h"

class MemoryBudget {
 public:
  explicit MemoryBudget(int64_t roomLeft)
      : fPreviousBudget(TbGetMemoryBudget()), fPreviousProc(TbGetLowMemoryProc()) {
    TbSetMemoryBudget(TbMemoryInUse() + roomLeft);
  }
  ~MemoryBudget() {
    TbSetMemoryBudget(fPreviousBudget);
    TbSetLowMemoryProc(fPreviousProc);
  }
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

 private:
  int64_t fPreviousBudget;
  TbLowMemoryProc fPreviousProc;
};
