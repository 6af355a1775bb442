// HostLocaleInfo: separators from the number symbols, the date order and the separators from the
// short date and time patterns, names and designators from the date symbols, the first day of the
// week from the calendar. The user's default locale is the one of the LC_* settings (HostLocale).
#include "platform/host/HostLocaleInfo.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/unum.h>

#include <memory>

#include "platform/host/HostLocale.h"

namespace {

// The closers let unique_ptr release ICU's C handles on each return path; unique_ptr does not call
// them for a null handle.
struct NumberFormatCloser {
  void operator()(UNumberFormat* f) const { unum_close(f); }
};
struct DateFormatCloser {
  void operator()(UDateFormat* f) const { udat_close(f); }
};
struct CalendarCloser {
  void operator()(UCalendar* c) const { ucal_close(c); }
};

// Answers an empty string on failure, including a symbol too long for the buffer, which ICU
// reports as an error.
std::u16string NumberSymbol(const std::string& locale, UNumberFormatSymbol symbol) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UNumberFormat, NumberFormatCloser> format(
      unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status));
  if (U_FAILURE(status)) return {};
  UChar buffer[32];
  int32_t length = unum_getSymbol(format.get(), symbol, buffer, 32, &status);
  if (U_FAILURE(status)) return {};
  // Built from the length, since ICU only warns when the text fills the buffer and leaves no room
  // for a closing zero.
  return std::u16string(buffer, size_t(length));
}

// The time style comes before the date style, as in udat_open. The zone is fixed to UTC because
// only patterns and symbols are read from the format, never a formatted time.
std::unique_ptr<UDateFormat, DateFormatCloser> OpenDateFormat(const std::string& locale, UDateFormatStyle time,
                                                              UDateFormatStyle date) {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(time, date, locale.c_str(), u"UTC", -1, nullptr, 0, &status);
  if (U_FAILURE(status)) return nullptr;
  return std::unique_ptr<UDateFormat, DateFormatCloser>(format);
}

// Passing UDAT_NONE for one style leaves the pattern of the other alone.
std::u16string Pattern(const std::string& locale, UDateFormatStyle time, UDateFormatStyle date) {
  auto format = OpenDateFormat(locale, time, date);
  if (!format) return {};
  UErrorCode status = U_ZERO_ERROR;
  UChar buffer[128];
  // false asks for the unlocalized pattern, whose letters are the standard y, M, d, H and so on
  // that the functions below search for.
  int32_t length = udat_toPattern(format.get(), false, buffer, 128, &status);
  if (U_FAILURE(status)) return {};
  return std::u16string(buffer, size_t(length));
}

// ICU reserves the ASCII letters for fields; other characters, CJK ones included, count as text
// between them.
bool IsPatternLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The first character between two fields of the pattern, outside quoted text.
std::u16string FieldSeparator(const std::u16string& pattern) {
  bool inField = false;
  bool quoted = false;
  for (char16_t c : pattern) {
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && IsPatternLetter(c)) {
      inField = true;
    } else if (inField && c != u' ') {
      return std::u16string(1, c);
    }
  }
  return {};
}

// Compares where each field first appears: "M/d/yy" gives "0", "dd/MM/yyyy" gives "1" and
// "yyyy-MM-dd" gives "2". A pattern lacking one of the three, or an empty one from a failed open,
// gives an empty string.
std::u16string DateOrder(const std::u16string& pattern) {
  size_t year = pattern.find(u'y');
  size_t month = pattern.find(u'M');
  size_t day = pattern.find(u'd');
  if (year == std::u16string::npos || month == std::u16string::npos || day == std::u16string::npos) return {};
  if (year < month) return u"2";
  return month < day ? u"0" : u"1";
}

std::u16string DateSymbol(const std::string& locale, UDateFormatSymbolType type, int32_t index) {
  // The styles do not affect the symbols; some style is needed to open a format.
  auto format = OpenDateFormat(locale, UDAT_SHORT, UDAT_SHORT);
  if (!format) return {};
  UErrorCode status = U_ZERO_ERROR;
  UChar buffer[64];
  int32_t length = udat_getSymbols(format.get(), type, index, buffer, 64, &status);
  if (U_FAILURE(status)) return {};
  return std::u16string(buffer, size_t(length));
}

std::u16string FirstDayOfWeek(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCalendar, CalendarCloser> calendar(
      ucal_open(nullptr, 0, locale.c_str(), UCAL_GREGORIAN, &status));
  if (U_FAILURE(status)) return {};
  int32_t first = ucal_getAttribute(calendar.get(), UCAL_FIRST_DAY_OF_WEEK);  // 1 Sunday ... 7 Saturday
  // Turns ICU's count from Sunday into one from Monday as 0: Monday 2 gives 7 % 7 = 0, Sunday 1
  // gives 6, Saturday 7 gives 5.
  return std::u16string(1, char16_t(u'0' + (first + 5) % 7));
}

}  // namespace

// Answers an empty string both for an item it does not know and for an ICU failure, so callers
// cannot tell the two apart. An unknown LCID still yields data, since the name lookup falls back
// to the primary language or en_US.
std::u16string HostGetLocaleInfoW(int32_t lcid, int32_t item) {
  if (lcid == kHostLocaleUserDefault || lcid == 0) lcid = HostGetUserDefaultLCID();
  std::string locale = HostLocaleNameForLCID(lcid);
  if (item >= kHostLocaleDayName1 && item < kHostLocaleDayName1 + 7) {
    // Items count from Monday, ICU's weekdays from Sunday as 1: offset 0 gives 2, Monday, and
    // offset 6 gives 7 % 7 + 1 = 1, Sunday.
    return DateSymbol(locale, UDAT_WEEKDAYS, (item - kHostLocaleDayName1 + 1) % 7 + 1);
  }
  if (item >= kHostLocaleAbbrevDayName1 && item < kHostLocaleAbbrevDayName1 + 7) {
    return DateSymbol(locale, UDAT_SHORT_WEEKDAYS, (item - kHostLocaleAbbrevDayName1 + 1) % 7 + 1);
  }
  if (item >= kHostLocaleMonthName1 && item < kHostLocaleMonthName1 + 12) {
    // ICU numbers months from 0, so the offset is used as it is.
    return DateSymbol(locale, UDAT_MONTHS, item - kHostLocaleMonthName1);
  }
  if (item >= kHostLocaleAbbrevMonthName1 && item < kHostLocaleAbbrevMonthName1 + 12) {
    return DateSymbol(locale, UDAT_SHORT_MONTHS, item - kHostLocaleAbbrevMonthName1);
  }
  switch (item) {
    case kHostLocaleDecimal: return NumberSymbol(locale, UNUM_DECIMAL_SEPARATOR_SYMBOL);
    case kHostLocaleThousand: return NumberSymbol(locale, UNUM_GROUPING_SEPARATOR_SYMBOL);
    case kHostLocaleDateSeparator: return FieldSeparator(Pattern(locale, UDAT_NONE, UDAT_SHORT));
    case kHostLocaleTimeSeparator: return FieldSeparator(Pattern(locale, UDAT_SHORT, UDAT_NONE));
    case kHostLocaleShortDateOrder: return DateOrder(Pattern(locale, UDAT_NONE, UDAT_SHORT));
    case kHostLocaleTimeFormat: {
      std::u16string pattern = Pattern(locale, UDAT_SHORT, UDAT_NONE);
      // H counts hours 0 to 23 and k 1 to 24; a pattern with neither, an empty one included, is
      // answered as the twelve-hour clock.
      bool twentyFour = pattern.find(u'H') != std::u16string::npos || pattern.find(u'k') != std::u16string::npos;
      return twentyFour ? u"1" : u"0";
    }
    case kHostLocaleMorning: return DateSymbol(locale, UDAT_AM_PMS, 0);
    case kHostLocaleAfternoon: return DateSymbol(locale, UDAT_AM_PMS, 1);
    case kHostLocaleFirstDayOfWeek: return FirstDayOfWeek(locale);
    default: return {};
  }
}
