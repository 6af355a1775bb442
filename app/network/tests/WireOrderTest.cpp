// Numbers in either byte order, the heads, and the session key laid over data.
#include <gtest/gtest.h>

#include <vector>

#include "app/network/WireOrder.h"

namespace {

TEST(WireOrder, NumbersReadBackAsWrittenInEitherOrder) {
  struct Case {
    bool reversed;
    int16_t word;
    int32_t length;
    std::vector<uint8_t> bytes;  // on a machine that stores the low byte first
  };
  // With reversed true the high byte leaves first: -9976 is 0xD908 as 16 bits, so its bytes are D9
  // 08. The -1 row reads the same either way and shows that the sign survives the round trip.
  const Case cases[] = {
      {false, 196, 130, {0xC4, 0x00, 0x82, 0x00, 0x00, 0x00}},
      {true, 196, 130, {0x00, 0xC4, 0x00, 0x00, 0x00, 0x82}},
      {true, -1, -1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {true, -9976, 0x01020304, {0xD9, 0x08, 0x01, 0x02, 0x03, 0x04}},
  };
  for (const Case& c : cases) {
    uint8_t out[6];
    WriteHead(out, {c.word, c.length}, c.reversed);
    // The byte lists hold for a little-endian host only; on another the round trip below is still
    // checked.
    if constexpr (std::endian::native == std::endian::little)
      EXPECT_EQ(std::vector<uint8_t>(out, out + 6), c.bytes) << c.word;
    const WireHead back = ReadHead(out, c.reversed);
    EXPECT_EQ(back.word, c.word);
    EXPECT_EQ(back.length, c.length);
  }
  EXPECT_EQ(ReverseBytes<uint32_t>(0xF0010803u), 0x030801F0u);
  // As 16 bits -2 is 0xFFFE, so swapping gives 0xFEFF; the signed type must not smear its sign bit
  // over the other byte.
  EXPECT_EQ(ReverseBytes<int16_t>(-2), int16_t(0xFEFF));
  EXPECT_EQ(ReverseBytes<uint64_t>(0x0102030405060708ull), 0x0807060504030201ull);
}

TEST(WireOrder, TheSessionKeyLaidTwiceGivesTheDataBack) {
  // The key has four bytes, so the lengths cover no data, whole groups of four and tails of one
  // and three bytes.
  for (int32_t length : {0, 1, 3, 4, 5, 8, 11}) {
    for (bool reversed : {false, true}) {
      std::vector<uint8_t> data(static_cast<size_t>(length), 0);
      for (int32_t i = 0; i < length; ++i) data[size_t(i)] = uint8_t(i * 37 + 1);
      const std::vector<uint8_t> original = data;
      XorWithSessionKey(data.data(), length, 0xA1B2C3D4u, reversed);
      // Empty data cannot differ from its copy, so the change is only expected from length 1 up.
      if (length > 0) {
        EXPECT_NE(data, original) << length;
      }
      XorWithSessionKey(data.data(), length, 0xA1B2C3D4u, reversed);
      EXPECT_EQ(data, original) << length;
    }
  }
  std::vector<uint8_t> data = {1, 2, 3};
  XorWithSessionKey(data.data(), 3, 0, false);
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3})) << "no key, nothing changes";
}

}  // namespace
