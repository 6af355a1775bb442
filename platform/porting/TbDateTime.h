// TbDateTime: the porting layer's calendar. Clock seconds count from 1 January 1904, 00:00 local
// time, in 32 bits (unsigned, up to 2040) or in 64 bits (signed, any Gregorian year); dates are
// proleptic Gregorian. Date texts follow the international settings of the running application:
// the date order and separator of its number-format resource and English month and day names.
#pragma once

#include <cstdint>

#pragma pack(push, 2)
struct TbDateTimeRec {
  int16_t year;
  int16_t month;
  int16_t day;
  int16_t hour;
  int16_t minute;
  int16_t second;
  int16_t dayOfWeek;  // 1 Sunday .. 7 Saturday
};
#pragma pack(pop)
static_assert(sizeof(TbDateTimeRec) == 14);

// Forms of TbDateString and TbLongDateString.
enum : int16_t {
  kTbShortDate = 0,   // numeric, in the date order with the date separator
  kTbLongDate = 1,    // "Sunday, May 6, 2007"
  kTbAbbrevDate = 2,  // "Sun, May 6, 2007"
};

// Date orders of the number-format resource.
enum : int16_t {
  kTbMonthDayYear = 0,
  kTbDayMonthYear = 1,
  kTbYearMonthDay = 2,
  kTbMonthYearDay = 3,
  kTbDayYearMonth = 4,
  kTbYearDayMonth = 5,
};

// The date part of the application's number-format resource.
struct TbIntlDateSettings {
  int16_t dateOrder = kTbMonthDayYear;
  unsigned char dateSeparator = '/';
  unsigned char timeSeparator = ':';
};
const TbIntlDateSettings& TbGetIntlDateSettings();
void TbSetIntlDateSettings(const TbIntlDateSettings& settings);

void TbGetDateTime(uint32_t* seconds);  // now, local time
void TbSecondsToDate(uint32_t seconds, TbDateTimeRec* date);
void TbDateToSeconds(const TbDateTimeRec* date, uint32_t* seconds);
void TbLongSecondsToDate(int64_t seconds, TbDateTimeRec* date);
void TbLongDateToSeconds(const TbDateTimeRec* date, int64_t* seconds);

// The text of the date in the form, as a length-prefixed Mac Roman string of at most 255 bytes.
void TbDateString(uint32_t seconds, int16_t form, unsigned char* text);
void TbLongDateString(int64_t seconds, int16_t form, unsigned char* text);
