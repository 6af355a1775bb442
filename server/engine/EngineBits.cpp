/*
 * Works on bit arrays in 64-bit words: Word loads one and zeroes whatever lies beyond the bit
 * count, so counting, searching and listing need no tail handling of their own. Searches mask the
 * bits before their starting point in the first word only, then go on word by word. Copying bytes
 * straight into an integer keeps bit order only on a little-endian machine.
 */
#include "server/engine/EngineBits.h"

#include <bit>
#include <cstring>

namespace {

// Copies only the bytes the array has, so the last word never reads past its end. With 70 bits,
// word 1 starts at byte 8, takes one byte and keeps 6 bits.
uint64_t Word(const uint8_t* bits, int32_t w, int32_t bitCount) {
  const int32_t bytes = (bitCount + 7) / 8;
  uint64_t v = 0;
  const int32_t at = w * 8;
  const int32_t n = bytes - at >= 8 ? 8 : bytes - at;
  if (n > 0) std::memcpy(&v, bits + at, size_t(n));
  const int64_t last = int64_t(w + 1) * 64;
  if (last > bitCount) {
    const int32_t keep = bitCount - w * 64;
    v = keep <= 0 ? 0 : (keep >= 64 ? v : v & ((uint64_t(1) << keep) - 1));
  }
  return v;
}

int32_t Words(int32_t bitCount) { return (bitCount + 63) / 64; }

}  // namespace

int32_t CountBits(const uint8_t* bits, int32_t bitCount) {
  int32_t count = 0;
  for (int32_t w = 0; w < Words(bitCount); ++w) count += std::popcount(Word(bits, w, bitCount));
  return count;
}

// Skips whole words by their bit count, then drops the lowest set bit n times. With bits 3, 10 and
// 70 set, from 4 and n 1: word 0 holds only bit 10, n becomes 0, and word 1 gives 64 + 6 = 70.
int32_t NthBitFrom(const uint8_t* bits, int32_t from, int32_t n, int32_t bitCount) {
  if (from < 0) from = 0;
  for (int32_t w = from / 64; w < Words(bitCount); ++w) {
    uint64_t v = Word(bits, w, bitCount);
    if (w == from / 64) v &= ~uint64_t(0) << (from % 64);
    const int32_t c = std::popcount(v);
    if (n >= c) {
      n -= c;
      continue;
    }
    for (; n > 0; --n) v &= v - 1;
    return w * 64 + std::countr_zero(v);
  }
  return -1;
}

// Walked for every record of a scan: the first set bit of each word, with no count of the bits;
// the words wholly below the count are read as they are, only the last one through Word.
int32_t NextBit(const uint8_t* bits, int32_t from, int32_t bitCount) {
  if (from < 0) from = 0;
  const int32_t whole = bitCount / 64;
  for (int32_t w = from / 64; w < Words(bitCount); ++w) {
    uint64_t v;
    if (w < whole) std::memcpy(&v, bits + size_t(w) * 8, 8);
    else v = Word(bits, w, bitCount);
    if (w == from / 64) v &= ~uint64_t(0) << (from % 64);
    if (v) return w * 64 + std::countr_zero(v);
  }
  return -1;
}

// A null array or a count below 1 becomes zero words, so the first Next answers -1. The word
// counts use fBitCount, which must stay declared before them.
SetBitWalk::SetBitWalk(const uint8_t* bits, int32_t bitCount)
    : fBits(bits), fBitCount(bits && bitCount > 0 ? bitCount : 0), fWords(Words(fBitCount)),
      fWholeWords(fBitCount / 64) {}

uint64_t SetBitWalk::LastWord() const { return Word(fBits, fAt, fBitCount); }

// The caller provides room for every set bit. With base 4096, bit 69 is written as 4165.
int32_t ListBits(const uint8_t* bits, int32_t bitCount, int32_t* numbers, int32_t base) {
  int32_t written = 0;
  for (int32_t w = 0; w < Words(bitCount); ++w) {
    uint64_t v = Word(bits, w, bitCount);
    while (v) {
      numbers[written++] = base + w * 64 + std::countr_zero(v);
      v &= v - 1;
    }
  }
  return written;
}

// A tail shorter than 32 bits is not counted: 70 set bits answer 64.
int32_t LeadingFullBits(const uint8_t* bits, int32_t bitCount) {
  int32_t full = 0;
  while (full + 32 <= bitCount) {
    uint32_t v;
    std::memcpy(&v, bits + full / 8, 4);
    if (v != 0xFFFFFFFFu) break;
    full += 32;
  }
  return full;
}

void AndBits(uint8_t* into, const uint8_t* other, int32_t byteCount) {
  for (int32_t i = 0; i < byteCount; ++i) into[i] &= other[i];
}

void OrBits(uint8_t* into, const uint8_t* other, int32_t byteCount) {
  for (int32_t i = 0; i < byteCount; ++i) into[i] |= other[i];
}

void AndNotBits(uint8_t* into, const uint8_t* other, int32_t byteCount) {
  for (int32_t i = 0; i < byteCount; ++i) into[i] &= uint8_t(~other[i]);
}

// From 10 in 4 bytes, the mask 3 keeps bits 8 and 9 of byte 1, and bytes 2 and 3 are zeroed.
void ClearBitsFrom(uint8_t* bits, int32_t from, int32_t byteCount) {
  if (from < 0) from = 0;
  if (from >= byteCount * 8) return;
  const int32_t byte = from / 8;
  bits[byte] &= uint8_t((1 << (from % 8)) - 1);
  if (byte + 1 < byteCount) std::memset(bits + byte + 1, 0, size_t(byteCount - byte - 1));
}
