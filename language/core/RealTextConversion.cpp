#include "language/core/RealTextConversion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "language/core/LanguageCoreState.h"
#include "toolbox/values/StringLocale.h"

namespace {

constexpr size_t kMaxText = 80;
constexpr int kLongDigits = 19;
constexpr int kShortDigits = 6;
constexpr int kExponentLimit = 15;
constexpr size_t kCleanUpLength = 15;
constexpr int16_t kDefaultRoundingDigits = 4;

char SystemSeparator() {
  char16_t s = CurrentStringLocale().decimalSeparator;
  return s != 0 && s < 0x80 ? char(s) : '.';
}

std::string Floating(double x, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, x);
  std::string s = buffer;
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

// Digits accumulate, every '-' flips the sign, other characters are skipped.
int ExponentOf(const std::string& s, size_t from) {
  int e = 0, sign = 1;
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') e = e * 10 + (s[i] - '0');
    else if (s[i] == '-') sign = -sign;
  }
  return sign * e;
}

// "d.ddd" with its exponent moved into the digits.
std::string Placed(const std::string& mantissa, int e, char separator) {
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  if (e >= 0) {
    size_t whole = size_t(e) + 1;
    if (whole >= digits.size()) return digits;
    return digits.substr(0, whole) + separator + digits.substr(whole);
  }
  return std::string("0") + separator + std::string(size_t(-e - 1), '0') + digits;
}

void CarryUp(std::string& s, size_t c, char separator) {
  for (;;) {
    if (c == 0) {
      s.insert(s.begin(), '1');
      return;
    }
    char& d = s[c - 1];
    if (d == separator) {
      s.resize(c - 1);
      --c;
      continue;
    }
    if (d != '9') {
      ++d;
      return;
    }
    d = '0';
    --c;
  }
}

// 1-based positions, as the rule is stated. `system` is the system's separator.
void CleanUp(std::string& s, char system) {
  size_t point = s.find(system);
  if (s.size() <= kCleanUpLength || point == std::string::npos) return;
  size_t f = point + 1;
  size_t d = size_t(CurrentLanguageCoreState().settings.roundingDigits < 1 ? kDefaultRoundingDigits : CurrentLanguageCoreState().settings.roundingDigits);
  if (f + d >= s.size()) return;
  size_t c = s.size() - d;
  if (s[c - 1] == '9') {
    while (c > f + 1 && s[c - 1] == '9') --c;
    s.resize(c);
    CarryUp(s, c, system);
  } else if (s[c - 1] == '0') {
    while (c > f && s[c - 1] == '0') --c;
    s.resize(c == f ? f - 1 : c);
  }
}

void StripTrailingZeros(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.size() > 1 && s.back() == '.') s.pop_back();
}

void Out(const std::string& s, unsigned char* text) {
  size_t n = s.size() > kMaxText ? kMaxText : s.size();
  text[0] = uint8_t(n);
  std::memcpy(text + 1, s.data(), n);
}

// A whole number below 10^14 comes out of the long form as its digits, a point and zeros, which the
// stripping drops whatever the clean-up did: its digits are written at once. (With another separator
// the clean-up alone drops them, and only for some rounding settings: that case takes the long way.)
constexpr double kDigitsOnlyBelow = 1e14;

bool WholeNumberText(double x, unsigned char* text, bool usePoint, char system) {
  if (!usePoint && system != '.') return false;
  const double magnitude = x < 0 ? -x : x;
  if (!(magnitude >= 1 && magnitude < kDigitsOnlyBelow) || std::floor(magnitude) != magnitude) return false;
  char digits[24];
  char* at = digits + sizeof digits;
  for (uint64_t n = uint64_t(magnitude); n != 0; n /= 10) *--at = char('0' + n % 10);
  if (x < 0) *--at = '-';
  text[0] = uint8_t(digits + sizeof digits - at);
  std::memcpy(text + 1, at, text[0]);
  return true;
}

// A number of at least 1 and below 10^14 whose fraction is a sixteenth's multiple has at most 18
// significant digits, so the long form's 19 digits are exactly its decimals padded with zeros: they
// are made here from integers, as the long form places them, instead of through the printer.
constexpr double kExactSixteenthsBelow = 1e14;

bool ExactSixteenthsPlaced(double x, char separator, std::string* placed) {
  if (!(x >= 1 && x < kExactSixteenthsBelow)) return false;
  const double scaled = x * 16;
  if (std::floor(scaled) != scaled) return false;
  const uint64_t n = uint64_t(scaled);
  char whole[24];
  char* at = whole + sizeof whole;
  for (uint64_t i = n >> 4; i != 0; i /= 10) *--at = char('0' + i % 10);
  const size_t wholeDigits = size_t(whole + sizeof whole - at);
  placed->assign(at, wholeDigits);
  placed->push_back(separator);
  const uint32_t fraction = uint32_t(n & 15) * 625;
  placed->push_back(char('0' + fraction / 1000));
  placed->push_back(char('0' + fraction / 100 % 10));
  placed->push_back(char('0' + fraction / 10 % 10));
  placed->push_back(char('0' + fraction % 10));
  placed->append(size_t(kLongDigits) - wholeDigits - 4, '0');
  return true;
}

// With at most 14 - d whole digits (d the rounding digits), the clean-up of that long form finds a
// padding zero where it rounds and drops every zero after the decimals: the text is the whole digits
// and the exact decimals, written here at once.
bool ShortSixteenthsText(double x, bool negative, char separator, unsigned char* text) {
  if (!(x >= 1 && x < kExactSixteenthsBelow)) return false;
  const double scaled = x * 16;
  if (std::floor(scaled) != scaled) return false;
  const int16_t rounding = CurrentLanguageCoreState().settings.roundingDigits;
  const int digits = rounding < 1 ? kDefaultRoundingDigits : rounding;
  const uint64_t n = uint64_t(scaled);
  char whole[24];
  char* at = whole + sizeof whole;
  for (uint64_t i = n >> 4; i != 0; i /= 10) *--at = char('0' + i % 10);
  const int wholeDigits = int(whole + sizeof whole - at);
  if (wholeDigits > 14 - digits) return false;
  unsigned char* out = text + 1;
  if (negative) *out++ = '-';
  std::memcpy(out, at, size_t(wholeDigits));
  out += wholeDigits;
  uint32_t fraction = uint32_t(n & 15) * 625;
  if (fraction != 0) {
    *out++ = uint8_t(separator);
    char four[4] = {char('0' + fraction / 1000), char('0' + fraction / 100 % 10), char('0' + fraction / 10 % 10),
                    char('0' + fraction % 10)};
    int kept = 4;
    while (four[kept - 1] == '0') --kept;
    std::memcpy(out, four, size_t(kept));
    out += kept;
  }
  text[0] = uint8_t(out - (text + 1));
  return true;
}

}  // namespace

void SetRealRoundingDigits(int16_t digits) { CurrentLanguageCoreState().settings.roundingDigits = digits; }

void RealToText(double x, unsigned char* text, bool usePoint) {
  text[0] = 0;
  if (std::isnan(x)) return;
  // The system's separator is asked once: the answer is made from the system's settings each time.
  const char system = SystemSeparator();
  if (WholeNumberText(x, text, usePoint, system)) return;
  const char separator = usePoint ? '.' : system;
  bool negative = x < 0;
  if (negative) x = -x;
  if (ShortSixteenthsText(x, negative, separator, text)) return;
  std::string packed;
  if (ExactSixteenthsPlaced(x, separator, &packed)) {
    CleanUp(packed, system);
    if (negative) packed.insert(packed.begin(), '-');
    StripTrailingZeros(packed);
    Out(packed, text);
    return;
  }
  std::string s = " " + Floating(x, kLongDigits);
  if (s == " 0.0" || x == 0) {
    Out("0", text);
    return;
  }
  for (char c : s) {
    if (c != ' ') packed += c;
  }
  size_t mark = packed.find('E');
  if (mark == std::string::npos) mark = packed.find('e');
  if (mark != std::string::npos) {
    int e = ExponentOf(packed, mark + 1);
    if (e < -kExponentLimit || e > kExponentLimit) {
      std::string shortForm = Floating(x, kShortDigits);
      size_t point = shortForm.find('.');
      if (point != std::string::npos) shortForm[point] = separator;
      Out((negative ? "-" : "") + shortForm, text);
      return;
    }
    packed = Placed(packed.substr(0, mark), e, separator);
  }
  CleanUp(packed, system);
  if (negative) packed.insert(packed.begin(), '-');
  StripTrailingZeros(packed);
  Out(packed, text);
}

bool IsNumberText(const char* t, int32_t n) {
  int32_t i = 0;
  if (i < n && t[i] == '-') ++i;
  int32_t digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    if (t[i] >= '0' && t[i] <= '9') ++digits;
    else if (t[i] == '.' && !point) point = true;
    else break;
  }
  if (digits == 0) return false;
  if (i == n) return true;
  if (t[i] != 'e' && t[i] != 'E') return false;
  ++i;
  if (i < n && t[i] == '-') ++i;
  int32_t exponentDigits = 0;
  for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) ++exponentDigits;
  return exponentDigits > 0 && i == n;
}

int16_t TextToReal(const unsigned char* text, double* value, bool usePoint) {
  const char separator = usePoint ? '.' : SystemSeparator();
  const char system = SystemSeparator();
  std::string kept;
  int32_t n = text[0] > kMaxText ? int32_t(kMaxText) : text[0];
  for (int32_t i = 1; i <= n; ++i) {
    char c = char(text[i]);
    if ((c >= '0' && c <= '9') || c == '-' || c == 'E' || c == 'e' || c == separator) kept += c;
  }
  if (separator != '.') {
    for (char& c : kept) {
      if (c == system) c = '.';
    }
  }
  if (kept == ".") kept.clear();
  if (kept.empty()) kept = "0";
  *value = 0;
  while (!kept.empty()) {
    if (IsNumberText(kept.data(), int32_t(kept.size()))) {
      *value = std::strtod(kept.c_str(), nullptr);
      return 0;
    }
    kept.erase(kept.begin());
  }
  return 0;
}
