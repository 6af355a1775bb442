/*
 * Sets and reads the host's own rounding direction and turns doubles into decimal records. No
 * direction is stored here: TbSetRound changes the floating-point environment, and TbRint rounds
 * by whatever stands there. TbNum2Dec lets snprintf produce the text, then strips the point and
 * picks the exponent that makes the digits an integer.
 */
#include "platform/porting/TbFloat.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {
constexpr int kMaxDigits = 20;

int HostDirection(int16_t direction) {
  switch (direction) {
    case kTbUpward: return FE_UPWARD;
    case kTbDownward: return FE_DOWNWARD;
    case kTbTowardZero: return FE_TOWARDZERO;
    default: return FE_TONEAREST;
  }
}

void SetDigits(TbDecimal* d, const char* digits) {
  size_t n = std::strlen(digits);
  if (n > size_t(kMaxDigits)) n = kMaxDigits;
  d->digits[0] = static_cast<unsigned char>(n);
  std::memcpy(d->digits + 1, digits, n);
}
}  // namespace

void TbSetRound(int16_t direction) {
  if (direction < kTbToNearest || direction > kTbTowardZero) return;
  std::fesetround(HostDirection(direction));
}

int16_t TbGetRound() {
  switch (std::fegetround()) {
    case FE_UPWARD: return kTbUpward;
    case FE_DOWNWARD: return kTbDownward;
    case FE_TOWARDZERO: return kTbTowardZero;
    default: return kTbToNearest;
  }
}

double TbRint(double x) { return std::nearbyint(x); }

double TbPower(double base, double exponent) { return std::pow(base, exponent); }

void TbNum2Dec(const TbDecForm* form, double x, TbDecimal* decimal) {
  // signbit also sees the sign of a negative zero, which a comparison with 0 would miss.
  decimal->sign = std::signbit(x) ? 1 : 0;
  decimal->exponent = 0;
  if (std::isnan(x)) return SetDigits(decimal, "N");
  if (std::isinf(x)) return SetDigits(decimal, "I");
  if (x == 0.0) return SetDigits(decimal, "0");
  double magnitude = std::fabs(x);
  char text[400];
  if (form->style == kTbFixedDecimal) {
    int after = form->digits < 0 ? 0 : (form->digits > kMaxDigits ? kMaxDigits : form->digits);
    std::snprintf(text, sizeof text, "%.*f", after, magnitude);
    std::string_view all(text);
    std::string digits;
    for (char c : all) {
      if (c != '.') digits += c;
    }
    size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    // Digits past the twentieth are cut, not rounded, and the exponent makes up for them: 23
    // digits with none after the point leave 20 and an exponent of 3.
    if (digits.size() > size_t(kMaxDigits)) {
      decimal->exponent = int16_t(digits.size() - kMaxDigits - after);
      digits.resize(kMaxDigits);
    } else {
      decimal->exponent = int16_t(-after);
    }
    return SetDigits(decimal, digits == "0" ? "0" : digits.c_str());
  }
  // Example: 1234.5 with 3 digits prints as 1.23e+03, which gives the digits 123 and the exponent
  // 3 - 2 = 1.
  int count = form->digits < 1 ? 1 : (form->digits > kMaxDigits ? kMaxDigits : form->digits);
  std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
  char* mark = std::strchr(text, 'e');
  int exponent = std::atoi(mark + 1);
  std::string digits;
  for (char* p = text; p < mark; ++p) {
    if (*p != '.') digits += *p;
  }
  decimal->exponent = int16_t(exponent - (count - 1));
  SetDigits(decimal, digits.c_str());
}
