/*
 * Exercises the text operations of string values: setting with conversion between character sets,
 * editing, searching and comparing. Positions count from 1, and 0 is the answer for "not found".
 * Each operation runs on UTF-16 strings, and several also on 8-bit ones, whose text is converted
 * to their own set on entry. Fixed-capacity strings are used where the order in which characters
 * are lost matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/StringTestUtil.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

// Byte 0x8E in the Mac set and 0xE9 in ANSI are the same letter, so both inputs must end as one
// UTF-16 character.
TEST(StringSets, TextIsConvertedOnTheWayIn) {
  VStr<40> uni;
  uni.FromCString("caf\x8E", kCharSetMac);
  EXPECT_EQ(U(uni), u"caf\u00e9");
  uni.FromCString("caf\xE9", kCharSetAnsi);
  EXPECT_EQ(U(uni), u"caf\u00e9");
  uni.FromPString(reinterpret_cast<const unsigned char*>("\x02\x95!"), kCharSetOwn);
  EXPECT_EQ(U(uni), u"\u2022!") << "set -1 of a UTF-16 string's 8-bit input means ANSI";

  VMacStr<40> mac;
  mac.FromUniCString(u"\u00e9\u2022");
  EXPECT_EQ(Bytes(mac), "\x8E\xA5");
  mac.FromCString("\xE9", kCharSetAnsi);
  EXPECT_EQ(Bytes(mac), "\x8E") << "ANSI to Mac byte for byte";

  VAnsiStr<40> ansi;
  ansi.FromUniCString(u"a\u2028b");
  EXPECT_EQ(Bytes(ansi), "a\r\nb") << "a line separator becomes CR LF in ANSI";
  mac.FromUniCString(u"a\u2029b");
  EXPECT_EQ(Bytes(mac), "a\rb") << "and CR in the Mac set";
  // "a\r\nb" has the CR at position 2. In the three-character Mac string, positions 0 and 4 lie
  // just outside the text and give 0.
  EXPECT_EQ(ansi.GetUniChar(2), u'\r');
  EXPECT_EQ(mac.GetUniChar(0), 0);
  EXPECT_EQ(mac.GetUniChar(4), 0);
}

TEST(StringSets, Utf8InAndOut) {
  const char utf8[] = "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80";
  VText uni;
  uni.FromChars(utf8, 0, int32_t(sizeof utf8 - 1), kCharSetUtf8);
  EXPECT_EQ(U(uni), u"\u00e9t\u00e9 \U0001F600");

  VAnsiStr<40> ansi;
  ansi.SetNull(true);
  // Five bytes are three characters here: two bytes, one byte, two bytes. The length argument
  // counts bytes of the input, not characters.
  ansi.FromChars(utf8, 0, 5, kCharSetUtf8);
  EXPECT_EQ(Bytes(ansi), "\xE9t\xE9");
  EXPECT_FALSE(ansi.IsNull());

  char out[32] = {0};
  int32_t n = uni.ToBuffer(out, sizeof out, kCharSetUtf8);
  EXPECT_EQ(n, int32_t(sizeof utf8 - 1));
  EXPECT_EQ(std::string(out, size_t(n)), std::string(utf8));

  VStr<10> kept = Make<VStr<10>>(u"kept");
  // These four bytes decode to 0x1FFFFF, beyond the last valid code point. The string keeps its
  // former text instead of becoming empty.
  const char tooHigh[] = "\xF7\xBF\xBF\xBF";
  kept.FromChars(tooHigh, 0, 4, kCharSetUtf8);
  EXPECT_EQ(U(kept), u"kept") << "a code point above U+10FFFF stops the conversion";
}

// The setters differ in whether they clear the null flag, so a caller reusing a null value must
// know which one it calls. The flag is set once and then carried through several setters until one
// clears it.
TEST(StringSets, NullFlagRulesOfTheSetters) {
  VStr<20> s;
  s.SetNull(true);
  s.FromUniChars(u"abc", 1, 2);
  EXPECT_EQ(U(s), u"bc");
  EXPECT_TRUE(s.IsNull()) << "FromUniChars leaves the flag";
  s.SetMacCString("mac");
  EXPECT_TRUE(s.IsNull()) << "SetMacCString leaves the flag";
  s.FromChars(u"own", 0, 3, kCharSetOwn);
  EXPECT_TRUE(s.IsNull()) << "FromChars in the own set leaves the flag";
  s.FromChars("ansi", 1, 3, kCharSetAnsi);
  EXPECT_EQ(U(s), u"nsi");
  EXPECT_FALSE(s.IsNull()) << "a converting FromChars clears it";
  s.SetNull(true);
  // The text "nsi" from before is gone: null and text do not coexist after SetNull(true), though
  // later setters may fill the text again.
  EXPECT_EQ(s.GetLength(), 0) << "setting null empties";
  s.FromAnsiCString("x");
  EXPECT_FALSE(s.IsNull());

  VStr<20> source;
  source.SetNull(true);
  VText t = Make<VText>(u"old");
  // AssignString takes over the source's flag, and the old text goes with it.
  t.AssignString(source);
  EXPECT_TRUE(t.IsNull());
  EXPECT_EQ(t.GetLength(), 0);
}

TEST(StringEditing, SubStringDeleteAndReplace) {
  VStr<30> s = Make<VStr<30>>(u"hello world");
  // The arguments are start and length; a length running past the end is cut to what is there,
  // five characters from position 7.
  s.SubString(7, 100);
  EXPECT_EQ(U(s), u"world");
  s.SetNull(false);
  s.SubString(9, 1);
  EXPECT_EQ(U(s), u"") << "a start past the end empties";

  VMacStr<30> m;
  m.FromCString("abcdef", kCharSetMac);
  m.DeleteChars(2, 2);
  EXPECT_EQ(Bytes(m), "adef");
  // The text has four characters, so 7 is past the end and 0 before the start. A valid start with
  // too large a count, as below, deletes up to the end.
  m.DeleteChars(7, 1);
  m.DeleteChars(0, 1);
  EXPECT_EQ(Bytes(m), "adef") << "out-of-range deletions do nothing";
  m.DeleteChars(3, 99);
  EXPECT_EQ(Bytes(m), "ad");

  VText t = Make<VText>(u"one two three");
  t.ReplaceRange(Make<VStr<8>>(u"2"), 5, 3);
  EXPECT_EQ(U(t), u"one 2 three");
  t.ReplaceRange(Make<VStr<8>>(u"x"), 50, 1);
  EXPECT_EQ(U(t), u"one 2 three");
  // The replacement is the string being changed, so its text has to be taken before the edit: the
  // first three characters "one" give way to the full "one 2 three", followed by the remaining " 2
  // three".
  t.ReplaceRange(t, 1, 3);
  EXPECT_EQ(U(t), u"one 2 three 2 three") << "a string may replace part of itself";
}

TEST(StringEditing, InsertKeepsWithinTheCapacity) {
  VStr<10> s = Make<VStr<10>>(u"abcdef");
  // Insertion points outside the text are pulled to its ends: 0 inserts at the front and 50 at the
  // back.
  s.InsertUniChar(u'<', 0);
  EXPECT_EQ(U(s), u"<abcdef");
  s.InsertUniChar(u'>', 50);
  EXPECT_EQ(U(s), u"<abcdef>");
  // Two places left: the old characters after the insertion point go first.
  s.InsertString(Make<VStr<8>>(u"123"), 2);
  // Eight characters plus three would make eleven for a capacity of ten, so the final '>' is lost.
  EXPECT_EQ(U(s), u"<123abcdef");
  // Then the end of the inserted text.
  VStr<6> t = Make<VStr<6>>(u"abcd");
  t.InsertString(Make<VStr<8>>(u"12345"), 3);
  // "ab" stays and four places are left, so the tail "cd" and the '5' are all dropped.
  EXPECT_EQ(U(t), u"ab1234");

  VMacStr<20> m;
  m.FromCString("ac", kCharSetMac);
  m.InsertString(Make<VStr<4>>(u"\u00e9"), 2);
  EXPECT_EQ(Bytes(m), "a\x8E" "c") << "the inserted text is converted to the own set";
  // Inserting a string into itself uses its text as it was before the change.
  m.InsertString(m, 1);
  EXPECT_EQ(Bytes(m), "a\x8E" "ca\x8E" "c");
}

TEST(StringEditing, AppendsStopAtTheCapacity) {
  VMacStr<4> m;
  m.AppendCString("abc", kCharSetMac);
  m.AppendString(Make<VStr<8>>(u"def"));
  EXPECT_EQ(Bytes(m), "abcd");
  VText t = Make<VText>(u"ab");
  // Self-append doubles the text once; the source length is not allowed to grow with the target.
  t.AppendString(t);
  EXPECT_EQ(U(t), u"abab");
  char16_t withZero[] = {u'x', 0, u'y'};
  VStr<8> z;
  z.FromUniChars(withZero, 0, 3);
  // FromUniChars takes a count and keeps an embedded 0, whereas AppendString below reads up to
  // that 0.
  EXPECT_EQ(z.GetLength(), 3);
  VStr<8> target;
  target.AppendString(z);
  EXPECT_EQ(U(target), u"x") << "the source is taken up to its first 0 character";
  // The count is in bytes, so 4 means two UTF-16 characters.
  target.AppendBytes(u"yz", 4, kCharSetUnicode);
  EXPECT_EQ(U(target), u"xyz");
}

// A search limited to a 255-character copy of the pattern would match or fail wrongly here,
// because the deciding 'b' is its 301st character. The match begins at 3, after "xx".
TEST(StringSearch, PatternsLongerThan255AreFound) {
  std::u16string body(400, u'a');
  std::u16string pattern = body.substr(0, 300) + u"b";
  VText text = Make<VText>((u"xx" + body.substr(0, 300) + u"b" + u"yy").c_str());
  VText p = Make<VText>(pattern.c_str());
  EXPECT_EQ(text.Find(p), 3);
  EXPECT_TRUE(text.EndsWith(Make<VText>((pattern + u"yy").c_str())));
}

TEST(StringSearch, FindCharAndCounting) {
  VText t = Make<VText>(u"a.b.c");
  EXPECT_EQ(t.FindChar(u'.', 1), 2);
  // With the last argument true a UTF-16 string searches back from the start position: from 5 the
  // nearest dot is at 4.
  EXPECT_EQ(t.FindChar(u'.', 5, true), 4);
  EXPECT_EQ(t.FindChar(u'.', 0), 0);
  EXPECT_EQ(t.FindChar(u'.', 6), 0);
  VMacStr<10> m;
  m.FromCString("a.b.c", kCharSetMac);
  EXPECT_EQ(m.FindChar(u'.', 3, true), 4) << "8-bit strings search towards the end";
  EXPECT_EQ(t.CountChar('.'), 2);
  // The character to count is given as ANSI and matched against the string's UTF-16 characters.
  EXPECT_EQ(Make<VStr<8>>(u"\u00e9t\u00e9").CountChar('\xE9'), 2);
}

// After "a" matches and the next character fails, that character must be tried again as a new
// beginning. In "aab" the second 'a' both breaks the first attempt and starts the successful one.
// Case is ignored.
TEST(StringSearch, ContainsCharsReexaminesAfterAMismatch) {
  EXPECT_TRUE(Make<VStr<8>>(u"aab").ContainsChars("ab"));
  EXPECT_TRUE(Make<VStr<8>>(u"xAB").ContainsChars("ab"));
  EXPECT_TRUE(Make<VStr<8>>(u"abcabd").ContainsChars("abd"));
  EXPECT_FALSE(Make<VStr<8>>(u"abcab").ContainsChars("abd"));
  EXPECT_TRUE(Make<VStr<8>>(u"").ContainsChars(""));
  EXPECT_FALSE(Make<VStr<8>>(u"a").ContainsChars("ab"));
}

TEST(StringSearch, ReplaceString) {
  VText t = Make<VText>(u"a-b-c-d");
  // The inserted "--" contains the pattern but is not searched again, otherwise this would not
  // end.
  t.ReplaceString(Make<VStr<4>>(u"-"), Make<VStr<4>>(u"--"));
  EXPECT_EQ(U(t), u"a--b--c--d");
  // The last two arguments are the start position and the maximum number of replacements: the
  // first two "--" go and the third stays.
  t.ReplaceString(Make<VStr<4>>(u"--"), Make<VStr<4>>(u""), 1, 2);
  EXPECT_EQ(U(t), u"abc--d");
  // Starting at position 5 of "abc--d" skips the first dash at 4.
  t.ReplaceString(Make<VStr<4>>(u"-"), Make<VStr<4>>(u"+"), 5);
  EXPECT_EQ(U(t), u"abc-+d");
  t.ReplaceString(VStr<4>(), Make<VStr<4>>(u"x"));
  EXPECT_EQ(U(t), u"abc-+d") << "an empty pattern replaces nothing";
}

// Null sorts below an empty string although both have no characters, and two nulls are equal.
TEST(StringCompare, NullStringsSortFirst) {
  VStr<8> null;
  null.SetNull(true);
  VStr<8> empty;
  EXPECT_EQ(null.CompareString(empty), -1);
  EXPECT_EQ(empty.CompareString(null), 1);
  VStr<8> other;
  other.SetNull(true);
  EXPECT_EQ(null.CompareString(other), 0);
}

// Length decides before content, and a longer string answers -1: "abc" against "ab" gives -1,
// against "abcd" 1. Equal lengths fall back to the characters without regard to case, where "abc"
// before "abd" gives -1.
TEST(StringCompare, LengthFirst) {
  VStr<20> s = Make<VStr<20>>(u"abc");
  EXPECT_EQ(s.CompareCStringLengthFirst("ab"), -1);
  EXPECT_EQ(s.CompareCStringLengthFirst("abcd"), 1);
  EXPECT_EQ(s.CompareCStringLengthFirst("ABC"), 0);
  EXPECT_EQ(s.CompareCStringLengthFirst("abd"), -1);
}

}  // namespace
