/*
 * Checks how times are written in the numbered styles and read back from text, together with the
 * boolean words and a lenient reader of whole numbers. Times are counts of seconds and may exceed
 * a day. The fixture-based tests depend on the word lists it supplies, while the last test runs
 * without it and gets differently spaced words.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolbox/values/tests/AppStringsFixture.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/tests/PStringTestUtil.h"
#include "toolbox/values/TimeTexts.h"

namespace {

class TimeTexts : public AppStringsFixture {};

std::string Time(int32_t seconds, int16_t style) {
  unsigned char text[256];
  FormatTime(seconds, text, style);
  return S(text);
}

int32_t Read(const char* text, bool* valid = nullptr) {
  int32_t seconds = -1;
  PStringToTime(P(text), &seconds);
  // The validity flag is global and describes the latest reading, so it is fetched right after the
  // call.
  if (valid) *valid = TimeTextValid;
  return seconds;
}

// The words carry their own leading space and follow the numbers directly.
TEST_F(TimeTexts, StylesOfTheTimeText) {
  struct Case {
    int32_t seconds;
    int16_t style;
    const char* expected;
  };
  // Style 3 leaves out parts that are zero, but a time of 0 still gives 0 second. Style 4 drops
  // the seconds, so 59 becomes 0 minute. Style 5 shows hour 0 as 12.
  const Case kCases[] = {
      {3725, 0, "01:02:05"},  {3725, 1, "01:02:05"},    {3725, 2, "01:02"},
      {3725, 5, "1:02 AM"},   {90000, 0, "25:00:00"},   {61, 3, "1 minute1 second"},
      {0, 3, "0 second"},     {7322, 3, "2 hours2 minutes2 seconds"},
      {7322, 4, "2 hours2 minutes"}, {59, 4, "0 minute"}, {43200, 5, "12:00 PM"},
      {0, 5, "12:00 AM"},     {46800, 5, "1:00 PM"},    {3725, 6, "0000-00-00T01:02:05"},
      {3725, 9, "1:2:5"},  {36000, 0, "10:00:00"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Time(c.seconds, c.style), c.expected) << c.seconds << " style " << c.style;
}

TEST_F(TimeTexts, ReadingTimes) {
  bool valid = false;
  EXPECT_EQ(Read("1:30 pm", &valid), 48600);
  EXPECT_TRUE(valid);
  EXPECT_EQ(Read("12:15 am"), 900);
  EXPECT_EQ(Read("1:30 PM"), 48600) << "the afternoon word of the list";
  // A group out of range clears the flag but is still added in: 36000 + 75 * 60 = 40500.
  EXPECT_EQ(Read("10:75", &valid), 40500);
  EXPECT_FALSE(valid);
  EXPECT_EQ(Read("10:15:60", &valid), 36960);
  EXPECT_FALSE(valid);
  EXPECT_EQ(Read("7"), 25200) << "missing groups count 0";
  EXPECT_EQ(Read(""), 0);
  EXPECT_EQ(Read("1970-01-01T02:00:01"), 7201);
}

TEST_F(TimeTexts, BooleanWordsOfTheLanguageList) {
  unsigned char text[256];
  BooleanToText(true, text);
  EXPECT_EQ(S(text), "True");
  BooleanToText(false, text);
  EXPECT_EQ(S(text), "False");
}

TEST(NumberTexts, PStringToLongTakesEveryDigit) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // Characters other than digits are skipped and each minus flips the sign wherever it stands: two
  // in -1-2 give 12, one in 4-2 gives -42.
  const Case kCases[] = {{"-1-2", 12}, {"abc", 0}, {"", 0}, {"1 000", 1000}, {"-5", -5}, {"4-2-", 42}, {"4-2", -42}};
  for (const Case& c : kCases) EXPECT_EQ(PStringToLong(P(c.text)), c.expected) << c.text;
}

}  // namespace

namespace {

TEST(TimeTextsOfTheProgram, TheModulesListGivesTheWordsAndSeparator) {
  EXPECT_EQ(Time(3725, 0), "01:02:05");
  EXPECT_EQ(Time(3725, 5), "1:02 AM");
  EXPECT_EQ(Time(3661, 3), "1 hour 1 minute 1 second ");
}

}  // namespace
