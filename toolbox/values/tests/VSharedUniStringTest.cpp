#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/values/tests/AppStringsFixture.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VSharedUniString.h"

namespace {

std::u16string S(const VSharedUniString& s) { return std::u16string(s.GetText(), size_t(s.GetLength())); }

TEST(VSharedUniString, EmptyStringsShareTheStaticBuffer) {
  VSharedUniString a;
  VSharedUniString b(u"text");
  b.MakeEmpty();
  EXPECT_TRUE(a.SharesBufferWith(b));
  EXPECT_EQ(a.GetRefCount(), -1);
  EXPECT_EQ(a.GetLength(), 0);
  VSharedUniString owner(u"abc");
  const char16_t* buffer = owner.GetText();
  owner = a;
  EXPECT_EQ(owner.GetText(), buffer) << "a unique buffer is kept with length 0";
  EXPECT_EQ(owner.GetLength(), 0);
}

TEST(VSharedUniString, CopiesShareUntilOneWrites) {
  VSharedUniString a(u"abc");
  VSharedUniString b(a);
  EXPECT_TRUE(a.SharesBufferWith(b));
  EXPECT_EQ(a.GetRefCount(), 2);
  b.Append(u'd');
  EXPECT_FALSE(a.SharesBufferWith(b));
  EXPECT_EQ(S(a), u"abc");
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_EQ(S(b), u"abcd");
}

TEST(VSharedUniString, CapacitiesGrowInSteps) {
  struct Case {
    int32_t length, capacity;
  };
  const Case kCases[] = {{1, 64}, {63, 64}, {64, 128}, {255, 256}, {511, 512}, {600, 719}};
  for (const Case& c : kCases) {
    VSharedUniString s(u'x', c.length);
    EXPECT_EQ(s.GetCapacity(), c.capacity) << c.length;
  }
}

TEST(VSharedUniString, LockedBuffersAreNeverShared) {
  VSharedUniString a(u"abc");
  char16_t* locked = a.LockText();
  VSharedUniString copy(a);
  EXPECT_FALSE(copy.SharesBufferWith(a));
  VSharedUniString other(u"xy");
  a = other;
  EXPECT_EQ(a.GetText(), locked) << "assignment copies into the locked buffer";
  EXPECT_EQ(S(a), u"xy");
  a.UnlockText();
  VSharedUniString shared(a);
  EXPECT_TRUE(shared.SharesBufferWith(a));
}

TEST(VSharedUniString, Substrings) {
  VSharedUniString abc(u"abc");
  EXPECT_EQ(S(abc.Mid(2)), u"c");
  EXPECT_EQ(abc.Mid(3).GetLength(), 0);
  EXPECT_EQ(abc.Mid(7).GetLength(), 0);
  EXPECT_TRUE(abc.Mid(0, 3).SharesBufferWith(abc));
  EXPECT_EQ(S(abc.Left(5)), u"abc");
  EXPECT_EQ(S(abc.Right(2)), u"bc");
  EXPECT_EQ(S(abc.Mid(-1, 2)), u"ab");
  EXPECT_EQ(S(VSharedUniString(u"  xy").LeadingRun(u" ")), u"  ");
}

TEST(VSharedUniString, Searches) {
  VSharedUniString accent(u"caf\u00E9");
  EXPECT_EQ(accent.FindChar(u'\u00E9'), 3);
  VSharedUniString abc(u"abc");
  EXPECT_EQ(abc.FindChar(u'a', 4), -1);
  EXPECT_EQ(abc.FindLastChar(u'c'), 2);
  EXPECT_EQ(abc.FindText(u"bc"), 1);
  EXPECT_EQ(abc.FindText(u"", 2), 2);
  EXPECT_EQ(abc.FindText(u"b", 4), -1);
  EXPECT_EQ(abc.FindAnyOf(u"xc"), 2);
  EXPECT_EQ(VSharedUniString(u"x\u0100b").FindAnyOf(u"\u0100b"), 2) << "sets hold characters up to 255 only";
}

TEST(VSharedUniString, EditsAndNumbers) {
  EXPECT_EQ(VSharedUniString(u"-12x").ToLong(), -12);
  EXPECT_EQ(VSharedUniString(u"x").ToLong(), 0);
  VSharedUniString abc(u"abc");
  EXPECT_EQ(abc.DeleteRange(1, 10), 3);
  EXPECT_EQ(S(abc), u"a");
  EXPECT_EQ(abc.InsertText(9, u"yz"), 3);
  EXPECT_EQ(abc.InsertChar(-4, u'<'), 4);
  EXPECT_EQ(S(abc), u"<ayz");
  VSharedUniString banana(u"banana");
  VSharedUniString copy(banana);
  EXPECT_EQ(banana.ReplaceText(u"a", u"xyz"), 3);
  EXPECT_EQ(S(banana), u"bxyznxyznxyz");
  EXPECT_EQ(S(copy), u"banana");
  EXPECT_EQ(copy.ReplaceTextNoCase(VSharedUniString(u"A"), VSharedUniString(u"o")), 3);
  EXPECT_EQ(S(copy), u"bonono");
  EXPECT_EQ(copy.ReplaceChar(u'o', u'o'), 0);
  EXPECT_EQ(copy.RemoveChar(u'o'), 3);
  EXPECT_EQ(S(copy), u"bnn");
  VSharedUniString segments(u"aa\0aa", 5);
  EXPECT_EQ(segments.ReplaceText(u"aaa", u"b"), 0) << "no occurrence spans a zero character";
  VSharedUniString padded(u" \tx y\n ");
  padded.TrimEnd();
  padded.TrimStart();
  EXPECT_EQ(S(padded), u"x y");
  padded.ReverseText();
  EXPECT_EQ(S(padded), u"y x");
  VSharedUniString dots(u"..a..");
  dots.TrimStart(u'.');
  dots.TrimEnd(u".");
  EXPECT_EQ(S(dots), u"a");
}

TEST(VSharedUniString, EmbeddedTags) {
  const char16_t text[] = {2, u'x', u'y', 2, u'a', u'b', 0};
  VSharedUniString tagged(text);
  EXPECT_EQ(tagged.CountVisibleChars(), 2);
  EXPECT_EQ(tagged.SkipTags(0), 4);
  EXPECT_EQ(tagged.SkipTags(2), 4);
  EXPECT_EQ(tagged.SkipTags(5), 5);
  EXPECT_EQ(tagged.IndexOfVisibleChar(1), 5);
  EXPECT_EQ(tagged.IndexOfVisibleChar(9), 6);
  EXPECT_EQ(tagged.FindCharOutsideTags(u'x'), -1);
  EXPECT_EQ(tagged.FindCharOutsideTags(u'b'), 5);
  VSharedUniString visible;
  tagged.StripTags(visible);
  EXPECT_EQ(S(visible), u"ab");
}

TEST(VSharedUniString, MarkupTags) {
  VSharedUniString text(u"x <ROW;12> y </row>");
  int32_t length = 0, number = -1;
  EXPECT_EQ(text.FindTag(0, u"row", &length, false, &number, false), 2);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(text.FindTag(0, u"row", &length, true, &number, false), 13);
  EXPECT_EQ(VSharedUniString(u"<row12> <row;1;2> <row>").FindTag(0, u"row", &length, false, &number, false), 18);
  VSharedUniString content;
  EXPECT_EQ(VSharedUniString(u"<b>bold</b>").ExtractTagContent(0, u"b", &number, content, false), 11);
  EXPECT_EQ(S(content), u"bold");
  EXPECT_EQ(VSharedUniString(u"<b>bold").ExtractTagContent(0, u"b", &number, content, false), -2);
  EXPECT_EQ(VSharedUniString(u"<!--cell;3-->").FindTag(0, u"cell", &length, false, &number, true), 0);
  EXPECT_EQ(number, 3);
  VSharedUniString control(u"a\tb");
  control.ShowControlChars();
  EXPECT_EQ(S(control), u"a(9)b");
}

TEST(VSharedUniString, Formatting) {
  VSharedUniString s;
  s.Format("%d items", {12});
  EXPECT_EQ(S(s), u"12 items");
  s.Format("[%-4s|%3.1f|%04X|%c|%%]", {u"ab", 2.25, 255, int32_t(u'z')});
  EXPECT_EQ(S(s), u"[ab  |2.2|00FF|z|%]");
  s.Format("%*d", {5, 42});
  EXPECT_EQ(S(s), u"   42");
  s.Format("%d %d", {1});
  EXPECT_EQ(S(s), u"1 ") << "a missing argument writes nothing";
}

class SharedStringTexts : public AppStringsFixture {};

TEST_F(SharedStringTexts, ConversionsToAndFromTheEightBitSets) {
  VSharedUniString s;
  s.AssignMacPString(reinterpret_cast<const unsigned char*>("\x04" "caf\x8E"));
  EXPECT_EQ(S(s), u"caf\u00E9");
  unsigned char p[8];
  s.ToAnsiPString(p, 8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "caf\xE9");
  s.ToMacPString(p, 3);
  EXPECT_EQ(p[0], 2);
  char c[8];
  s.ToMacCString(c, 4);
  EXPECT_STREQ(c, "caf");
  s.AssignChars("abc", 3, 1);
  EXPECT_EQ(S(s), u"abc");
  TbHandle h = VSharedUniString(u"caf\u00E9").ToMacTextHandle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::string(*h, size_t(TbGetHandleSize(h))), "caf\x8E");
  DisposeMemHandle(h);
  EXPECT_TRUE(VSharedUniString::Equals(VSharedUniString("abc"), VSharedUniString(u"abc")));
}

}  // namespace
