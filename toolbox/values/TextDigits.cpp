#include "toolbox/values/TextDigits.h"

namespace {
constexpr unsigned char kDigitZeros[3] = {'0', '0', '0'};
constexpr int kMaxDigitsKept = 20;
}  // namespace

int32_t DigitValue(unsigned char c) {
  for (unsigned char zero : kDigitZeros) {
    if (c >= zero && c <= zero + 9) return c - zero;
  }
  return -1;
}

bool ReadDigitRun(const unsigned char* text, int32_t* pos, int64_t* value) {
  int32_t length = text[0];
  int32_t i = *pos;
  while (i <= length && DigitValue(text[i]) < 0) ++i;
  if (i > length) {
    *pos = i;
    return false;
  }
  uint64_t v = 0;
  int kept = 0;
  for (; i <= length && DigitValue(text[i]) >= 0; ++i) {
    if (kept < kMaxDigitsKept) {
      v = v * 10 + uint64_t(DigitValue(text[i]));
      ++kept;
    }
  }
  *pos = i;
  *value = int64_t(v);
  return true;
}
