/*
 * Checks real parsing at the edges of double's range, and the writing of times (held as seconds)
 * and date records as text. Both tests compare whole results exactly. The time test keeps one
 * value throughout, so it also shows that the From calls replace the text while AppendTime extends
 * it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "toolbox/values/tests/AppStringsFixture.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

class StringTexts : public AppStringsFixture {};

VText T(const char16_t* s) { return Make<VText>(s); }

// Mantissa times ten to the exponent: beyond the reals' range the result is infinite, below it 0.
TEST_F(StringTexts, RealParseBeyondTheRangeOfReals) {
  struct Case {
    const char16_t* text;
    double expected;
  };
  const double kInfinity = std::numeric_limits<double>::infinity();
  // 0.1e310 equals 1e309, above the largest double of about 1.8e308, so mantissa and exponent
  // count together; 1e308 still fits.
  const Case kCases[] = {{u"1e400", kInfinity},   {u"-2.5e309", -kInfinity}, {u"0.1e310", kInfinity},
                         {u"1e-400", 0.0},        {u"-1e-999", -0.0},        {u"0.0001e-330", 0.0},
                         {u"1e308", 1e308}};
  for (const Case& c : kCases) EXPECT_EQ(T(c.text).ParseReal(u'.'), c.expected) << "case " << (&c - kCases);
  EXPECT_EQ(T(std::u16string(400, u'9').c_str()).ParseReal(u'.'), kInfinity) << "400 digits";
}

TEST_F(StringTexts, TimesAndDatesAsText) {
  VText t;
  t.SetNull(true);
  // 3725 is 1 * 3600 + 2 * 60 + 5. The value was null before, so this also shows the setter
  // clearing the flag.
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
