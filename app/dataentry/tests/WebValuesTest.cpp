// The text forms of web values: the HTTP date of a known moment, dates moved from now as each kind
// says, and the number of an element name.
#include "app/dataentry/WebValues.h"

#include <gtest/gtest.h>

#include <ctime>

#include "language/core/TableDescriptors.h"
#include "toolbox/values/LangValue.h"

namespace {

std::time_t Read(const std::string& text) {
  std::tm t{};
  EXPECT_NE(strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &t), nullptr) << text;
  // The text is in GMT, so timegm is used; mktime would read the fields as local time and be off
  // by the zone's offset.
  return timegm(&t);
}

TEST(WebValues, TheDateOfAMomentIsWrittenAsHttpWritesIt) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 94 and 10 mean November 1994; weekday 0 is
  // Sunday.
  t.tm_year = 94, t.tm_mon = 10, t.tm_mday = 6, t.tm_wday = 0, t.tm_hour = 8, t.tm_min = 49, t.tm_sec = 37;
  std::string text;
  WebDateText(t, &text);
  EXPECT_EQ(text, "Sun, 06 Nov 1994 08:49:37 GMT");
}

// Every moment of four centuries' days, at an hour that moves with them, as the C library writes it;
// years of other lengths and fields out of their ranges as the library's formatting writes them.
TEST(WebValues, EveryDateIsWrittenAsTheCLibraryWritesIt) {
  // Runs from the start of 1900 to the start of 2300, which needs a time_t wider than 32 bits.
  // Each step is 7 days, 5 hours and 12 seconds, so the weekday, hour and seconds drift instead of
  // repeating.
  for (std::time_t when = -2208988800; when < 10413792000; when += 86400 * 7 + 3601 * 5 + 7) {
    std::tm t{};
    gmtime_r(&when, &t);
    char wanted[64];
    // The day and month names follow the C library's locale, so the comparison holds in the
    // default "C" locale with its English names.
    std::strftime(wanted, sizeof wanted, "%a, %d %b %Y %H:%M:%S GMT", &t);
    std::string text;
    WebDateText(t, &text);
    ASSERT_EQ(text, wanted) << when;
  }
  struct Case {
    int year, mday, hour;
    const char* text;
  } cases[] = {
      {-1001, 6, 8, "Sun, 06 Nov 899 08:49:37 GMT"},
      {8100, 6, 8, "Sun, 06 Nov 10000 08:49:37 GMT"},
      {94, 106, 8, "Sun, 106 Nov 1994 08:49:37 GMT"},
      {94, 6, -1, "Sun, 06 Nov 1994 -1:49:37 GMT"},
  };
  // Years are written without padding or limit: -1001 + 1900 = 899 and 8100 + 1900 = 10000. Day
  // 106 and hour -1 are written as given, not carried into the next month or the day before.
  for (const Case& c : cases) {
    std::tm t{};
    t.tm_year = c.year, t.tm_mon = 10, t.tm_mday = c.mday, t.tm_wday = 7, t.tm_hour = c.hour, t.tm_min = 49,
    t.tm_sec = 37;
    std::string text;
    WebDateText(t, &text);
    EXPECT_EQ(text, c.text);
  }
}

TEST(WebValues, EachKindMovesNowItsOwnWay) {
  struct Case { int16_t kind; int32_t expiry; int64_t seconds; bool empty; };
  // Kind 0 is now, -1 a day back and 2 a day ahead. Kind 1 goes by the expiry, where 600 moves the
  // date 10 seconds, a sixtieth of the number. kNoWebExpiry gives an empty text for kinds 1 and 2
  // alike.
  const Case kCases[] = {{0, 0, 0, false},       {-1, 0, -86400, false},          {2, 0, 86400, false},
                         {1, 600, 10, false},    {1, kNoWebExpiry, 0, true},      {2, kNoWebExpiry, 0, true}};
  for (const Case& c : kCases) {
    // The clock may tick during the call, so it is read on both sides and the written date must
    // lie between the two readings, each moved by the same seconds.
    const std::time_t before = std::time(nullptr);
    // Starts non-empty so that the cases without a date prove the old text is cleared.
    std::string text = "old";
    WebDateFromNow(&text, c.kind, c.expiry);
    const std::time_t after = std::time(nullptr);
    if (c.empty) {
      EXPECT_EQ(text, "") << "kind " << c.kind;
      continue;
    }
    const std::time_t written = Read(text);
    EXPECT_GE(written, before + c.seconds) << "kind " << c.kind << ": " << text;
    EXPECT_LE(written, after + c.seconds) << "kind " << c.kind << ": " << text;
  }
}

TEST(WebValues, TheNumberInBracketsNeedsBothInOrder) {
  struct Case { const char* value; int32_t number; };
  // A missing bracket, or a closing one before the opening one, gives 0, and of two pairs the
  // first counts. A result of 0 therefore does not tell "[0]" from no number.
  const Case kCases[] = {{"item[12]", 12}, {"x]1[", 0}, {"item[12", 0}, {"item12]", 0}, {"[7]x[9]", 7}, {"", 0}};
  for (const Case& c : kCases) EXPECT_EQ(NumberInBrackets(c.value), c.number) << c.value;
}

TEST(WebValues, TheArrayKindsWrittenElementByElement) {
  for (uint8_t tag = 0; tag < 40; ++tag) {
    // The range test relies on the tags from kLangRealArray to kLangTextArray being consecutive;
    // the string and boolean arrays are named on their own.
    const bool expected = (tag >= kLangRealArray && tag <= kLangTextArray) || tag == kLangStringArray ||
                          tag == kLangBooleanArray;
    EXPECT_EQ(IsArrayType(tag), expected) << int(tag);
  }
}

TEST(WebValues, AnArrayKindGivesTheFieldTypeOfItsElements) {
  struct Case { uint8_t array; uint8_t field; };
  // Integer and long arrays share the long field type. A picture array, and a tag that is no array
  // such as kLangLong, fall back to text.
  const Case kCases[] = {{kLangRealArray, kFieldReal},       {kLangIntegerArray, kFieldLong}, {kLangLongArray, kFieldLong},
                         {kLangDateArray, kFieldDate},       {kLangStringArray, kFieldAlpha}, {kLangBooleanArray, kFieldBoolean},
                         {kLangTextArray, kFieldText},       {kLangPictureArray, kFieldText}, {kLangLong, kFieldText}};
  for (const Case& c : kCases) EXPECT_EQ(ArrayElementType(c.array), c.field) << int(c.array);
}

TEST(WebValues, TheLocalOffsetIsTheZonesOwn) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC and includes daylight saving time in force now: 3600 for
  // one hour ahead.
  EXPECT_EQ(LocalTimeOffset(), int32_t(local.tm_gmtoff));
}

}  // namespace
