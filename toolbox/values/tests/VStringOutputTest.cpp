/*
 * Covers how string values leave their storage: into C and Pascal strings, memory handles, raw
 * records and other values, then how they are changed in place and filled from numbers. Most
 * checks state an exact byte or character count, because the limits passed in sometimes include a
 * length word or terminator and sometimes do not. Many setters are run on a value made null
 * beforehand, so that the clearing of the null flag is seen as well as the text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "toolbox/values/MemoryHandles.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VEmpty.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

// The size argument means different things per call and per character set, so each call is paired
// with the count it yields. The source is "abcdef", longer than the limits of 3 and 4 used on it,
// so those results are cut.
TEST(StringOutput, LengthPrefixedAndZeroTerminated) {
  VMacStr<20> mac;
  mac.FromCString("abcdef", kCharSetMac);
  unsigned char p[16];
  mac.ToPString(p, 4, kCharSetMac);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "abcd") << "no conversion: maxLen characters";
  mac.ToPString(p, 4, kCharSetAnsi);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "abc") << "converted: maxLen - 1";

  VStr<20> uni = Make<VStr<20>>(u"\u00e9t\u00e9");
  char c[8];
  // The size includes the final 0: with 3, two characters and the 0 fit, so the last letter is
  // dropped.
  uni.ToCString(c, 3, kCharSetMac);
  EXPECT_STREQ(c, "\x8Et");
  uni.ToCString(c, sizeof c, kCharSetAnsi);
  EXPECT_STREQ(c, "\xE9t\xE9");

  char16_t u[8];
  mac.ToUniCString(u, 4);
  EXPECT_EQ(std::u16string(u), u"abc");
  // No conversion is needed from a UTF-16 string, so a limit of 2 gives two characters; the Mac
  // string below needs 3 to reach the same count.
  uni.ToUniPString(u, 2);
  EXPECT_EQ(u[0], 2);
  mac.ToUniPString(u, 3);
  EXPECT_EQ(u[0], 2) << "converted text stops one word earlier";
  EXPECT_EQ(mac.ToUniChars(u, 8), 6);
  EXPECT_EQ(uni.ToBuffer(c, 2, kCharSetAnsi), 2);
}

// The same handle is filled three times and changes size with the character set and the terminator
// flag: 2 characters + 0 make 3 ANSI bytes, while 2 UTF-16 characters without a terminator make 4.
TEST(StringOutput, MemoryHandles) {
  VText t = Make<VText>(u"h\u00e9");
  TbHandle h = t.NewHandle(kCharSetAnsi, true);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TbGetHandleSize(h), 3);
  EXPECT_EQ(std::memcmp(*h, "h\xE9\0", 3), 0);
  t.ToHandle(h, kCharSetUnicode, false);
  EXPECT_EQ(TbGetHandleSize(h), 4);

  VMacStr<20> back;
  back.SetNull(true);
  back.FromHandle(h, kCharSetUnicode);
  EXPECT_EQ(Bytes(back), "h\x8E");
  EXPECT_FALSE(back.IsNull());

  // This time the handle holds the terminator too, three bytes in all, yet only two characters
  // come back.
  t.ToHandle(h, kCharSetMac, true);
  back.FromHandle(h, kCharSetMac);
  EXPECT_EQ(Bytes(back), "h\x8E") << "the final 0 is dropped";
  DisposeMemHandle(h);
}

// The raw form is a length, the characters and a 0, in units of the string's own character size.
// For "ab" that is (1 + 2 + 1) * 2 = 8 bytes; for the two-character Mac string it is 1 + 2 + 1 =
// 4.
TEST(StringRaw, FormsAndSizes) {
  VStr<20> uni = Make<VStr<20>>(u"ab");
  EXPECT_EQ(uni.GetRawSize(), 8);
  unsigned char buffer[1200];
  EXPECT_EQ(uni.WriteRaw(buffer), buffer + 8);
  // The length word is stored low byte first.
  EXPECT_EQ(buffer[0] | (buffer[1] << 8), 2);

  VMacStr<20> mac;
  mac.FromCString("\x8E!", kCharSetMac);
  EXPECT_EQ(mac.GetRawSize(), 4);
  EXPECT_EQ(mac.WriteRaw(buffer), buffer + 4);
  EXPECT_EQ(std::memcmp(buffer, "\x02\xE9!\0", 4), 0) << "an 8-bit string's raw form is ANSI";

  VMacStr<20> read;
  read.SetNull(true);
  EXPECT_EQ(read.ReadRaw(buffer), buffer + 4);
  EXPECT_EQ(Bytes(read), "\x8E!");
  EXPECT_FALSE(read.IsNull());
}

// WriteRaw and ReadRaw both answer the address just past the value, which lets records be chained
// without separate offsets. The long text is cut to 255 characters, so its size is (1 + 255 + 1) *
// 2 = 514 bytes, and the second value must start exactly there.
TEST(StringRaw, ValuesPlacedOneAfterAnotherReadBackInPlace) {
  VText longText = Make<VText>(std::u16string(300, u'z').c_str());
  VStr<8> after = Make<VStr<8>>(u"next");
  unsigned char buffer[2000];
  EXPECT_EQ(longText.GetRawSize(), 257 * 2) << "only 255 characters are written";
  unsigned char* p = static_cast<unsigned char*>(longText.WriteRaw(buffer));
  EXPECT_EQ(p, buffer + longText.GetRawSize());
  after.WriteRaw(p);

  VText first;
  VStr<8> second;
  const void* q = first.ReadRaw(buffer);
  second.ReadRaw(q);
  EXPECT_EQ(first.GetLength(), 255);
  EXPECT_EQ(U(second), u"next");
}

// Copying a value carries its null flag along with its text, in either direction. The flag set on
// the source therefore shows up in the target, and goes away again once the source has been given
// text.
TEST(StringValue, CopiesBetweenValues) {
  VText text = Make<VText>(u"x");
  EXPECT_TRUE(text.IsConvertible());
  VStr<8> other = Make<VStr<8>>(u"y");
  other.SetNull(true);
  text.FromValue(other);
  EXPECT_TRUE(text.IsNull());
  other.FromUniCString(u"yes");
  text.AssignValue(other);
  EXPECT_EQ(U(text), u"yes");
  EXPECT_FALSE(text.IsNull());
  VMacStr<8> mac;
  text.CopyToValue(mac);
  EXPECT_EQ(Bytes(mac), "yes");
  mac.Clear();
  text.GetValue(mac);
  EXPECT_EQ(Bytes(mac), "yes");
  VStr<8> viaString;
  mac.GetString(viaString);
  EXPECT_EQ(U(viaString), u"yes");

  text.FromLong(-42);
  EXPECT_EQ(U(text), u"-42");
  text.FromLong8(int64_t(1) << 40);
  EXPECT_EQ(U(text), u"1099511627776");
  DateRec d{6, 5, 2007};
  text.FromDate(&d);
  EXPECT_EQ(text.GetLength(), 8);

  text.Clear();
  EXPECT_EQ(text.GetLength(), 0);
  EXPECT_FALSE(text.IsNull());
}

// Comparison ignores case unless the second argument is 1.
TEST(StringValue, ComparesWithOtherKindsThroughTheirText) {
  VEmpty empty;
  EXPECT_EQ(Make<VStr<8>>(u"").CompareTo(empty), 0) << "the empty value's text is empty";
  EXPECT_EQ(Make<VStr<8>>(u"a").CompareTo(empty), 1);
  EXPECT_EQ(Make<VStr<8>>(u"a").CompareTo(Make<VStr<8>>(u"A")), 0);
  EXPECT_NE(Make<VStr<8>>(u"a").CompareTo(Make<VStr<8>>(u"A"), 1), 0);
}

// Upper-casing works character by character, so the sharp s, which has no single-character capital
// here, stays as it is and the length does not change.
TEST(StringWork, CaseBackslashExtensionTruncate) {
  VText t = Make<VText>(u"stra\u00dfe \u00e9t\u00e9");
  t.ToUpperCase();
  EXPECT_EQ(U(t), u"STRA\u00dfE \u00c9T\u00c9");
  VMacStr<20> m;
  m.FromCString("\x83T\x83", kCharSetMac);
  m.ToLowerCase();
  EXPECT_EQ(Bytes(m), "\x8Et\x8E");

  VText path = Make<VText>(u"C:\\dir");
  EXPECT_FALSE(path.EndsWithBackslash(false));
  // With true the backslash is added when missing, but the answer still describes the text before
  // the addition; the next call sees the new ending.
  EXPECT_FALSE(path.EndsWithBackslash(true));
  EXPECT_TRUE(path.EndsWithBackslash(false));
  EXPECT_EQ(U(path), u"C:\\dir\\");

  VText file = Make<VText>(u"archive.tar.gz");
  // Just the last extension goes, and a name without a dot is left alone.
  file.RemoveExtension();
  EXPECT_EQ(U(file), u"archive.tar");
  VText bare = Make<VText>(u"README");
  bare.RemoveExtension();
  EXPECT_EQ(U(bare), u"README");

  file.Truncate(3);
  EXPECT_EQ(U(file), u"arc");
  file.Truncate(30);
  EXPECT_EQ(U(file), u"arc");
}

// Arguments are matched to the format codes in order. %S takes a string value, %d an integer and
// %s a Mac C string; %% stays doubled in the result.
TEST(StringWork, FormatArgsFillsTypedArguments) {
  VText t = Make<VText>(u"%S has %d items in %s (100%%) %x %d");
  VStr<8> name = Make<VStr<8>>(u"List");
  t.FormatArgs({name, 3, "caf\x8E", 7});
  EXPECT_EQ(U(t), u"List has 3 items in caf\u00e9 (100%%) %x %d")
      << "%x consumes the 7; the last %d finds no argument";

  VText mismatch = Make<VText>(u"[%d]");
  mismatch.FormatArgs({"text"});
  EXPECT_EQ(U(mismatch), u"[%d]") << "an argument of another type is not used";
}

TEST(StringNumbers, IntegerStyles) {
  struct Case {
    int32_t value;
    int32_t style;
    const char16_t* expected;
  };
  // Style 0 is signed decimal. Styles 18, 19, 20 and 21 give 2, 4, 8 and 16 hexadecimal digits,
  // cutting high digits or padding with zeros, so 0x1234 in style 18 is "34". Style 17 drops
  // leading zeros, which leaves nothing for 0. Style 16 reads the four bytes as characters: 0x54,
  // 0x45, 0x58, 0x54 are T, E, X, T.
  const Case kCases[] = {{0, 0, u"0"},           {-2147483647 - 1, 0, u"-2147483648"}, {0x1234, 18, u"34"},
                         {0x1234, 19, u"1234"},  {0x1234, 20, u"00001234"},        {0, 17, u""},
                         {255, 17, u"FF"},       {0x54455854, 16, u"TEXT"},        {-1, 21, u"00000000FFFFFFFF"}};
  for (const Case& c : kCases) {
    VText t;
    t.FromFormattedLong(c.value, c.style);
    EXPECT_EQ(U(t), c.expected) << c.value << " style " << c.style;
  }
  VText t;
  // A 64-bit -1 fills all sixteen digits, whereas the 32-bit one above is padded with zeros and
  // not sign-extended.
  t.FromFormattedLong8(-1, 21);
  EXPECT_EQ(U(t), u"FFFFFFFFFFFFFFFF");
  t.FromUnsignedLong(4000000000u, 0);
  EXPECT_EQ(U(t), u"4000000000");
  t.FromTypeCode(TbFourCC("VVAL"));
  EXPECT_EQ(U(t), u"VVAL");
  EXPECT_EQ(t.GetTypeCode(), TbFourCC("VVAL"));
  // A text shorter than four characters fills the code from the high byte, leaving zeros below:
  // 'a' is 0x61 and 'b' is 0x62.
  EXPECT_EQ(Make<VStr<4>>(u"ab").GetTypeCode(), TbTypeCode(0x61620000));
}

}  // namespace
