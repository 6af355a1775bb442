/*
 * Folds a run of bytes into a 32-bit sum; passing a result on as the next seed equals one long run
 * only if the earlier length divides by four.
 */
#include "language/commands/BlockChecksum.h"

namespace {

inline uint32_t Fold(uint32_t sum, uint32_t value) {
  sum ^= value;
  return (sum << 1) | (sum >> 31);
}

}  // namespace

uint32_t ComputeBlockChecksum(uint32_t seed, const uint8_t* bytes, int32_t length) {
  uint32_t sum = seed;
  int32_t i = 0;
  for (; i + 4 <= length; i += 4)
    sum = Fold(sum, uint32_t(bytes[i]) << 24 | uint32_t(bytes[i + 1]) << 16 |
                        uint32_t(bytes[i + 2]) << 8 | bytes[i + 3]);
  for (; i < length; ++i) sum = Fold(sum, bytes[i]);
  return sum;
}
