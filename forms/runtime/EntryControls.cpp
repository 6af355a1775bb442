/*
 * Converts between the fixed entry-settings block of a stored form and the EntryControls struct,
 * in either byte order. ReadEntryControls and WriteEntryControls walk the same table of offsets,
 * so a change to one has to be matched in the other. Both pass 16-bit words through one pair of
 * helpers and the two limits through another, which turns number and time limits into doubles and
 * back by way of the extended-real conversions. No state is kept between calls, and block lengths
 * are not checked here.
 */
#include "forms/runtime/EntryControls.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Offsets in the block.
enum : int32_t {
  kAtChoiceList = 0,
  kAtChoiceInUse = 2,
  kAtSpellCheck = 3,
  kAtRequiredList = 4,
  kAtMandatory = 6,
  kAtVerticalBar = 7,
  kAtExcludedList = 8,
  // A limit takes 12 bytes: kind, pad and up to ten bytes of value. Hence the maximum at 10 is
  // followed by the minimum at 22 and the enterable flag at 34.
  kAtMaximum = 10,
  kAtMinimum = 22,
  kAtEnterable = 34,
  kAtDefaultValue = 36,
  kLimitValueOffset = 2,  // behind the kind byte and its pad
  // The length byte at 36 and these 31 characters fill the block exactly to its 68 bytes.
  kLongestDefaultValue = 31,
};

constexpr int32_t kExtendedBias = 16383;

// Builds the word from single bytes, so neither the host's byte order nor the alignment of p
// matters. The bytes 01 02 give 258 when big and 513 when little.
uint16_t WordAt(const uint8_t* p, bool big) { return uint16_t(big ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]); }

void PutWord(uint8_t* p, uint16_t v, bool big) {
  p[big ? 0 : 1] = uint8_t(v >> 8);
  p[big ? 1 : 0] = uint8_t(v);
}

// The kind is a single byte and needs no swapping. A kind that is neither number, time nor date is
// kept as found, with the value fields left at zero.
EntryLimit ReadLimit(const uint8_t* p, bool big) {
  EntryLimit limit;
  limit.kind = p[0];
  const uint8_t* value = p + kLimitValueOffset;
  if (limit.kind == kLimitNumber || limit.kind == kLimitTime) {
    uint16_t words[5];
    for (int i = 0; i < 5; ++i) words[i] = WordAt(value + 2 * i, big);
    limit.real = ExtendedToDouble(words);
  } else if (limit.kind == kLimitDate) {
    limit.day = int16_t(WordAt(value, big));
    limit.month = int16_t(WordAt(value + 2, big));
    limit.year = int16_t(WordAt(value + 4, big));
  }
  return limit;
}

// Writes only the bytes its kind uses, six for a date and ten for a number or time. The pad and
// the rest rely on the caller having cleared the block.
void WriteLimit(const EntryLimit& limit, uint8_t* p, bool big) {
  p[0] = limit.kind;
  uint8_t* value = p + kLimitValueOffset;
  if (limit.kind == kLimitNumber || limit.kind == kLimitTime) {
    uint16_t words[5];
    DoubleToExtended(limit.real, words);
    for (int i = 0; i < 5; ++i) PutWord(value + 2 * i, words[i], big);
  } else if (limit.kind == kLimitDate) {
    PutWord(value, uint16_t(limit.day), big);
    PutWord(value + 2, uint16_t(limit.month), big);
    PutWord(value + 4, uint16_t(limit.year), big);
  }
}

}  // namespace

double ExtendedToDouble(const uint16_t words[5]) {
  const bool negative = (words[0] & 0x8000) != 0;
  const int32_t exponent = words[0] & 0x7FFF;
  uint64_t mantissa = 0;
  for (int i = 1; i < 5; ++i) mantissa = (mantissa << 16) | words[i];
  double magnitude = 0;
  if (exponent == 0x7FFF) {
    // The shift drops the explicit integer bit, so infinity is recognised whether or not that bit
    // is set; any other bit left makes it NaN.
    magnitude = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  } else if (exponent != 0 && mantissa != 0) {
    // The integer bit is explicit: the mantissa is a 64-bit number scaled by 2^(exponent - bias - 63).
    magnitude = std::ldexp(double(mantissa), exponent - kExtendedBias - 63);
  }
  return negative ? -magnitude : magnitude;
}

void DoubleToExtended(double value, uint16_t words[5]) {
  std::memset(words, 0, 5 * sizeof(uint16_t));
  const bool negative = std::signbit(value);
  uint16_t exponentWord = 0;
  uint64_t mantissa = 0;
  if (std::isnan(value)) {
    exponentWord = 0x7FFF;
    mantissa = 0xC000000000000000ULL;
  } else if (std::isinf(value)) {
    exponentWord = 0x7FFF;
    mantissa = 0x8000000000000000ULL;
  } else if (value != 0) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    // The fraction is below 1, so the product stays below 2^64 and fits; a double's 53 significant
    // bits survive unchanged.
    mantissa = uint64_t(std::ldexp(fraction, 64));
    // One is subtracted because frexp yields a fraction from 0.5, while the extended format counts
    // from 1. For 10 that is 0.625 and exponent 4, stored as 16386 with the mantissa's high word
    // A000.
    exponentWord = uint16_t(exponent - 1 + kExtendedBias);
  }
  words[0] = uint16_t(exponentWord | (negative ? 0x8000 : 0));
  for (int i = 0; i < 4; ++i) words[1 + i] = uint16_t(mantissa >> (48 - 16 * i));
}

EntryControls ReadEntryControls(const uint8_t* block, bool big) {
  EntryControls c;
  c.choiceList = int16_t(WordAt(block + kAtChoiceList, big));
  c.choiceListInUse = block[kAtChoiceInUse] != 0;
  c.spellCheck = block[kAtSpellCheck] != 0;
  c.requiredList = int16_t(WordAt(block + kAtRequiredList, big));
  c.mandatory = block[kAtMandatory] != 0;
  c.verticalScrollBar = block[kAtVerticalBar] != 0;
  c.excludedList = int16_t(WordAt(block + kAtExcludedList, big));
  c.maximum = ReadLimit(block + kAtMaximum, big);
  c.minimum = ReadLimit(block + kAtMinimum, big);
  c.enterable = block[kAtEnterable] != 0;
  const uint8_t n = block[kAtDefaultValue];
  // The length byte is capped, so a stored 200 still reads just 31 characters and stays inside the
  // block.
  c.defaultValue.assign(reinterpret_cast<const char*>(block + kAtDefaultValue + 1),
                        n < uint8_t(kLongestDefaultValue) ? size_t(n) : size_t(kLongestDefaultValue));
  return c;
}

void WriteEntryControls(const EntryControls& c, bool big, uint8_t* block) {
  // Clearing first gives the pads, the unused limit bytes and the tail of the default text a
  // defined zero.
  std::memset(block, 0, kEntryControlsSize);
  PutWord(block + kAtChoiceList, uint16_t(c.choiceList), big);
  block[kAtChoiceInUse] = c.choiceListInUse;
  block[kAtSpellCheck] = c.spellCheck;
  PutWord(block + kAtRequiredList, uint16_t(c.requiredList), big);
  block[kAtMandatory] = c.mandatory;
  block[kAtVerticalBar] = c.verticalScrollBar;
  PutWord(block + kAtExcludedList, uint16_t(c.excludedList), big);
  WriteLimit(c.maximum, block + kAtMaximum, big);
  WriteLimit(c.minimum, block + kAtMinimum, big);
  block[kAtEnterable] = c.enterable;
  // Longer default text is cut to 31 characters, and the length byte records the cut length.
  const size_t n = c.defaultValue.size() < kLongestDefaultValue ? c.defaultValue.size() : kLongestDefaultValue;
  block[kAtDefaultValue] = uint8_t(n);
  std::memcpy(block + kAtDefaultValue + 1, c.defaultValue.data(), n);
}
