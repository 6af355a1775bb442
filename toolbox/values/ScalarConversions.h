// ScalarConversions: the rules the scalar values share when one kind is read as another: reals are
// truncated toward zero, and a real that is not a number or lies outside the 64-bit range becomes
// the smallest 64-bit integer (whose low 16 and 32 bits are 0).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int64_t TruncateRealToLong8(double x) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(x) || x >= kTwoTo63 || x < -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return int64_t(std::trunc(x));
}

inline int32_t TruncateRealToLong(double x) { return int32_t(uint32_t(uint64_t(TruncateRealToLong8(x)))); }

inline int16_t TruncateRealToWord(double x) { return int16_t(uint16_t(uint64_t(TruncateRealToLong8(x)))); }

inline int16_t LowWord(int64_t x) { return int16_t(uint16_t(uint64_t(x))); }

inline int32_t LowLong(int64_t x) { return int32_t(uint32_t(uint64_t(x))); }
