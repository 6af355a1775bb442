// WebValues: the names of days and months are those of HTTP, never the user's language; the dates
// take the C library's broken-down time so that a caller holding one writes it as it is.
#include "app/dataentry/WebValues.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "toolbox/values/LangValue.h"

namespace {

constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kTicksPerSecond = 60;

// Two digits of a number below 100.
char* PutTwoDigits(char* at, int n) {
  at[0] = char('0' + n / 10);
  at[1] = char('0' + n % 10);
  return at + 2;
}

}  // namespace

// A web server writes three of these a reply: the usual dates are put together by hand, any other
// goes through the C library's formatting, which gives the same text.
void WebDateText(const std::tm& time, std::string* text) {
  const int year = time.tm_year + 1900;
  const auto usual = [](int n) { return n >= 0 && n < 100; };
  if (year >= 1000 && year <= 9999 && usual(time.tm_mday) && usual(time.tm_hour) && usual(time.tm_min) &&
      usual(time.tm_sec)) {
    char written[32];
    char* at = written;
    const auto put = [&at](const char* three) {
      std::memcpy(at, three, 3);
      at += 3;
    };
    put(kDays[((time.tm_wday % 7) + 7) % 7]);
    *at++ = ',';
    *at++ = ' ';
    at = PutTwoDigits(at, time.tm_mday);
    *at++ = ' ';
    put(kMonths[((time.tm_mon % 12) + 12) % 12]);
    *at++ = ' ';
    at = PutTwoDigits(PutTwoDigits(at, year / 100), year % 100);
    *at++ = ' ';
    at = PutTwoDigits(at, time.tm_hour);
    *at++ = ':';
    at = PutTwoDigits(at, time.tm_min);
    *at++ = ':';
    at = PutTwoDigits(at, time.tm_sec);
    std::memcpy(at, " GMT", 4);
    at += 4;
    text->assign(written, size_t(at - written));
    return;
  }
  char written[48];
  std::snprintf(written, sizeof written, "%s, %02d %s %d %02d:%02d:%02d GMT", kDays[((time.tm_wday % 7) + 7) % 7],
                time.tm_mday, kMonths[((time.tm_mon % 12) + 12) % 12], time.tm_year + 1900, time.tm_hour, time.tm_min,
                time.tm_sec);
  *text = written;
}

void WebDateFromNow(std::string* text, int16_t kind, int32_t expiryTicks) {
  text->clear();
  if ((kind == 1 || kind == 2) && expiryTicks == kNoWebExpiry) return;
  std::time_t when = std::time(nullptr);
  if (kind == 1) when += expiryTicks / kTicksPerSecond;
  else if (kind == 2) when += kSecondsPerDay;
  else if (kind == -1) when -= kSecondsPerDay;
  std::tm t{};
  gmtime_r(&when, &t);
  WebDateText(t, text);
}

bool IsArrayType(uint8_t type) {
  return type == kLangRealArray || type == kLangIntegerArray || type == kLangLongArray || type == kLangDateArray ||
         type == kLangTextArray || type == kLangStringArray || type == kLangBooleanArray;
}

uint8_t ArrayElementType(uint8_t arrayType) {
  switch (arrayType) {
    case kLangRealArray: return kFieldReal;
    case kLangIntegerArray: case kLangLongArray: return kFieldLong;
    case kLangDateArray: return kFieldDate;
    case kLangStringArray: return kFieldAlpha;
    case kLangBooleanArray: return kFieldBoolean;
    default: return kFieldText;
  }
}

int32_t LocalTimeOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return int32_t(local.tm_gmtoff);
}

int32_t NumberInBrackets(const std::string& value) {
  const size_t open = value.find('['), close = value.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return 0;
  return int32_t(std::strtol(value.substr(open + 1, close - open - 1).c_str(), nullptr, 10));
}
