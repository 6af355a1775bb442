/*
 * Checks packing and unpacking of byte runs against known encodings, a round trip and a source
 * that is cut short. Pack and Unpack wrap the two calls, which move the source and destination
 * pointers forward as they work.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/porting/TbPackBits.h"

namespace {

std::vector<uint8_t> Pack(std::vector<uint8_t> in) {
  // Room for the worst case of one flag byte for every 127 bytes, plus one: 600 bytes get 600 + 5
  // + 1 = 606.
  std::vector<uint8_t> out(in.size() + (in.size() + 126) / 127 + 1);
  TbPtr source = reinterpret_cast<TbPtr>(in.data());
  TbPtr destination = reinterpret_cast<TbPtr>(out.data());
  TbPackBits(&source, &destination, int16_t(in.size()));
  EXPECT_EQ(source, reinterpret_cast<TbPtr>(in.data() + in.size())) << "the source is read whole";
  // The distance the destination pointer moved is the packed length.
  out.resize(size_t(destination - reinterpret_cast<TbPtr>(out.data())));
  return out;
}

std::vector<uint8_t> Unpack(std::vector<uint8_t> in, size_t count) {
  // Filled with 0xEE so that bytes the unpacking never wrote can be told apart.
  std::vector<uint8_t> out(count, 0xEE);
  TbPtr source = reinterpret_cast<TbPtr>(in.data());
  TbPtr destination = reinterpret_cast<TbPtr>(out.data());
  TbUnpackBits(&source, &destination, int16_t(count), reinterpret_cast<const char*>(in.data() + in.size()));
  return out;
}

// A flag n from 0 up means n + 1 literal bytes follow; a negative one means the next byte is
// repeated 1 - n times. 0xFD is -3, so four sevens.
TEST(TbPackBits, RunsAndLiteralsTakeTheirFlagBytes) {
  EXPECT_EQ(Pack({7, 7, 7, 7}), (std::vector<uint8_t>{0xFD, 7}));
  EXPECT_EQ(Pack({1, 2, 3}), (std::vector<uint8_t>{2, 1, 2, 3}));
  EXPECT_EQ(Pack({1, 2, 5, 5, 5}), (std::vector<uint8_t>{1, 1, 2, 0xFE, 5}));
}

TEST(TbPackBits, WhatIsPackedUnpacksToTheSameBytesWithinTheBound) {
  std::srand(7);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<uint8_t> data(size_t(1 + std::rand() % 600));
    // About two bytes in three are 9, which mixes runs with literals.
    for (uint8_t& b : data) b = uint8_t(std::rand() % 3 == 0 ? std::rand() : 9);
    std::vector<uint8_t> packed = Pack(data);
    EXPECT_LE(packed.size(), data.size() + (data.size() + 126) / 127);
    EXPECT_EQ(Unpack(packed, data.size()), data) << "trial " << trial;
  }
}

// Flag 5 announces six bytes but two follow, so four stay 0xEE.
TEST(TbPackBits, UnpackingStopsAtTheEndOfItsSource) {
  // A literal that claims more bytes than the source holds leaves the rest untouched.
  std::vector<uint8_t> out = Unpack({5, 1, 2}, 6);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 0xEE, 0xEE, 0xEE, 0xEE}));
}

}  // namespace
