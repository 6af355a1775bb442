/*
 * Provides the standard service table: reals are printed with 15 significant digits, and both
 * display formats leave the text as it is.
 */
#include "toolbox/values/LanguageTextServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "toolbox/values/StringLocale.h"

namespace {

constexpr int kSignificantDigits = 15;
constexpr size_t kMaxText = 80;

void PlainRealToText(const double* value, unsigned char* text, char decimalSeparator) {
  text[0] = 0;
  if (!std::isfinite(*value)) return;
  char buffer[64];
  // This form drops trailing zeros and turns to an exponent for large values: 0.5 gives "0.5" and
  // 1e20 gives "1e+20".
  int length = std::snprintf(buffer, sizeof buffer, "%.*g", kSignificantDigits, *value);
  if (length < 0) return;
  size_t size = std::min(size_t(length), kMaxText);
  char separator = decimalSeparator;
  // Only an ASCII separator fits the single byte replaced below, so any other system separator
  // becomes a point.
  if (separator == 0) {
    char16_t system = CurrentStringLocale().decimalSeparator;
    separator = system < 0x80 ? char(system) : '.';
  }
  if (char* point = static_cast<char*>(std::memchr(buffer, '.', size))) *point = separator;
  text[0] = static_cast<unsigned char>(size);
  std::memcpy(text + 1, buffer, size);
}

void NoFormat(unsigned char*, const unsigned char*) {}

}  // namespace

template <>
const LanguageTextServices ServiceHook<LanguageTextServices>::kStandard = {
    .realToText = PlainRealToText,
    .applyAlphaFormat = NoFormat,
    .applyNumberFormat = NoFormat,
};
