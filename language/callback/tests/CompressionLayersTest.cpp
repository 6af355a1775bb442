// The compression layer and the archive chain over the engine's two coders.
#include <gtest/gtest.h>

#include "toolbox/values/StreamCodes.h"
#include "toolbox/streams/tests/ArchiveLayersTestSupport.h"

namespace {

TEST(VCompressStream, BothMethodsRoundTripInAnyPieces) {
  Bytes data = TextLikeBytes(100000, 2);
  Bytes noise = NoiseBytes(40000, 3);
  data.insert(data.end(), noise.begin(), noise.end());
  for (int32_t method : {0, 1}) {
    Bytes bytes = Compressed(data, method);
    EXPECT_LT(bytes.size(), data.size()) << method;
    EXPECT_EQ(Little32(bytes, 4), uint32_t(method));
    for (int32_t piece : {1, 777, 32768, 200000}) {
      Bytes back;
      EXPECT_EQ(Expanded(bytes, back, piece), kStreamEndOfData);
      EXPECT_EQ(back, data) << "method " << method << ", pieces of " << piece;
    }
  }
}

// Both kinds of block are checked: a stored block whose bytes were damaged is refused too, since
// its header carries the digest of its bytes.
TEST(VCompressStream, DamageInCompressedAndInStoredBlocksIsRefused) {
  Bytes text = Compressed(TextLikeBytes(20000, 4), 0);
  ASSERT_LT(Little32(text, 8), 20000u) << "the block was compressed";
  text[48 + 100] ^= 0x01;
  Bytes back;
  EXPECT_EQ(Expanded(text, back), kStreamDamaged);

  Bytes stored = Compressed(NoiseBytes(20000, 5), 0);
  ASSERT_EQ(Little32(stored, 8), 20000u) << "the block was stored";
  stored[48 + 100] ^= 0x01;
  EXPECT_EQ(Expanded(stored, back), kStreamDamaged);
  EXPECT_TRUE(back.empty()) << "nothing of the damaged block was delivered";
}

// Damage anywhere in a compressed block's stored bytes, with either method: the block is answered
// as damage or read back exactly as it was written, never delivered otherwise.
TEST(VCompressStream, DamagedStoredBytesAreRefusedOrReadBackWhole) {
  const Bytes data = TextLikeBytes(20000, 8);
  for (int32_t method : {0, 1}) {
    const Bytes bytes = Compressed(data, method);
    const uint32_t stored = Little32(bytes, 8);
    ASSERT_LT(stored, 20000u) << "method " << method << " compresses the text";
    int refused = 0;
    for (uint32_t at = 0; at < stored; at += 61) {
      Bytes damaged = bytes;
      damaged[48 + at] ^= uint8_t(0x5A + at);
      Bytes back;
      const int16_t answer = Expanded(damaged, back);
      if (answer == kStreamDamaged) {
        ++refused;
        EXPECT_TRUE(back.empty()) << "method " << method << ", byte " << at << ": part of the block delivered";
        continue;
      }
      EXPECT_EQ(answer, kStreamEndOfData) << "method " << method << ", byte " << at;
      EXPECT_TRUE(back == data) << "method " << method << ", byte " << at << ": other bytes delivered";
    }
    EXPECT_GT(refused, 0) << "method " << method;
  }
}

TEST(ArchiveChain, CompressedProtectedInterlacedDataRoundTrips) {
  Bytes data = TextLikeBytes(150000, 1);
  Bytes noise = NoiseBytes(50000, 2);
  data.insert(data.end(), noise.begin(), noise.end());
  Bytes bytes = WriteChain(data);
  Bytes back;
  EXPECT_EQ(ReadChain(bytes, back), kStreamEndOfData);
  EXPECT_EQ(back, data);
}

}  // namespace
