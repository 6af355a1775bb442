// TimeTexts: display texts of times (signed seconds) and their reading back, as length-prefixed
// Macintosh texts of at most 80 characters. The words and separators come from string list 149
// of the running application.
#pragma once

#include <cstdint>

// String list 149: the words follow the numbers directly and carry their own leading space.
constexpr int16_t kTimeWordsList = 149;
enum : int16_t {
  kTimeWordHour = 1,
  kTimeWordMinute = 2,
  kTimeWordSecond = 3,
  kTimeWordHours = 4,
  kTimeWordMinutes = 5,
  kTimeWordSeconds = 6,
  kTimeSeparatorItem = 7,
  kTimeMorningMarker = 8,
  kTimeAfternoonMarker = 9,
  kTimeAfternoonWord = 10,  // what the reader looks for
};

// Styles: 0 and 1 hh:mm:ss, 2 hh:mm, 3 words with seconds, 4 words without seconds,
// 5 twelve-hour clock, 6 the XML form; other styles as 0.
void FormatTime(int32_t seconds, unsigned char* text, int16_t style);

// Never fails; TimeTextValid tells whether the minutes and seconds read stayed below 60.
extern bool& TimeTextValid;
void PStringToTime(const unsigned char* text, int32_t* seconds);
