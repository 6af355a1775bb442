#include "toolbox/values/TwoDigitYear.h"

#include "platform/porting/TbDateTime.h"

namespace {
// The clock's epoch is 1 January 1904: its century, and the pivot that century takes.
constexpr int32_t kEpochCentury = 1900;
constexpr int32_t kEpochPivot = 30;
}  // namespace

void TwoDigitYearWindow(int32_t* century, int32_t* pivot) {
  if (DefaultCentury != 0) {
    *century = DefaultCentury * 100;
    *pivot = DefaultCenturyPivot;
    return;
  }
  // A fixed date, not asked of the calendar each time (dates are written once per record on an export).
  *century = kEpochCentury;
  *pivot = kEpochPivot;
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
