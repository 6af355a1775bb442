// ByteHelpers: plain routines of the older code on raw memory: filling, combining and copying byte
// blocks, bit sets numbered from their last byte (bit 0 is the lowest bit of the last byte), and
// 64-bit integers kept as a signed high half and an unsigned low half.
#pragma once

#include <cstdint>

void ClearBytes(void* block, int32_t count);
void FillBytesFF(void* block, int32_t count);
void ClearMemory(void* block, int32_t count);  // by 32-bit words when the block is aligned
void InvertBytes(void* block, int32_t count);
void AndBytes(void* destination, const void* source, int32_t count);
void OrBytes(void* destination, const void* source, int32_t count);
void MoveBytes(const void* source, void* destination, int32_t count);  // overlap-safe
void CopyBytesNoOverlap(const void* source, void* destination, int32_t count);

// A bit number outside 0..8 x byteCount - 1 reads 0 and changes nothing.
bool TestBit(const void* block, int16_t bit, int32_t byteCount);
void SetBit(void* block, int16_t bit, int32_t byteCount);
void ClearBit(void* block, int16_t bit, int32_t byteCount);
// first below 0 counts as 0, last beyond the set as its last bit; a negative last or an empty
// range changes nothing.
void SetBitRange(void* block, int16_t first, int16_t last, int32_t byteCount);

struct WideInteger {
  int32_t high;
  uint32_t low;
};
bool WideGreater(const WideInteger& a, const WideInteger& b);
bool WideEqual(const WideInteger& a, const WideInteger& b);
void WideIncrement(WideInteger& a);
