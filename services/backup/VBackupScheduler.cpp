// VBackupScheduler: the weekday settings run Monday .. Sunday, the calendar's weekdays Sunday ..
// Saturday; WeekdayIndex turns one into the other.
#include "services/backup/VBackupScheduler.h"

namespace {

constexpr int32_t kSecondsPerHour = 3600;

// With Sunday as 0 from Weekday, Sunday gives (0 + 6) % 7 = 6 and Monday (1 + 6) % 7 = 0.
int32_t WeekdayIndex(const CivilDate& date) { return (Weekday(date) + 6) % 7; }  // Monday 0

bool Later(const CivilMoment& a, const CivilMoment& b) {
  const int32_t order = CompareDates(a.date, b.date);
  return order > 0 || (order == 0 && a.time > b.time);
}

}  // namespace

// A request makes the answer true even while stopped or with no frequency, and it stays in force
// until RequestBackup(false).
bool VBackupScheduler::IsDue(const CivilMoment& now) {
  bool due = fRequested;
  if (!due && fActive && fSettings.frequency != kFrequencyNever) {
    if (fSettings.lastBackupDate.IsEmpty()) {
      due = true;
    } else {
      const CivilMoment next = NextBackupTime(now);
      // An empty date means no backup is planned. The moment itself already counts as due, since
      // Later is strict.
      due = !next.date.IsEmpty() && !Later(next, now);
    }
  }
  if (due) fPending = false;
  return due;
}

CivilMoment VBackupScheduler::NextBackupTime(const CivilMoment& now, const CivilMoment* from) const {
  CivilMoment reference;
  if (from) {
    reference = *from;
  } else {
    reference = CivilMoment{fSettings.lastBackupDate, fSettings.lastBackupTime};
    // Counting starts at 1, so a skip of 0 or 1 leaves the last backup as the reference, and 3
    // moves it on two periods. Passing `from` keeps the inner call from applying the skip again.
    for (int32_t skip = 1; skip < fSettings.dataChangeSkip && !reference.date.IsEmpty(); ++skip)
      reference = NextBackupTime(now, &reference);
  }
  if (reference.date.IsEmpty()) return now;
  return After(reference, now);
}

CivilMoment VBackupScheduler::After(const CivilMoment& r, const CivilMoment& now) const {
  const BackupSettings& s = fSettings;
  switch (s.frequency) {
    case kFrequencyHourly: {
      // At least one hour, or the loop below would not advance.
      const int32_t every = s.hourlyEvery > 0 ? s.hourlyEvery : 1;
      if (r.time + every * kSecondsPerHour >= kSecondsPerDay) return CivilMoment{AddDays(r.date, 1), s.hourlyStartingAt};
      // Slots count from the starting hour, not from the last backup: starting at 02:00 every 6
      // hours, a backup at 09:30 gives 14:00.
      int32_t at = s.hourlyStartingAt;
      while (at <= r.time) at += every * kSecondsPerHour;
      if (at >= kSecondsPerDay) return CivilMoment{AddDays(r.date, 1), s.hourlyStartingAt};
      return CivilMoment{r.date, at};
    }
    case kFrequencyDaily: return CivilMoment{AddDays(r.date, s.dailyEvery), s.dailyHour};
    case kFrequencyWeekly: return Weekly(r, now);
    case kFrequencyMonthly: {
      // Months are added from day 1, which every month has; the wanted day is then cut to the
      // month's length, so 30 in a common year's February becomes 28.
      CivilDate date = AddMonths(CivilDate{r.date.year, r.date.month, 1}, s.monthlyEvery);
      const int32_t last = MonthLength(date.year, date.month);
      date.day = int16_t(s.monthlyDay >= kLastDayOfMonth || s.monthlyDay > last ? last : s.monthlyDay < 1 ? 1 : s.monthlyDay);
      return CivilMoment{date, s.monthlyHour};
    }
    default: return CivilMoment{};
  }
}

CivilMoment VBackupScheduler::Weekly(const CivilMoment& r, const CivilMoment& now) const {
  const BackupSettings& s = fSettings;
  bool any = false;
  for (bool day : s.weekdaySave) any |= day;
  if (!any) return CivilMoment{};
  const int32_t today = WeekdayIndex(r.date);
  // A later hour on the reference's own day counts only while `now` is still on that day.
  if (now.date == r.date && s.weekdaySave[today] && s.weekdayHour[today] > r.time)
    return CivilMoment{r.date, s.weekdayHour[today]};
  CivilDate day = r.date;
  // A Sunday reference already ends its week; entering the loop would run into the next week and
  // bypass weeklyEvery.
  if (Weekday(day) != 0) {
    do {
      day = AddDays(day, 1);
      const int32_t index = WeekdayIndex(day);
      if (s.weekdaySave[index]) return CivilMoment{day, s.weekdayHour[index]};
    } while (Weekday(day) != 0);
  }
  const int32_t weeks = s.weeklyEvery > 0 ? s.weeklyEvery : 1;
  // `day` is a Sunday here. With 2 weeks it moves on 14 days, then back 6 to Monday, leaving one
  // whole week out.
  CivilDate monday = AddDays(day, 7 * int64_t(weeks));
  monday = AddDays(monday, -WeekdayIndex(monday));
  for (int32_t index = 0; index < 7; ++index)
    if (s.weekdaySave[index]) return CivilMoment{AddDays(monday, index), s.weekdayHour[index]};
  return CivilMoment{};
}
