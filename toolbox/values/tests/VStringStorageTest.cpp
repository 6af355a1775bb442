/*
 * Checks where string values keep their characters: in a buffer lent by the caller, inside a
 * fixed-size template, or in a memory block that grows. The tests fix what follows from each
 * choice, namely the capacity, what a clone shares, and how overlong text is cut. The factory test
 * then ties each storage kind number to its character set and capacity. The block-based cases
 * allocate through gDefaultMemoryMgr, which must be set before they run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "toolbox/values/MemoryHandles.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

// The last constructor argument decides whether the buffer's present content is kept (false) or
// emptied (true). Byte 0 holds the length and the characters start at byte 1, so the appended 'd'
// lands in byte 4.
TEST(StringStorage, MacStrInMemWrapsTheCallersBuffer) {
  unsigned char buffer[258] = {3, 'a', 'b', 'c', 0};
  VMacStrInMem kept(buffer, 255, false);
  EXPECT_EQ(kept.GetLength(), 3);
  EXPECT_EQ(Bytes(kept), "abc");
  EXPECT_FALSE(kept.IsNull());
  kept.AppendChar('d', kCharSetMac);
  EXPECT_EQ(buffer[0], 4) << "the caller reads the length-prefixed result directly";
  EXPECT_EQ(buffer[4], 'd');
  EXPECT_EQ(buffer[5], 0) << "a 0 byte follows the characters";

  VMacStrInMem cleared(buffer, 255, true);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(cleared.GetLength(), 0);
}

TEST(StringStorage, TemplatesCutAtTheirCapacity) {
  VMacStr<15> mac;
  mac.FromCString("abcdefghijklmnopqrst", kCharSetMac);
  EXPECT_EQ(mac.GetLength(), 15);
  // LockChars points at the first character; the length byte sits just before it, hence the step
  // back by one.
  const auto* p = static_cast<const unsigned char*>(mac.LockChars()) - 1;
  EXPECT_EQ(p[0], 15);
  EXPECT_EQ(std::memcmp(p + 1, "abcdefghijklmno", 15), 0);
  EXPECT_EQ(p[16], 0);

  VStr<255> uni;
  std::u16string many(300, u'x');
  uni.AppendUniCString(many.c_str());
  EXPECT_EQ(uni.GetLength(), 255);
  // SetLength refuses a length above the capacity and reports it, unlike the appends, which cut
  // silently.
  EXPECT_FALSE(uni.SetLength(256));
  EXPECT_EQ(uni.GetLength(), 255) << "a refused length leaves the text";
  EXPECT_TRUE(uni.SetLength(3));
  EXPECT_EQ(U(uni), u"xxx");
}

// Both objects work on the same lent buffer, so it has to outlive the clone too, and a change
// through either is seen by the other.
TEST(StringStorage, ClonesOfInMemoryStringsShareTheBuffer) {
  char16_t buffer[12] = {0};
  VStrInMem a(buffer, 10, true);
  a.FromUniCString(u"one");
  std::unique_ptr<VValue> b(a.Clone());
  ASSERT_NE(b, nullptr);
  auto& bs = static_cast<VString&>(*b);
  bs.AppendUniCString(u"two");
  EXPECT_EQ(U(a), u"onetwo");
  EXPECT_EQ(bs.GetCapacity(), 10);

  VStr<8> t = Make<VStr<8>>(u"abc");
  std::unique_ptr<VValue> tc(t.Clone());
  static_cast<VString&>(*tc).AppendUniChar(u'd');
  EXPECT_EQ(U(t), u"abc") << "a template's clone has its own buffer";
}

// Growing text has no practical capacity limit: 5000 characters go in whole, where a template
// would cut them.
TEST(StringStorage, TextsGrowAndAdoptBlocks) {
  VText text;
  EXPECT_TRUE(text.IsBlockBased());
  EXPECT_EQ(text.GetCapacity(), 0x7fffffff);
  std::u16string many(5000, u'q');
  text.AppendUniCString(many.c_str());
  EXPECT_EQ(text.GetLength(), 5000);
  text.Empty(true);
  EXPECT_EQ(text.GetLength(), 0);
  text.AppendUniCString(u"again");
  EXPECT_EQ(U(text), u"again");

  // Ten bytes are three characters and two 0 words. The length of an adopted block is found from
  // its content, without the terminators.
  VBlockRef block = gDefaultMemoryMgr->NewBlockFromData(u"abc\0\0", 10);
  VText adopted(block);
  EXPECT_EQ(adopted.GetLength(), 3);
  EXPECT_EQ(U(adopted), u"abc");
  EXPECT_FALSE(adopted.IsNull());

  VText tiny(gDefaultMemoryMgr->NewBlock(1, 0));
  EXPECT_EQ(tiny.GetLength(), 0) << "a block too small for the terminators holds no text";

  VText copy(text);
  copy.AppendUniChar(u'!');
  EXPECT_EQ(U(text), u"again");
  EXPECT_EQ(U(copy), u"again!");
  // CopyBlockFrom replaces the whole text, so the '!' appended to the copy disappears; the earlier
  // append had already shown that the copy does not share its block with the source.
  EXPECT_TRUE(copy.CopyBlockFrom(text));
  EXPECT_EQ(U(copy), u"again");
}

TEST(StringStorage, EightBitTextsStartWithTheirBlocks) {
  VAnsiText ansi;
  // Terminate on a fresh text must leave it usable: the append that follows starts from an empty
  // string.
  ansi.Terminate();
  ansi.AppendCString("grows", kCharSetAnsi);
  EXPECT_EQ(Bytes(ansi), "grows");
  VAnsiText other;
  EXPECT_TRUE(other.CopyBlockFrom(ansi));
  EXPECT_EQ(Bytes(other), "grows");

  VMacText mac;
  mac.AppendCString(std::string(1000, 'm').c_str(), kCharSetMac);
  EXPECT_EQ(mac.GetLength(), 1000);
  // The index equals the length, so this is the byte just past the last character. The lock is
  // released again afterwards.
  EXPECT_EQ(static_cast<const char*>(mac.LockChars())[1000], 0);
  mac.UnlockChars();
}

// Odd kinds are limited to 255 characters, even kinds are block-based. Character set 2 is the one
// with two-byte characters. A clone must keep its storage kind, since it is made through the base
// class.
TEST(StringStorage, StorageKindsAndTheFactory) {
  struct Case {
    int32_t kind;
    int32_t charSet;
    int32_t capacity;
    bool block;
  };
  const Case kCases[] = {{1, 2, 255, false}, {2, 2, 0x7fffffff, true}, {3, 0, 255, false},
                         {4, 0, 0x7fffffff, true}, {5, 1, 255, false}, {6, 1, 0x7fffffff, true}};
  for (const Case& c : kCases) {
    std::unique_ptr<VString> s(NewStringOfStorageKind(c.kind));
    ASSERT_NE(s, nullptr) << c.kind;
    EXPECT_EQ(s->GetStorageKind(), c.kind);
    EXPECT_EQ(s->GetCharSet(), c.charSet) << c.kind;
    EXPECT_EQ(s->GetCapacity(), c.capacity) << c.kind;
    EXPECT_EQ(s->IsBlockBased(), c.block) << c.kind;
    EXPECT_EQ(s->GetCharSize(), c.charSet == 2 ? 2 : 1);
    EXPECT_EQ(s->GetLength(), 0);
    EXPECT_FALSE(s->IsNull());
    EXPECT_TRUE(s->IsString());
    EXPECT_EQ(s->GetValueKind(), kValueString);
    std::unique_ptr<VValue> clone(s->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(static_cast<VString&>(*clone).GetStorageKind(), c.kind);
  }
  // Kinds outside 1 to 6 give null, so callers have to check the result.
  EXPECT_EQ(NewStringOfStorageKind(0), nullptr);
  EXPECT_EQ(NewStringOfStorageKind(7), nullptr);
  VTextPath path;
  EXPECT_EQ(path.GetStorageKind(), kStorageUniText);
}

// The length is kept in one byte, so a larger requested capacity is lowered to 255 even though the
// buffer has 300 bytes.
TEST(StringStorage, ByteInMemoryCapacityStaysWithinALengthByte) {
  unsigned char buffer[300] = {0};
  VAnsiStrInMem s(buffer, 1000, true);
  EXPECT_EQ(s.GetCapacity(), 255);
}

}  // namespace

namespace {

// Assigning through VString copies characters with conversion from the Mac set, while storage,
// capacity and converter stay with each object. The target holds 8 characters, so "longer text"
// ends after "longer t".
TEST(StringStorage, AssignmentThroughTheBaseCopiesTheTextOnly) {
  VStr<8> a = Make<VStr<8>>(u"abc");
  a.SetConverter(0);
  VMacText b;
  b.FromCString("longer text", kCharSetMac);
  VString& base = a;
  base = b;
  EXPECT_EQ(U(a), u"longer t") << "cut at the capacity of the target";
  EXPECT_EQ(a.GetCapacity(), 8);
  EXPECT_EQ(b.GetConverter(), nullptr);
}

}  // namespace
