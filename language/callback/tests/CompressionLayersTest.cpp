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
