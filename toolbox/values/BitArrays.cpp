// BitArrays: the page scans take whole 32-bit words and bytes of 0 or 255 at once, as the server's
// allocator has always counted them; a run found inside such a word is therefore reported with the
// whole word's length.
#include "toolbox/values/BitArrays.h"

#include <bit>
#include <cstring>


namespace {

constexpr uint32_t kAllClear = 0;
constexpr uint32_t kAllSet = 0xFFFFFFFF;

bool BitAt(const uint8_t* bits, int32_t i) { return (bits[i >> 3] >> (i & 7)) & 1; }

uint32_t WordAt(const uint8_t* bits, int32_t bit) {
  uint32_t word;
  std::memcpy(&word, bits + (bit >> 3), 4);
  return word;
}

// How the page scans see the bits from a position on: a whole word or byte of one kind, or one bit.
struct Stretch {
  int32_t length;
  bool set;
};

Stretch NextStretch(const uint8_t* page, int32_t bit) {
  if ((bit & 31) == 0) {
    uint32_t word = WordAt(page, bit);
    if (word == kAllClear || word == kAllSet) return {32, word == kAllSet};
  }
  if ((bit & 7) == 0) {
    uint8_t byte = page[bit >> 3];
    if (byte == 0 || byte == 0xFF) return {8, byte == 0xFF};
  }
  return {1, BitAt(page, bit)};
}

}  // namespace

int32_t CountSetBits(const void* bits, int32_t bitCount) {
  const auto* p = static_cast<const uint8_t*>(bits);
  int32_t count = 0;
  int32_t whole = bitCount > 0 ? bitCount >> 3 : 0;
  for (int32_t i = 0; i < whole; ++i) count += std::popcount(p[i]);
  for (int32_t i = whole << 3; i < bitCount; ++i) count += BitAt(p, i);
  return count;
}

int32_t FindNextSetBit(const void* bits, int32_t start, int32_t end) {
  const auto* p = static_cast<const uint8_t*>(bits);
  int32_t i = start < 0 ? 0 : start;
  while (i < end) {
    if ((i & 31) == 0 && i + 32 <= end && WordAt(p, i) == kAllClear) {
      i += 32;
      continue;
    }
    if (BitAt(p, i)) return i;
    ++i;
  }
  return -1;
}

int32_t ListSetBits(const void* bits, int32_t* numbers, int32_t bitCount) {
  const auto* p = static_cast<const uint8_t*>(bits);
  int32_t written = 0;
  for (int32_t i = 0; i < bitCount; ++i)
    if (BitAt(p, i)) numbers[written++] = i;
  return written;
}

int32_t NthSetBit(const void* bits, int32_t n) {
  const auto* p = static_cast<const uint8_t*>(bits);
  int32_t i = 0;
  for (int32_t seen = -1;; ++i) {
    if (BitAt(p, i) && ++seen == n) return i;
  }
}

void ContinueSetBits(const uint8_t** cursor, int16_t* bitPosition, int32_t* numbers, int32_t wanted) {
  int32_t written = 0;
  while (written < wanted) {
    if (*bitPosition >= 8) {
      ++*cursor;
      *bitPosition = 0;
    }
    if ((**cursor >> *bitPosition) & 1) numbers[written++] = SetBitWalkNumber;
    ++*bitPosition;
    ++SetBitWalkNumber;
  }
}

int16_t LongestClearRun(const void* page) {
  const auto* p = static_cast<const uint8_t*>(page);
  int32_t current = 0, longest = 0;
  for (int32_t bit = 0; bit < kAllocationPageBits;) {
    Stretch s = NextStretch(p, bit);
    if (s.set) {
      if (current > longest) longest = current;
      current = 0;
    } else {
      current += s.length;
    }
    bit += s.length;
  }
  return int16_t(current > longest ? current : longest);
}

int32_t FindClearRun(const void* page, int32_t* runLength, int32_t wanted) {
  const auto* p = static_cast<const uint8_t*>(page);
  int32_t run = *runLength;
  int32_t start = run != 0 ? -1 : 0;
  for (int32_t bit = 0; bit < kAllocationPageBits;) {
    Stretch s = NextStretch(p, bit);
    if (!s.set) {
      run += s.length;
      bit += s.length;
      if (s.length == 32 && run >= wanted) break;
      continue;
    }
    // A set stretch: its first bit ends the current run, each further bit an empty one.
    if (run >= wanted) break;
    run = 0;
    start = bit + s.length;
    bit += s.length;
  }
  *runLength = run;
  return start;
}
