/*
 * Converts between seconds counted from 1904 and calendar dates, and writes dates as
 * length-prefixed text. Both directions pass through a count of days from 1970, shifted by the
 * days between the two epochs. The 32-bit functions widen their values and use the 64-bit ones.
 * Numeric texts take their order and separator from the current state's settings.
 */
#include "platform/porting/TbDateTime.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/porting/PortingState.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;
// 66 years of 365 days plus the 17 leap days from 1904 to 1968: 24090 + 17.
constexpr int64_t kDaysFrom1904To1970 = 24107;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 1 January 1970 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first: year -1 falls in era -1,
  // not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The day within the March-based year: 1 March gives 0 and 1 January gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking out the leap days first makes the division by 365 exact at the ends: the last day of an
  // era, 146096, gives 145999 / 365 = 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = yoe + era * 400 + (*m <= 2);
}

// Rounds down where plain division rounds towards zero: -1 over 86400 gives -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void SetText(unsigned char* text, const char* s) {
  size_t n = std::strlen(s);
  if (n > 255) n = 255;
  text[0] = static_cast<unsigned char>(n);
  std::memcpy(text + 1, s, n);
}

void FormatDate(const TbDateTimeRec& d, int16_t form, unsigned char* text) {
  char out[256];
  // A month or weekday out of range takes the first name instead of reading outside the arrays.
  int month = d.month >= 1 && d.month <= 12 ? d.month - 1 : 0;
  int day = d.dayOfWeek >= 1 && d.dayOfWeek <= 7 ? d.dayOfWeek - 1 : 0;
  if (form == kTbLongDate || form == kTbAbbrevDate) {
    bool abbrev = form == kTbAbbrevDate;
    // The precision cuts the names to three letters, or at 9 keeps them whole, as the longest have
    // nine.
    std::snprintf(out, sizeof out, "%.*s, %.*s %d, %d", abbrev ? 3 : 9, kDayNames[day], abbrev ? 3 : 9,
                  kMonthNames[month], d.day, d.year);
  } else {
    const TbIntlDateSettings& s = CurrentPortingState().devices.intlDateSettings;
    char year[16];
    // Two digits even for negative years: 2007 gives 07 and -5 gives 95.
    std::snprintf(year, sizeof year, "%02d", int(((d.year % 100) + 100) % 100));
    char m[8];
    char dd[8];
    std::snprintf(m, sizeof m, "%d", d.month);
    std::snprintf(dd, sizeof dd, "%d", d.day);
    const char* parts[3];
    switch (s.dateOrder) {
      case kTbDayMonthYear: parts[0] = dd, parts[1] = m, parts[2] = year; break;
      case kTbYearMonthDay: parts[0] = year, parts[1] = m, parts[2] = dd; break;
      case kTbMonthYearDay: parts[0] = m, parts[1] = year, parts[2] = dd; break;
      case kTbDayYearMonth: parts[0] = dd, parts[1] = year, parts[2] = m; break;
      case kTbYearDayMonth: parts[0] = year, parts[1] = dd, parts[2] = m; break;
      default: parts[0] = m, parts[1] = dd, parts[2] = year; break;
    }
    std::snprintf(out, sizeof out, "%s%c%s%c%s", parts[0], s.dateSeparator, parts[1], s.dateSeparator, parts[2]);
  }
  SetText(text, out);
}
}  // namespace

const TbIntlDateSettings& TbGetIntlDateSettings() { return CurrentPortingState().devices.intlDateSettings; }

void TbSetIntlDateSettings(const TbIntlDateSettings& settings) {
  CurrentPortingState().devices.intlDateSettings = settings;
}

void TbGetDateTime(uint32_t* seconds) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // The offset from UTC that localtime_r reports includes daylight saving, so the result follows
  // the local wall clock.
  localtime_r(&now, &local);
  *seconds = uint32_t(int64_t(now) + local.tm_gmtoff + kDaysFrom1904To1970 * kSecondsPerDay);
}

void TbLongSecondsToDate(int64_t seconds, TbDateTimeRec* date) {
  // Rounding down keeps the rest within 0 to 86399 before 1904 too: -1 second is 23:59:59 on 31
  // December 1903.
  int64_t days = FloorDiv(seconds, kSecondsPerDay);
  int64_t rest = seconds - days * kSecondsPerDay;
  int64_t y, m, d;
  CivilFromDays(days - kDaysFrom1904To1970, &y, &m, &d);
  date->year = int16_t(y);
  date->month = int16_t(m);
  date->day = int16_t(d);
  date->hour = int16_t(rest / 3600);
  date->minute = int16_t(rest % 3600 / 60);
  date->second = int16_t(rest % 60);
  // 1 January 1904 was a Friday.
  date->dayOfWeek = int16_t((days % 7 + 7 + 5) % 7 + 1);
}

// Fields outside their ranges carry over, as the calendar does (month 13 is January of the next
// year, day 0 the last day of the month before).
void TbLongDateToSeconds(const TbDateTimeRec* date, int64_t* seconds) {
  // Counting in months from zero does the carry: year 2007, month 13 gives 24096, which is year
  // 2008, month 1. The day is added afterwards to the first of that month, so it may be zero,
  // negative or too large. The weekday field is not read.
  int64_t months = int64_t(date->year) * 12 + (date->month - 1);
  int64_t y = FloorDiv(months, 12);
  int64_t m = months - y * 12 + 1;
  int64_t days = DaysFromCivil(y, m, 1) + (date->day - 1) + kDaysFrom1904To1970;
  *seconds = days * kSecondsPerDay + int64_t(date->hour) * 3600 + int64_t(date->minute) * 60 + date->second;
}

void TbSecondsToDate(uint32_t seconds, TbDateTimeRec* date) { TbLongSecondsToDate(int64_t(seconds), date); }

void TbDateToSeconds(const TbDateTimeRec* date, uint32_t* seconds) {
  // Results outside the unsigned 32-bit range wrap modulo 2^32.
  int64_t s = 0;
  TbLongDateToSeconds(date, &s);
  *seconds = uint32_t(s);
}

void TbDateString(uint32_t seconds, int16_t form, unsigned char* text) {
  TbLongDateString(int64_t(seconds), form, text);
}

void TbLongDateString(int64_t seconds, int16_t form, unsigned char* text) {
  TbDateTimeRec d{};
  TbLongSecondsToDate(seconds, &d);
  FormatDate(d, form, text);
}
