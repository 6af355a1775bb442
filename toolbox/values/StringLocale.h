// StringLocale: the system's locale settings that the strings' number, date and time texts read
// (Windows locale conventions, from the system object through SystemTextServices); the system
// object's own defaults before it exists.
#pragma once

#include <cstdint>

struct StringLocale {
  char16_t decimalSeparator = u'.';
  char16_t dateSeparator = u'/';
  char16_t timeSeparator = u':';
  const char16_t* morningText = u"";
  const char16_t* afternoonText = u"";
  int16_t dateOrder = 0;  // 0 month-day-year, 1 day-month-year, 2 year-month-day, ...
};

StringLocale CurrentStringLocale();
