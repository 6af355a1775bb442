// ByteSwap: the extended-real forms go through the x87 long double, which is the 80-bit format
// itself, so that the rounding to double is the processor's (round to nearest, ties to even).
#include "toolbox/values/ByteSwap.h"

#include <cfloat>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64 && LDBL_MAX_EXP == 16384,
              "the extended-real conversions need the 80-bit long double");

namespace {

constexpr int32_t kExtendedSize = 10;

template <int N>
void ReverseBytes(void* address) {
  auto* p = static_cast<uint8_t*>(address);
  for (int i = 0; i < N / 2; ++i) {
    uint8_t b = p[i];
    p[i] = p[N - 1 - i];
    p[N - 1 - i] = b;
  }
}

}  // namespace

void SwapBytes16(void* address) { ReverseBytes<2>(address); }

void SwapBytes32(void* address) { ReverseBytes<4>(address); }

void SwapBytes64(void* address) { ReverseBytes<8>(address); }

void SwapWordsInPlace(void* address, int32_t count) {
  auto* p = static_cast<uint8_t*>(address);
  for (int32_t i = count - 1; i >= 0; --i) SwapBytes16(p + 2 * i);
}

void SwapLongsInPlace(void* address, int32_t count) {
  auto* p = static_cast<uint8_t*>(address);
  for (int32_t i = count - 1; i >= 0; --i) SwapBytes32(p + 4 * i);
}

void PackLong8BigEndian(void* address) {
  uint64_t value;
  std::memcpy(&value, address, 8);
  auto* p = static_cast<uint8_t*>(address);
  for (int i = 7; i >= 0; --i) {
    p[i] = uint8_t(value);
    value >>= 8;
  }
}

void PackLong8ArrayBigEndian(void* address, int32_t count) {
  auto* p = static_cast<uint8_t*>(address);
  for (int32_t i = count - 1; i >= 0; --i) PackLong8BigEndian(p + 8 * i);
}

void DoubleToExtended80(const double* value, void* extended) {
  // In memory the long double holds the mantissa in bytes 0-7 and sign and exponent in 8-9, both
  // little-endian; the stored form wants them the other way round.
  long double wide = *value;
  uint8_t host[sizeof(long double)] = {};
  std::memcpy(host, &wide, kExtendedSize);
  auto* out = static_cast<uint8_t*>(extended);
  out[0] = host[9];
  out[1] = host[8];
  for (int i = 0; i < 8; ++i) out[2 + i] = host[7 - i];
}

void Extended80ToDouble(const void* extended, double* value) {
  const auto* in = static_cast<const uint8_t*>(extended);
  uint8_t host[sizeof(long double)] = {};
  host[9] = in[0];
  host[8] = in[1];
  for (int i = 0; i < 8; ++i) host[7 - i] = in[2 + i];
  long double wide;
  std::memcpy(&wide, host, sizeof wide);
  *value = double(wide);
}

void DoublesToExtended80(const double* values, void* extended, int32_t count) {
  auto* out = static_cast<uint8_t*>(extended);
  for (int32_t i = 0; i < count; ++i) DoubleToExtended80(values + i, out + kExtendedSize * i);
}

void Extended80sToDoubles(const void* extended, double* values, int32_t count) {
  const auto* in = static_cast<const uint8_t*>(extended);
  for (int32_t i = 0; i < count; ++i) Extended80ToDouble(in + kExtendedSize * i, values + i);
}

void UnpackThreeBytes(uint32_t value, uint8_t* low, uint8_t* middle, uint8_t* high) {
  *low = uint8_t(value);
  *middle = uint8_t(value >> 8);
  *high = uint8_t(value >> 16);
}
