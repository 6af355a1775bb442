/*
 * Checks how typed values are converted, copied, compared, assigned and released. Small builders
 * make values of one kind; texts and arrays own memory handles, so a test that makes them disposes
 * them at its end. The copying tests look at handle addresses and at the memory in use, because a
 * shared or lost handle would not show in the values themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/LangValue.h"
#include "language/core/ValueConversions.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "tests/MemoryBudget.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

LangValue Long(int32_t n) {
  LangValue v;
  v.tag = kLangLong;
  v.longValue = n;
  return v;
}

LangValue Real(double x) {
  LangValue v;
  v.tag = kLangReal;
  v.real = x;
  return v;
}

// Goes through a string with a length byte, so at most 255 characters are kept; LongText is the
// way to longer ones.
LangValue Text(const std::string& s) {
  LangValue v;
  unsigned char p[256];
  p[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  std::memcpy(p + 1, s.data(), p[0]);
  SetValueText(p, v);
  return v;
}

// Fills in the fields and the handle directly, which gets round the 255 characters of a length
// byte.
LangValue LongText(int32_t n, char c) {
  LangValue v;
  v.tag = kLangText;
  v.text.length = int16_t(n);
  v.text.handle = NewMemHandle(n);
  std::memset(*v.text.handle, c, size_t(n));
  return v;
}

LangValue Fixed(int16_t capacity) {
  LangValue v;
  v.tag = kLangFixedString;
  v.fixed.capacity = capacity;
  v.fixed.string[0] = 0;
  return v;
}

// The count leaves out element 0, which has room in the block as well: an array of 3 has elements
// 0 to 3. The block is zeroed so that elements made of handles start as null and can be copied or
// disposed before they are filled.
LangValue Array(uint8_t tag, int32_t n, int32_t elementSize) {
  LangValue v;
  v.tag = tag;
  v.array.count = n;
  v.array.current = 0;
  v.array.handle = NewMemHandle(int32_t(ArrayBlockSize(tag, n, elementSize)));
  std::memset(*v.array.handle, 0, size_t(TbGetHandleSize(v.array.handle)));
  return v;
}

std::string Chars(const LangValue& v) {
  unsigned char t[256];
  GetValueText255(v, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

// Disposing resets the tag and the handle, which makes a second call on the same value harmless.
// The + passes the handle's value to the check instead of a reference to the field.
TEST(TypedValues, DisposingOwnsNothingTwice) {
  LangValue numbers[] = {Long(3), Real(1.5), LangValue()};
  for (LangValue& v : numbers) {
    DisposeValue(v);
    EXPECT_EQ(v.tag, kLangUndefined);
  }
  LangValue t = Text("abc");
  DisposeValue(t);
  EXPECT_EQ(+t.text.handle, nullptr);
  DisposeValue(t);
  EXPECT_EQ(t.tag, kLangUndefined) << "the handle words were cleared";
}

TEST(TypedValues, ConversionsBetweenKinds) {
  struct Case {
    LangValue source;
    uint8_t target;
    bool booleans;
    bool ok;
    double expected;
  };
  // Reals are cut towards zero, so -2.7 gives -2, and a non-zero number becomes true if Booleans
  // are allowed, else the conversion is refused. A long keeps its low 16 bits as an integer: 70000
  // - 65536 = 4464.
  const Case kCases[] = {
      {Real(-2.7), kLangLong, false, true, -2},
      {Real(-2.7), kLangBoolean, true, true, 1},
      {Real(-2.7), kLangBoolean, false, false, 0},
      {Long(70000), kLangInteger, false, true, 4464},
      {Long(5), kLangReal, false, true, 5},
  };
  for (const Case& c : kCases) {
    LangValue target;
    target.tag = c.target;
    bool ok = ConvertValueToKind(c.source, target, c.booleans);
    EXPECT_EQ(ok, c.ok) << int(c.target);
    // A refused conversion leaves no result to compare.
    if (!ok) continue;
    double got = c.target == kLangLong ? target.longValue
                 : c.target == kLangInteger ? target.integer
                 : c.target == kLangBoolean ? target.boolean
                                            : target.real;
    EXPECT_EQ(got, c.expected) << int(c.target);
  }
}

TEST(TypedValues, SixtyFourBitConversionsKeepTheirValue) {
  LangValue wide;
  wide.tag = kLangLong8;
  // This number needs more than 32 bits; cut to its low half it would read 705032704.
  wide.long8 = 5000000000;
  LangValue real;
  real.tag = kLangReal;
  ASSERT_TRUE(ConvertValueToKind(wide, real, false));
  EXPECT_EQ(+real.real, 5000000000.0) << "the original's stubs answered 0";
  LangValue back;
  back.tag = kLangLong8;
  ASSERT_TRUE(ConvertValueToKind(Long(-7), back, false));
  EXPECT_EQ(+back.long8, -7);
  LangValue other = wide;
  other.long8 = 5000000001;
  EXPECT_TRUE(ValuesDiffer(wide, other)) << "both halves are compared";
  EXPECT_FALSE(ValuesDiffer(wide, wide));
}

// The limit comes from the target: its capacity of 20 for the fixed string, 80 for the short one.
// Both keep their characters inside the value, so just the long text has a handle to dispose.
TEST(TypedValues, TextsCutToTheirTargets) {
  LangValue long300 = LongText(300, 'x');
  LangValue fixed = Fixed(20);
  ASSERT_TRUE(ConvertValueToKind(long300, fixed, false));
  EXPECT_EQ(fixed.fixed.string[0], 20);
  LangValue shortString;
  shortString.tag = kLangShortString;
  ASSERT_TRUE(ConvertValueToKind(long300, shortString, false));
  EXPECT_EQ(shortString.string[0], 80);
  DisposeValue(long300);
}

TEST(TypedValues, DeepCopiesOwnTheirHandles) {
  LangValue texts = Array(kLangTextArray, 2, int32_t(sizeof(LangTextElement)));
  // The element's handle passes to the array with the bytes copied below, and is released when the
  // array is disposed.
  LangTextElement e{3, NewMemHandle(3)};
  std::memcpy(*e.text, "abc", 3);
  std::memcpy(ArrayElementAddress(texts, 1), &e, sizeof e);
  LangValue copy;
  CopyValue(texts, copy);
  LangTextElement c;
  std::memcpy(&c, ArrayElementAddress(copy, 1), sizeof c);
  EXPECT_NE(+c.text, +e.text);
  EXPECT_EQ(std::string(*c.text, 3), "abc");
  // The memory size counts the array's block plus the 3 characters held in the element's own
  // handle.
  EXPECT_EQ(GetValueMemorySize(copy), TbGetHandleSize(copy.array.handle) + 3);
  DisposeValue(copy);
  DisposeValue(texts);
  for (uint8_t tag : {kLangBlobArray, kLangTimeArray, kLangPictureArray, kLangLongArray}) {
    // Times and longs are stored as 4 bytes, the other two kinds as a handle per element.
    int32_t size = tag == kLangTimeArray || tag == kLangLongArray ? 4 : int32_t(sizeof(TbHandle));
    LangValue a = Array(tag, 1, size);
    LangValue b;
    CopyValue(a, b);
    EXPECT_EQ(b.tag, tag);
    EXPECT_NE(+b.array.handle, +a.array.handle) << int(tag);
    DisposeValue(a);
    DisposeValue(b);
  }
}

// Rows 0 to 2 are small enough for the budget, but row 3 with its 200000 bytes exceeds the 100000
// allowed, so the copy fails after three rows have succeeded. WriteStoredValue puts the row's
// handle into the table, which is why the rows are not disposed one by one.
TEST(TypedValues, AFailedRowCopyLeavesTheTargetUndefinedAndReleasesTheRowsMade) {
  LangValue table = Array(kLang2DArray, 3, kStoredValueSize);
  for (int32_t i = 0; i <= 3; ++i) {
    LangValue row = i == 3 ? LongText(200000, 'z') : LongText(10, 'r');
    WriteStoredValue(row, ArrayElementAddress(table, i));
  }
  // Measured with the source table complete, so whatever the failed copy kept would show as a
  // difference. The budget's scope ends before the checks.
  int64_t before = TbMemoryInUse();
  LangValue copy;
  {
    MemoryBudget budget(100000);
    TbSetLowMemoryProc(nullptr);
    CopyValue(table, copy);
  }
  EXPECT_EQ(copy.tag, kLangUndefined);
  EXPECT_EQ(TbMemoryInUse(), before) << "rows 0 to 2 of the copy were released";
  DisposeValue(table);
}

// The characters are written into the handle the target already has, and the source keeps its own,
// so both are disposed. With different tags the call answers false.
TEST(TypedValues, AssignInPlaceReusesTheHandle) {
  LangValue target = Text("old text");
  TbHandle kept = target.text.handle;
  LangValue source = Text("new");
  EXPECT_TRUE(AssignValueInPlace(source, target));
  EXPECT_EQ(+target.text.handle, kept);
  EXPECT_EQ(Chars(target), "new");
  EXPECT_FALSE(AssignValueInPlace(Long(1), target)) << "tags differ";
  DisposeValue(source);
  DisposeValue(target);
}

// The same 100 characters are cut to 80 by the short reader and kept whole by the long one. A
// value that is no text gives false and an empty string, so the buffer can be used either way.
// GetValueTextHandle makes a separate handle that the caller must dispose in addition to the
// value.
TEST(TypedValues, TextReaders) {
  LangValue t = LongText(100, 'q');
  unsigned char s80[81], s255[256];
  GetValueText80(t, s80);
  EXPECT_EQ(s80[0], 80);
  EXPECT_TRUE(GetValueText255(t, s255));
  EXPECT_EQ(s255[0], 100);
  EXPECT_FALSE(GetValueText255(Long(1), s255));
  EXPECT_EQ(s255[0], 0);
  TbHandle h = GetValueTextHandle(t);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TbGetHandleSize(h), 100);
  DisposeMemHandle(h);
  DisposeValue(t);
}

}  // namespace
