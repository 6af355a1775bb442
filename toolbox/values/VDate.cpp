/*
 * Turns dates into day numbers and seconds and back, and moves them between a DateRec and other
 * values, streams and XML text. DayNumberOfDate and DateOfDayNumber carry the arithmetic, and the
 * rest builds on them. Normalize sends the stored date through ToSeconds and FromSeconds, which
 * folds parts outside their ranges. FromDate, FromString, FromValue and AddToDate end with it,
 * whereas stream reading and the VDate constructors keep the parts as given.
 */
#include "toolbox/values/VDate.h"

#include <cstdio>

#include "toolbox/values/DateTexts.h"
#include "platform/porting/TbDateTime.h"
#include "toolbox/values/VString.h"

namespace {
// The day before 1 March of year 0, which is therefore day number 1721119.
constexpr int32_t kDayNumberBase = 1721118;
constexpr int64_t kSecondsPerDay = 86400;
// Days from 1 March to the start of each month, January and February counting as the end of the
// preceding year. A leap day is then the last day of the year and shifts no other month.
constexpr int32_t kDaysBeforeMonth[12] = {306, 337, 0, 31, 61, 92, 122, 153, 184, 214, 245, 275};

// Division rounding toward minus infinity.
int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates toward zero: -1 / 12 gives 0, and the correction makes it -1.
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int32_t YearDayNumber0() { return DayNumberOfDate(1, 1, 0); }

// The number of a decimal field of the text at 1-based places; non-digits count as -10000, so
// that a damaged field never reads as a valid part.
int32_t DigitsAt(const VString& s, int32_t place, int32_t count) {
  int32_t value = 0;
  for (int32_t i = place; i < place + count; ++i) {
    char16_t c = i <= s.GetLength() ? s.GetUniChar(i) : u' ';
    // -10000 fits in 16 bits, so it is still negative once stored in a DateRec, and IsValid
    // rejects it. A place past the end of the text counts as a space and ends here too.
    if (c < u'0' || c > u'9') return -10000;
    value = value * 10 + (c - u'0');
  }
  return value;
}
}  // namespace

// A month outside 1..12 is carried into the year first.
int32_t DayNumberOfDate(int32_t day, int32_t month, int32_t year) {
  // Month 0 of 2021 gives carry -1 and becomes month 12 of 2020; month 14 gives carry 1 and
  // becomes February 2022.
  int64_t carry = FloorDiv(int64_t(month) - 1, 12);
  month = int32_t(month - 12 * carry);
  int64_t y = year + carry;
  if (month < 3) --y;
  int64_t n = day + kDaysBeforeMonth[month - 1] + 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) +
              FloorDiv(y, 400) + kDayNumberBase;
  return int32_t(n);
}

// The inverse of DayNumberOfDate. For 2451544, b is 730426 and c is 19 full centuries, reduced to
// the 15 leap days they left out. Adding these back makes every fourth year a leap year, so y is
// 1999, e is day 307 of the year from March, m is 13 and d is 1: 1 January 2000.
DateRec DateOfDayNumber(int32_t dayNumber) {
  int64_t b = int64_t(dayNumber) - kDayNumberBase;
  int64_t a = 100 * b - 25;
  int64_t c = FloorDiv(a, 3652425);
  c -= FloorDiv(c, 4);
  int64_t y = FloorDiv(a + 100 * c, 36525);
  int64_t e = c + b - 365 * y - FloorDiv(y, 4);
  int64_t m = (5 * e + 456) / 153;
  int64_t d = e - (153 * m - 457) / 5;
  // Months 13 and 14 are January and February of the next calendar year.
  if (m > 12) {
    ++y;
    m -= 12;
  }
  return DateRec{int16_t(d), int16_t(m), int16_t(y)};
}

VValue* VDateInMem::Clone() const { return new VDate(Get()); }

int32_t VDateInMem::GetValueKind() const { return kValueDate; }

void VDateInMem::GetDate(DateRec* date, int32_t) const { *date = Get(); }

void VDateInMem::GetString(VString& destination, const VString* format, int32_t) const {
  destination.FromDateStyled(Get(), format ? format->GetLong() : 0);
}

void VDateInMem::GetValue(VValue& destination, int32_t) const {
  DateRec date = Get();
  destination.FromDate(&date);
}

void VDateInMem::FromDate(const DateRec* date, int32_t) {
  Store(*date);
  Normalize();
}

// A null source only passes on its null state; the stored date is not touched.
void VDateInMem::FromString(const VString& source, int32_t) {
  SetNull(source.IsNull());
  if (source.IsNull()) return;
  DateRec date{};
  source.GetDate(&date);
  Put(date);
  Normalize();
}

void VDateInMem::FromValue(const VValue& source, int32_t) {
  DateRec date{};
  source.GetDate(&date);
  Put(date);
  SetNull(source.IsNull());
  // For a null source the date is stored as received, without folding.
  if (!fNull) Normalize();
}

int32_t VDateInMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  DateRec date{};
  other.GetDate(&date);
  return CompareDate(date);
}

int32_t VDateInMem::CompareDate(const DateRec& other) const {
  DateRec d = Get();
  if (int32_t c = CompareScalars(d.year, other.year)) return c;
  if (int32_t c = CompareScalars(d.month, other.month)) return c;
  return CompareScalars(d.day, other.day);
}

int32_t VDateInMem::ReadFromStream(VStream& stream, int32_t) {
  if (!fValue) {
    // Without storage the three words are still skipped, so the stream stands where a real read
    // would leave it.
    stream.MovePos(6);
  } else {
    fValue->year = stream.GetWord();
    fValue->month = stream.GetWord();
    fValue->day = stream.GetWord();
  }
  return stream.GetError();
}

int32_t VDateInMem::WriteToStream(VStream& stream, int32_t tag) const {
  DateRec d = Get();
  WriteKind(stream, tag);
  // The order year, month, day must match ReadFromStream.
  stream.PutWord(d.year).PutWord(d.month).PutWord(d.day);
  return stream.GetError();
}

void VDateInMem::SetToCurrentDate() {
  uint32_t now = 0;
  TbGetDateTime(&now);
  TbDateTimeRec rec{};
  TbSecondsToDate(now, &rec);
  Store(DateRec{rec.day, rec.month, rec.year});
}

bool VDateInMem::IsValid() const {
  DateRec d = Get();
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  return d.day <= DaysInMonth(d.month, d.year);
}

int32_t VDateInMem::GetDayNumber() const {
  DateRec d = Get();
  return DayNumberOfDate(d.day, d.month, d.year);
}

void VDateInMem::SetFromDayNumber(int32_t dayNumber) { Put(DateOfDayNumber(dayNumber)); }

// The month is carried into the year (by floor division, so that months below 1 fold into earlier
// years too); day 0 and days past the month's end then fall out of the day-number arithmetic,
// which is linear in the day. Years before 0 are counted exactly rather than mirrored, so that
// every date has its own number of seconds.
int64_t VDateInMem::ToSeconds() const {
  DateRec d = Get();
  return (int64_t(DayNumberOfDate(d.day, d.month, d.year)) - YearDayNumber0()) * kSecondsPerDay;
}

int32_t DaysInMonth(int32_t month, int32_t year) {
  constexpr int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Also guards the table index below.
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kLengths[month - 1];
}

void VDateInMem::FromSeconds(int64_t seconds) {
  // Normalize passes whole days, so this division is exact for it.
  SetFromDayNumber(int32_t(YearDayNumber0() + seconds / kSecondsPerDay));
}

int64_t VDateInMem::SecondsBetween(const VDateInMem& other) const { return ToSeconds() - other.ToSeconds(); }

void VDateInMem::FromSecondsInYear(int64_t seconds, int16_t year) {
  SetFromDayNumber(int32_t(DayNumberOfDate(1, 1, year) + seconds / kSecondsPerDay));
}

void VDateInMem::Normalize() {
  // The empty date must be left out: 0/0/0 would otherwise fold to 30 November of year -1.
  if (!fValue || IsEmptyDate(*fValue)) return;
  FromSeconds(ToSeconds());
}

// All three parts are added before folding, and the day is not cut to the month's length: 31
// January 2021 plus one month is 31 February, which becomes 3 March.
void VDateInMem::AddToDate(int16_t years, int16_t months, int16_t days) {
  if (!fValue) return;
  fValue->year = int16_t(fValue->year + years);
  fValue->month = int16_t(fValue->month + months);
  fValue->day = int16_t(fValue->day + days);
  Normalize();
}

// From the day number: 1 January 2000 (2451544) was a Saturday.
int32_t VDateInMem::GetDayOfWeek() const { return int32_t(((int64_t(GetDayNumber()) + 2) % 7 + 7) % 7); }

void VDateInMem::ToXmlText(VString& destination) const {
  DateRec d = Get();
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00", d.year, d.month, d.day);
  destination.FromCString(text, kCharSetAnsi);
}

void VDateInMem::FromXmlText(const VString& source) {
  SetNull(source.IsNull());
  if (source.IsNull()) return;
  // Only the digits at the places of YYYY, MM and DD are read; the separators and the time are not
  // looked at.
  int32_t year = DigitsAt(source, 1, 4);
  int32_t month = DigitsAt(source, 6, 2);
  int32_t day = DigitsAt(source, 9, 2);
  Put(DateRec{int16_t(day), int16_t(month), int16_t(year)});
  // Unlike FromString, this does not fold: "2021-02-31" gives the empty date, not 3 March.
  if (!IsValid()) Put(DateRec{0, 0, 0});
}

// The base is built first and receives only the address; fStorage gets its zeros afterwards.
VDate::VDate() : VDateInMem(&fStorage, false) {}

VDate::VDate(const DateRec& date) : VDateInMem(&fStorage, false) { fStorage = date; }

// Goes through the date so that the new object points at its own fStorage, not at the other's.
VDate::VDate(const VDate& other) : VDate(other.Get()) {}
