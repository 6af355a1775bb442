// ScalarConversions: the rules the scalar values share when one kind is read as another: reals are
// truncated toward zero, and a real that is not a number or lies outside the 64-bit range becomes
// the smallest 64-bit integer (whose low 16 and 32 bits are 0); integers keep their low bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "toolbox/values/VValue.h"

inline int64_t TruncateRealToLong8(double x) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(x) || x >= kTwoTo63 || x < -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return int64_t(std::trunc(x));
}

inline int32_t TruncateRealToLong(double x) { return int32_t(uint32_t(uint64_t(TruncateRealToLong8(x)))); }

inline int16_t TruncateRealToWord(double x) { return int16_t(uint16_t(uint64_t(TruncateRealToLong8(x)))); }

inline int16_t LowWord(int64_t x) { return int16_t(uint16_t(uint64_t(x))); }

inline int32_t LowLong(int64_t x) { return int32_t(uint32_t(uint64_t(x))); }

// The same rules over the storage types of the number kinds: int16_t (Word), int32_t (Long),
// int64_t (Long8) and double (Real).
template <typename T>
constexpr bool kIsNumberStorage = std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
                                  std::is_same_v<T, int64_t> || std::is_same_v<T, double>;

template <typename T>
int16_t WordOfNumber(T x) {
  if constexpr (std::is_floating_point_v<T>) return TruncateRealToWord(x);
  else return LowWord(x);
}

template <typename T>
int32_t LongOfNumber(T x) {
  if constexpr (std::is_floating_point_v<T>) return TruncateRealToLong(x);
  else return LowLong(x);
}

template <typename T>
int64_t Long8OfNumber(T x) {
  if constexpr (std::is_floating_point_v<T>) return TruncateRealToLong8(x);
  else return x;
}

template <typename T>
T NumberOfInteger(int64_t x) {
  if constexpr (std::is_floating_point_v<T>) return double(x);
  else return T(std::make_unsigned_t<T>(uint64_t(x)));
}

template <typename T>
T NumberOfReal(double x) {
  if constexpr (std::is_floating_point_v<T>) return x;
  else return NumberOfInteger<T>(TruncateRealToLong8(x));
}

// A value read as the storage type's own kind, and the own kind given to a value.
template <typename T>
T GetOwnKind(const VValue& source, int32_t element = -1) {
  static_assert(kIsNumberStorage<T>);
  if constexpr (std::is_same_v<T, int16_t>) return source.GetWord(element);
  else if constexpr (std::is_same_v<T, int32_t>) return source.GetLong(element);
  else if constexpr (std::is_same_v<T, int64_t>) return source.GetLong8(element);
  else return source.GetReal(element);
}

template <typename T>
void PutOwnKind(VValue& destination, T value) {
  static_assert(kIsNumberStorage<T>);
  if constexpr (std::is_same_v<T, int16_t>) destination.FromWord(value);
  else if constexpr (std::is_same_v<T, int32_t>) destination.FromLong(value);
  else if constexpr (std::is_same_v<T, int64_t>) destination.FromLong8(value);
  else destination.FromReal(value);
}
