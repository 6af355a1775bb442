// BusyBits: exclusion between cooperative processes with one bit per guarded object in an array
// that the guarding subsystem owns (the server's engine guards its segments, bitmap pages, tables
// and indexes this way). Taking a bit that another process holds yields until it is clear; the
// scheduler's own fiber never waits, as no process can run while it does.
#pragma once

#include <cstdint>

// Bit n lies in word n / 32 at weight 1 << (n mod 32).
void WaitAndSetBusyBit(uint32_t* bits, int32_t n);
void ClearBusyBit(uint32_t* bits, int32_t n);
bool IsBusyBitSet(const uint32_t* bits, int32_t n);

// Holds a bit for the time of a scope.
class BusyBitHolder {
 public:
  BusyBitHolder(uint32_t* bits, int32_t n) : fBits(bits), fNumber(n) { WaitAndSetBusyBit(bits, n); }
  ~BusyBitHolder() { ClearBusyBit(fBits, fNumber); }
  BusyBitHolder(const BusyBitHolder&) = delete;
  BusyBitHolder& operator=(const BusyBitHolder&) = delete;

 private:
  uint32_t* fBits;
  int32_t fNumber;
};
