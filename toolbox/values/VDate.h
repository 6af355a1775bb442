// VDateInMem and VDate: the Date value (kind 7), a DateRec over the caller's variable or inside the
// object, with the calendar arithmetic the rest of the system uses: day numbers, seconds from
// 1 January of year 0, normalisation of days and months outside their ranges, the day of the week
// and the XML form. All of it is exact integer arithmetic on the proleptic Gregorian calendar, so
// it holds for every year a DateRec can carry.
#pragma once

#include "toolbox/values/VScalarInMem.h"

class VDateInMem : public VScalarInMem<DateRec> {
 public:
  VDateInMem(DateRec* storage, bool clear) : VScalarInMem(storage, clear) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
  void GetDate(DateRec* date, int32_t element = -1) const override;
  // FormatDate in the style that the format answers as a number (style 0 without one).
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  void FromDate(const DateRec* date, int32_t element = -1) override;  // normalised
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  void SetToCurrentDate();  // today, local time, not null
  // A real calendar date from year 1 on; the empty date is not valid.
  bool IsValid() const;
  // Year, then month, then day, each as a signed 16-bit number.
  int32_t CompareDate(const DateRec& other) const;
  int32_t GetDayNumber() const;  // 1 January 2000 is 2451544
  void SetFromDayNumber(int32_t dayNumber);
  int64_t ToSeconds() const;  // from 1 January of year 0
  void FromSeconds(int64_t seconds);
  int64_t SecondsBetween(const VDateInMem& other) const;
  void FromSecondsInYear(int64_t seconds, int16_t year);
  // Folds days and months outside their ranges into the neighbouring months and years (31
  // February 2021 becomes 3 March 2021). The empty date stays empty.
  void Normalize();
  void AddToDate(int16_t years, int16_t months, int16_t days);
  int32_t GetDayOfWeek() const;  // 0 Sunday .. 6 Saturday
  // "YYYY-MM-DDT00:00:00"; reading stores the empty date for a text that is no valid date.
  void ToXmlText(VString& destination) const;
  void FromXmlText(const VString& source);
};

class VDate : public VDateInMem {
 public:
  VDate();                               // the empty date
  explicit VDate(const DateRec& date);  // as it is, not normalised
  VDate(const VDate& other);

 private:
  DateRec fStorage{0, 0, 0};
};

// Day numbers of the calendar, exact for any year (floor division for years before 0).
int32_t DayNumberOfDate(int32_t day, int32_t month, int32_t year);
DateRec DateOfDayNumber(int32_t dayNumber);
// 28 to 31 (February 29 in years divisible by 4 but not by 100, and by 400); 0 outside 1..12.
int32_t DaysInMonth(int32_t month, int32_t year);
