// EngineBits: the bit arrays of selections and sets (bit n in byte n / 8 at weight 1 << (n mod 8)),
// worked 64 bits at a time: counting, the n-th and the next set bit, listing, and the three
// combinations. Counts are bounded by the caller's bit count; bits past it are not read.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

int32_t CountBits(const uint8_t* bits, int32_t bitCount);
// The number of the n-th set bit (from 0) at or after `from`, -1 when there are not so many.
int32_t NthBitFrom(const uint8_t* bits, int32_t from, int32_t n, int32_t bitCount);
int32_t NextBit(const uint8_t* bits, int32_t from, int32_t bitCount);
// Writes the numbers of the set bits (plus `base`) in ascending order; answers how many.
int32_t ListBits(const uint8_t* bits, int32_t bitCount, int32_t* numbers, int32_t base);
// Leading 32-bit words that are all ones, as a number of bits.
int32_t LeadingFullBits(const uint8_t* bits, int32_t bitCount);
void AndBits(uint8_t* into, const uint8_t* other, int32_t byteCount);
void OrBits(uint8_t* into, const uint8_t* other, int32_t byteCount);
void AndNotBits(uint8_t* into, const uint8_t* other, int32_t byteCount);
// Clears the bits from `from` to the end of the bytes.
void ClearBitsFrom(uint8_t* bits, int32_t from, int32_t byteCount);

// The set bits of an array in ascending order, taken a 64-bit word at a time: a scan pays for the
// bits it finds, not for the clear words between them.
class SetBitWalk {
 public:
  SetBitWalk(const uint8_t* bits, int32_t bitCount);
  // The next set bit, -1 after the last.
  int32_t Next() {
    while (fWord == 0) {
      if (++fAt >= fWords) return -1;
      fWord = fAt < fWholeWords ? WholeWord(fAt) : LastWord();
    }
    const int32_t n = fAt * 64 + std::countr_zero(fWord);
    fWord &= fWord - 1;
    return n;
  }

 private:
  uint64_t WholeWord(int32_t w) const {
    uint64_t v;
    std::memcpy(&v, fBits + size_t(w) * 8, 8);
    return v;
  }
  uint64_t LastWord() const;  // the bits of the last, partial word that lie below the count
  const uint8_t* fBits;
  int32_t fBitCount;
  int32_t fWords;
  int32_t fWholeWords;
  int32_t fAt = -1;
  uint64_t fWord = 0;
};

inline bool TestBit(const uint8_t* bits, int32_t n) { return (bits[n >> 3] >> (n & 7)) & 1; }
inline void SetBit(uint8_t* bits, int32_t n) { bits[n >> 3] |= uint8_t(1 << (n & 7)); }
inline void ClearBit(uint8_t* bits, int32_t n) { bits[n >> 3] &= uint8_t(~(1 << (n & 7))); }
