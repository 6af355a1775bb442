// The date and time functions: today and now (the server's clock is the program's own on the
// server, where these commands run), the parts of a date, its weekday, date arithmetic by the
// calendar of the porting layer, and the default century of two-digit years.
#include "language/commands/DateFunctions.h"

#include <initializer_list>

#include "language/commands/CommandSupport.h"
#include "language/commands/DefaultCenturyCommand.h"
#include "language/core/CommandDispatch.h"
#include "language/core/NumberResults.h"
#include "platform/porting/TbDateTime.h"
#include "toolbox/values/DateArithmetic.h"
#include "toolbox/values/DateRec.h"

namespace {

enum : int16_t {
  kCmdDayOf = 23,
  kCmdMonthOf = 24,
  kCmdYearOf = 25,
  kCmdCurrentDate = 33,
  kCmdDayNumber = 114,
  kCmdCurrentTime = 178,
  kCmdSetDefaultCentury = 392,
  kCmdAddToDate = 393,
};

constexpr int kMaxDayLowering = 31;

// The earlier result is disposed of before tag and payload are overwritten, since afterwards
// nothing would lead to what it held. A call without a result slot is left alone.
void StoreDate(CommandCall& call, const DateRec& d) {
  if (!call.result) return;
  DisposeValue(*call.result);
  call.result->tag = kLangDate;
  call.result->date = LangDatePayload{d.day, d.month, d.year};
}

// A missing parameter or one of another type reads as the empty date 0/0/0, so the part commands
// answer 0 for it.
DateRec DateParam(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  if (!v || v->tag != kLangDate) return DateRec{0, 0, 0};
  return DateRec{v->date.day, v->date.month, v->date.year};
}

void CmdCurrentDateOrTime(CommandCall& call) {
  uint32_t now = 0;
  TbGetDateTime(&now);
  TbDateTimeRec rec{};
  TbSecondsToDate(now, &rec);
  if (call.command == kCmdCurrentDate) {
    StoreDate(call, DateRec{rec.day, rec.month, rec.year});
    return;
  }
  if (!call.result) return;
  DisposeValue(*call.result);
  call.result->tag = kLangTime;
  // Seconds since midnight: 14:30:05 gives 50400 + 1800 + 5 = 52205.
  call.result->longValue = rec.hour * 3600 + rec.minute * 60 + rec.second;
}

void CmdDatePart(CommandCall& call) {
  const DateRec d = DateParam(call, 1);
  SetResultLong(call, call.command == kCmdDayOf ? d.day : call.command == kCmdMonthOf ? d.month : d.year);
}

void CmdDayNumber(CommandCall& call) {
  const DateRec d = DateParam(call, 1);
  // The weekday starts as 0 and is filled in by the conversion back from seconds, so both
  // conversions are needed.
  TbDateTimeRec rec{d.year, d.month, d.day, 0, 0, 0, 0};
  int64_t seconds = 0;
  TbLongDateToSeconds(&rec, &seconds);
  TbLongSecondsToDate(seconds, &rec);
  SetResultLong(call, rec.dayOfWeek);
}

// Whether the date is a day of the calendar: converted to its day number and back unchanged.
bool IsCalendarDay(const DateRec& d) {
  double days = 0;
  DateToDays(d, &days);
  DateRec back{0, 0, 0};
  DaysToDate(&days, &back);
  return EqualDates(back, d);
}

void CmdAddToDate(CommandCall& call) {
  DateRec d = DateParam(call, 1);
  const int32_t years = GetParamLong(call, 2), months = GetParamLong(call, 3), days = GetParamLong(call, 4);
  int32_t year = d.year + years, month = d.month;
  // Whole years come off first, then the remaining months. From March, -14 months is one year and
  // two months back, January; -3 gives month 0, which becomes December of the year before.
  if (months < 0) {
    year -= (-months) / 12;
    month -= (-months) % 12;
    if (month <= 0) {
      month += 12;
      --year;
    }
  } else {
    // Counting months from 0 makes the division carry into the year correctly: November plus 3 is
    // 10 + 3 = 13, one year on and month 2. An empty date with no months added gives -1 and so
    // keeps month 0.
    const int32_t m = month - 1 + months;
    year += m / 12;
    month = m % 12 + 1;
  }
  // Year 0 stands for no date, so the result is the empty date whatever day and month came out.
  if (year == 0) {
    StoreDate(call, DateRec{0, 0, 0});
    return;
  }
  d.year = int16_t(year);
  d.month = int16_t(month);
  // A day the new month lacks is lowered to its last one: 31 January 2023 plus one month tries 31,
  // 30 and 29 February and stops at 28. Day 1 and the step limit end the loop for dates that never
  // convert back unchanged.
  for (int i = 0; d.day > 1 && i < kMaxDayLowering && !IsCalendarDay(d); ++i) --d.day;
  // Days are added last, to the lowered date: 31 January 2023 plus one month and one day is 28
  // February plus one, 1 March. A date still without a month skips this step.
  if (days != 0 && d.month > 0) {
    double n = 0;
    DateToDays(d, &n);
    n += days;
    DaysToDate(&n, &d);
  }
  StoreDate(call, d);
}

void CmdSetDefaultCentury(CommandCall& call) {
  int32_t pivot = 0;
  const bool hasPivot = GetOptionalParamLong(call, 2, &pivot);
  SetDefaultCenturyFromCommand(GetParamLong(call, 1), hasPivot, pivot);
}

}  // namespace

void RegisterDateFunctions() {
  RegisterCommandRoutine(kCmdCurrentDate, CmdCurrentDateOrTime);
  RegisterCommandRoutine(kCmdCurrentTime, CmdCurrentDateOrTime);
  for (int16_t c : {kCmdDayOf, kCmdMonthOf, kCmdYearOf}) RegisterCommandRoutine(c, CmdDatePart);
  RegisterCommandRoutine(kCmdDayNumber, CmdDayNumber);
  RegisterCommandRoutine(kCmdAddToDate, CmdAddToDate);
  RegisterCommandRoutine(kCmdSetDefaultCentury, CmdSetDefaultCentury);
}
