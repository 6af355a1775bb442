/*
 * Dates are formatted in the numbered styles, read back from loose and strict texts, compared, and
 * converted to day counts and seconds. Formatting and reading depend on two shared settings, the
 * system's date order with its separator and the two-digit-year window, so tests that set them use
 * objects that restore the old values when their scope ends. Texts are passed as Pascal strings
 * and turned into std::string for the comparisons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "toolbox/values/DateArithmetic.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/tests/CenturyWindowSaver.h"
#include "toolbox/values/tests/PStringTestUtil.h"
#include "platform/porting/TbDateTime.h"
#include "toolbox/values/TwoDigitYear.h"
#include "toolbox/values/XmlDateTime.h"

namespace {

// Sets the date order and separator for a test and puts the previous ones back.
class DateSettings {
 public:
  // The current settings are saved first and then copied, so the fields other than order and
  // separator keep their values.
  DateSettings(int16_t order, unsigned char separator) : fSaved(TbGetIntlDateSettings()) {
    TbIntlDateSettings s = fSaved;
    s.dateOrder = order;
    s.dateSeparator = separator;
    TbSetIntlDateSettings(s);
  }
  // When several are alive in one scope the latest one applies. They are destroyed in reverse
  // order, so the settings from before the first come back last.
  ~DateSettings() { TbSetIntlDateSettings(fSaved); }

 private:
  TbIntlDateSettings fSaved;
};

std::string Format(const DateRec& d, int16_t style) {
  // A Pascal string has one length byte and at most 255 characters, so 256 bytes hold any result.
  unsigned char text[256];
  FormatDate(d, text, style);
  return S(text);
}

DateRec Parse(const char* text) {
  // The fields start at -1 because an unreadable text gives zeros: a date left untouched would not
  // pass for an empty one.
  DateRec d{-1, -1, -1};
  PStringToDate(P(text), &d);
  return d;
}

bool Same(const DateRec& a, const DateRec& b) { return EqualDates(a, b); }

TEST(DateTexts, NumericStylesFollowTheOrderAndTheWindow) {
  DateSettings mdy(kTbMonthDayYear, '/');
  DateRec may6{6, 5, 2007};
  EXPECT_EQ(Format(may6, 0), "05/06/07");
  EXPECT_EQ(Format(may6, 4), "05/06/07");
  EXPECT_EQ(Format(may6, 7), "05/06/2007");
  EXPECT_EQ(Format(may6, 15), "05/06/2007");
  EXPECT_EQ(Format(DateRec{6, 5, 1920}, 0), "05/06/1920") << "outside the window the year is whole";
  // An empty date gives the same zeros in these styles, without weekday or month name, while style
  // 8 below keeps its own layout.
  for (int16_t style : {0, 1, 2, 3, 5, 7, 9}) {
    EXPECT_EQ(Format(DateRec{0, 0, 0}, style), "00/00/00") << style;
  }
  EXPECT_EQ(Format(DateRec{0, 0, 0}, 8), "0000-00-00T00:00:00");
  EXPECT_EQ(Format(may6, 8), "2007-05-06T00:00:00");

  DateSettings ymd(kTbYearMonthDay, '-');
  EXPECT_EQ(Format(may6, 0), "07-05-06");
  DateSettings unknown(9, '.');
  EXPECT_EQ(Format(may6, 0), "") << "an order the system does not know gives no text";
}

TEST(DateTexts, CalendarStyles) {
  DateSettings dmy(kTbDayMonthYear, '.');
  DateRec may6{6, 5, 2007};
  EXPECT_EQ(Format(may6, 1), "6.5.07");
  // Styles 2 and 6 shorten the weekday, 3 and 5 spell it out. The day-month-year order set above
  // affects style 1 but not these.
  EXPECT_EQ(Format(may6, 2), "Sun, May 6, 2007");
  EXPECT_EQ(Format(may6, 3), "Sunday, May 6, 2007");
  EXPECT_EQ(Format(may6, 5), "Sunday, May 6, 2007");
  EXPECT_EQ(Format(may6, 6), "Sun, May 6, 2007");
  EXPECT_EQ(Format(DateRec{1, 1, 1904}, 3), "Friday, January 1, 1904");
}

// A year of five digits shows once, whole, whether the calendar's text already holds it or not.
TEST(DateTexts, CalendarStylesOfFiveDigitYears) {
  DateSettings dmy(kTbDayMonthYear, '.');
  DateRec date{6, 5, 12345};
  for (int16_t style : {2, 3, 5, 9}) {
    std::string text = Format(date, style);
    EXPECT_EQ(text.substr(text.size() - 7), ", 12345") << "style " << style << ": " << text;
    // 112345 would appear if century digits were put in front of a year that is already whole.
    EXPECT_EQ(text.find("112345"), std::string::npos) << "style " << style << ": " << text;
  }
  EXPECT_EQ(Format(date, 1), "6.5.45") << "the short form keeps the calendar's two digits";
}

TEST(DateTexts, EnglishDates) {
  unsigned char text[256];
  FormatDateEnglish(text, DateRec{6, 1, 2007}, false);
  // The short form cuts the month to four letters, so July below stays complete.
  EXPECT_EQ(S(text), "Janu 6, 2007");
  FormatDateEnglish(text, DateRec{6, 1, 2007}, true);
  EXPECT_EQ(S(text), "January 6, 2007");
  FormatDateEnglish(text, DateRec{4, 7, 1999}, false);
  EXPECT_EQ(S(text), "July 4, 1999");
  FormatDateEnglish(text, DateRec{4, 13, 1999}, true);
  EXPECT_EQ(S(text), " 4, 1999") << "an unknown month has no name";
}

TEST(DateTexts, ReadingDates) {
  CenturyWindowSaver saver;
  // With the century at 0, 07 is read as 2007 and 30 as 1930.
  DefaultCentury = 0;
  DateSettings mdy(kTbMonthDayYear, '/');
  EXPECT_TRUE(Same(Parse("5/6/07"), DateRec{6, 5, 2007}));
  EXPECT_TRUE(Same(Parse("5/6/30"), DateRec{6, 5, 1930}));
  // Day and month 0 make the date empty, so the year 00 is not widened to 2000.
  EXPECT_TRUE(Same(Parse("0/0/00"), DateRec{0, 0, 0}));
  EXPECT_TRUE(Same(Parse("5-6"), DateRec{0, 0, 0})) << "a missing run";
  EXPECT_TRUE(Same(Parse("x5 y6 z1999 w"), DateRec{6, 5, 1999})) << "any non-digit separates";
  // This form is read as year, month, day even though the order in force is month first.
  EXPECT_TRUE(Same(Parse("2007-05-06T10:00:00"), DateRec{6, 5, 2007}));
  {
    DateSettings dmy(kTbDayMonthYear, '/');
    EXPECT_TRUE(Same(Parse("31/13/2000"), DateRec{31, 13, 2000})) << "ranges are not checked";
    EXPECT_TRUE(Same(Parse("0/5/2000"), DateRec{0, 0, 0}));
  }
  {
    DateSettings other(17, '/');
    EXPECT_TRUE(Same(Parse("5/6/07"), DateRec{6, 5, 2007})) << "another order reads as month-day-year";
  }
  // With century 20 and pivot 50, years from 50 up fall in the 2000s and those below it in the
  // century after: 50 is 2050, 49 is 2149.
  DefaultCentury = 20;
  DefaultCenturyPivot = 50;
  EXPECT_TRUE(Same(Parse("1/2/49"), DateRec{2, 1, 2149}));
  EXPECT_TRUE(Same(Parse("1/2/50"), DateRec{2, 1, 2050}));
}

TEST(XmlDateTime, StrictFormAndRoundTrip) {
  DateRec d{};
  int32_t s = -1;
  EXPECT_TRUE(ParseXmlDateTime(P("2024-02-29T13:45:07"), &d, &s));
  EXPECT_TRUE(Same(d, DateRec{29, 2, 2024}));
  EXPECT_EQ(s, 13 * 3600 + 45 * 60 + 7);
  unsigned char text[256];
  FormatXmlDateTime(d, text, s);
  EXPECT_EQ(S(text), "2024-02-29T13:45:07");
  // In turn: a space in place of the T, a text one character short, a letter for the last digit,
  // and a hyphen in the wrong place.
  for (const char* bad : {"2024-02-29 13:45:07", "2024-02-29T13:45:0", "2024-02-29T13:45:0x", "20240-2-29T13:45:07"}) {
    // Both results start out filled, so the checks show that a failed parse clears them.
    d = DateRec{1, 1, 1};
    s = 5;
    EXPECT_FALSE(ParseXmlDateTime(P(bad), &d, &s)) << bad;
    EXPECT_TRUE(IsEmptyDate(d));
    EXPECT_EQ(s, 0);
  }
  FormatXmlDateTime(DateRec{1, 2, 12345}, text, 90061);
  // The year keeps its last four digits. 90061 seconds are a day and 3661 seconds, which shows as
  // 01:01:01 without moving the date on.
  EXPECT_EQ(S(text), "2345-02-01T01:01:01");
}

TEST(DateArithmetic, ComparisonsPatternsAndDays) {
  DateRec a{31, 12, 1999}, b{1, 1, 2000};
  EXPECT_TRUE(DateIsBefore(a, b));
  EXPECT_TRUE(DateIsAfter(b, a));
  EXPECT_TRUE(DateIsSameOrBefore(a, a));
  EXPECT_TRUE(DateIsSameOrAfter(b, a));
  EXPECT_FALSE(EqualDates(a, b));
  // A field of -1 in the pattern matches any value.
  EXPECT_TRUE(DateMatchesPattern(DateRec{-1, 12, -1}, a));
  EXPECT_FALSE(DateMatchesPattern(DateRec{-1, 11, -1}, a));

  double days = -1;
  // Day 0 is 1 January 1904, and earlier dates count below zero.
  DateToDays(DateRec{1, 1, 1904}, &days);
  EXPECT_EQ(days, 0);
  DateToDays(DateRec{1, 3, 1904}, &days);
  // 31 days of January and 29 of February.
  EXPECT_EQ(days, 60) << "1904 is a leap year";
  DateToDays(DateRec{1, 1, 1900}, &days);
  // The four years from 1900 to 1903 have 365 days each, 1460 together.
  EXPECT_EQ(days, -1460) << "1900 is no leap year";
  DateRec back{};
  double n = 40000;
  DaysToDate(&n, &back);
  DateToDays(back, &days);
  EXPECT_EQ(days, 40000);
  // Days whose seconds pass 64 bits land at the calendar's ends, as the largest that fit do.
  struct Far { double days; double like; };
  constexpr double kMost = 106751991167300.0;  // the days of the largest 64-bit seconds
  const Far kFar[] = {{1688849859569126.0, kMost}, {-1e300, -kMost}, {HUGE_VAL, kMost}, {std::nan(""), 0}};
  for (const Far& f : kFar) {
    DateRec far{}, like{};
    DaysToDate(&f.days, &far);
    // The expected date comes from the same function, given the largest day count that fits, or 0
    // for the NaN.
    DaysToDate(&f.like, &like);
    EXPECT_EQ(far.year, like.year) << f.days;
  }

  uint16_t packed = 0;
  PackCurrentDate(&packed);
  uint32_t now = 0;
  TbGetDateTime(&now);
  TbDateTimeRec today{};
  TbSecondsToDate(now, &today);
  // Bits 0 to 6 hold the low seven bits of the year, 7 to 10 the month and 11 to 15 the day. 6 May
  // 2007 would be 6 * 2048 + 5 * 128 + 87 = 13015.
  EXPECT_EQ(packed & 0x7F, today.year & 0x7F);
  EXPECT_EQ((packed >> 7) & 0x0F, today.month);
  EXPECT_EQ(packed >> 11, today.day);
}

TEST(TbDateTime, CalendarRoundTripsAndCarries) {
  // This is the last second an unsigned 32-bit count from the start of 1904 can hold.
  TbDateTimeRec d{2040, 2, 6, 6, 28, 15, 0};
  uint32_t secs = 0;
  TbDateToSeconds(&d, &secs);
  TbDateTimeRec back{};
  TbSecondsToDate(secs, &back);
  EXPECT_EQ(back.year, 2040);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 6);
  EXPECT_EQ(back.hour, 6);
  EXPECT_EQ(back.minute, 28);
  EXPECT_EQ(back.second, 15);
  EXPECT_EQ(back.dayOfWeek, 2) << "a Monday";

  // Month 13 of 2000 carries over into January 2001.
  TbDateTimeRec carry{2000, 13, 1, 0, 0, 0, 0};
  int64_t s = 0;
  TbLongDateToSeconds(&carry, &s);
  TbLongSecondsToDate(s, &back);
  EXPECT_EQ(back.year, 2001);
  EXPECT_EQ(back.month, 1);

  // Dates before 1904 need negative seconds, hence the signed 64-bit calls.
  TbDateTimeRec early{1, 1, 1, 0, 0, 0, 0};
  TbLongDateToSeconds(&early, &s);
  TbLongSecondsToDate(s, &back);
  EXPECT_EQ(back.year, 1);
  EXPECT_EQ(back.dayOfWeek, 2) << "1 January of year 1 was a Monday";
}

}  // namespace
