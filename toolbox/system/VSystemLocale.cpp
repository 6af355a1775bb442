// VSystem's locale texts and dates: day and month names from the user's locale, the Boolean texts
// from the toolbox's resources, and dates shifted between local time and UTC.
#include <string>

#include "platform/host/HostLocaleInfo.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VString.h"
#include "toolbox/system/VSystem.h"

namespace {

// Passes the length explicitly, so the text is taken by count and not by a terminator.
void SetFromLocale(int32_t item, VString& text) {
  std::u16string answer = HostGetLocaleInfoW(kHostLocaleUserDefault, item);
  text.FromUniChars(answer.data(), 0, int32_t(answer.size()));
}

// Days since 1 January 1970 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day at
  // the end of the counted year.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Months run from March as 0, and (153 * month + 2) / 5 is the number of days before each: 0 for
  // March, 31 for April, 306 for January.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1 January 1970 the era is 4 and doe is 135080, which sum
  // to 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

DateRec CivilFromDays(int64_t z) {
  z += 719468;
  // Division truncates toward zero, so a negative count is moved down first to land in the era
  // that contains it.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Taking out the leap days keeps the year within 0 to 399: the era's last day, 146096, becomes
  // 145999, and divided by 365 that is 399.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp + (mp < 10 ? 3 : -9);
  int64_t y = yoe + era * 400 + (m <= 2);
  return DateRec{int16_t(d), int16_t(m), int16_t(y)};
}

constexpr int64_t kSecondsPerDay = 86400;

void Shift(DateRec* date, int32_t* time, int64_t seconds) {
  int64_t total = *time + seconds;
  // Rounds down, so the time left is within 0 to 86399: a total of -3600 gives day -1 and 82800
  // seconds, 23:00 of the day before.
  int64_t days = total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
  *time = int32_t(total - days * kSecondsPerDay);
  // Within the same day the date is left exactly as given, without a pass through the calendar.
  if (days != 0) *date = CivilFromDays(DaysFromCivil(date->year, date->month, date->day) + days);
}

int32_t OffsetOrCurrent(const int32_t* offset) {
  if (offset) return *offset;
  int32_t current = 0;
  VSystem::GetUTCOffset(&current);
  return current;
}

}  // namespace

void VSystem::GetDayName(int16_t day, bool abbreviated, VString& name) {
  // Emptied first, so a day out of range gives an empty name.
  name.FromUniCString(u"");
  if (day < 0 || day > 6) return;
  // Day 0 is Sunday while the locale's items start at Monday: 0 becomes 6 and 1 becomes 0.
  int32_t fromMonday = (day + 6) % 7;
  SetFromLocale((abbreviated ? kHostLocaleAbbrevDayName1 : kHostLocaleDayName1) + fromMonday, name);
}

void VSystem::GetMonthName(int16_t month, bool abbreviated, VString& name) {
  name.FromUniCString(u"");
  if (month < 1 || month > 12) return;
  SetFromLocale((abbreviated ? kHostLocaleAbbrevMonthName1 : kHostLocaleMonthName1) + month - 1, name);
}

void VSystem::GetBooleanText(VString& text, bool value) {
  // The resources are read at the first call only; later calls answer from the two kept strings.
  if (!fBooleanTextsLoaded) {
    GetIndexedString(fFalseText, kBooleanTextsList, 1);
    GetIndexedString(fTrueText, kBooleanTextsList, 2);
    fBooleanTextsLoaded = true;
  }
  text.FromMacPString(value ? fTrueText : fFalseText);
}

void VSystem::GetCurrentDateTime(DateRec* date, int32_t* time) {
  LocalDateTime now{};
  GetLocalDateTime(&now);
  *date = DateRec{now.day, now.month, now.year};
  *time = now.hour * 3600 + now.minute * 60 + now.second;
}

void VSystem::LocalToUTC(DateRec* date, int32_t* time, const int32_t* offset) {
  // The offset is what local time is ahead of UTC, so it is subtracted: with 3600, 00:30 local
  // becomes 23:30 of the previous day.
  Shift(date, time, -int64_t(OffsetOrCurrent(offset)));
}

void VSystem::UTCToLocal(DateRec* date, int32_t* time, const int32_t* offset) {
  Shift(date, time, OffsetOrCurrent(offset));
}
