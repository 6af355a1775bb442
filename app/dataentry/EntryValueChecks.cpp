/*
 * Turns the text typed into an entry into a LangValue and tests it against the entry's lists and
 * bounds. ConvertEntryText picks a reader by field type; the reader fills a local, the matching
 * limit check runs on that local, and only then are the tag and payload written, so a refusal
 * leaves the caller's value untouched. The limit checks share CheckLists and differ in the item
 * test they pass to it; numbers, dates and times then go on to their bounds. Messages come from
 * indexed strings and are built only when something fails.
 */
#include "app/dataentry/EntryValueChecks.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "language/core/LanguageTextCompare.h"
#include "language/core/RealComparison.h"
#include "language/core/RealTextConversion.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbDateTime.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/VDate.h"

namespace {

constexpr int32_t kLongestBound = 31;  // each bound of a range item
constexpr int16_t kLimitDateStyle = 4;
constexpr int16_t kLimitTimeStyle = 1;

// Toolbox strings hold their length in byte 0 and their characters from byte 1, so 256 bytes take
// the longest one. FromPascal and ToPascal rely on the same layout.
std::string Item(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string FromPascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// Text beyond `longest` is cut without notice. `out` needs longest + 1 bytes, and `longest` may
// not exceed 255 because the length has a single byte.
void ToPascal(const std::string& text, unsigned char* out, size_t longest = 255) {
  const size_t n = text.size() < longest ? text.size() : longest;
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

// The list item with its first "^" replaced by the text (a limit, a pattern).
std::string FilledMessage(int16_t list, int16_t item, const std::string& limit) {
  std::string message = Item(list, item);
  const size_t mark = message.find('^');
  // A message without the mark is shown as it stands, without the limit.
  if (mark != std::string::npos) message.replace(mark, 1, limit);
  return message;
}

// A number typed into an entry holds digits, signs, separators, an exponent and blanks; the
// language's conversion skips any other character ("4x" reads as 4), which an entry refuses.
bool LooksLikeNumber(const std::string& text) {
  // `blank` starts true, so an empty text passes as well as one of spaces and tabs. Signs or an
  // exponent letter without a digit are refused. The order of the characters is not tested here:
  // "1-2" passes and is left to TextToReal.
  bool digit = false, blank = true;
  for (char c : text) {
    digit = digit || (c >= '0' && c <= '9');
    blank = blank && (c == ' ' || c == '\t');
    if (!std::strchr("0123456789+-.,eE \t", c)) return false;
  }
  return digit || blank;
}

bool ReadReal(const std::string& text, double* value) {
  // An overlong text is refused before ToPascal could cut it, since a number that lost its last
  // digits would read as another number.
  if (text.size() > 255 || !LooksLikeNumber(text)) return false;
  unsigned char pascal[256];
  ToPascal(text, pascal);
  // A NaN compares false with everything and would slip past both the maximum and the minimum, so
  // only finite results leave here.
  return TextToReal(pascal, value, false) == 0 && std::isfinite(*value);
}

// *date is written before the text is judged, so a caller may use it only when the result is true.
bool ReadDate(const std::string& text, LangDatePayload* date) {
  unsigned char pascal[256];
  ToPascal(text, pascal, 80);
  DateRec read{0, 0, 0};
  PStringToDate(pascal, &read);
  *date = {read.day, read.month, read.year};
  // An empty text is the empty date; any other text must read as a date of the calendar (the
  // language's conversion takes 02/30/24 as it is written).
  bool blank = true;
  for (char c : text) blank = blank && (c == ' ' || c == '\t');
  if (blank) return true;
  // For 02/30/2024 the day 30 is compared with the 29 days of that February, and the text is
  // refused.
  return !IsEmptyDate(read) && read.day <= DaysInMonth(read.month, read.year);
}

// How a date is typed in the order and with the separator of the settings ("MM/DD/YYYY").
std::string DatePattern() {
  const TbIntlDateSettings& settings = TbGetIntlDateSettings();
  // The starting order is month, day, year, and the cases below overwrite just the slots that
  // differ: month-year-day leaves parts[0] alone. Year-month-day with '-' as separator gives
  // "YYYY-MM-DD".
  const char* parts[3] = {"MM", "DD", "YYYY"};
  switch (settings.dateOrder) {
    case kTbDayMonthYear: parts[0] = "DD", parts[1] = "MM"; break;
    case kTbYearMonthDay: parts[0] = "YYYY", parts[1] = "MM", parts[2] = "DD"; break;
    case kTbMonthYearDay: parts[1] = "YYYY", parts[2] = "DD"; break;
    case kTbDayYearMonth: parts[0] = "DD", parts[1] = "YYYY", parts[2] = "MM"; break;
    case kTbYearDayMonth: parts[0] = "YYYY", parts[1] = "DD", parts[2] = "MM"; break;
    default: break;
  }
  const std::string separator(1, char(settings.dateSeparator));
  return std::string(parts[0]) + separator + parts[1] + separator + parts[2];
}

bool ReadTime(const std::string& text, int32_t* seconds) {
  unsigned char pascal[256];
  ToPascal(text, pascal, 80);
  *seconds = 0;
  PStringToTime(pascal, seconds);
  // The verdict is taken from TimeTextValid rather than from a result of the conversion, so no
  // other time conversion may come between the call and this line.
  return TimeTextValid;
}

std::string RealText(double value) {
  unsigned char text[256];
  RealToText(value, text, false);
  return FromPascal(text);
}

// Makes dates comparable as plain integers: 15 March 2024 becomes 15 + 300 + 20240000 = 20240315.
// Year outweighs month and month outweighs day, so a greater key is a later date.
int32_t DateKey(int16_t day, int16_t month, int16_t year) { return day + 100 * month + 10000 * year; }

// A list item that is a value, or a range of two values joined by "..": the two bounds' texts.
void SplitRange(const unsigned char* item, std::string* low, std::string* high) {
  // "1..10" gives "1" and "10"; "5" gives "5" for both, so callers can treat a single value as a
  // range of one. The split is at the first "..", so "1...5" gives "1" and ".5".
  const std::string text = FromPascal(item);
  const size_t dots = text.find("..");
  if (dots == std::string::npos) {
    *low = *high = text.substr(0, kLongestBound);
    return;
  }
  *low = text.substr(0, dots).substr(0, kLongestBound);
  *high = text.substr(dots + 2).substr(0, kLongestBound);
}

bool RealItemMatches(const unsigned char* item, double value) {
  std::string a, b;
  SplitRange(item, &a, &b);
  double low = 0, high = 0;
  // An item with a bound that is no number matches nothing; it does not make the list fail.
  if (!ReadReal(a, &low) || !ReadReal(b, &high)) return false;
  // Equal bound texts mean a single value, compared with a tolerance because reals that print
  // alike can differ in their last bits. A true range is compared exactly, both ends included, and
  // a reversed one such as "10..1" matches nothing.
  if (a == b) return RealsNearlyEqual(value, low);
  return low <= value && value <= high;
}

bool DateItemMatches(const unsigned char* item, int32_t key) {
  std::string a, b;
  SplitRange(item, &a, &b);
  LangDatePayload low{}, high{};
  if (!ReadDate(a, &low) || !ReadDate(b, &high)) return false;
  // Both ends are included. A single date has the same key on both sides, which makes this a test
  // for equality.
  return DateKey(low.day, low.month, low.year) <= key && key <= DateKey(high.day, high.month, high.year);
}

// A listed text matches the entered one whatever the case, as the language compares texts.
bool TextItemMatches(const unsigned char* item, const unsigned char* text) { return CompareText255(item, text, true) == 0; }

bool TimeItemMatches(const unsigned char* item, int32_t seconds) {
  std::string a, b;
  SplitRange(item, &a, &b);
  int32_t low = 0, high = 0;
  if (!ReadTime(a, &low) || !ReadTime(b, &high)) return false;
  return low <= seconds && seconds <= high;
}

// The required and the excluded list by the item test. A required list that cannot be read
// refuses the value unless `unreadablePasses` (texts).
bool CheckLists(const EntryControls& c, const std::function<bool(const unsigned char*)>& test, bool unreadablePasses,
                std::string* reason) {
  // kNoEntryList stands for a list that is not set, which restricts nothing.
  if (c.RequiredList() != kNoEntryList) {
    bool readable = false;
    const bool matches = ChoiceListMatches(c.RequiredList(), test, &readable);
    // The match result counts only when the list could be read. Numbers, dates and times pass
    // false for `unreadablePasses` and are refused in that case; CheckTextLists passes true.
    const bool passes = readable ? matches : unreadablePasses;
    if (!passes) {
      *reason = Item(kLimitEntryStrings, kNotInTheLists);
      return false;
    }
  }
  if (c.ExcludedList() != kNoEntryList && ChoiceListMatches(c.ExcludedList(), test)) {
    *reason = Item(kLimitEntryStrings, kNotInTheLists);
    return false;
  }
  return true;
}

// The text read as a real, within the range of the field's type (integers keep their integral
// part), then within the entry's limits and lists; the reason says why not.
bool ParseNumberEntry(const std::string& text, double* number, uint8_t type, const EntryControls* c,
                      std::string* reason) {
  // A reference to the caller's number, so the truncation below reaches the caller too.
  double& real = *number;
  if (!ReadReal(text, &real)) {
    *reason = Item(kNumberEntryStrings, kNotANumber);
    return false;
  }
  if (type != kFieldReal) {
    // Truncation goes toward zero and comes before the range test: in an integer field "32767.9"
    // becomes 32767 and fits, while "32768" is refused. The entry's limits also see the truncated
    // number, so "10.5" passes a maximum of 10.
    real = std::trunc(real);
    const bool integer = type == kFieldInteger;
    const double low = integer ? -32768.0 : -2147483648.0;
    const double high = integer ? 32767.0 : 2147483647.0;
    if (real < low || real > high) {
      *reason = Item(kNumberEntryStrings, integer ? kIntegerOutOfRange : kLongOutOfRange);
      return false;
    }
  }
  return !c || CheckRealLimits(real, *c, reason);
}

}  // namespace

bool CheckRealLimits(double value, const EntryControls& c, std::string* reason) {
  if (!CheckLists(c, [value](const unsigned char* item) { return RealItemMatches(item, value); }, false, reason))
    return false;
  // A bound applies only when its kind is a number; any other kind is ignored. The bound itself is
  // an allowed value.
  if (c.maximum.kind == kLimitNumber && value > c.maximum.real) {
    *reason = FilledMessage(kLimitEntryStrings, kAboveTheMaximum, RealText(c.maximum.real));
    return false;
  }
  if (c.minimum.kind == kLimitNumber && value < c.minimum.real) {
    *reason = FilledMessage(kLimitEntryStrings, kBelowTheMinimum, RealText(c.minimum.real));
    return false;
  }
  return true;
}

bool CheckDateLimits(const LangDatePayload& date, const EntryControls& c, std::string* reason) {
  // A date of all zeros has the key 0, so it passes a maximum of any real date but fails a
  // minimum.
  const int32_t key = DateKey(date.day, date.month, date.year);
  if (!CheckLists(c, [key](const unsigned char* item) { return DateItemMatches(item, key); }, false, reason))
    return false;
  const auto shown = [](const EntryLimit& limit) {
    unsigned char text[256];
    FormatDate(DateRec{limit.day, limit.month, limit.year}, text, kLimitDateStyle);
    return FromPascal(text);
  };
  if (c.maximum.kind == kLimitDate && key > DateKey(c.maximum.day, c.maximum.month, c.maximum.year)) {
    *reason = FilledMessage(kLimitEntryStrings, kAfterTheLatestDate, shown(c.maximum));
    return false;
  }
  if (c.minimum.kind == kLimitDate && key < DateKey(c.minimum.day, c.minimum.month, c.minimum.year)) {
    *reason = FilledMessage(kLimitEntryStrings, kBeforeTheEarliestDate, shown(c.minimum));
    return false;
  }
  return true;
}

bool CheckTimeLimits(int32_t seconds, const EntryControls& c, std::string* reason) {
  if (!CheckLists(c, [seconds](const unsigned char* item) { return TimeItemMatches(item, seconds); }, false, reason))
    return false;
  const auto shown = [](const EntryLimit& limit) {
    unsigned char text[256];
    FormatTime(int32_t(std::trunc(limit.real)), text, kLimitTimeStyle);
    return FromPascal(text);
  };
  // The limit is a real number of seconds, cut to whole ones before comparing: with a maximum of
  // 3600.7, 3600 passes and 3601 does not. The 64-bit type leaves room for limits beyond the range
  // of `seconds`.
  if (c.maximum.kind == kLimitTime && seconds > int64_t(std::trunc(c.maximum.real))) {
    *reason = FilledMessage(kLimitEntryStrings, kAboveTheMaximum, shown(c.maximum));
    return false;
  }
  if (c.minimum.kind == kLimitTime && seconds < int64_t(std::trunc(c.minimum.real))) {
    *reason = FilledMessage(kLimitEntryStrings, kBelowTheMinimum, shown(c.minimum));
    return false;
  }
  return true;
}

bool CheckTextLists(const std::string& text, const EntryControls& c, std::string* reason) {
  unsigned char value[256];
  // A text over 255 bytes would be compared by its first 255; ConvertEntryText does not call this
  // for such texts.
  ToPascal(text, value);
  return CheckLists(c, [&value](const unsigned char* item) { return TextItemMatches(item, value); }, true, reason);
}

bool ConvertEntryText(const std::string& text, uint8_t type, const EntryControls* c, LangValue* value,
                      std::string* reason) {
  // Clears what an earlier refusal left, so that a type not handled below returns false with an
  // empty reason.
  reason->clear();
  switch (type) {
    case kFieldReal: case kFieldInteger: case kFieldLong: {
      double real = 0;
      if (!ParseNumberEntry(text, &real, type, c, reason)) return false;
      // The field takes the number as a real and keeps what its type holds.
      value->tag = kLangReal;
      value->real = real;
      return true;
    }
    case kFieldAlpha: case kFieldText: {
      // Alpha text is cut first, so the lists judge what the field will keep: of 90 bytes typed,
      // the first 80 are compared and stored.
      const std::string kept = type == kFieldAlpha ? text.substr(0, kLongestAlphaEntry) : text;
      if (c && kept.size() <= size_t(kLongestListedText) && !CheckTextLists(kept, *c, reason)) return false;
      value->tag = kLangShortString;
      ToPascal(kept, value->string);
      return true;
    }
    case kFieldDate: {
      LangDatePayload date{};
      if (!ReadDate(text, &date)) {
        *reason = FilledMessage(kDateEntryStrings, kNotADate, DatePattern());
        return false;
      }
      if (c && !CheckDateLimits(date, *c, reason)) return false;
      value->tag = kLangDate;
      value->date = date;
      return true;
    }
    case kFieldTime: {
      int32_t seconds = 0;
      if (!ReadTime(text, &seconds)) {
        *reason = Item(kTimeEntryStrings, kNotATime);
        return false;
      }
      if (c && !CheckTimeLimits(seconds, *c, reason)) return false;
      value->tag = kLangTime;
      // A time travels as its count of seconds in longValue; the tag alone tells it from a long
      // integer.
      value->longValue = seconds;
      return true;
    }
    default: return false;
  }
}

// ConvertEntryText tags every number as a real, so a key for a long or integer field has to be
// retagged here. Other combinations come back unchanged.
LangValue KeyInFieldType(const LangValue& value, uint8_t fieldType) {
  LangValue key = value;
  if (value.tag == kLangReal && fieldType == kFieldLong) {
    key.tag = kLangLong;
    // The real must already lie in the target's range, as ParseNumberEntry ensures, because
    // converting one outside it is undefined in C++.
    key.longValue = int32_t(value.real);
  } else if (value.tag == kLangReal && fieldType == kFieldInteger) {
    key.tag = kLangInteger;
    key.integer = int16_t(value.real);
  }
  return key;
}
