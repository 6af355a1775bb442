// The type lists of the document selection (their items and the all-files patterns) and the name
// patterns its type check matches with.
#include <gtest/gtest.h>

#include <string>

#include "app/dataentry/DocumentSelection.h"
#include "app/dataentry/NamePatterns.h"

namespace {

// Runs tables of texts through the pattern matcher, the type-list parser and the all-files check
// by direct calls, with no form or process. The matching cases fix that a question mark stands for
// itself, that case counts, and that a star may match nothing, as the last one of a*b*c* does on
// abc.
TEST(NamePatterns, AStarMatchesAnyRunAndEveryOtherCharacterItself) {
  struct Case { const char* text; const char* pattern; bool matches; };
  const Case kCases[] = {{"abc", "a*", true},   {"abc", "*c", true},   {"abc", "a*d", false}, {"", "*", true},
                         {"abc", "abc", true},  {"abc", "ABC", false}, {"abc", "a*b*c*", true},
                         {"abc", "a?c", false}, {"aXbXc", "a*c", true}, {"ab", "abc", false}, {"", "", true}};
  for (const Case& c : kCases) EXPECT_EQ(MatchPattern(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

TEST(DocumentTypes, ItemsLoseTheirDotAndKeepFourCharacters) {
  // Five items give three codes: the empty one is dropped, and so is the lone dot, which has
  // nothing left once its dot is gone.
  const std::vector<TbTypeCode> codes = DocumentTypeCodes("TEXT;.txt;;.html5;.");
  ASSERT_EQ(codes.size(), 3u) << "empty items are left out";
  EXPECT_EQ(codes[0], TbFourCC("TEXT"));
  EXPECT_EQ(codes[1], TbTypeCode('t') << 24 | TbTypeCode('x') << 16 | TbTypeCode('t') << 8) << "a zero byte on the right";
  EXPECT_EQ(codes[2], TbFourCC("html")) << "five characters count as their first four";
}

TEST(DocumentTypes, AllFilesPatterns) {
  for (const char* p : {"*", "**", "***", "****", ".*", ".**", ".***", "??^"}) EXPECT_TRUE(IsAllFilesPattern(p)) << p;
  // Four stars pass above but five do not, and a star on each side of a dot is refused too.
  for (const char* p : {"*.*", "?", "*****", "txt", ""}) EXPECT_FALSE(IsAllFilesPattern(p)) << p;
}

}  // namespace
