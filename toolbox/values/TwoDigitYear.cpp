#include "toolbox/values/TwoDigitYear.h"

#include "platform/porting/TbDateTime.h"


void TwoDigitYearWindow(int32_t* century, int32_t* pivot) {
  if (DefaultCentury != 0) {
    *century = DefaultCentury * 100;
    *pivot = DefaultCenturyPivot;
    return;
  }
  // The clock's epoch, 1 January 1904, in the porting layer's calendar: a fixed date, found once
  // (dates are written once per record on an export).
  static const int32_t epochCentury = [] {
    TbDateTimeRec epoch{};
    TbSecondsToDate(0, &epoch);
    return epoch.year / 100 * 100;
  }();
  *century = epochCentury;
  *pivot = *century == 1900 ? 30 : 0;
}

int32_t YearInWindow(int32_t twoDigitYear) {
  int32_t century = 0;
  int32_t pivot = 0;
  TwoDigitYearWindow(&century, &pivot);
  return twoDigitYear < pivot ? century + 100 + twoDigitYear : century + twoDigitYear;
}

bool IsYearInWindow(int32_t year) {
  int32_t century = 0;
  int32_t pivot = 0;
  TwoDigitYearWindow(&century, &pivot);
  return year >= century + pivot && year <= century + pivot + 99;
}
