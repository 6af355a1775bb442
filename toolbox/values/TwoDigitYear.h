// TwoDigitYear: the window in which a two-digit year is read and written: the years
// century + pivot to century + pivot + 99 (1930 to 2029 by default). The language's default-century
// command sets DefaultCentury (a century number such as 19 or 20) and DefaultCenturyPivot.
#pragma once

#include <cstdint>

extern int16_t& DefaultCentury;      // 0: the window follows the clock's epoch
extern int16_t& DefaultCenturyPivot;

// The window's century (1900, 2000, ...) and pivot.
void TwoDigitYearWindow(int32_t* century, int32_t* pivot);
// The year of a two-digit year (0 to 99) in the window.
int32_t YearInWindow(int32_t twoDigitYear);
bool IsYearInWindow(int32_t year);
