// The strings with the system's international managers and system object: texts in the user's
// locale, the system's Boolean words, comparison and search by the locale with the wildcard, and
// the converters a string holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/StringTestUtil.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/system/tests/SystemLocaleFixture.h"
#include "toolbox/values/TwoDigitYear.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/tests/CenturyWindowSaver.h"

namespace {

// An own name for the suite; the fixture's set-up starts each test in en_US, and a test that needs
// other separators calls UseLocale first.
class TextValues : public SystemLocaleFixture {};

TEST_F(TextValues, RealTextUsesTheSystemSeparator) {
  UseLocale("de_DE.UTF-8");
  VText out;
  VReal(-3.25).GetString(out);
  EXPECT_EQ(U(out), u"-3,25");
}

class StringTexts : public SystemLocaleFixture {};

VText T(const char16_t* s) { return Make<VText>(s); }

// The integer is read without its fraction, and the exponent is applied afterwards: "-12,5e2" is
// -12 * 100 = -1200, not -1250. "5e-1" falls to 0. Spaces and stray letters are passed over, so
// "12a3" is 123. A minus at the end turns the exponent of "1,5e1-" negative and gives 0, but
// leaves "3-" at 3. 4294967297 is 2^32 + 1 and wraps to 1.
TEST_F(StringTexts, IntegerParse) {
  UseLocale("de_DE.UTF-8");
  struct Case {
    const char16_t* text;
    int32_t expected;
  };
  const Case kCases[] = {{u"-12,5e2", -1200}, {u"abc", 0},    {u"1e3", 1000},     {u"", 0},
                         {u"1 000", 1000},    {u"12a3", 123}, {u"5e-1", 0},       {u"-7", -7},
                         {u"4294967297", 1},  {u"2,9", 2},    {u"1,5e1-", 0},     {u"3-", 3}};
  // The difference of the pointers is the case's index, which names the failing row without
  // printing UTF-16 text.
  for (const Case& c : kCases) EXPECT_EQ(T(c.text).GetLong(), c.expected) << "case " << (&c - kCases);
  // The word keeps the low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(T(u"70000").GetWord(), int16_t(70000));
  // The magnitude is 2^53 + 1, which a double cannot hold, so a reading that went through a real
  // would miss it by one.
  EXPECT_EQ(T(u"-9007199254740993").GetLong8(), -9007199254740993LL);
  EXPECT_EQ(T(u"12,99").GetLong8(), 12);
  // The letter is passed over like any other, which leaves the digits 1 and 3.
  EXPECT_EQ(T(u"1e3").GetLong8(), 13) << "no exponent for 64-bit integers";
}

TEST_F(StringTexts, RealParse) {
  UseLocale("de_DE.UTF-8");
  EXPECT_EQ(T(u"3,25").GetReal(), 3.25);
  // The second separator ends the number, so the last digit is dropped.
  EXPECT_EQ(T(u"1,2,3").GetReal(), 1.2);
  EXPECT_EQ(T(u"-1,5e3").GetReal(), -1500.0);
  EXPECT_EQ(T(u"+0,1").GetReal(), 0.1) << "the nearest real to the text";
  EXPECT_EQ(T(u"").GetReal(), 0.0);
  // ParseReal takes its separator from the argument: the point works here although the locale in
  // force uses a comma.
  EXPECT_EQ(T(u"3.25").ParseReal(u'.'), 3.25);
  EXPECT_EQ(T(u"2e-2").ParseReal(u'.'), 0.02);
}

// Times are seconds: 12:30:15 is 12 * 3600 + 30 * 60 + 15 = 45015, and 5 PM is 17 * 3600 = 61200.
// Negative times are valid (-1:30 is -5400), so failure is told by the lowest 32-bit integer and
// not by -1.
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
  // The century settings are globals that this test overwrites twice, hence the saver declared
  // before the first change.
  DefaultCentury = 0;
  UseLocale("fr_FR.UTF-8");
  DateRec d{};
  T(u"25/12/03").GetDate(&d);
  // The locale gives the order of the parts: French reads day first, American month first, so the
  // same text yields month 25 further down. With century 0, year 03 becomes 2003 and 30 becomes
  // 1930.
  EXPECT_TRUE(d.day == 25 && d.month == 12 && d.year == 2003) << d.day << "/" << d.month << "/" << d.year;
  T(u"25/12/30").GetDate(&d);
  EXPECT_EQ(d.year, 1930);
  UseLocale("en_US.UTF-8");
  T(u"25/12/03").GetDate(&d);
  EXPECT_TRUE(d.month == 25 && d.day == 12) << "ranges are not checked here";
  // Too few or too many parts, an empty part, points for slashes, a zero, a negative part and a
  // letter: each makes the whole date empty.
  const char16_t* kNoDates[] = {u"/1/2", u"1/2/3/4", u"1.2.3", u"12", u"0/5/2000", u"1/-2/2000", u"x"};
  for (const char16_t* text : kNoDates) {
    // A date that is not empty goes in, so the check shows that GetDate cleared it rather than
    // left it alone.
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
  // Style 0 cuts the fraction off (-2.75 gives -2), 1 writes fixed decimals, 2 an exponent, 3
  // whichever form suits the size, and 17 the integer part in base 17 - 1 = 16, so 255.9 gives FF.
  // In these rows -1 leaves the number of digits to the style.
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

class BooleanTexts : public SystemLocaleFixture {};

TEST_F(BooleanTexts, TheSystemsWordsAndTheirReading) {
  VText t;
  // Set to null first, to show that FromBoolean also clears the null mark.
  t.SetNull(true);
  t.FromBoolean(true);
  EXPECT_EQ(U(t), u"True") << "item 2 of the system's list 9003";
  EXPECT_FALSE(t.IsNull());
  t.FromBoolean(false);
  EXPECT_EQ(U(t), u"False");
  const char16_t* kTrue[] = {u"True", u"TRUE", u"true", u"1"};
  for (const char16_t* text : kTrue) EXPECT_TRUE(Make<VText>(text).GetBoolean()) << std::u16string(text).size();
  // Anything but the system's true word, in any case, or "1" reads as false. The whole text has to
  // match: neither "tru" nor "11" is enough.
  const char16_t* kFalse[] = {u"False", u"0", u"yes", u"", u"tru", u"11"};
  for (const char16_t* text : kFalse) EXPECT_FALSE(Make<VText>(text).GetBoolean()) << std::u16string(text).size();
}

TEST(StringConverter, SetConverterHoldsAReference) {
  VStr<8> s;
  s.SetConverter(-5);
  ASSERT_NE(s.GetConverter(), nullptr);
  // The count is taken as a base and not expected to be a fixed number, since others may hold the
  // converter. It rises by one when the second string asks with 0, so -5 and 0 lead to the same
  // object.
  int32_t count = s.GetConverter()->GetRefCount();
  {
    VStr<8> other;
    other.SetConverter(0);
    EXPECT_EQ(s.GetConverter()->GetRefCount(), count + 1);
  }
  EXPECT_EQ(s.GetConverter()->GetRefCount(), count) << "a string releases its converter when destroyed";
  s.AppendCString("\xE9", kCharSetAnsi);
  EXPECT_EQ(U(s), u"\u00e9");
}

// Positions count from 1, and 0 means not found. A start position only limits where the search
// begins: from 6, the "o" is still reported as 8, counted from the start of the text.
TEST(StringSearch, FindBeginsEndsWith) {
  VText t = Make<VText>(u"Hello World");
  EXPECT_EQ(t.Find(Make<VStr<8>>(u"world")), 7) << "options 0 ignore case";
  EXPECT_EQ(t.Find(Make<VStr<8>>(u"world"), 1, 1), 0);
  EXPECT_EQ(t.Find(Make<VStr<8>>(u"o"), 6), 8);
  EXPECT_EQ(t.Find(Make<VStr<8>>(u"o"), 20), 0);
  EXPECT_EQ(t.Find(Make<VStr<40>>(u"Hello World and more")), 0);
  EXPECT_TRUE(t.BeginsWith(Make<VStr<8>>(u"hel")));
  EXPECT_TRUE(t.EndsWith(Make<VStr<8>>(u"RLD")));
  EXPECT_FALSE(t.EndsWith(Make<VStr<40>>(u"xHello World")));
  EXPECT_TRUE(t.BeginsWith(VStr<4>()));
  EXPECT_FALSE(VStr<4>().BeginsWith(VStr<4>())) << "an empty string does not begin with the empty pattern";
  EXPECT_TRUE(VStr<4>().EndsWith(VStr<4>()));

  VMacStr<40> m;
  m.FromCString("caf\x8E" " au lait", kCharSetMac);
  EXPECT_EQ(m.Find(Make<VStr<8>>(u"\u00c9 AU")), 4) << "an 8-bit string searches in UTF-16";
}

// An @ at the pattern's end stands for any rest, so "abcdef" equals "abc@" while "ab" does not.
// CompareStringNoWildcard turns this off for its own call only; the repeated comparison after it
// would fail if the switch stayed off.
TEST(StringCompare, OptionsAndWildcard) {
  VStr<20> abc = Make<VStr<20>>(u"abc");
  EXPECT_EQ(abc.CompareString(Make<VStr<20>>(u"ABC"), 0), 0);
  EXPECT_NE(abc.CompareString(Make<VStr<20>>(u"ABC"), 1), 0);
  VStr<20> abcdef = Make<VStr<20>>(u"abcdef");
  VStr<20> pattern = Make<VStr<20>>(u"abc@");
  EXPECT_EQ(abcdef.CompareString(pattern), 0);
  EXPECT_NE(abcdef.CompareStringNoWildcard(pattern), 0);
  EXPECT_EQ(abcdef.CompareString(pattern), 0) << "the switch is back on";
  EXPECT_NE(Make<VStr<20>>(u"ab").CompareString(pattern), 0);
  EXPECT_EQ(abc.CompareString(Make<VStr<20>>(u"abd")), -1);
  EXPECT_EQ(abc.CompareString(Make<VStr<20>>(u"ab")), 1);

  VMacStr<20> mac;
  mac.FromCString("caf\x8E", kCharSetMac);
  VAnsiText ansi;
  ansi.FromCString("CAF\xC9", kCharSetAnsi);
  EXPECT_EQ(mac.CompareString(ansi), 0) << "the sets and forms do not matter";
  EXPECT_EQ(mac.CompareCString("caf\xE9", kCharSetAnsi), 0);
  // The literal is split after the length byte because c is a hexadecimal digit and would
  // otherwise be read as part of the escape.
  EXPECT_EQ(mac.ComparePString(reinterpret_cast<const unsigned char*>("\x04" "caf\x8E"), kCharSetMac), 0);
  // Case is ignored but the accent is not: é sorts after e, which gives 1.
  EXPECT_EQ(mac.CompareUniCString(u"cafe"), 1);
}

}  // namespace
