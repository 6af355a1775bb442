/*
 * Prints a double in two passes: a scientific print rounds to 15 digits and yields the exponent,
 * which then chooses between a fixed print and the rounded mantissa with an exponent. Whole
 * numbers below 10^15 bypass both. The decimal separator is put in last, so the zero stripping can
 * rely on '.'.
 */
#include "language/core/RealTexts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolbox/values/StringLocale.h"

namespace {
constexpr int kSignificantDigits = 15;
constexpr int kFixedExponentLimit = 15;
constexpr size_t kMaxText = 80;

// Text without a point is left alone, or "1000" would become "1"; "2.500" gives "2.5" and "2.000"
// gives "2".
void StripTrailingZeros(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
}
}  // namespace

void RealToText(const double* value, unsigned char* text, char decimalSeparator) {
  text[0] = 0;
  double x = *value;
  if (!std::isfinite(x)) return;
  // Whole numbers below 10^15 are their digits exactly: printed, counted and summed in bulk, they skip
  // the two formatting passes.
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, int64_t(x));
    const size_t length = size_t(r.ptr - digits);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, digits, length);
    return;
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, x);
  const char* mark = std::strchr(buffer, 'e');
  int exponent = mark ? std::atoi(mark + 1) : 0;
  std::string out;
  if (x == 0.0) {
    out = "0";
  } else if (exponent >= -kFixedExponentLimit && exponent <= kFixedExponentLimit) {
    // The decimals fill up to 15 significant digits: 0.1 + 0.2 has exponent -1, so 15 decimals
    // print 0.300000000000000, stripped to "0.3". Exponent 15 would give -1, hence the floor at 0.
    int decimals = kSignificantDigits - 1 - exponent;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, x);
    out = buffer;
    StripTrailingZeros(out);
  } else {
    std::string mantissa(buffer, size_t(mark - buffer));
    StripTrailingZeros(mantissa);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%+03d", exponent);
    out = mantissa + tail;
  }
  char separator = decimalSeparator;
  if (separator == 0) {
    char16_t system = CurrentStringLocale().decimalSeparator;
    // The text holds one byte per character, so a system separator outside ASCII falls back to
    // '.'.
    separator = system < 0x80 ? char(system) : '.';
  }
  size_t point = out.find('.');
  if (point != std::string::npos) out[point] = separator;
  if (out.size() > kMaxText) out.resize(kMaxText);
  text[0] = static_cast<unsigned char>(out.size());
  std::memcpy(text + 1, out.data(), out.size());
}
