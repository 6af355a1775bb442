#include "toolbox/values/DateTexts.h"

#include <cstdio>
#include <cstring>

#include "toolbox/values/DateArithmetic.h"
#include "toolbox/values/PStrings.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbScript.h"
#include "toolbox/values/TextDigits.h"
#include "toolbox/values/TwoDigitYear.h"
#include "toolbox/values/XmlDateTime.h"

namespace {
constexpr int16_t kMaxText = 81;
constexpr int kMaxDateChars = 80;

const char* const kEnglishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

void SetText(unsigned char* text, const char* s) {
  CStringToPString(s, text, kMaxText);
}

// Dates are written once per record on an export: the common ranges skip the printer.
void TwoDigits(int32_t v, char* out) {
  if (v < 0 || v > 99) {
    std::snprintf(out, 16, "%02d", int(v));
    return;
  }
  out[0] = char('0' + v / 10);
  out[1] = char('0' + v % 10);
  out[2] = 0;
}

void YearDigits(int32_t v, char* out) {
  if (v < 1000 || v > 9999) {
    std::snprintf(out, 16, "%d", int(v));
    return;
  }
  out[0] = char('0' + v / 1000);
  out[1] = char('0' + v / 100 % 10);
  out[2] = char('0' + v / 10 % 10);
  out[3] = char('0' + v % 10);
  out[4] = 0;
}

// The three numeric pieces in the international date order joined by the date separator; false
// for an order the system does not know.
bool JoinInDateOrder(const char* day, const char* month, const char* year, char* out) {
  const TbIntlDateSettings& s = TbGetIntlDateSettings();
  const char* parts[3];
  switch (s.dateOrder) {
    case kTbMonthDayYear: parts[0] = month, parts[1] = day, parts[2] = year; break;
    case kTbDayMonthYear: parts[0] = day, parts[1] = month, parts[2] = year; break;
    case kTbYearMonthDay: parts[0] = year, parts[1] = month, parts[2] = day; break;
    case kTbMonthYearDay: parts[0] = month, parts[1] = year, parts[2] = day; break;
    case kTbDayYearMonth: parts[0] = day, parts[1] = year, parts[2] = month; break;
    case kTbYearDayMonth: parts[0] = year, parts[1] = day, parts[2] = month; break;
    default: return false;
  }
  // The pieces are short digit runs, so the joined text always fits.
  char* at = out;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) *at++ = char(s.dateSeparator);
    const size_t n = std::strlen(parts[i]);
    std::memcpy(at, parts[i], n);
    at += n;
  }
  *at = 0;
  return true;
}

void NumericDate(const DateRec& date, int16_t style, char* out) {
  char day[16], month[16], year[16];
  TwoDigits(date.day, day);
  TwoDigits(date.month, month);
  if (style == 7 || style == 15 || !IsYearInWindow(date.year)) {
    YearDigits(date.year, year);
  } else {
    TwoDigits(date.year % 100, year);
  }
  if (!JoinInDateOrder(day, month, year, out)) out[0] = 0;
}

// The calendar's text of the date in the form. The 64-bit routines are the ones in use; with the
// correction, a year of more than four digits replaces the end of the text with its full digits,
// unless the text already ends with them.
void CalendarDate(const DateRec& date, int16_t form, bool correctYear, unsigned char* text) {
  TbLongDateString(DateToLongSeconds(date), form, text);
  char year[16];
  int n = std::snprintf(year, sizeof year, "%d", int(date.year));
  if (!correctYear || n <= 4) return;
  if (text[0] >= n && std::memcmp(text + 1 + text[0] - n, year, size_t(n)) == 0) return;
  if (text[0] >= n - 1) {
    text[0] = static_cast<unsigned char>(text[0] - (n - 1));
    unsigned char full[16];
    CStringToPString(year, full, sizeof full);
    ConcatPString(text, text, full);
  }
}
}  // namespace

void FormatDate(const DateRec& date, unsigned char* text, int16_t style) {
  unsigned char result[256] = {0};
  if (style == 8) {
    FormatXmlDateTime(date, text, 0);
    return;
  }
  char out[256] = {0};
  if (date.month == 0 && date.year == 0) {
    unsigned char separator = TbGetIntlDateSettings().dateSeparator;
    std::snprintf(out, sizeof out, "00%c00%c00", separator, separator);
    SetText(result, out);
  } else if (style == 0 || style == 4 || style == 7 || style == 15) {
    NumericDate(date, style, out);
    SetText(result, out);
  } else if (style >= 1 && style <= 3) {
    CalendarDate(date, style == 1 ? kTbShortDate : style == 2 ? kTbAbbrevDate : kTbLongDate, style == 3, result);
  } else if (TbGetScriptVariable(kTbScriptSysScript) == 1) {
    FormatDateEnglish(result, date, style == 5);
  } else {
    CalendarDate(date, style == 5 ? kTbLongDate : kTbAbbrevDate, true, result);
  }
  CopyPString(result, text, kMaxText);
}

void PStringToDate(const unsigned char* text, DateRec* date) {
  int32_t seconds = 0;
  if (ParseXmlDateTime(text, date, &seconds)) return;
  *date = DateRec{0, 0, 0};
  int64_t runs[3] = {0, 0, 0};
  int32_t pos = 1;
  for (int64_t& run : runs) {
    if (!ReadDigitRun(text, &pos, &run)) return;
  }
  int32_t a = int16_t(runs[0]), b = int16_t(runs[1]), c = int16_t(runs[2]);
  int32_t day, month, year;
  switch (TbGetIntlDateSettings().dateOrder) {
    case kTbDayMonthYear: day = a, month = b, year = c; break;
    case kTbYearMonthDay: year = a, month = b, day = c; break;
    case kTbMonthYearDay: month = a, year = b, day = c; break;
    case kTbDayYearMonth: day = a, year = b, month = c; break;
    case kTbYearDayMonth: year = a, day = b, month = c; break;
    default: month = a, day = b, year = c; break;
  }
  bool allZero = day == 0 && month == 0 && year == 0;
  if (year >= 0 && year < 100 && !allZero) year = YearInWindow(year);
  if (day <= 0 || month <= 0 || year < 0) return;
  *date = DateRec{int16_t(day), int16_t(month), int16_t(year)};
}

// Month, day, year: the English order of a written date ("January 6, 2007"). The year goes last:
// filling the pattern's first number with it would give "January 2007, 6", which no reader of
// English takes for a date. Short names keep their first four letters ("Janu", "Sept").
void FormatDateEnglish(unsigned char* text, const DateRec& date, bool full) {
  char month[16] = {0};
  if (date.month >= 1 && date.month <= 12) {
    std::snprintf(month, sizeof month, "%.*s", full ? kMaxDateChars : 4, kEnglishMonths[date.month - 1]);
  }
  char out[256];
  std::snprintf(out, sizeof out, "%s %d, %d", month, int(date.day), int(date.year));
  SetText(text, out);
}
