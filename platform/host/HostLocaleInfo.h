// HostLocaleInfo: what Windows answers through GetLocaleInfo for a locale (separators, date order,
// designators, day and month names, the first day of the week), from ICU's data for the POSIX
// locale that stands for the LCID. The answers are UTF-16 texts, as the wide call gives them.
#pragma once

#include <cstdint>
#include <string>

// The items, with the numbers Windows gives them.
enum : int32_t {
  kHostLocaleUserDefault = 0x0400,
  kHostLocaleDecimal = 0x0E,
  kHostLocaleThousand = 0x0F,
  kHostLocaleDateSeparator = 0x1D,
  kHostLocaleTimeSeparator = 0x1E,
  kHostLocaleShortDateOrder = 0x21,  // "0" month-day-year, "1" day-month-year, "2" year-month-day
  kHostLocaleTimeFormat = 0x23,      // "0" 12-hour clock, "1" 24-hour clock
  kHostLocaleMorning = 0x28,         // the before-noon designator
  kHostLocaleAfternoon = 0x29,       // the from-noon designator
  kHostLocaleDayName1 = 0x2A,        // Monday; 0x2B-0x30 Tuesday to Sunday
  kHostLocaleAbbrevDayName1 = 0x31,  // the same, abbreviated
  kHostLocaleMonthName1 = 0x38,      // January; 0x39-0x43 February to December
  kHostLocaleAbbrevMonthName1 = 0x44,
  kHostLocaleFirstDayOfWeek = 0x100C,  // "0" Monday ... "6" Sunday
};

// Empty when the locale or the item is unknown (Windows answers 0 then).
std::u16string HostGetLocaleInfoW(int32_t lcid, int32_t item);
