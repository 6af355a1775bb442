/*
 * Compares dates through a single integer key and converts them to and from day counts by way of
 * the porting layer's 64-bit seconds. The comparisons use just the stored numbers, so they need no
 * calendar and accept impossible dates too.
 */
#include "toolbox/values/DateArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/porting/TbDateTime.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;

// While month and day stay within 0 to 99, keys sort by year, then month, then day: 6 January 2007
// gives 20070106.
int64_t Key(const DateRec& d) { return d.day + 100 * int64_t(d.month) + 10000 * int64_t(d.year); }
}  // namespace

bool EqualDates(const DateRec& a, const DateRec& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}

bool DateIsBefore(const DateRec& a, const DateRec& b) { return Key(a) < Key(b); }

bool DateIsAfter(const DateRec& a, const DateRec& b) { return Key(a) > Key(b); }

bool DateIsSameOrBefore(const DateRec& a, const DateRec& b) { return Key(a) <= Key(b); }

bool DateIsSameOrAfter(const DateRec& a, const DateRec& b) { return Key(a) >= Key(b); }

bool DateMatchesPattern(const DateRec& pattern, const DateRec& date) {
  return (pattern.day == -1 || pattern.day == date.day) && (pattern.month == -1 || pattern.month == date.month) &&
         (pattern.year == -1 || pattern.year == date.year);
}

int64_t DateToLongSeconds(const DateRec& date) {
  TbDateTimeRec rec{};
  rec.year = date.year;
  rec.month = date.month;
  rec.day = date.day;
  int64_t seconds = 0;
  TbLongDateToSeconds(&rec, &seconds);
  return seconds;
}

void DateToDays(const DateRec& date, double* days) { *days = double(DateToLongSeconds(date) / kSecondsPerDay); }

// Days beyond what the 64-bit seconds hold are taken at that end, and a day that is not a number
// as the first: their seconds would overflow.
void DaysToDate(const double* days, DateRec* date) {
  constexpr double kMostDays = double(INT64_MAX / kSecondsPerDay);
  // Floor keeps a fraction in its own day on both sides of zero: 1.75 becomes 1, and -0.25 becomes
  // -1, not 0.
  const double day = std::isnan(*days) ? 0 : std::clamp(std::floor(*days), -kMostDays, kMostDays);
  TbDateTimeRec rec{};
  TbLongSecondsToDate(int64_t(day) * kSecondsPerDay, &rec);
  *date = DateRec{rec.day, rec.month, rec.year};
}

// Seven bits hold the year modulo 128, so 6 January 2007 packs as 87 + 128 + 12288 = 12503.
void PackCurrentDate(uint16_t* packed) {
  uint32_t now = 0;
  TbGetDateTime(&now);
  TbDateTimeRec rec{};
  TbSecondsToDate(now, &rec);
  *packed = uint16_t((rec.year & 0x7F) | ((rec.month & 0x0F) << 7) | ((rec.day & 0x1F) << 11));
}
