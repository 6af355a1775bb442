#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "toolbox/values/tests/AppStringsFixture.h"
#include "toolbox/values/tests/CenturyWindowSaver.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/TwoDigitYear.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

class StringTexts : public AppStringsFixture {};

VText T(const char16_t* s) { return Make<VText>(s); }

TEST_F(StringTexts, IntegerParse) {
  UseLocale("de_DE.UTF-8");
  struct Case {
    const char16_t* text;
    int32_t expected;
  };
  const Case kCases[] = {{u"-12,5e2", -1200}, {u"abc", 0},    {u"1e3", 1000},     {u"", 0},
                         {u"1 000", 1000},    {u"12a3", 123}, {u"5e-1", 0},       {u"-7", -7},
                         {u"4294967297", 1},  {u"2,9", 2},    {u"1,5e1-", 0},     {u"3-", 3}};
  for (const Case& c : kCases) EXPECT_EQ(T(c.text).GetLong(), c.expected) << "case " << (&c - kCases);
  EXPECT_EQ(T(u"70000").GetWord(), int16_t(70000));
  EXPECT_EQ(T(u"-9007199254740993").GetLong8(), -9007199254740993LL);
  EXPECT_EQ(T(u"12,99").GetLong8(), 12);
  EXPECT_EQ(T(u"1e3").GetLong8(), 13) << "no exponent for 64-bit integers";
}

TEST_F(StringTexts, RealParse) {
  UseLocale("de_DE.UTF-8");
  EXPECT_EQ(T(u"3,25").GetReal(), 3.25);
  EXPECT_EQ(T(u"1,2,3").GetReal(), 1.2);
  EXPECT_EQ(T(u"-1,5e3").GetReal(), -1500.0);
  EXPECT_EQ(T(u"+0,1").GetReal(), 0.1) << "the nearest real to the text";
  EXPECT_EQ(T(u"").GetReal(), 0.0);
  EXPECT_EQ(T(u"3.25").ParseReal(u'.'), 3.25);
  EXPECT_EQ(T(u"2e-2").ParseReal(u'.'), 0.02);
}

// Mantissa times ten to the exponent: beyond the reals' range the result is infinite, below it 0.
TEST_F(StringTexts, RealParseBeyondTheRangeOfReals) {
  struct Case {
    const char16_t* text;
    double expected;
  };
  const double kInfinity = std::numeric_limits<double>::infinity();
  const Case kCases[] = {{u"1e400", kInfinity},   {u"-2.5e309", -kInfinity}, {u"0.1e310", kInfinity},
                         {u"1e-400", 0.0},        {u"-1e-999", -0.0},        {u"0.0001e-330", 0.0},
                         {u"1e308", 1e308}};
  for (const Case& c : kCases) EXPECT_EQ(T(c.text).ParseReal(u'.'), c.expected) << "case " << (&c - kCases);
  EXPECT_EQ(T(std::u16string(400, u'9').c_str()).ParseReal(u'.'), kInfinity) << "400 digits";
}

TEST_F(StringTexts, TimeParse) {
  const int32_t kNoTime = int32_t(0x80000000);
  EXPECT_EQ(T(u"12:30:15").GetHour(), 45015);
  EXPECT_EQ(T(u"5 PM").GetHour(), 61200);
  EXPECT_EQ(T(u"5pm").GetHour(), 61200);
  EXPECT_EQ(T(u"12:60").GetHour(), kNoTime);
  EXPECT_EQ(T(u"1:2:3:4").GetHour(), kNoTime);
  EXPECT_EQ(T(u"5").GetHour(), kNoTime) << "no separator and no designator";
  EXPECT_EQ(T(u"1:").GetHour(), kNoTime);
  EXPECT_EQ(T(u"1h30").GetHour(), kNoTime);
  EXPECT_EQ(T(u"-1:30").GetHour(), -5400);
  EXPECT_EQ(T(u"25:00").GetHour(), 90000) << "a duration may pass a day";
  EXPECT_EQ(T(u"12 PM").GetHour(), 43200) << "noon";
  EXPECT_EQ(T(u"12:05 AM").GetHour(), 300) << "just after midnight";
  EXPECT_EQ(T(u"11:59 am").GetHour(), 43140);
}

TEST_F(StringTexts, DateParse) {
  CenturyWindowSaver saver;
  DefaultCentury = 0;
  UseLocale("fr_FR.UTF-8");
  DateRec d{};
  T(u"25/12/03").GetDate(&d);
  EXPECT_TRUE(d.day == 25 && d.month == 12 && d.year == 2003) << d.day << "/" << d.month << "/" << d.year;
  T(u"25/12/30").GetDate(&d);
  EXPECT_EQ(d.year, 1930);
  UseLocale("en_US.UTF-8");
  T(u"25/12/03").GetDate(&d);
  EXPECT_TRUE(d.month == 25 && d.day == 12) << "ranges are not checked here";
  const char16_t* kNoDates[] = {u"/1/2", u"1/2/3/4", u"1.2.3", u"12", u"0/5/2000", u"1/-2/2000", u"x"};
  for (const char16_t* text : kNoDates) {
    d = DateRec{1, 1, 1};
    T(text).GetDate(&d);
    EXPECT_TRUE(IsEmptyDate(d)) << std::u16string(text).size();
  }
  DefaultCentury = 20;
  DefaultCenturyPivot = 0;
  T(u"5/6/07").GetDate(&d);
  EXPECT_GE(d.year, 2000) << "without a pivot the current century is used";
}

TEST_F(StringTexts, RealFormatting) {
  struct Case {
    double x;
    int32_t style;
    char16_t decimal;
    int32_t digits;
    const char16_t* expected;
  };
  const Case kCases[] = {
      {1.5, 1, u',', 2, u"1,50"},         {-2.75, 0, u'.', -1, u"-2"},     {1e12, 0, u'.', -1, u"1000000000000"},
      {0.1, 3, u'.', -1, u"0.1"},         {1e20, 3, u'.', -1, u"1E+20"},   {12345.678, 2, u',', -1, u"1,234568E+04"},
      {2.0 / 3, 3, u'.', 4, u"0.6667"},   {255.9, 17, u'.', -1, u"FF"},     {NAN, 1, u'.', -1, u"NaN"},
      {INFINITY, 3, u'.', -1, u"+\u221e"}, {-INFINITY, 0, u'.', -1, u"-\u221e"},
  };
  for (const Case& c : kCases) {
    VText t;
    t.FormatRealWithSeparator(c.x, c.style, c.decimal, c.digits);
    EXPECT_EQ(U(t), c.expected) << c.x << " style " << c.style;
  }
  UseLocale("de_DE.UTF-8");
  VText t;
  t.FromReal(2.5);
  EXPECT_EQ(U(t), u"2,5");
  t.FromFormattedLong(3, 1);
  EXPECT_EQ(U(t), u"3,00000000000000") << "styles 1 to 3 of integers are real styles";
}

TEST_F(StringTexts, TimesAndDatesAsText) {
  VText t;
  t.SetNull(true);
  t.FromHour(3725);
  EXPECT_EQ(U(t), u"01:02:05");
  EXPECT_FALSE(t.IsNull());
  t.FromTimeStyled(3725, 5);
  EXPECT_EQ(U(t), u"1:02 AM");
  t.AppendTime(61, 2);
  EXPECT_EQ(U(t), u"1:02 AM00:01");
  VStr<8> hourValue = Make<VStr<8>>(u"1:00:00");
  t.FromTimeValue(hourValue, 0);
  EXPECT_EQ(U(t), u"01:00:00");
  DateRec d{6, 5, 2007};
  t.FromDateStyled(d, 7);
  EXPECT_EQ(U(t), u"05/06/2007");
}

}  // namespace

namespace {

class BooleanTexts : public AppStringsFixture {};

TEST_F(BooleanTexts, TheSystemsWordsAndTheirReading) {
  VText t;
  t.SetNull(true);
  t.FromBoolean(true);
  EXPECT_EQ(U(t), u"True") << "item 2 of the system's list 9003";
  EXPECT_FALSE(t.IsNull());
  t.FromBoolean(false);
  EXPECT_EQ(U(t), u"False");
  const char16_t* kTrue[] = {u"True", u"TRUE", u"true", u"1"};
  for (const char16_t* text : kTrue) EXPECT_TRUE(Make<VText>(text).GetBoolean()) << std::u16string(text).size();
  const char16_t* kFalse[] = {u"False", u"0", u"yes", u"", u"tru", u"11"};
  for (const char16_t* text : kFalse) EXPECT_FALSE(Make<VText>(text).GetBoolean()) << std::u16string(text).size();
}

}  // namespace
