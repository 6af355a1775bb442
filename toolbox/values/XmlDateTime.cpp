/*
 * Converts between a fixed 19-character text and a date with its seconds since midnight. Reading
 * compares the text with a pattern before it takes any digits, and writing reduces each field to
 * its width, so that the length stays 19.
 */
#include "toolbox/values/XmlDateTime.h"

#include <cstdio>
#include <cstring>

#include "toolbox/values/TextDigits.h"

namespace {
constexpr int kXmlDateTimeLength = 19;
// The form: 'd' a digit, any other character itself.
constexpr char kXmlForm[] = "dddd-dd-ddTdd:dd:dd";

// Positions count from 1, because text[0] holds the length.
int32_t Number(const unsigned char* text, int32_t from, int32_t count) {
  int32_t v = 0;
  for (int32_t i = 0; i < count; ++i) v = v * 10 + DigitValue(text[from + i]);
  return v;
}

// Answers 0 to n - 1 for negative values too: -5 with n = 100 gives 95.
int32_t Modulo(int32_t v, int32_t n) { return ((v % n) + n) % n; }
}  // namespace

bool ParseXmlDateTime(const unsigned char* text, DateRec* date, int32_t* seconds) {
  *date = DateRec{0, 0, 0};
  *seconds = 0;
  // Checked first, so that the loop below stays within the text.
  if (text[0] != kXmlDateTimeLength) return false;
  for (int i = 0; i < kXmlDateTimeLength; ++i) {
    bool digit = DigitValue(text[1 + i]) >= 0;
    if (kXmlForm[i] == 'd' ? !digit : text[1 + i] != static_cast<unsigned char>(kXmlForm[i])) return false;
  }
  date->year = int16_t(Number(text, 1, 4));
  date->month = int16_t(Number(text, 6, 2));
  date->day = int16_t(Number(text, 9, 2));
  *seconds = Number(text, 12, 2) * 3600 + Number(text, 15, 2) * 60 + Number(text, 18, 2);
  return true;
}

void FormatXmlDateTime(const DateRec& date, unsigned char* text, int32_t seconds) {
  char out[32];
  // 90061 seconds is 25 hours, 1 minute and 1 second, and is written as 01:01:01.
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", Modulo(date.year, 10000), Modulo(date.month, 100),
                Modulo(date.day, 100), Modulo(seconds / 3600, 24), Modulo(seconds % 3600 / 60, 60),
                Modulo(seconds % 60, 60));
  text[0] = kXmlDateTimeLength;
  std::memcpy(text + 1, out, kXmlDateTimeLength);
}
