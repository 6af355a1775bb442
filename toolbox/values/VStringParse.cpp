// VString: reading numbers, times, dates and Booleans out of the text when another value takes
// this string's value. Parsing never fails: text that is no number gives 0, no time 0x80000000,
// no date the all-zero date.
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "toolbox/values/StringConversion.h"
#include "toolbox/values/StringLocale.h"
#include "platform/porting/TbDateTime.h"
#include "toolbox/values/TwoDigitYear.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {
constexpr int32_t kNoTime = int32_t(0x80000000);
constexpr int32_t kIntegerTextChars = 79;
constexpr int32_t kDefaultCentury = 19;
constexpr int32_t kDefaultPivot = 30;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The string's text as UTF-16, at most `limit` characters.
std::u16string TextOf(const VString& s, int32_t limit = 0x7fffffff) {
  UniCharsOf chars(s);
  int32_t n = chars.Count() < limit ? chars.Count() : limit;
  return std::u16string(chars.Data(), size_t(n));
}

// The text as the ANSI C string of at most 79 characters that the integer parse reads, in UTF-16.
std::u16string IntegerText(const VString& s) {
  char ansi[kIntegerTextChars + 1];
  s.ToCString(ansi, sizeof ansi, kCharSetAnsi);
  std::u16string out;
  for (const char* p = ansi; *p; ++p) out += char16_t(static_cast<unsigned char>(*p));
  return out;
}

// The exponent after an 'E': its digits, negative when a '-' is among them; the rest skipped.
int32_t ReadExponent(const std::u16string& text, size_t from) {
  int64_t e = 0;
  bool negative = false;
  for (size_t i = from; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      e = e * 10 + (text[i] - u'0');
      if (e > 100000) e = 100000;
    } else if (text[i] == u'-') {
      negative = true;
    }
  }
  return int32_t(negative ? -e : e);
}

bool IsExponentMark(char16_t c) { return c == u'E' || c == u'e'; }

// The power of ten of the first significant digit of "digits.digits" times 10^exponent: a number
// out of the reals' range lies above it when this is positive, below it otherwise.
int32_t DecimalMagnitude(const std::string& digits, int32_t exponent) {
  size_t point = digits.find('.');
  if (point == std::string::npos) point = digits.size();
  size_t first = digits.find_first_of("123456789");
  if (first == std::string::npos) return exponent;
  int64_t place = first < point ? int64_t(point - first) - 1 : -int64_t(first - point);
  return int32_t(place + exponent);
}
}  // namespace

int32_t VString::GetLong(int32_t) const {
  std::u16string text = IntegerText(*this);
  char16_t decimal = CurrentStringLocale().decimalSeparator;
  uint64_t value = 0;
  bool negative = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == decimal || IsExponentMark(c)) break;
    if (c == u'-' && value == 0) {
      negative = true;
    } else if (IsDigit(c)) {
      value = value * 10 + uint64_t(c - u'0');
    }
  }
  if (i < text.size() && text[i] == decimal) {
    while (i < text.size() && !IsExponentMark(text[i])) ++i;
  }
  if (i < text.size()) {
    int32_t e = ReadExponent(text, i + 1);
    for (; e > 0 && value != 0; --e) value *= 10;
    for (; e < 0 && value != 0; ++e) value /= 10;
  }
  uint32_t low = uint32_t(value);
  return int32_t(negative ? 0u - low : low);
}

int16_t VString::GetWord(int32_t element) const { return int16_t(GetLong(element)); }

int64_t VString::GetLong8(int32_t) const {
  std::u16string text = IntegerText(*this);
  char16_t decimal = CurrentStringLocale().decimalSeparator;
  uint64_t value = 0;
  bool negative = false;
  bool digitSeen = false;
  for (char16_t c : text) {
    if (c == decimal) break;
    if (c == u'-' && !digitSeen) {
      negative = true;
    } else if (IsDigit(c)) {
      digitSeen = true;
      value = value * 10 + uint64_t(c - u'0');
    }
  }
  return int64_t(negative ? 0 - value : value);
}

// The number is rebuilt in the plain form "-digits.digitsEexp" and converted once, so that the
// result is the nearest real to the text.
double VString::ParseReal(char16_t decimal) const {
  std::u16string text = TextOf(*this);
  std::string clean;
  bool negative = false;
  bool inFraction = false;
  bool ended = false;  // a second decimal separator ends the number
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsExponentMark(c)) break;
    if (c == decimal) {
      if (inFraction) {
        ended = true;
        break;
      }
      inFraction = true;
      clean += '.';
    } else if (c == u'-') {
      negative = true;
    } else if (IsDigit(c)) {
      clean += char(c);
    }
  }
  int32_t exponent = !ended && i < text.size() ? ReadExponent(text, i + 1) : 0;
  if (clean.empty() || clean == ".") return 0.0;
  int32_t magnitude = DecimalMagnitude(clean, exponent);
  clean += "e" + std::to_string(exponent);
  double value = 0.0;
  if (std::from_chars(clean.data(), clean.data() + clean.size(), value).ec == std::errc::result_out_of_range) {
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

double VString::GetReal(int32_t) const { return ParseReal(CurrentStringLocale().decimalSeparator); }

namespace {
// When the text ends with the designator (its leading spaces aside, compared with options 0),
// the number part is cut before it and the spaces before it.
bool StripDesignator(std::u16string& text, const char16_t* designator) {
  std::u16string word(designator);
  size_t first = word.find_first_not_of(u' ');
  if (first == std::u16string::npos) return false;
  word = word.substr(first);
  if (text.size() < word.size()) return false;
  VText tail;
  tail.FromUniChars(text.data(), int32_t(text.size() - word.size()), int32_t(word.size()));
  VText wanted;
  wanted.FromUniChars(word.data(), 0, int32_t(word.size()));
  if (tail.CompareStringNoWildcard(wanted, 0) != 0) return false;
  text.resize(text.size() - word.size());
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return true;
}
}  // namespace

// Hours, minutes and seconds joined by the system time separator, with an optional AM or PM
// designator: 12 AM is midnight and 12 PM noon, as on a twelve-hour clock.
int32_t VString::GetHour(int32_t) const {
  StringLocale locale = CurrentStringLocale();
  std::u16string text = TextOf(*this);
  bool am = StripDesignator(text, locale.morningText);
  bool pm = !am && StripDesignator(text, locale.afternoonText);
  bool negative = false;
  int64_t numbers[3] = {0, 0, 0};
  bool hasDigits[3] = {false, false, false};
  int part = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'-' && i == 0) {
      negative = true;
    } else if (IsDigit(c)) {
      numbers[part] = numbers[part] * 10 + (c - u'0');
      if (numbers[part] > 0x7fffffff) numbers[part] = 0x7fffffff;
      hasDigits[part] = true;
    } else if (c == locale.timeSeparator && i != 0) {
      if (++part > 2) return kNoTime;
    } else {
      return kNoTime;
    }
  }
  if (part == 0 && !am && !pm) return kNoTime;
  for (int p = 1; p <= part; ++p) {
    if (!hasDigits[p] || numbers[p] > 59) return kNoTime;
  }
  int64_t hours = numbers[0];
  if (am && hours == 12) hours = 0;
  if (pm && hours < 12) hours += 12;
  int64_t seconds = (hours * 60 + numbers[1]) * 60 + numbers[2];
  return int32_t(uint32_t(negative ? -seconds : seconds));
}

void VString::GetDate(DateRec* date, int32_t) const {
  *date = DateRec{0, 0, 0};
  StringLocale locale = CurrentStringLocale();
  std::u16string text = TextOf(*this);
  int64_t numbers[3] = {0, 0, 0};
  bool negative[3] = {false, false, false};
  bool digits[3] = {false, false, false};
  int part = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsDigit(c)) {
      numbers[part] = numbers[part] * 10 + (c - u'0');
      if (numbers[part] > 0x7fff) numbers[part] = 0x7fff;
      digits[part] = true;
    } else if (c == locale.dateSeparator && i != 0) {
      if (++part > 2) return;
    } else if (c == u'-' && !digits[part] && !negative[part]) {
      negative[part] = true;
    } else {
      return;
    }
  }
  if (part == 0) return;
  int64_t v[3];
  for (int p = 0; p < 3; ++p) v[p] = negative[p] ? -numbers[p] : numbers[p];
  int64_t day, month, year;
  switch (locale.dateOrder) {
    case kTbMonthDayYear: month = v[0], day = v[1], year = v[2]; break;
    case kTbDayMonthYear: day = v[0], month = v[1], year = v[2]; break;
    case kTbYearMonthDay: year = v[0], month = v[1], day = v[2]; break;
    case kTbMonthYearDay: month = v[0], year = v[1], day = v[2]; break;
    case kTbDayYearMonth: day = v[0], year = v[1], month = v[2]; break;
    case kTbYearDayMonth: year = v[0], day = v[1], month = v[2]; break;
    default: return;
  }
  if (year >= 0 && year <= 99) {
    int32_t century = DefaultCentury != 0 ? DefaultCentury : kDefaultCentury;
    int32_t pivot = DefaultCentury != 0 ? DefaultCenturyPivot : kDefaultPivot;
    if (pivot != 0) {
      year += (year < pivot ? century + 1 : century) * 100;
    } else {
      uint32_t now = 0;
      TbGetDateTime(&now);
      TbDateTimeRec today{};
      TbSecondsToDate(now, &today);
      year += today.year / 100 * 100;
    }
  }
  if (day < 1 || month < 1 || year < 0) return;
  *date = DateRec{int16_t(day), int16_t(month), int16_t(year)};
}
