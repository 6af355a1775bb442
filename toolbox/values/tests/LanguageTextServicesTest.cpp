/*
 * Calls the standard text services directly through kStandard. Reals come back as length-prefixed
 * text with the chosen decimal separator, and the two format calls leave their text as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "toolbox/values/LanguageTextServices.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TEST(LanguageTextServices, WithoutTheLanguageCoreARealTakesTheLibrarysText) {
  struct Case {
    double x;
    char separator;
    const char* expected;
  };
  const double kInfinity = std::numeric_limits<double>::infinity();
  // Fifteen significant digits are kept: 0.1 + 0.2 shows as 0.3, and 123456789012345678 is rounded
  // to 1,23456789012346e+17. NaN and infinity give an empty text.
  const Case kCases[] = {
      {2.5, '.', "2.5"},     {0.1 + 0.2, '.', "0.3"},  {-3.25, ',', "-3,25"},
      {1e15, '.', "1e+15"},  {1e-5, '.', "1e-05"},     {123456789012345678.0, ',', "1,23456789012346e+17"},
      {0.0, '.', "0"},       {std::nan(""), '.', ""},  {kInfinity, '.', ""},
  };
  for (const Case& c : kCases) {
    // Starts with a length byte of 255, so a call that wrote nothing can't be taken for the empty
    // text expected for NaN and infinity.
    unsigned char text[256] = {0xFF};
    ServiceHook<LanguageTextServices>::kStandard.realToText(&c.x, text, c.separator);
    EXPECT_EQ(Text(text), c.expected) << c.x;
  }
}

TEST(LanguageTextServices, WithoutTheLanguageCoreFormatsLeaveTheText) {
  unsigned char text[256] = "\x04" "1234";
  const unsigned char format[] = "\x08" "#,##0.00";
  ServiceHook<LanguageTextServices>::kStandard.applyNumberFormat(text, format);
  EXPECT_EQ(Text(text), "1234");
  ServiceHook<LanguageTextServices>::kStandard.applyAlphaFormat(text, format);
  EXPECT_EQ(Text(text), "1234");
}

}  // namespace
