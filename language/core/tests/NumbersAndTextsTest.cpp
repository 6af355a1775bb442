/*
 * Checks the conversions between reals and text, the comparison of reals, and the comparison and
 * searching of length-prefixed texts. Small helpers wrap C++ strings into such buffers and back.
 * Several tests change shared settings, namely the real epsilon, the rounding digits, the sort
 * mode and the fold table, and later calls read these without being passed them. A test that
 * changes one therefore has to put it back before other expectations rely on it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTextCompare.h"
#include "toolbox/system/NameComparison.h"
#include "language/core/NameComparisonModes.h"
#include "language/core/RealComparison.h"
#include "language/core/RealTextConversion.h"
#include "toolbox/values/TextComparisonTables.h"

namespace {

std::string Text(double x, bool point = true) {
  unsigned char t[256];
  RealToText(x, t, point);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

// The result starts at 99 so that a conversion which reports success but leaves it untouched
// cannot pass for one that read 0. The text must be at most 255 characters, as its length goes
// into one byte.
double Real(const std::string& s) {
  unsigned char t[256];
  t[0] = uint8_t(s.size());
  std::memcpy(t + 1, s.data(), s.size());
  double x = 99;
  EXPECT_EQ(TextToReal(t, &x, true), 0);
  return x;
}

// Lets a string stand where a pointer to a length-prefixed text is expected. The pointer leads
// into the object itself, so a temporary P serves only for the call it is written in; a text used
// over several statements needs a named P.
struct P {
  unsigned char p[256];
  explicit P(const std::string& s) {
    p[0] = uint8_t(s.size());
    std::memcpy(p + 1, s.data(), s.size());
  }
  operator const unsigned char*() const { return p; }
};

TEST(RealTexts, TheNoiseOfDoublesIsHidden) {
  struct Case {
    double x;
    const char* text;
  };
  // Only noise after a run of zeros or nines goes away: 0.1 + 0.2 becomes 0.3, but the double
  // nearest a third keeps the digits 148 at its end, which are its true decimals.
  const Case kCases[] = {
      {0.1 + 0.2, "0.3"},       {1.0 / 3, "0.3333333333333333148"}, {-2.5, "-2.5"},
      {0.7, "0.7"},             {1.0, "1"},                         {0, "0"},
      {0.000001234, "0.000001234"}, {123456789012345678.0, "1.23457e+17"}, {1e20, "1.00000e+20"},
      {0.9999999999999999, "1"}, {12.5, "12.5"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Text(c.x), c.text) << c.x;
}

TEST(RealTexts, ReadingKeepsDigitsAndSigns) {
  struct Case {
    const char* text;
    double x;
  };
  // A minus after digits starts the number anew, so "1-2" reads as -2, neither 1 nor -12. Trailing
  // letters end the number without an error, since Real expects a zero result for every case.
  const Case kCases[] = {{"", 0}, {".", 0}, {"abc", 0}, {"-1.5e3", -1500}, {"1-2", -2}, {"12.5 kg", 12.5}};
  for (const Case& c : kCases) EXPECT_EQ(Real(c.text), c.x) << c.text;
}

TEST(RealTexts, TheEpsilonDecidesEquality) {
  EXPECT_TRUE(RealsNearlyEqual(1.0000001, 1.0));
  SetRealEpsilon(0);
  EXPECT_FALSE(RealsNearlyEqual(1.0000001, 1.0));
  SetRealEpsilon(0.5);
  EXPECT_EQ(RealEpsilon(), 0.0) << "values above 0.001 are ignored";
  // Brings back the starting epsilon, which the first expectation also relied on. Under it a gap
  // of 0.1 orders two reals, while a gap of 0.0000001 leaves them equal.
  ResetLanguageCoreState();
  EXPECT_TRUE(RealIsBelow(1.0, 1.1));
  EXPECT_FALSE(RealIsBelow(1.0, 1.0000001));
}

TEST(TextComparison, TheWildcardAtTheEnds) {
  TextComparisonTables& tables = LanguageTextTables();
  // The sort mode is shared, so it is kept here and put back after the loop; the expectations
  // below the loop then run in the mode found at the start.
  int16_t mode = tables.sortMode;
  tables.sortMode = kSortModeScript;
  struct Case {
    const char* pattern;
    bool smith;
    bool jones;
  };
  const Case kCases[] = {{"Sm@", true, false}, {"@ith", true, false}, {"@mit@", true, false}};
  for (const Case& c : kCases) {
    EXPECT_EQ(CompareText255(P("Smith"), P(c.pattern), true) == kCompareEqual, c.smith) << c.pattern;
    EXPECT_EQ(CompareText255(P("Jones"), P(c.pattern), true) == kCompareEqual, c.jones) << c.pattern;
  }
  tables.sortMode = mode;
  EXPECT_EQ(CompareText255(P("Smith"), P("Sm@"), true), kCompareEqual) << "the table comparison has it too";
  EXPECT_EQ(CompareText255(P("abc"), P("abd"), false), kCompareBefore);
  EXPECT_EQ(CompareText255(P("abd"), P("abc"), false), kCompareAfter);
}

TEST(TextComparison, NamesAndHandles) {
  EXPECT_EQ(CompareNames(P("Total"), P("TOTAL")), kCompareEqual);
  EXPECT_EQ(CompareNames(P("alpha"), P("beta")), kCompareBefore);
  // The two names differ only in their third byte, 9 against 8, which is why the compiled
  // comparison puts the first one after the second.
  const unsigned char compact[] = {5, 1, 9, 0, 0, 0};
  const unsigned char other[] = {5, 1, 8, 0, 0, 0};
  EXPECT_NE(CompareNames(compact, other), kCompareEqual) << "compact names compare as text out of their mode";
  EXPECT_EQ(CompareNamesCompiled(compact, other), kCompareAfter);
  EXPECT_EQ(CompareTextHandles(0, nullptr, 0, nullptr), kCompareEqual) << "a missing handle is an empty text";
}

// A whole number is written as its digits, with a minus when negative, in both separator modes, up
// to the largest whole numbers the digits of the long form hold; a fraction keeps its digits.
TEST(RealTexts, WholeNumbersAreTheirDigits) {
  std::mt19937_64 random(61);
  std::vector<double> wholes = {1, 9, 10, 99, 100, 2147483647.0, 2147483648.0, 4294967296.0, 99999999999999.0,
                                10000000000000.0, 12345678901234.0};
  // The modulus runs through the powers of two up to 2^46, so short and long numbers are both well
  // covered, and doubles hold them all exactly. Adding 1 keeps zero out, because its negative is
  // written without the minus that the loop expects.
  for (int i = 0; i < 2000; ++i) wholes.push_back(double(random() % (uint64_t(1) << (1 + i % 46))) + 1);
  for (double x : wholes) {
    const std::string digits = std::to_string(uint64_t(x));
    for (bool point : {true, false}) {
      EXPECT_EQ(Text(x, point), digits) << digits;
      EXPECT_EQ(Text(-x, point), "-" + digits) << digits;
    }
  }
  EXPECT_EQ(Text(0.0), "0");
  EXPECT_EQ(Text(-0.0), "0");
  EXPECT_EQ(Text(12.5), "12.5");
  EXPECT_EQ(Text(-0.25), "-0.25");
  EXPECT_EQ(Text(1e20), "1.00000e+20");
}

// Fractions of sixteenths have exact decimals: up to ten whole digits they come out as those
// decimals; beyond, the clean-up rounds the last places as it does any long text.
TEST(RealTexts, SixteenthsAreTheirExactDecimals) {
  std::mt19937_64 random(68);
  for (int i = 0; i < 4000; ++i) {
    // The whole part stays below ten thousand million and the fraction runs from 1/16 to 15/16, so
    // a double holds the sum exactly and four decimals print it in full.
    const double x = double(random() % (uint64_t(10000000000) >> (i % 30))) + double(1 + random() % 15) / 16;
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.4f", x);
    // The fraction is never zero, so stripping zeros stops at a decimal digit and never reaches
    // the point: "3.5000" becomes "3.5".
    std::string expected = exact;
    while (expected.back() == '0') expected.pop_back();
    EXPECT_EQ(Text(x), expected) << exact;
    EXPECT_EQ(Text(-x), "-" + expected) << exact;
  }
  // With fourteen whole digits the fraction is rounded away, and the carry can lengthen the
  // number: 99999999999999.9375 becomes a one with fourteen zeros. Thirteen whole digits still
  // keep .9375.
  EXPECT_EQ(Text(12345678901234.9375), "12345678901235");
  EXPECT_EQ(Text(1234567890123.9375), "1234567890123.9375");
  EXPECT_EQ(Text(99999999999999.9375), "100000000000000");
  EXPECT_EQ(Text(12345678901.0625), "12345678901.0625");
  EXPECT_EQ(Text(0.5), "0.5");
  EXPECT_EQ(Text(1.5, false), "1.5");
}

// More rounding digits leave fewer whole digits written exactly: the clean-up rounds the others.
TEST(RealTexts, SixteenthsFollowTheRoundingDigits) {
  struct Case {
    int16_t digits;
    double x;
    const char* text;
  };
  const Case cases[] = {{4, 1234567890.0625, "1234567890.0625"}, {8, 123456.5, "123456.5"},
                        {8, 40966738.9375, "40966738.9375"},     {12, 99.9375, "99.9375"},
                        {12, 133901.9375, "133902"},             {14, 1.0625, "1.0625"}};
  for (const Case& c : cases) {
    // The setting stays in force until the next call, so it must come before the conversions it
    // governs. The 0 after the loop keeps the last case's 14 from reaching later tests.
    SetRealRoundingDigits(c.digits);
    EXPECT_EQ(Text(c.x), c.text) << c.digits << " " << c.x;
    EXPECT_EQ(Text(-c.x), std::string("-") + c.text) << c.digits << " " << c.x;
  }
  SetRealRoundingDigits(0);
}

TEST(TextComparison, SearchesAndWordBreaks) {
  // The pattern comes first and places count from 1, which leaves 0 free to mean not found.
  EXPECT_EQ(FindPText(P("lo"), P("hello")), 4);
  EXPECT_EQ(FindPText(P("same"), P("SAME")), 1) << "equal lengths through the character table";
  EXPECT_EQ(FindPText(P("zz"), P("hello")), 0);
  EXPECT_EQ(FindCharInPString('l', P("hello")), 3);
  P word("a<>b");
  for (int16_t i = 1; i <= 4; ++i) EXPECT_FALSE(IsWordBreak(word, i)) << i;
  EXPECT_TRUE(IsWordBreak(P("a b"), 2));
}

// The search of a pattern in a text answers what comparing at each place byte by byte through the
// character table answers, for every table: the shipped one, one folding ten small bytes to one
// character, and one folding small letters to bytes above 127.
TEST(TextComparison, TheSearchAnswersThePlaceByPlaceComparisonForEveryTable) {
  TextComparisonTables& tables = LanguageTextTables();
  uint8_t shipped[256];
  std::memcpy(shipped, tables.foldTable, sizeof shipped);
  // The plain answer to check against: the first matching place counted from 1, or 0. It reads the
  // live fold table at each call, so it follows the changes made below.
  auto reference = [&](const std::vector<uint8_t>& p, const std::vector<uint8_t>& t) -> int32_t {
    const uint8_t* fold = tables.foldTable;
    auto same = [&](size_t at) {
      for (size_t k = 0; k < p.size(); ++k)
        if (fold[t[at + k]] != fold[p[k]]) return false;
      return true;
    };
    if (p.size() == t.size()) return same(0) ? 1 : 0;
    // Written as a sum because sizes are unsigned: with a text of 2 and a pattern of 5, a
    // subtraction would wrap round and read past the end.
    for (size_t i = 0; i + p.size() <= t.size(); ++i)
      if (same(i)) return int32_t(i + 1);
    return 0;
  };
  // Few distinct bytes make chance matches and near misses frequent.
  const uint8_t kAlphabet[] = {'a', 'b', 'e', 'E', 'B', 'z', ' ', '0', '7', 0x80, 0x83, 0x8E, 0x8A, 0xCB, 0xE9, 0xFF};
  std::mt19937 random(61);
  for (int table = 0; table < 3; ++table) {
    // Each table starts from the shipped one, so the digit folding of table 1 does not carry over
    // into table 2.
    std::memcpy(tables.foldTable, shipped, sizeof shipped);
    if (table == 1)
      for (uint8_t d = '0'; d <= '9'; ++d) tables.foldTable[d] = '0';
    if (table == 2)
      for (uint8_t c = 'a'; c <= 'z'; ++c) tables.foldTable[c] = uint8_t(0x80 + (c - 'a'));
    for (int round = 0; round < 4000; ++round) {
      // Texts run from empty to 299 bytes, beyond what a length byte could hold, and patterns from
      // 1 to 6, never empty.
      std::vector<uint8_t> text(random() % 300), pattern(1 + random() % 6);
      for (uint8_t& c : text) c = kAlphabet[random() % sizeof kAlphabet];
      for (uint8_t& c : pattern) c = kAlphabet[random() % sizeof kAlphabet];
      // Every other round takes its pattern from the text, so that hits are common at any place,
      // the last one included. Making capitals means that many of these hits exist only through
      // the fold table.
      if (round % 2 == 0 && text.size() >= pattern.size()) {
        // A piece of the text itself, its small letters made capitals.
        const size_t at = random() % (text.size() - pattern.size() + 1);
        for (size_t k = 0; k < pattern.size(); ++k) pattern[k] = uint8_t(std::toupper(text[at + k]));
      }
      ASSERT_EQ(FindText(pattern.data(), text.data(), int32_t(pattern.size()), int32_t(text.size())),
                reference(pattern, text))
          << "table " << table << " round " << round;
    }
  }
  std::memcpy(tables.foldTable, shipped, sizeof shipped);
}

}  // namespace
