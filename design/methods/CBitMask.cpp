/*
 * Bits live in a zero-filled byte array; fBits grows above 0 only once that array exists, and
 * indexes outside it are ignored.
 */
#include "design/methods/CBitMask.h"

#include <new>

CBitMask::CBitMask(int32_t bits) {
  if (bits <= 0) return;
  fBytes.reset(new (std::nothrow) uint8_t[size_t(bits + 7) / 8]());
  if (fBytes) fBits = bits;
}

void CBitMask::Set(int32_t bit) {
  if (!fBytes || bit < 0 || bit >= fBits) return;
  // Bit 10 is 128 >> 2 = 32 in byte 1.
  fBytes[size_t(bit) / 8] |= uint8_t(128 >> (bit % 8));
}

void CBitMask::SetRange(int32_t first, int32_t count) {
  for (int32_t i = 0; i < count; ++i) Set(first + i);
}

bool CBitMask::Test(int32_t bit) const {
  if (!fBytes || bit < 0 || bit >= fBits) return false;
  return (fBytes[size_t(bit) / 8] & (128 >> (bit % 8))) != 0;
}
