/*
 * Tests, compares and converts reals, dates and integers, and does the 64-bit arithmetic. Numbers
 * passed by pointer are read through Load and results written through Store. Sums, differences and
 * products are computed unsigned, where overflow wraps by definition instead of being undefined.
 * The arithmetic functions read both operands before storing, so the result may share an operand's
 * address.
 */
#include "toolbox/system/NumericUtilities.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The values come from the members of the language's packed values, whose addresses need not be
// aligned: they are read and written byte-wise.
template <typename T>
T Load(const T* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void Store(T* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

bool IsFiniteReal(const double* value) { return std::isfinite(Load(value)); }

bool IsNaNReal(const double* value) { return std::isnan(Load(value)); }

double MaxReal(const double* a, const double* b) {
  const double x = Load(a), y = Load(b);
  if (std::isnan(x)) return y;
  // Needed because any comparison with a NaN is false: x > y would then pick y, the NaN. Two NaNs
  // give a NaN.
  if (std::isnan(y)) return x;
  return x > y ? x : y;
}

double MinReal(const double* a, const double* b) {
  const double x = Load(a), y = Load(b);
  if (std::isnan(x)) return y;
  if (std::isnan(y)) return x;
  return x < y ? x : y;
}

// The high half is ignored, so 98303 (0x17FFF) passes as well as 32767.
bool IsMaxShort(int32_t value) { return (value & 0xFFFF) == 32767; }

bool IsMaxLong(int32_t value) { return value == std::numeric_limits<int32_t>::max(); }

bool IsNegativeLong(const int32_t* value) { return Load(value) < 0; }

bool IsCompleteDate(const DateRec& date) { return date.day != 0 && date.month != 0 && date.year != 0; }

// Writes up to 20 characters after the length byte, so the buffer needs 21 bytes.
void Long8ToText(const Long8Value* value, unsigned char* text) {
  const int64_t v = Load(value);
  char digits[24];
  // Negated as unsigned because the smallest value, -9223372036854775808, has no positive
  // counterpart in 64 signed bits.
  uint64_t magnitude = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  int n = 0;
  // Digits come out lowest first and are copied back in reverse: -120 collects 0, 2, 1 and becomes
  // "-120". The loop runs at least once so that zero yields "0".
  do {
    digits[n++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  int length = 0;
  if (v < 0) text[++length] = '-';
  while (n) text[++length] = uint8_t(digits[--n]);
  text[0] = uint8_t(length);
}

// Takes leading spaces, one optional sign and at least one digit, then stops at the first other
// character: " -12x" gives -12.
bool TextToLong8(const unsigned char* text, Long8Value* value) {
  int i = 1, end = text[0];
  while (i <= end && text[i] == ' ') ++i;
  bool negative = false;
  if (i <= end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i > end || text[i] < '0' || text[i] > '9') return false;
  uint64_t n = 0;
  // The negative side reaches one further than the positive.
  uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1 : uint64_t(std::numeric_limits<int64_t>::max());
  for (; i <= end && text[i] >= '0' && text[i] <= '9'; ++i) {
    uint64_t digit = uint64_t(text[i] - '0');
    // Tested before multiplying, so n cannot overflow. For a positive number, 922337203685477580
    // may be followed by 7, but not by 8.
    if (n > (limit - digit) / 10) return false;  // beyond 64 bits
    n = n * 10 + digit;
  }
  Store(value, negative ? int64_t(uint64_t(0) - n) : int64_t(n));
  return true;
}

void Long8Add(const Long8Value* a, const Long8Value* b, Long8Value* result) {
  Store(result, int64_t(uint64_t(Load(a)) + uint64_t(Load(b))));
}

void Long8Subtract(const Long8Value* a, const Long8Value* b, Long8Value* result) {
  Store(result, int64_t(uint64_t(Load(a)) - uint64_t(Load(b))));
}

void Long8Multiply(const Long8Value* a, const Long8Value* b, Long8Value* result) {
  Store(result, int64_t(uint64_t(Load(a)) * uint64_t(Load(b))));
}

void Long8Divide(const Long8Value* a, const Long8Value* b, Long8Value* result) {
  const int64_t x = Load(a), y = Load(b);
  if (y == 0) return;
  // The one quotient that does not fit wraps.
  Store(result, x == std::numeric_limits<int64_t>::min() && y == -1 ? x : x / y);
}

double Long8ToReal(const Long8Value* value) { return double(Load(value)); }

// Drops the high bits without saturating: 70000 becomes 4464.
int16_t Long8ToShort(const Long8Value* value) { return int16_t(uint64_t(Load(value)) & 0xFFFF); }

int32_t Long8ToLong(const Long8Value* value) { return int32_t(uint64_t(Load(value)) & 0xFFFFFFFFu); }

Long8Value LongToLong8(int32_t value) { return value; }

Long8Value RealToLong8(const double* value) {
  const double x = Load(value);
  if (std::isnan(x)) return 0;
  // As a double this constant rounds to 2^63, so the test catches every value too large for the
  // cast, whose result would be undefined.
  if (x >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (x <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(x);
}

bool Long8Equal(const Long8Value* a, const Long8Value* b) { return Load(a) == Load(b); }

int16_t Long8Compare(const Long8Value* a, const Long8Value* b) {
  const int64_t x = Load(a), y = Load(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Neither this nor DecrementNestCount checks a bound, so calls have to be balanced.
void IncrementNestCount() { ++gNestCount; }

void DecrementNestCount() { --gNestCount; }
