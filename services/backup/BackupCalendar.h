// BackupCalendar: the dates and times the scheduler counts with: proleptic Gregorian dates, times
// in seconds since midnight, weekdays 0 Sunday .. 6 Saturday. Now is the host's local time; tests
// put the calendar on the manual host clock, from a start they choose.
#pragma once

#include <cstdint>

struct CivilDate {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  bool IsEmpty() const { return year < 1; }
  bool operator==(const CivilDate&) const = default;
};

int64_t DayNumber(const CivilDate& date);  // days since 1 March of year 0
CivilDate DateOfDayNumber(int64_t days);
int32_t Weekday(const CivilDate& date);  // 0 Sunday
int32_t MonthLength(int32_t year, int32_t month);
CivilDate AddDays(const CivilDate& date, int64_t days);
// Keeps the day number, brought down to the month's last day when it has fewer.
CivilDate AddMonths(const CivilDate& date, int32_t months);
int32_t CompareDates(const CivilDate& a, const CivilDate& b);

constexpr int32_t kSecondsPerDay = 86400;

struct CivilMoment {
  CivilDate date;
  int32_t time = 0;
};
CivilMoment BackupNow();
// The local date and time of host seconds since 1970; an empty date for 0.
CivilMoment LocalMoment(int64_t seconds);
// Under the manual host clock, now is `start` plus the manual clock's time; off, the local time.
void UseManualBackupCalendar(bool manual, CivilMoment start = {});
