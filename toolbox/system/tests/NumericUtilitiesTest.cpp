/*
 * Tests the small numeric routines, the 64-bit arithmetic and its text forms, the entry options
 * block and the nest count. Many of the routines take pointers to their operands, so the tests
 * keep values in variables. Results are preset to an odd value where a refused operation must
 * leave them untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "toolbox/system/EntryOptions.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NumericUtilities.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An ordinary comparison with a NaN is false, so a plain maximum would depend on the order of its
// operands; both orders are tried.
TEST(NumericUtilities, ANaNLosesTheComparison) {
  double three = 3, two = 2;
  EXPECT_EQ(MaxReal(&kNaN, &three), 3);
  EXPECT_EQ(MaxReal(&three, &kNaN), 3);
  EXPECT_TRUE(std::isnan(MaxReal(&kNaN, &kNaN)));
  EXPECT_EQ(MinReal(&three, &two), 2);
  EXPECT_EQ(MinReal(&kNaN, &two), 2);
  double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(IsFiniteReal(&inf));
  EXPECT_FALSE(IsFiniteReal(&kNaN));
  EXPECT_TRUE(IsNaNReal(&kNaN));
  EXPECT_TRUE(IsFiniteReal(&two));
}

TEST(NumericUtilities, IntegerAndDateTests) {
  // Only the low 16 bits count: those of 0x12347FFF are 0x7FFF, which is 32767.
  EXPECT_TRUE(IsMaxShort(0x12347FFF));
  EXPECT_FALSE(IsMaxShort(32766));
  EXPECT_TRUE(IsMaxLong(2147483647));
  int32_t negative = -1;
  EXPECT_TRUE(IsNegativeLong(&negative));
  // One field at zero makes a date incomplete, yet it is not empty while the others are set.
  DateRec partial{1, 0, 2000};
  EXPECT_FALSE(IsCompleteDate(partial));
  EXPECT_FALSE(IsEmptyDate(partial));
  EXPECT_TRUE(IsCompleteDate(DateRec{1, 1, 2000}));
}

std::string Text(Long8Value v) {
  unsigned char t[256];
  Long8ToText(&v, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

TEST(NumericUtilities, SixtyFourBitValuesComputeForReal) {
  Long8Value a = 5000000000LL, b = -3, r = 77;
  Long8Add(&a, &b, &r);
  EXPECT_EQ(r, 4999999997LL);
  Long8Multiply(&a, &b, &r);
  EXPECT_EQ(r, -15000000000LL);
  Long8Divide(&a, &b, &r);
  // The quotient -1666666666.67 is cut towards zero, as -2.9 is below.
  EXPECT_EQ(r, -1666666666LL);
  Long8Value zero = 0;
  r = 77;
  Long8Divide(&a, &zero, &r);
  EXPECT_EQ(r, 77) << "a division by zero leaves the result";
  EXPECT_EQ(Long8Compare(&a, &b), 1);
  EXPECT_FALSE(Long8Equal(&a, &b));
  EXPECT_EQ(LongToLong8(-7), -7);
  // The low 32 bits are kept: 5,000,000,000 - 4,294,967,296 = 705,032,704.
  EXPECT_EQ(Long8ToLong(&a), int32_t(5000000000LL & 0xFFFFFFFF));
  EXPECT_EQ(Long8ToReal(&a), 5e9);
  double real = -2.9;
  EXPECT_EQ(RealToLong8(&real), -2);
  EXPECT_EQ(RealToLong8(&kNaN), 0);
  EXPECT_EQ(Text(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Text(0), "0");
}

TEST(NumericUtilities, TextToLong8ReadsAllSixtyFourBitsAndRefusesTheRest) {
  struct Case { const char* text; bool ok; Long8Value value; };
  // The first byte is the length: 0x14 is 20, a sign and 19 digits. The third text is one above
  // the largest value and is refused, which leaves the 5 set before the call.
  const Case kCases[] = {{"\x03" "123", true, 123},
                         {"\x14" "-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
                         {"\x13" "9223372036854775808", false, 5},
                         {"\x03" "abc", false, 5},
                         {"\x04" " +42", true, 42}};
  for (const Case& c : kCases) {
    Long8Value v = 5;
    EXPECT_EQ(TextToLong8(reinterpret_cast<const unsigned char*>(c.text), &v), c.ok) << c.text + 1;
    EXPECT_EQ(v, c.value) << c.text + 1;
  }
}

TEST(EntryOptions, ADefaultBlockIsDisposedAndAChangedOneKept) {
  TbHandle h = NewEntryOptionsHandle();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(TbGetHandleSize(h), 71);
  EntryOptions o;
  std::memcpy(&o, *h, sizeof o);
  EXPECT_EQ(o.listNumbers[2], -1);
  EXPECT_EQ(o.counts[1], 5);
  EXPECT_EQ(o.enabledFlag, 1);
  o.listNumbers[0] = 7;
  std::memcpy(*h, &o, sizeof o);
  EXPECT_EQ(DisposeEntryOptionsIfDefault(&h), 1) << "kept: the answer is the flag";
  ASSERT_NE(h, nullptr);
  // With the default -1 back in place the block equals a new one, so it is disposed and the
  // caller's handle set to null. A null handle then also answers 0.
  o.listNumbers[0] = -1;
  std::memcpy(*h, &o, sizeof o);
  EXPECT_EQ(DisposeEntryOptionsIfDefault(&h), 0);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(DisposeEntryOptionsIfDefault(&h), 0);
}

TEST(NumericUtilities, TheNestCountGoesBothWays) {
  // The count is global, so the test measures from the value it finds and brings it back at the
  // end.
  int16_t before = gNestCount;
  IncrementNestCount();
  IncrementNestCount();
  DecrementNestCount();
  EXPECT_EQ(gNestCount, before + 1);
  DecrementNestCount();
}

}  // namespace
