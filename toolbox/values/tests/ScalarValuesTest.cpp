/*
 * Pins down how the scalar values convert, compare, store and print, for numbers, booleans, hours
 * and dates. Most tests build a value, pass it through a setter or another value and read back
 * both the result and the null flag, because each setter has to decide about the two separately.
 * Hours are treated as a count of seconds and dates as a record of day, month and year that may be
 * out of range until normalised. Tests that format or parse text through the application's string
 * lists run on the fixture class, the others need no set-up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolbox/values/tests/AppStringsFixture.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VLong8.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VWord.h"

namespace {

bool SameDate(const DateRec& a, const DateRec& b) { return a.day == b.day && a.month == b.month && a.year == b.year; }

// Prints the raw parts, so a failure message also shows a date that is out of range, such as
// 32/12/1999.
std::string Text(const DateRec& d) {
  return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

TEST(ScalarValues, ConversionsBetweenKindsWrapAndTruncate) {
  VWord word;
  // Only the low 16 bits survive: 70000 - 65536 = 4464.
  word.FromValue(VLong(70000));
  EXPECT_EQ(word.GetWord(), 4464);
  VLong fromReal;
  // Truncation goes towards zero, so -2.9 gives -2 and not -3.
  fromReal.FromReal(-2.9);
  EXPECT_EQ(fromReal.GetLong(), -2);
  VLong8 wide;
  wide.FromValue(VLong(-1));
  EXPECT_EQ(wide.GetLong8(), -1);
  VBoolean flag;
  // The boolean is taken from the real itself; going through an integer would turn 0.5 into 0 and
  // then false.
  flag.FromReal(0.5);
  EXPECT_TRUE(flag.GetBoolean());
  VWord one;
  one.FromBoolean(true);
  EXPECT_EQ(one.GetWord(), 1);
  EXPECT_EQ(VLong8(0x123456789LL).GetLong(), 0x23456789);
  // A real too large for 64 bits answers the smallest 64-bit integer. The NaN below goes the same
  // way, and the low half of that integer is 0, hence a Long of 0.
  EXPECT_EQ(VReal(1e300).GetLong8(), std::numeric_limits<int64_t>::min()) << "out of range";
  EXPECT_EQ(VReal(std::nan("")).GetLong(), 0) << "the low 32 bits of the smallest 64-bit integer";
  EXPECT_EQ(VReal(70000.7).GetWord(), 4464);
}

TEST(ScalarValues, KindsWithoutMeaningAnswerDefaultsAndIgnoreSetters) {
  VDate date(DateRec{5, 6, 2007});
  date.SetNull(true);
  EXPECT_EQ(date.GetLong(), 0);
  // A date has no Long meaning, so the setter must leave both the stored date and the null flag
  // untouched. Clearing the flag here would turn a null date into 5 June 2007.
  date.FromLong(12);
  EXPECT_TRUE(SameDate(date.GetStorage()[0], DateRec{5, 6, 2007}));
  EXPECT_TRUE(date.IsNull()) << "an ignored setter keeps the null flag";
  VHour hour(3600);
  // One hour is not zero, yet the answer is false, because an hour has no boolean reading and
  // gives the default.
  EXPECT_FALSE(hour.GetBoolean());
  hour.SetNull(true);
  hour.FromBoolean(true);
  EXPECT_TRUE(hour.IsNull());
  EXPECT_EQ(hour.GetLong(), 3600);
  VBoolean flag(true);
  DateRec d{1, 2, 3};
  // The getter still writes its output: the caller's 1/2/3 is replaced by the empty date and not
  // left standing.
  flag.GetDate(&d);
  EXPECT_TRUE(IsEmptyDate(d));
}

TEST(ScalarValues, HonouredSettersClearTheNullFlag) {
  VWord word;
  word.SetNull(true);
  word.FromReal(3.5);
  EXPECT_FALSE(word.IsNull());
  EXPECT_EQ(word.GetWord(), 3);
}

// The source holds 42 and is null. FromValue takes both, giving 42 and null, while AssignValue
// takes only the flag and keeps the target's 1.5.
TEST(ScalarValues, FromValueCopiesTheValueAndTheFlagAssignValueOnlyTheFlagOfANullSource) {
  VLong source(42);
  source.SetNull(true);
  VReal copied(1.5);
  copied.FromValue(source);
  EXPECT_EQ(copied.GetReal(), 42.0);
  EXPECT_TRUE(copied.IsNull());
  VReal assigned(1.5);
  assigned.AssignValue(source);
  EXPECT_EQ(assigned.GetReal(), 1.5);
  EXPECT_TRUE(assigned.IsNull());
}

TEST(ScalarValues, CallerStorageIsWrittenThroughAndClearedWhenAsked) {
  int32_t variable = 7;
  VLongInMem kept(&variable, false);
  EXPECT_EQ(kept.GetLong(), 7);
  kept.FromLong(9);
  EXPECT_EQ(variable, 9);
  // Shares the variable with the value above, so clearing it at construction also changes what
  // that value reads, from 9 to 0.
  VLongInMem cleared(&variable, true);
  EXPECT_EQ(variable, 0);
  EXPECT_FALSE(cleared.IsNull());
  // Taken while the shared variable is 0. Setting the variable to 5 afterwards must not reach the
  // clone, which the caller has to delete.
  VValue* clone = kept.Clone();
  ASSERT_NE(clone, nullptr);
  variable = 5;
  EXPECT_EQ(clone->GetLong(), 0) << "a clone owns its own storage";
  delete clone;
  // With no storage behind it the value accepts the clear and the setter without effect and reads
  // 0.
  VLongInMem nowhere(nullptr, true);
  nowhere.FromLong(3);
  EXPECT_EQ(nowhere.GetLong(), 0);
}

// The receiver's kind decides the precision, so a comparison is not symmetric across kinds: a Word
// 3 reads 3.9 as 3 and answers equal, while a Real 3.0 sees the fraction and answers -1. Dates
// compare by year, then month, then day, which puts 31 January before 1 February.
TEST(ScalarValues, ComparisonReadsTheOtherThroughTheOwnKind) {
  EXPECT_EQ(VWord(3).CompareTo(VReal(3.9)), 0) << "a Word reads the real's Long";
  EXPECT_EQ(VReal(3.0).CompareTo(VReal(3.9)), -1);
  EXPECT_EQ(VBoolean(true).CompareTo(VBoolean(false)), 1);
  EXPECT_EQ(VLong8(-1).CompareTo(VLong8(1)), -1);
  EXPECT_EQ(VDate(DateRec{31, 1, 2000}).CompareTo(VDate(DateRec{1, 2, 2000})), -1);
  EXPECT_EQ(VDate(DateRec{1, 1, 2001}).CompareTo(VDate(DateRec{31, 12, 2000})), 1);
}

TEST(ScalarValues, RawFormsHaveTheKindsSizes) {
  struct Case {
    VValue* value;
    int32_t size;
  };
  VBoolean b(true);
  VWord w(-2);
  VLong l(0x01020304);
  VLong8 l8(5);
  VReal r(2.5);
  VHour h(60);
  VDate d(DateRec{1, 2, 3});
  const Case kCases[] = {{&b, 1}, {&w, 2}, {&l, 4}, {&l8, 8}, {&r, 8}, {&h, 4}, {&d, 6}};
  for (const Case& c : kCases) {
    EXPECT_EQ(c.value->GetRawSize(), c.size) << "kind " << c.value->GetValueKind();
    // Sixteen bytes hold the largest raw form here, which is 8.
    unsigned char buffer[16];
    EXPECT_EQ(c.value->WriteRaw(buffer), buffer + c.size);
    VValue* copy = c.value->Clone();
    // The copy is emptied and made null first, so the equality below can only come from ReadRaw,
    // which has to restore the value and clear the flag. Both raw calls answer the position just
    // after the bytes they handled, which lets callers chain them.
    copy->Clear();
    copy->SetNull(true);
    EXPECT_EQ(copy->ReadRaw(buffer), buffer + c.size);
    EXPECT_FALSE(copy->IsNull());
    EXPECT_EQ(copy->CompareTo(*c.value), 0) << "kind " << c.value->GetValueKind();
    delete copy;
  }
}

TEST(ScalarValues, NumericAndConvertibleKinds) {
  EXPECT_TRUE(VWord().IsNumeric());
  EXPECT_TRUE(VLong8().IsNumeric());
  EXPECT_TRUE(VReal().IsNumeric());
  EXPECT_FALSE(VHour().IsNumeric());
  EXPECT_FALSE(VBoolean().IsNumeric());
  EXPECT_FALSE(VDate().IsNumeric());
  EXPECT_TRUE(VDate().IsConvertible());
}

// The seconds split as 3725 = 1 * 3600 + 2 * 60 + 5, and a setter replaces one part while keeping
// the others: two hours give 7325, then zero minutes give 7205. For a negative hour the parts are
// negative too, as division truncates towards zero.
TEST(HourValues, PartsAndTheirSetters) {
  VHour hour(3725);
  EXPECT_EQ(hour.GetHours(), 1);
  EXPECT_EQ(hour.GetMinutes(), 2);
  EXPECT_EQ(hour.GetSeconds(), 5);
  hour.SetHours(2);
  EXPECT_EQ(hour.GetLong(), 7325);
  hour.SetMinutes(0);
  EXPECT_EQ(hour.GetLong(), 7205);
  VHour negative(-3725);
  EXPECT_EQ(negative.GetMinutes(), -2);
}

TEST(HourValues, XmlTextRoundTrip) {
  VHour hour(3725);
  VText text;
  hour.ToXmlText(text);
  EXPECT_EQ(U(text), u"00-00-0000T01:02:05");
  VHour back;
  // Only the time after the T counts; the date in front is skipped on reading and written as
  // zeros.
  back.FromXmlText(Make<VText>(u"2020-01-01T13:45:30"));
  EXPECT_EQ(back.GetLong(), 13 * 3600 + 45 * 60 + 30);
}

class TextValues : public AppStringsFixture {};

// A null text stops the conversion after the flag is copied, so the old 5 stays behind the flag. A
// text that is not null clears the flag and is parsed.
TEST_F(TextValues, FromStringCopiesTheNullFlagFirst) {
  VLong value(5);
  VText null = Make<VText>(u"12");
  null.SetNull(true);
  value.FromString(null);
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(value.GetLong(), 5);
  value.FromString(Make<VText>(u"12"));
  EXPECT_EQ(value.GetLong(), 12);
  EXPECT_FALSE(value.IsNull());
}

TEST_F(TextValues, TextFormsOfEachKind) {
  VText out;
  VLong(-42).GetString(out);
  EXPECT_EQ(U(out), u"-42");
  VReal(2.5).GetString(out);
  EXPECT_EQ(U(out), u"2.5");
  VReal(1e20).GetString(out);
  EXPECT_EQ(U(out), u"1e+20");
  // The sum is not exactly 0.3 in binary; the text is rounded to fewer digits than would show the
  // difference.
  VReal(0.1 + 0.2).GetString(out);
  EXPECT_EQ(U(out), u"0.3");
  VHour(3725).GetString(out);
  EXPECT_EQ(U(out), u"01:02:05");
  VDate date(DateRec{5, 6, 2007});
  date.GetString(out);
  EXPECT_EQ(U(out), u"06/05/07");
}

// Day 0 is the last day of the month before and month 0 is December of the year before, so
// 0/3/2020 becomes 29/2/2020. Surplus days carry over: 31/2/2021 is three days past the 28th and
// becomes 3/3/2021. The empty date and the negative year stay as given.
TEST(DateValues, NormalisationFoldsDaysAndMonths) {
  struct Case {
    DateRec in, out;
  };
  const Case kCases[] = {{{0, 3, 2020}, {29, 2, 2020}},   {{0, 1, 2020}, {31, 12, 2019}},
                         {{32, 12, 1999}, {1, 1, 2000}},  {{15, 13, 2001}, {15, 1, 2002}},
                         {{29, 2, 1900}, {1, 3, 1900}},   {{31, 2, 2021}, {3, 3, 2021}},
                         {{1, 0, 2000}, {1, 12, 1999}},   {{1, -1, 2000}, {1, 11, 1999}},
                         {{0, 0, 0}, {0, 0, 0}},          {{15, 6, -1}, {15, 6, -1}}};
  for (const Case& c : kCases) {
    VDate date(c.in);
    date.Normalize();
    EXPECT_TRUE(SameDate(*date.GetStorage(), c.out)) << Text(c.in) << " became " << Text(*date.GetStorage());
  }
}

TEST(DateValues, SecondsAndDayNumbers) {
  EXPECT_EQ(VDate(DateRec{1, 1, 0}).ToSeconds(), 0);
  // A whole leap year lies between the two dates: 366 * 86400 = 31622400.
  EXPECT_EQ(VDate(DateRec{1, 1, 1}).ToSeconds(), 31622400) << "year 0 is a leap year";
  EXPECT_EQ(VDate(DateRec{1, 1, 2000}).GetDayNumber(), 2451544);
  EXPECT_LT(VDate(DateRec{1, 1, -1}).ToSeconds(), VDate(DateRec{31, 12, -1}).ToSeconds())
      << "years before 0 keep their order";
  VDate a(DateRec{1, 3, 2000});
  VDate b(DateRec{28, 2, 2000});
  EXPECT_EQ(a.SecondsBetween(b), 2 * 86400);
  VDate back;
  // The two conversions must be exact inverses. The step of 997 days lands on varying days of the
  // month and year, and the assertion stops at the first mismatch.
  for (int32_t n = 1000000; n < 3000000; n += 997) {
    back.SetFromDayNumber(n);
    ASSERT_EQ(back.GetDayNumber(), n) << Text(*back.GetStorage());
  }
  VDate inYear;
  // Seconds count from 0 at the start of the year: January's 31 days and 28 of February make 59,
  // so the next day is 29 February.
  inYear.FromSecondsInYear(59 * 86400, 2024);
  EXPECT_TRUE(SameDate(*inYear.GetStorage(), DateRec{29, 2, 2024}));
}

TEST(DateValues, AddingAMonthToTheEndOfJanuaryOverflowsIntoMarch) {
  VDate date(DateRec{31, 1, 2021});
  date.AddToDate(0, 1, 0);
  EXPECT_TRUE(SameDate(*date.GetStorage(), DateRec{3, 3, 2021})) << Text(*date.GetStorage());
  VDate leap(DateRec{31, 1, 2020});
  // All parts are added before normalising: 31/1/2020 becomes 32/2/2021, and February's 28 days
  // leave 4/3/2021.
  leap.AddToDate(1, 1, 1);
  EXPECT_TRUE(SameDate(*leap.GetStorage(), DateRec{4, 3, 2021})) << Text(*leap.GetStorage());
}

// Monday is 1 and Saturday 6, by Gregorian rules even for 1500. The two dates in January 2038 lie
// on either side of the day on which signed 32-bit seconds since 1970 run out.
TEST(DateValues, DayOfWeekHoldsForEveryYear) {
  struct Case {
    DateRec date;
    int32_t day;
  };
  const Case kCases[] = {{{1, 1, 2000}, 6}, {{4, 7, 1776}, 4}, {{1, 1, 1}, 1}, {{1, 1, 9999}, 5},
                         {{18, 1, 2038}, 1}, {{20, 1, 2038}, 3}, {{1, 3, 1500}, 4}};
  for (const Case& c : kCases) EXPECT_EQ(VDate(c.date).GetDayOfWeek(), c.day) << Text(c.date);
}

// Empty dates and year 0 are not valid for a VDate, although IsValidDate accepts both. An XML date
// that does not exist, such as 30 February, or that cannot be parsed empties the value; it is not
// folded into March as FromDate would do.
TEST(DateValues, ValidityAndTheXmlForm) {
  EXPECT_TRUE(VDate(DateRec{29, 2, 2000}).IsValid());
  EXPECT_FALSE(VDate(DateRec{29, 2, 1900}).IsValid());
  EXPECT_FALSE(VDate().IsValid());
  EXPECT_FALSE(VDate(DateRec{1, 1, 0}).IsValid());
  VText text;
  VDate(DateRec{5, 6, 7}).ToXmlText(text);
  EXPECT_EQ(U(text), u"0007-06-05T00:00:00");
  VDate read(DateRec{1, 1, 2000});
  read.FromXmlText(Make<VText>(u"2021-02-30T00:00:00"));
  EXPECT_TRUE(IsEmptyDate(*read.GetStorage()));
  read.FromXmlText(Make<VText>(u"2021-02-28T00:00:00"));
  EXPECT_TRUE(SameDate(*read.GetStorage(), DateRec{28, 2, 2021}));
  read.FromXmlText(Make<VText>(u"20x1-02-28"));
  EXPECT_TRUE(IsEmptyDate(*read.GetStorage()));
}

TEST(DateValues, SettingFromADateNormalises) {
  VDate date;
  DateRec in{31, 2, 2021};
  date.FromDate(&in);
  EXPECT_TRUE(SameDate(*date.GetStorage(), DateRec{3, 3, 2021}));
  EXPECT_TRUE(SameDate(VDate(DateRec{31, 2, 2021}).GetStorage()[0], DateRec{31, 2, 2021}))
      << "construction keeps the date as it is";
}

}  // namespace
