// BackupCalendar: day numbers by the usual civil-from-days arithmetic (years starting in March, so
// the leap day falls at the end).
#include "services/backup/BackupCalendar.h"

#include <ctime>

#include "platform/host/HostClock.h"
#include "services/backup/BackupState.h"

// Moving January and February to the end of the previous year puts the leap day last, so no month
// start depends on it. For 29 February 2024, y is 2023, era 5, yoe 23, doy 365 and doe 8765, which
// gives 739250; 1 March 2024 gives 739251.
int64_t DayNumber(const CivilDate& d) {
  const int64_t y = d.month <= 2 ? d.year - 1 : d.year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t m = d.month;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

CivilDate DateOfDayNumber(int64_t z) {
  // Division rounds toward zero, so a negative day is moved down first to land in the era that
  // holds it.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take the leap days out before dividing by 365. On the era's last day, 146096,
  // they leave 145999 and so year 399; without the last term it would come out as 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{int16_t(yoe + era * 400 + (m <= 2 ? 1 : 0)), int16_t(m), int16_t(d)};
}

// Day 0 (1 March of year 0) was a Wednesday.
int32_t Weekday(const CivilDate& date) {
  // Day 0 counts as 3, Wednesday. The remainder can be negative before that: day -4 gives -1,
  // which becomes 6, Saturday.
  const int64_t w = (DayNumber(date) + 3) % 7;
  return int32_t(w < 0 ? w + 7 : w);
}

int32_t MonthLength(int32_t year, int32_t month) {
  static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 30;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

CivilDate AddDays(const CivilDate& date, int64_t days) { return DateOfDayNumber(DayNumber(date) + days); }

CivilDate AddMonths(const CivilDate& date, int32_t months) {
  // Counting months from year 0 carries over year ends: 31 January 2024 plus 1 gives 24289, so
  // February 2024, and the day comes down to 29.
  const int32_t index = date.year * 12 + (date.month - 1) + months;
  CivilDate result{int16_t(index / 12), int16_t(index % 12 + 1), date.day};
  const int32_t last = MonthLength(result.year, result.month);
  if (result.day > last) result.day = int16_t(last);
  return result;
}

int32_t CompareDates(const CivilDate& a, const CivilDate& b) {
  const int64_t x = DayNumber(a), y = DayNumber(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

CivilMoment BackupNow() {
  const ManualBackupCalendar& manual = CurrentBackupState().calendar;
  if (manual.on) {
    // The start's time is added before the split into days, so 23:00 plus two hours is 90000
    // seconds: the next day at 3600.
    const int64_t seconds = int64_t((HostNanoseconds() - manual.clockAtStart) / 1000000000ull) + manual.start.time;
    return CivilMoment{AddDays(manual.start.date, seconds / kSecondsPerDay), int32_t(seconds % kSecondsPerDay)};
  }
  return LocalMoment(int64_t(std::time(nullptr)));
}

CivilMoment LocalMoment(int64_t seconds) {
  if (seconds == 0) return CivilMoment{};
  const std::time_t at = std::time_t(seconds);
  std::tm local{};
  localtime_r(&at, &local);
  return CivilMoment{CivilDate{int16_t(local.tm_year + 1900), int16_t(local.tm_mon + 1), int16_t(local.tm_mday)},
                     local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec};
}

void UseManualBackupCalendar(bool manual, CivilMoment start) {
  CurrentBackupState().calendar = ManualBackupCalendar{manual, start, HostNanoseconds()};
}
