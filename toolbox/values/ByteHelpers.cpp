#include "toolbox/values/ByteHelpers.h"

#include <cstring>

#include "platform/porting/TbMemory.h"

namespace {
constexpr int32_t kLoopMoveLimit = 16;

uint8_t* Bytes(void* p) { return static_cast<uint8_t*>(p); }
const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

// The byte and mask of a bit numbered from the last byte; false when outside the set.
bool Locate(int32_t bit, int32_t byteCount, int32_t* byte, uint8_t* mask) {
  if (bit < 0 || int64_t(bit) > int64_t(byteCount) * 8 - 1) return false;
  *byte = byteCount - 1 - bit / 8;
  *mask = uint8_t(1 << (bit % 8));
  return true;
}
}  // namespace

void ClearBytes(void* block, int32_t count) {
  if (count > 0) std::memset(block, 0, size_t(count));
}

void FillBytesFF(void* block, int32_t count) {
  if (count > 0) std::memset(block, 0xFF, size_t(count));
}

void ClearMemory(void* block, int32_t count) {
  if (count <= 0) return;
  uint8_t* p = Bytes(block);
  if (reinterpret_cast<uintptr_t>(p) % 4 == 0) {
    const uint32_t zero = 0;
    for (; count >= 4; count -= 4, p += 4) std::memcpy(p, &zero, 4);
  }
  for (; count > 0; --count) *p++ = 0;
}

void InvertBytes(void* block, int32_t count) {
  for (int32_t i = 0; i < count; ++i) Bytes(block)[i] = uint8_t(~Bytes(block)[i]);
}

void AndBytes(void* destination, const void* source, int32_t count) {
  for (int32_t i = 0; i < count; ++i) Bytes(destination)[i] &= Bytes(source)[i];
}

void OrBytes(void* destination, const void* source, int32_t count) {
  for (int32_t i = 0; i < count; ++i) Bytes(destination)[i] |= Bytes(source)[i];
}

void MoveBytes(const void* source, void* destination, int32_t count) {
  if (count <= 0) return;
  if (count > kLoopMoveLimit) {
    TbBlockMove(source, destination, count);
    return;
  }
  const uint8_t* s = Bytes(source);
  uint8_t* d = Bytes(destination);
  if (d > s) {
    for (int32_t i = count - 1; i >= 0; --i) d[i] = s[i];
  } else {
    for (int32_t i = 0; i < count; ++i) d[i] = s[i];
  }
}

void CopyBytesNoOverlap(const void* source, void* destination, int32_t count) {
  for (int32_t i = 0; i < count; ++i) Bytes(destination)[i] = Bytes(source)[i];
}

bool TestBit(const void* block, int16_t bit, int32_t byteCount) {
  int32_t byte;
  uint8_t mask;
  return Locate(bit, byteCount, &byte, &mask) && (Bytes(block)[byte] & mask) != 0;
}

void SetBit(void* block, int16_t bit, int32_t byteCount) {
  int32_t byte;
  uint8_t mask;
  if (Locate(bit, byteCount, &byte, &mask)) Bytes(block)[byte] |= mask;
}

void ClearBit(void* block, int16_t bit, int32_t byteCount) {
  int32_t byte;
  uint8_t mask;
  if (Locate(bit, byteCount, &byte, &mask)) Bytes(block)[byte] &= uint8_t(~mask);
}

void SetBitRange(void* block, int16_t first, int16_t last, int32_t byteCount) {
  int32_t top = byteCount * 8 - 1;
  int32_t from = first < 0 ? 0 : first;
  int32_t to = last > top ? top : last;
  if (last < 0) return;
  for (int32_t bit = from; bit <= to; ++bit) SetBit(block, int16_t(bit), byteCount);
}

bool WideGreater(const WideInteger& a, const WideInteger& b) {
  return a.high != b.high ? a.high > b.high : a.low > b.low;
}

bool WideEqual(const WideInteger& a, const WideInteger& b) { return a.high == b.high && a.low == b.low; }

void WideIncrement(WideInteger& a) {
  if (++a.low == 0) ++a.high;
}
