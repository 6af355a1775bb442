// DateRec: how a date is stored: three signed 16-bit words in the order day, month, year.
// All zero is the empty date. Gregorian dates, years counted from 0.
#pragma once

#include <cstdint>

struct DateRec {
  int16_t day;
  int16_t month;
  int16_t year;
};

static_assert(sizeof(DateRec) == 6);

inline bool IsEmptyDate(const DateRec& d) { return d.day == 0 && d.month == 0 && d.year == 0; }
