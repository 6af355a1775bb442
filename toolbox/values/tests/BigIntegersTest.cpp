/*
 * Checks the fixed-width integer values, the money value built on the same arithmetic, and the
 * blob value. Results too wide for a native integer are compared as decimal text, the others
 * through the getters. The cases concentrate on the edges: the sign bit, wrapping at the width,
 * division by zero, null values and memory that runs out.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/MemoryBudget.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VBigLong.h"
#include "toolbox/values/VBlob.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VMoney.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

// Renders any value as decimal text, so that a 128-bit result can be compared whole.
std::u16string TextOf(const VValue& v) {
  VStr<80> s;
  v.GetString(s);
  return U(s);
}

TEST(BigIntegers, MinusOneFillsEveryByteAndReadsBack) {
  VBigLong big(16, 0);
  big.FromLong(-1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(big.GetBytes()[i], 0xFF) << "byte " << i;
  EXPECT_EQ(big.GetLong(), -1);
  EXPECT_EQ(big.GetLong8(), -1);
  EXPECT_EQ(TextOf(big), u"-1");
  EXPECT_EQ(TextOf(VBigLong(16, 0)), u"0");
}

TEST(BigIntegers, TextReadingCountsEveryDigit) {
  VLong16 value;
  // The minus sign negates even after the first digit, and the decimal point is passed over rather
  // than ending the number.
  value.FromString(Make<VText>(u"1-2"));
  EXPECT_EQ(value.GetLong(), -12);
  value.FromString(Make<VText>(u"12.5"));
  EXPECT_EQ(value.GetLong(), 125);
  // This is -2^127, which has no positive counterpart in 16 bytes.
  value.FromString(Make<VText>(u"-170141183460469231731687303715884105728"));
  EXPECT_EQ(TextOf(value), u"-170141183460469231731687303715884105728") << "the smallest 128-bit value";
}

TEST(BigIntegers, RealsAreTruncatedExactly) {
  struct Case {
    double real;
    const char16_t* text;
  };
  // The last two cases lie beyond 64 bits. The text for -3e30 is the exact value of the nearest
  // double, so a conversion that lost bits would show.
  const Case kCases[] = {{12.5, u"12"}, {-12.5, u"-12"}, {0.9, u"0"}, {1e20, u"100000000000000000000"},
                         {-3e30, u"-2999999999999999778178897805312"}};
  for (const Case& c : kCases) {
    VLong16 value;
    value.FromReal(c.real);
    EXPECT_EQ(TextOf(value), c.text) << c.real;
  }
  VLong16 unsignedValue;
  // Sign extension would turn this value into -1, and the 32-bit one below into -2147483648.
  unsignedValue.FromUnsignedLong8(0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(TextOf(unsignedValue), u"18446744073709551615");
  unsignedValue.FromUnsignedLong(0x80000000u);
  EXPECT_EQ(TextOf(unsignedValue), u"2147483648");
}

TEST(BigIntegers, DivisionTruncatesTowardZero) {
  struct Case {
    int32_t a, b, q;
  };
  // -7 / 2 is -3, where rounding down would give -4. A zero divisor answers -1 for a positive
  // dividend and 1 for a negative one.
  const Case kCases[] = {{-7, 2, -3}, {7, -2, -3}, {7, 2, 3}, {-7, -2, 3}, {5, 0, -1}, {-5, 0, 1}, {0, 3, 0}};
  for (const Case& c : kCases) {
    VBigLong a(12, c.a);
    EXPECT_EQ(a.Divide(VBigLong(12, c.b)).GetLong(), c.q) << c.a << " / " << c.b;
    // Uses the same a again, so this also relies on Divide having left it unchanged.
    a.DivideInPlace(VBigLong(12, c.b));
    EXPECT_EQ(a.GetLong(), c.q) << c.a << " / " << c.b << " in place";
  }
}

TEST(BigIntegers, ArithmeticWrapsAtTheWidth) {
  VLong12 big;
  big.FromLong8(0x7FFFFFFFFFFFFFFFLL);
  VBigLong product = big.Multiply(big);  // 2^126 - 2^64 + 1, low 96 bits: 2^96 - 2^64 + 1 wrapped
  // Builds 1 - 2^64. In 96 bits that is the same pattern as 2^96 - 2^64 + 1, and the 2^126 of the
  // product vanishes because it is a multiple of 2^96.
  VBigLong expected(12, 1);
  expected.SubtractInPlace(VBigLong(12, 0).Add(VLong12(1).ShiftLeft(64)));
  EXPECT_TRUE(product.IsEqual(expected)) << std::string(TextOf(product).begin(), TextOf(product).end());
  VBigLong top(12, 1);
  // 95 shifts carry the 1 from bit 0 to bit 95, the sign bit of a 12-byte value.
  for (int i = 0; i < 95; ++i) top.ShiftLeftOne();
  EXPECT_TRUE(top.IsNegative());
  top.ShiftLeftOne();
  EXPECT_TRUE(top.IsEqual(VBigLong(12, 0))) << "the top bit is lost";
  VBigLong sum = VBigLong(12, -1).Add(VBigLong(12, 1));
  EXPECT_TRUE(sum.IsEqual(VBigLong(12, 0)));
}

TEST(BigIntegers, SignedComparisons) {
  EXPECT_TRUE(VBigLong(16, 1).IsGreaterThan(VBigLong(16, -1)));
  EXPECT_TRUE(VBigLong(16, -2).IsLessThan(VBigLong(16, -1)));
  EXPECT_FALSE(VBigLong(16, 3).IsGreaterThan(VBigLong(16, 3)));
  EXPECT_TRUE(VBigLong(16, 3).IsGreaterOrEqual(VBigLong(16, 3)));
  EXPECT_EQ(VBigLong(16, 5).CompareTo(VLong(5)), 0);
  EXPECT_EQ(VBigLong(16, 5).CompareTo(VLong(-5)), 1);
  EXPECT_EQ(VBigLong(12, -5).CompareTo(VBigLong(12, 5)), -1);
  EXPECT_EQ(VBigLong(12, 5).Negated().GetLong(), -5);
}

TEST(BigIntegers, CopiesOwnTheirBytesAndCloneKeepsTheFlag) {
  VBigLong a(12, 7);
  VBigLong b(a);
  b.FromLong(9);
  EXPECT_EQ(a.GetLong(), 7);
  EXPECT_EQ(b.GetWidth(), 12);
  a.SetNull(true);
  VValue* clone = a.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsNull());
  EXPECT_EQ(clone->GetLong(), 0) << "a null value clones as 0";
  delete clone;
  // The eight source bytes are 0xFF and the upper eight become 0. GetLong8 still reads -1,
  // although the whole value is 2^64 - 1.
  VLong16 wide(VBigLong(8, -1));
  EXPECT_EQ(wide.GetLong8(), -1);
  EXPECT_EQ(wide.GetBytes()[8], 0) << "a wider copy is zero-extended";
}

TEST(Money, WholeUnitsAreTenThousandthsWithoutWrapping) {
  VMoney money;
  money.FromLong(3);
  EXPECT_EQ(TextOf(money), u"30000");
  money.FromLong(2147483647);
  EXPECT_EQ(TextOf(money), u"21474836470000");
  money.FromReal(5e9);
  EXPECT_EQ(TextOf(money), u"50000000000000");
  // The fraction is dropped before scaling: -2.9 becomes -2, then -20000.
  money.FromReal(-2.9);
  EXPECT_EQ(TextOf(money), u"-20000");
  // FromLong8 takes its argument as ten-thousandths already, unlike FromLong and FromReal.
  money.FromLong8(12345);
  EXPECT_EQ(TextOf(money), u"12345");
  // Building from a big integer scales by 10000, while the comparison takes the VLong as an
  // unscaled count.
  EXPECT_EQ(VMoney(VBigLong(12, 2)).CompareTo(VLong(20000)), 0);
  VMoney other(VBigLong(12, 1));
  EXPECT_EQ(VMoney(VBigLong(12, 2)).CompareTo(other), 1);
  EXPECT_EQ(money.GetLong(), 0) << "money has no getters";
  EXPECT_EQ(money.GetRawSize(), 12);
}

TEST(Blobs, CopiesOfTheBytesAndAbsentBlocks) {
  VBlob blob("abc", 3);
  VValue* clone = blob.Clone();
  ASSERT_NE(clone, nullptr);
  auto* copy = static_cast<VBlob*>(clone);
  char* data = static_cast<char*>(copy->LockData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
  copy->UnlockData();
  delete clone;
  // A blob without a block locks to null, and so does its clone. One built with a count of 0 has a
  // block and locks to an address.
  VBlob none;
  VValue* noneClone = none.Clone();
  ASSERT_NE(noneClone, nullptr);
  EXPECT_EQ(static_cast<VBlob*>(noneClone)->LockData(), nullptr);
  delete noneClone;
  VBlob empty("", 0);
  EXPECT_NE(empty.LockData(), nullptr);
  empty.UnlockData();
  // Neither call disturbs the three bytes, and a blob cannot be compared even with itself.
  blob.SetNull(false);
  blob.FromLong(5);
  EXPECT_EQ(blob.CompareTo(blob), kCompareImpossible);
  EXPECT_EQ(blob.GetSize(), 3);
}

TEST(Blobs, AFailedAllocationKeepsTheCountWithoutABlock) {
  // The budget must exist before the blob, whose 4096 bytes exceed it.
  MemoryBudget budget(1024);
  static char big[4096];
  VBlob blob(big, sizeof big);
  EXPECT_EQ(blob.GetSize(), int32_t(sizeof big));
  EXPECT_EQ(blob.LockData(), nullptr);
}

}  // namespace
