/*
 * The swaps reverse bytes in place, for single numbers at odd addresses and for arrays, and the
 * real conversions turn doubles into the 10-byte extended form and back. Expected values are
 * written out byte by byte, so the tests fix the order in memory and not merely that two swaps
 * cancel out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "toolbox/values/ByteSwap.h"

namespace {

TEST(ByteSwap, SwapsWorkOnUnalignedBytesAndUndoThemselves) {
  uint8_t bytes[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  SwapBytes32(bytes + 1);
  EXPECT_EQ(bytes[1], 4);
  EXPECT_EQ(bytes[4], 1);
  SwapBytes32(bytes + 1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(bytes[i], i);
  SwapBytes64(bytes + 1);
  EXPECT_EQ(bytes[1], 8);
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes[0], 0);
  // The 64-bit swap above is left in place, so byte 1 holds 8, and this swap exchanges it with the
  // 0 in byte 0.
  SwapBytes16(bytes);
  EXPECT_EQ(bytes[0], 8);
  EXPECT_EQ(bytes[1], 0);
}

TEST(ByteSwap, ArraySwapsTouchExactlyCountElements) {
  uint16_t words[3] = {0x0102, 0x0304, 0x0506};
  // A count of zero or below leaves the array alone.
  SwapWordsInPlace(words, 0);
  SwapWordsInPlace(words, -1);
  EXPECT_EQ(words[0], 0x0102);
  SwapWordsInPlace(words, 2);
  EXPECT_EQ(words[0], 0x0201);
  EXPECT_EQ(words[1], 0x0403);
  // The element after the count keeps its order.
  EXPECT_EQ(words[2], 0x0506);
  uint32_t longs[2] = {0x01020304, 0x05060708};
  SwapLongsInPlace(longs, 2);
  EXPECT_EQ(longs[0], 0x04030201u);
  EXPECT_EQ(longs[1], 0x08070605u);
}

TEST(ByteSwap, PackLong8WritesMostSignificantByteFirst) {
  int64_t values[2] = {1, 0x0102030405060708};
  // The array is converted in place, so its own bytes are examined afterwards.
  PackLong8ArrayBigEndian(values, 2);
  const auto* bytes = reinterpret_cast<const uint8_t*>(values);
  const uint8_t expected[16] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

TEST(ByteSwap, ExtendedRealOfOneAndBack) {
  double one = 1.0;
  uint8_t extended[10];
  DoubleToExtended80(&one, extended);
  const uint8_t expected[10] = {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(extended, expected, 10), 0);
  double back = 0;
  Extended80ToDouble(extended, &back);
  EXPECT_EQ(back, 1.0);
}

TEST(ByteSwap, ExtendedRealsKeepEveryDoubleExactly) {
  // 1e-310 is below the smallest normal double, so its leading bit has to be found before it fits
  // the extended form.
  const double kValues[] = {0.0,
                            -0.0,
                            -2.5,
                            1e-310,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            3.141592653589793};
  constexpr int n = sizeof kValues / sizeof kValues[0];
  uint8_t extended[10 * n];
  double back[n];
  DoublesToExtended80(kValues, extended, n);
  Extended80sToDoubles(extended, back, n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(back[i], kValues[i]) << "element " << i;
    // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back[i]), std::signbit(kValues[i])) << "element " << i;
  }
  double nan = std::numeric_limits<double>::quiet_NaN(), nanBack = 0;
  DoubleToExtended80(&nan, extended);
  Extended80ToDouble(extended, &nanBack);
  // A NaN is not equal even to itself, so it is tested by kind. In the extended form its exponent
  // bits are all ones.
  EXPECT_TRUE(std::isnan(nanBack));
  EXPECT_EQ(extended[0] & 0x7F, 0x7F);
}

TEST(ByteSwap, ExtendedRealWiderThanADoubleRoundsToNearest) {
  // 1 + 2^-53 + 2^-63: above the halfway point between 1 and the next double, so it rounds up.
  const uint8_t extended[10] = {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0x04, 0x01};
  double value = 0;
  Extended80ToDouble(extended, &value);
  EXPECT_EQ(value, std::nextafter(1.0, 2.0));
  // A value beyond the range of a double becomes infinite.
  const uint8_t huge[10] = {0x7F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0};
  // The exponent 0x7FFE less the bias 0x3FFF means 2^16383, while doubles end below 2^1024.
  Extended80ToDouble(huge, &value);
  EXPECT_TRUE(std::isinf(value));
}

TEST(ByteSwap, UnpackThreeBytesTakesBits0To23) {
  uint8_t low, middle, high;
  // The top byte, 0xAB, is ignored.
  UnpackThreeBytes(0xAB123456, &low, &middle, &high);
  EXPECT_EQ(low, 0x56);
  EXPECT_EQ(middle, 0x34);
  EXPECT_EQ(high, 0x12);
}

}  // namespace
