/*
 * Checks the byte-level text comparisons: wildcard matching by tables, comparison by two tables,
 * script texts with two-byte characters, and case and date helpers. The functions do not share one
 * result convention: the table-based ones answer 0, 1 for a greater and 2 for a smaller text, the
 * script ones 0, 1 and -1, and the searches a position from 1. The language's tables are one
 * shared object that also holds the wildcard setting, so a test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/values/TextCompare.h"
#include "toolbox/values/TextComparisonTables.h"

namespace {

const uint8_t* B(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
int32_t L(const std::string& s) { return int32_t(s.size()); }

int32_t Match(const std::string& text, const std::string& pattern) {
  const TextComparisonTables& t = LanguageTextTables();
  return MatchWildcardByTables(B(text), L(text), B(pattern), L(pattern), t.foldTable, t.orderTable);
}

// Switches the shared setting for one scope. The destructor resets it even when an assertion
// leaves the test early, and it resets to false, not to an earlier value, so scopes must not be
// nested.
class EndsOnly {
 public:
  EndsOnly() { LanguageTextTables().wildcardAtEndsOnly = true; }
  ~EndsOnly() { LanguageTextTables().wildcardAtEndsOnly = false; }
};

TEST(TextCompare, WildcardMatching) {
  struct Case {
    const char* text;
    const char* pattern;
    int32_t expected;
  };
  const Case kCases[] = {{"abcdef", "abc@", 0}, {"abcdef", "@def", 0}, {"abcdef", "a@f", 0}, {"abcdef", "abd@", 2},
                         {"ab", "abc@", 2},     {"abc", "abc", 0},     {"abcd", "abc", 1},   {"ABC", "abc", 0},
                         {"xaxbx", "@a@b@", 0}, {"abcabd", "@abd", 0}, {"abcabe", "@abd", 1}, {"", "@", 0},
                         {"b", "a", 1},         {"a", "b", 2}};
  for (const Case& c : kCases) EXPECT_EQ(Match(c.text, c.pattern), c.expected) << c.text << " against " << c.pattern;
}

TEST(TextCompare, WildcardAtTheEndsOnly) {
  EndsOnly setting;
  EXPECT_EQ(Match("a@f", "a@f"), 0);
  // Inside the pattern the @ is now an ordinary character, so it matches only itself; at the end
  // it still matches any rest.
  EXPECT_NE(Match("abcf", "a@f"), 0);
  EXPECT_EQ(Match("abcf", "ab@"), 0);
}

TEST(TextCompare, TwoTablesAndTheSharpS) {
  uint8_t equivalence[256], order[256];
  for (int i = 0; i < 256; ++i) {
    equivalence[i] = uint8_t(i >= 'a' && i <= 'z' ? i - 32 : i);
    order[i] = uint8_t(i);
  }
  // The first table makes the letters equal, then the second breaks the tie: a is 97 and A is 65,
  // so the lower-case text is greater.
  EXPECT_EQ(CompareByTwoTables(3, 3, equivalence, order, B("abc"), B("ABC")), 1) << "equivalent, then ordered";
  EXPECT_EQ(CompareByTwoTables(3, 3, equivalence, order, B("ABC"), B("ABC")), 0);
  EXPECT_EQ(CompareByTwoTables(3, 4, equivalence, order, B("abc"), B("abcd")), 2);
  EXPECT_EQ(CompareByTwoTables(3, 3, equivalence, order, B("abd"), B("ABC")), 1);
  // The byte A7 is the sharp s in Mac Roman and counts as ss, so 6 bytes equal 7. The literal is
  // split because e is a hex digit.
  std::string sharp = "Stra\xA7" "e";
  EXPECT_EQ(CompareWithSharpS(L(sharp), B(sharp), B("Strasse"), 7, false), 0);
}

TEST(TextCompare, ScriptTextsAndPatterns) {
  EXPECT_EQ(CompareScriptTexts(B("Ab"), B("aB"), 2, 2), 1) << "the last case difference decides: B before b";
  EXPECT_EQ(CompareScriptTexts(B("abc"), B("abd"), 3, 3), -1);
  EXPECT_EQ(CompareScriptTexts(B("abc"), B("ab"), 3, 2), 1) << "a text that runs out first is smaller";
  std::string kanji = "a\x88\x9F" "b";
  EXPECT_EQ(CompareScriptTexts(B(kanji), B(kanji), 4, 4), 0);
  EXPECT_EQ(CompareScriptPattern(3, B("abc"), B("a@x"), 3, false), 0) << "the wildcard matches the rest";
  EXPECT_EQ(CompareScriptPattern(3, B("abc"), B("a@x"), 3, true), 1);
  // A negative pattern length asks only whether the text begins with the pattern. With the
  // positive length the leftover c makes the text greater.
  EXPECT_EQ(CompareScriptPattern(-2, B("abc"), B("ab"), 3, false), 0);
  EXPECT_EQ(CompareScriptPattern(2, B("abc"), B("ab"), 3, false), 1);
  EXPECT_EQ(CompareScriptPattern(3, B("ab"), B("abc"), 2, false), -1);
  EXPECT_EQ(FindScriptPattern(2, 6, B("xxabxx"), B("AB"), false), 3);
  // A negative text length accepts a match only at the very end: ab fails in xxabxx but is found
  // at 3 in xxab.
  EXPECT_EQ(FindScriptPattern(2, -6, B("xxabxx"), B("ab"), false), 0) << "the match must reach the end";
  EXPECT_EQ(FindScriptPattern(2, -4, B("xxab"), B("ab"), false), 3);
  // The byte 9F is the second half of a two-byte character here, so it must not count as a hit.
  EXPECT_EQ(FindScriptPattern(1, 4, B("\x88\x9F" "ab"), B("\x9F"), false), 0) << "no match inside a character";
  EXPECT_EQ(FindScriptPattern(0, 4, B("abcd"), B(""), false), 0);
}

TEST(TextCompare, CaseAndDates) {
  EXPECT_EQ(UpperChar('a'), 'A');
  EXPECT_EQ(LowerChar(0x80), 0x8A);
  uint8_t text[] = {'c', 'a', 'f', 0x8E};
  // Works in place, strips accents as well as case, and leaves the length in the shared tables.
  NormalizeText(text, 4);
  EXPECT_EQ(LanguageTextTables().normalizedLength, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 4), "CAFE");
  struct Case {
    DateRec date;
    bool valid;
  };
  const Case kCases[] = {{{29, 2, 2000}, true}, {{29, 2, 1900}, false}, {{31, 4, 2003}, false},
                         {{0, 0, 0}, true},     {{1, 1, 22001}, false}, {{1, 1, 0}, true}};
  for (const Case& c : kCases) EXPECT_EQ(IsValidDate(&c.date), c.valid) << c.date.day << "-" << c.date.month << "-" << c.date.year;
}

}  // namespace
