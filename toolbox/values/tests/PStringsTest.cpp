/*
 * Checks copying, joining, comparing, searching, editing and converting of length-prefixed
 * strings, most of all at their limits. A destination size counts the length byte, so 256 leaves
 * room for 255 characters, and text that doesn't fit is cut. Positions in a string count from 1.
 * Many calls may write over one of their own inputs, and the tests pass the same buffer twice to
 * prove it. P builds such a string from a literal and S reads it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/values/InterprocessPrefix.h"
#include "toolbox/values/tests/PStringTestUtil.h"
#include "toolbox/values/PStrings.h"

namespace {

TEST(PStrings, CopyCutsAtTheDestinationSize) {
  P source("0123456789");
  unsigned char out[256];
  // A size of 5 is the length byte and four characters, and a size of 1 leaves just the empty
  // string. With 0 or less there isn't even room for the length byte, so the destination stays
  // untouched.
  CopyPString(source, out, 5);
  EXPECT_EQ(S(out), "0123");
  CopyPString(source, out, 1);
  EXPECT_EQ(S(out), "");
  P untouched("keep");
  CopyPString(source, untouched, 0);
  EXPECT_EQ(S(untouched), "keep");
  CopyPString(source, untouched, -3);
  EXPECT_EQ(S(untouched), "keep");
  CopyPStringToBuffer(source, out, 256);
  EXPECT_EQ(S(out), "0123456789");
}

TEST(PStrings, ATextBecomesALengthPrefixedStringCutAtItsLimit) {
  struct Case { std::string text; size_t most; std::string expected; };
  // The limit counts characters here, not the length byte, and 255 still caps it: 300 characters
  // with a limit of 1000 give 255.
  const Case kCases[] = {
      {"Name", 255, "Name"}, {"", 31, ""}, {"abcdef", 3, "abc"},
      {std::string(300, 'x'), 255, std::string(255, 'x')}, {std::string(300, 'y'), 1000, std::string(255, 'y')},
  };
  for (const auto& c : kCases) {
    unsigned char out[256];
    std::memset(out, 0xEE, sizeof out);
    ToPString(c.text, out, c.most);
    EXPECT_EQ(S(out), c.expected) << c.text.size() << " characters, at most " << c.most;
    // The byte after the text must still have its 0xEE fill. A text of 255 characters ends at the
    // buffer's last byte, so there is no byte after it to check.
    if (c.expected.size() < 255) EXPECT_EQ(out[1 + c.expected.size()], 0xEE) << "wrote past the text";
  }
}

TEST(PStrings, ConcatListJoinsCharactersAndStrings) {
  unsigned char out[256];
  // An item is either a string or a character code, 58 being ':'. The end marker closes the list,
  // and whatever follows it is ignored.
  ConcatPStrings(out, 256, P("abc").bytes, 58, P("de").bytes, kPStringListEnd);
  EXPECT_EQ(S(out), "abc:de");

  ConcatPStrings(out, 256, kPStringListEnd, P("never").bytes);
  EXPECT_EQ(S(out), "");

  P zero("a");
  ConcatPStrings(out, 256, zero.bytes, 0, kPStringListEnd);
  EXPECT_EQ(out[0], 2) << "the item 0 is the character 0";
  EXPECT_EQ(out[2], 0);
}

TEST(PStrings, ConcatListIntoItsOwnFirstItemKeepsTheOldText) {
  P dest("old");
  ConcatPStrings(dest.bytes, 256, dest.bytes, '-', P("new").bytes, kPStringListEnd);
  EXPECT_EQ(S(dest), "old-new");

  // Size 256 leaves room for 255 characters, so after the 250 already there only "01234" fits.
  P full(std::string(250, 'x'));
  ConcatPStrings(full.bytes, 256, full.bytes, P("0123456789").bytes, kPStringListEnd);
  EXPECT_EQ(S(full), std::string(250, 'x') + "01234");

  unsigned char small[6];
  ConcatPStrings(small, 6, P("abcde").bytes, 'Z', kPStringListEnd);
  EXPECT_EQ(S(small), "abcde") << "a character that comes when the destination is full is dropped";
}

TEST(PStrings, CompareAnswersTheFirstDifferenceOrTheLengthDifference) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Differing characters give only the sign, -1 or 1, but when one string begins the other the
  // answer is the difference in length: 2 - 5 is -3. Characters compare as unsigned, so 0xE9 comes
  // after 'e'.
  const Case kCases[] = {{"abc", "abd", -1}, {"abc", "ab", 1}, {"", "", 0}, {"ab", "abcde", -3},
                         {"b", "abc", 1},   {"same", "same", 0}, {"\xE9", "e", 1}};
  for (const Case& c : kCases) {
    EXPECT_EQ(ComparePStrings(P(c.a), P(c.b)), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(PStrings, FindAndSubstrings) {
  // The answer is a position counted from 1, with 0 for not found. An empty pattern is found at 1.
  EXPECT_EQ(FindPString(P(""), P("hello")), 1);
  EXPECT_EQ(FindPString(P("lo"), P("hello")), 4);
  EXPECT_EQ(FindPString(P("xyz"), P("xy")), 0);
  EXPECT_EQ(FindPString(P("l"), P("hello")), 3);

  unsigned char out[256];
  // Starting at character 4 of 5, a count of 10 is cut to the two that are left. A start past the
  // end gives an empty string, and a size of 3 leaves room for two characters.
  CopyPSubString(out, 256, P("hello"), 4, 10);
  EXPECT_EQ(S(out), "lo");
  CopyPSubString(out, 256, P("hello"), 7, 2);
  EXPECT_EQ(S(out), "");
  CopyPSubString(out, 3, P("hello"), 1, 5);
  EXPECT_EQ(S(out), "he");
  // The start is an offset from 0 here, unlike in CopyPSubString: offset 2 is the 'c'.
  MakePStringFromBytes(out, "abcdef", 2, 3);
  EXPECT_EQ(S(out), "cde");
}

TEST(PStrings, ConcatOfTwoLongStringsStopsAt255WhateverTheOutput) {
  const std::string a(200, 'a');
  const std::string b(200, 'b');
  // All 200 characters of the first string stay and the second fills the 55 places left. When the
  // output is the second string, its text must be moved or saved before the first is written over
  // it.
  const std::string expected = a + std::string(55, 'b');
  {
    P first(a), second(b);
    ConcatPString(first, first, second);
    EXPECT_EQ(S(first), expected) << "output is the first";
  }
  {
    P first(a), second(b);
    ConcatPString(second, first, second);
    EXPECT_EQ(S(second), expected) << "output is the second";
  }
  {
    P first(a), second(b);
    unsigned char out[256];
    ConcatPString(out, first, second);
    EXPECT_EQ(S(out), expected) << "output is a third buffer";
  }
  P x("x");
  ConcatPString(x, x, x);
  EXPECT_EQ(S(x), "xx");
}

TEST(PStrings, ConcatThreeToFiveMayWriteOverAnyInput) {
  P a("a"), b("b"), c("c"), d("d"), e("e");
  unsigned char out[256];
  ConcatThreePStrings(out, a, b, c);
  EXPECT_EQ(S(out), "abc");
  ConcatThreePStrings(c, a, b, c);
  EXPECT_EQ(S(c), "abc");
  // The call before has overwritten c with "abc", so a fresh "c" is needed; d2 below is there for
  // the same reason.
  P c2("c");
  ConcatFourPStrings(d, a, b, c2, d);
  EXPECT_EQ(S(d), "abcd");
  P d2("d");
  ConcatFivePStrings(a, a, b, c2, d2, e);
  EXPECT_EQ(S(a), "abcde");
}

TEST(PStrings, InsertAndDelete) {
  P s("hello");
  // The text goes in before the character at the given position. Position 8 in the seven
  // characters of "XYhello" is one past the end and so appends.
  InsertPString(P("XY"), s, 1);
  EXPECT_EQ(S(s), "XYhello");
  InsertPString(P("!"), s, 8);
  EXPECT_EQ(S(s), "XYhello!");
  InsertPString(P("--"), s, 3);
  EXPECT_EQ(S(s), "XY--hello!");

  P longer(std::string(250, 'a'));
  InsertPString(P("0123456789"), longer, 1);
  EXPECT_EQ(S(longer), "01234" + std::string(250, 'a')) << "only 5 characters fit";

  P d("abcdef");
  // Removes two characters from position 2 on. In the next call only two are left from position 3,
  // so the count of 10 is cut to that.
  DeletePChars(d, 2, 2);
  EXPECT_EQ(S(d), "adef");
  DeletePChars(d, 3, 10);
  EXPECT_EQ(S(d), "ad");
  DeletePChars(d, 1, 0);
  EXPECT_EQ(S(d), "ad");
}

TEST(PStrings, ZeroTerminatedConversions) {
  unsigned char p[256];
  CStringToPString("hello", p, 4);
  EXPECT_EQ(S(p), "hel");
  CStringToPString("hello", p, 256);
  EXPECT_EQ(S(p), "hello");

  char c[8];
  // The size includes the closing zero, so 8 bytes hold seven characters.
  PStringToCString(P("abcdefghij"), c, 8);
  EXPECT_STREQ(c, "abcdefg");

  P inPlace("xyz");
  PStringToCStringInPlace(inPlace);
  EXPECT_STREQ(reinterpret_cast<char*>(inPlace.bytes), "xyz");

  EXPECT_TRUE(CStringEqualsPString("abc", P("abc")));
  EXPECT_FALSE(CStringEqualsPString("abcd", P("abc")));
  EXPECT_FALSE(CStringEqualsPString("ab", P("abc")));
  EXPECT_TRUE(CStringEqualsPString("", P("")));

  char copy[8];
  CopyCString("abc", copy);
  EXPECT_STREQ(copy, "abc");
  EXPECT_EQ(CStringLength("abcd"), 4);
  EXPECT_EQ(UniCStringLength(u"\u00e9t\u00e9"), 3);
  EXPECT_EQ(PStringLength(P("four")), 4);
}

TEST(PStrings, InterprocessMarkBecomesThePrefix) {
  unsigned char saved[256];
  // The prefix is a global buffer, so it is saved whole here and put back at the end for whatever
  // runs later.
  std::memcpy(saved, InterprocessPrefix, 256);
  CopyPString(P("<>"), InterprocessPrefix, 256);

  // A mark with nothing after it is left as it is; only a mark that begins a longer name is
  // replaced by the prefix.
  P single("\xD7");
  ExpandInterprocessMark(single);
  EXPECT_EQ(S(single), "\xD7");

  P name("\xD7" "count");
  ExpandInterprocessMark(name);
  EXPECT_EQ(S(name), "<>count");

  P plain("count");
  ExpandInterprocessMark(plain);
  EXPECT_EQ(S(plain), "count");

  std::memcpy(InterprocessPrefix, saved, 256);
}

TEST(PStrings, SetFileNameJoinsTheNumbers) {
  unsigned char out[64];
  MakeSetFileName(12, -3, out);
  EXPECT_EQ(S(out), "12$-3.sel");
}

}  // namespace
