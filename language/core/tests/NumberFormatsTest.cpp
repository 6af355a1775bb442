/*
 * Checks how numbers become text, by two routes that both work on length-prefixed buffers.
 * Formatted hands a number and a picture to ApplyNumberFormat, which rewrites the number in place,
 * while RealText has RealToText fill a buffer from a double. Both helpers turn the result into a
 * std::string, so the tables can compare it with plain literals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "language/core/DisplayFormats.h"
#include "language/core/RealTexts.h"

namespace {

// Byte 0 of each buffer holds the length and the characters follow it, so both arguments must stay
// within 255 characters. The length is read again after the call because the picture can change
// it: "5" by "###,##0.00" goes in as one character and comes back as the four of "5.00".
std::string Formatted(const char* number, const char* format) {
  unsigned char text[256];
  unsigned char picture[256];
  text[0] = static_cast<unsigned char>(std::strlen(number));
  std::memcpy(text + 1, number, text[0]);
  picture[0] = static_cast<unsigned char>(std::strlen(format));
  std::memcpy(picture + 1, format, picture[0]);
  ApplyNumberFormat(text, picture);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

TEST(NumberFormats, PicturesSectionsAndSpecialForms) {
  struct Case {
    const char* number;
    const char* format;
    const char* expected;
  };
  // A number too wide for its picture becomes one < for each picture character. Rounding counts
  // too: 999.95 by "##0.0" rounds to 1000.0, which needs four whole places where there are three,
  // so five < come back.
  const Case kCases[] = {
      {"1234.5", "###,##0.00", "1,234.50"},
      {"5", "###,##0.00", "5.00"},
      {"0.25", "##0.00", "0.25"},
      {"0.25", "###.##", ".25"},
      {"-5", "###0.00", "-5.00"},
      {"-5", "###0.00;(###0.00)", "(5.00)"},
      {"0", "###0.00;(###0.00);Nothing", "Nothing"},
      {"7", "###0.00;(###0.00);Nothing", "7.00"},
      {"123456", "##0.00", "<<<<<<"},
      {"42", "0000", "0042"},
      {"1.5e20", "###0.00", "1.5e20"},
      {"255", "&x", "0x00FF"},
      {"70000", "&X", "0x00011170"},
      {"255", "&$####", "$00FF"},
      {"3725", "&/2", "01:02"},
      {"12345.678", "&4", "1.235E+04"},
      {"1024", "&25", "1.02400000000000000E+03"},
      {"12345.678", "&0", "1.23E+04"},
      {"12", "|Named", "12"},
      // More fraction digits than the picture shows: rounded, the carry going on into the integer part.
      {"1.0583", "###,##0.00", "1.06"},
      {"1.0549", "###,##0.00", "1.05"},
      {"9.996", "##0.00", "10.00"},
      {"-0.996", "##0.00", "-1.00"},
      {"-2.345", "###0.00;(###0.00)", "(2.35)"},
      {"2.7", "###,##0", "3"},
      {"999.95", "##0.0", "<<<<<"},
      {"0.004", "##0.00", "0.00"},
      // A minus sign is no digit: the separator after it goes with the unfilled places before it.
      {"-600000", "###,###,##0", "-600,000"},
      {"-1234.5", "###,##0.00", "-1,234.50"},
      {"-123", "#,###", "-123"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Formatted(c.number, c.format), c.expected) << c.number << " by " << c.format;
}

std::string RealText(double x) {
  unsigned char text[256];
  RealToText(&x, text, '.');
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

TEST(RealTexts, SignificantDigitsAndTheScientificForm) {
  EXPECT_EQ(RealText(0.0), "0");
  EXPECT_EQ(RealText(2.5), "2.5");
  EXPECT_EQ(RealText(-1.0 / 3.0), "-0.333333333333333");
  EXPECT_EQ(RealText(1e15), "1000000000000000");
  EXPECT_EQ(RealText(1e16), "1e+16");
  EXPECT_EQ(RealText(1.25e-16), "1.25e-16");
  // The sum is stored as about 0.30000000000000004, and the excess lies beyond the fifteen
  // significant digits that the text of a third shows.
  EXPECT_EQ(RealText(0.1 + 0.2), "0.3");
  EXPECT_EQ(RealText(std::numeric_limits<double>::quiet_NaN()), "");
}

// Whole numbers, on both sides of the largest that are written digit for digit.
TEST(RealTexts, WholeNumbersAsDigits) {
  // 1234567890123456 has sixteen digits, so cutting it to fifteen significant ones would lose its
  // last digit.
  const std::pair<double, const char*> cases[] = {
      {-0.0, "0"},
      {7, "7"},
      {-42, "-42"},
      {4500, "4500"},
      {2147483648.0, "2147483648"},
      {999999999999999.0, "999999999999999"},
      {-999999999999999.0, "-999999999999999"},
      {-1e15, "-1000000000000000"},
      {1234567890123456.0, "1234567890123456"},
      {4500.5, "4500.5"},
      {-1e17, "-1e+17"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(RealText(value), text) << value;
}

}  // namespace
