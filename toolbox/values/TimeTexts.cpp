#include "toolbox/values/TimeTexts.h"

#include "toolbox/values/DateRec.h"
#include "toolbox/values/PStrings.h"
#include "platform/porting/TbNumbers.h"
#include "toolbox/values/TextDigits.h"
#include "toolbox/values/SystemTextServices.h"
#include "toolbox/values/XmlDateTime.h"


namespace {
constexpr int16_t kMaxText = 81;  // a result of at most 80 characters

void Piece(int32_t value, bool leadingZero, unsigned char* out) {
  TbNumToString(value, out);
  if (leadingZero && out[0] == 1) {
    static const unsigned char kZero[] = "\x01" "0";
    InsertPString(kZero, out, 1);
  }
}

void Word(int16_t item, unsigned char* out) {
  Installed<SystemTextServices>().getIndexedString(out, kTimeWordsList, item);
}

bool Holds(const unsigned char* text, const unsigned char* pattern) {
  return Installed<SystemTextServices>().findPStringInPString(pattern, text) != 0;
}

void AppendCounted(unsigned char* text, int32_t value, int16_t one, int16_t several) {
  unsigned char number[256];
  unsigned char word[256];
  TbNumToString(value, number);
  Word(value > 1 ? several : one, word);
  ConcatPStrings(text, kMaxText, text, number, word, kPStringListEnd);
}
}  // namespace

void FormatTime(int32_t seconds, unsigned char* text, int16_t style) {
  if (style == 6) {
    FormatXmlDateTime(DateRec{0, 0, 0}, text, seconds);
    return;
  }
  int32_t h = seconds / 3600;
  int32_t m = seconds % 3600 / 60;
  int32_t c = seconds % 3600 % 60;
  unsigned char hours[256], minutes[256], secs[256], separator[256];
  bool padAll = style >= 0 && style <= 2;
  Piece(h, padAll, hours);
  Piece(m, padAll || style == 5, minutes);
  Piece(c, padAll, secs);
  Word(kTimeSeparatorItem, separator);
  text[0] = 0;
  switch (style) {
    case 2:
      ConcatPStrings(text, kMaxText, hours, separator, minutes, kPStringListEnd);
      break;
    case 3:
      if (h > 0) AppendCounted(text, h, kTimeWordHour, kTimeWordHours);
      if (m > 0) AppendCounted(text, m, kTimeWordMinute, kTimeWordMinutes);
      AppendCounted(text, c, kTimeWordSecond, kTimeWordSeconds);
      break;
    case 4:
      if (h > 0) AppendCounted(text, h, kTimeWordHour, kTimeWordHours);
      AppendCounted(text, m, kTimeWordMinute, kTimeWordMinutes);
      break;
    case 5: {
      int32_t d = h % 24;
      unsigned char hour[256], marker[256];
      TbNumToString(d == 0 || d == 12 ? 12 : d % 12, hour);
      Word(d < 12 ? kTimeMorningMarker : kTimeAfternoonMarker, marker);
      ConcatPStrings(text, kMaxText, hour, separator, minutes, marker, kPStringListEnd);
      break;
    }
    default:
      ConcatPStrings(text, kMaxText, hours, separator, minutes, separator, secs, kPStringListEnd);
      break;
  }
}

void PStringToTime(const unsigned char* text, int32_t* seconds) {
  DateRec date{};
  int32_t xmlSeconds = 0;
  if (ParseXmlDateTime(text, &date, &xmlSeconds)) {
    *seconds = xmlSeconds;
    return;
  }
  unsigned char afternoonWord[256];
  Word(kTimeAfternoonWord, afternoonWord);
  static const unsigned char kP[] = "\x01p";
  static const unsigned char kLowerA[] = "\x01" "a";
  static const unsigned char kUpperA[] = "\x01" "A";
  bool afternoon = Holds(text, afternoonWord) || Holds(text, kP);
  bool morning = Holds(text, kLowerA) || Holds(text, kUpperA);

  TimeTextValid = true;
  int64_t parts[3] = {0, 0, 0};
  int32_t pos = 1;
  for (int64_t& part : parts) {
    if (!ReadDigitRun(text, &pos, &part)) break;
  }
  int64_t hours = parts[0];
  if (hours == 12 && morning) hours = 0;
  if (hours < 12 && afternoon) hours += 12;
  if (parts[1] >= 60 || parts[2] >= 60) TimeTextValid = false;
  *seconds = int32_t(uint32_t(uint64_t(parts[2]) + 60 * uint64_t(parts[1]) + 3600 * uint64_t(hours)));
}
