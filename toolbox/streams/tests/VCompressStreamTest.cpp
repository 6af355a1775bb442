/*
 * Checks the blocks a compressing stream writes and the codes it returns. A block is a 48-byte
 * header, with the marker at 0, the packed size at 8, the original size at 12 and digests at 16
 * and 32, followed by the packed data. Compressed and Expanded run whole buffers through the
 * stream, and the tests inspect or damage the bytes in between.
 */
#include <gtest/gtest.h>

#include "toolbox/streams/tests/ArchiveLayersTestSupport.h"
#include "tests/MemoryBudget.h"
#include "toolbox/streams/VChecksumMD5.h"
#include "toolbox/streams/FileCodes.h"

namespace {

TEST(VCompressStream, AnEmptyStreamIsOneEmptyBlock) {
  Bytes bytes = Compressed({}, 0);
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(Little32(bytes, 0), uint32_t(kCompressBlockMarker));
  EXPECT_EQ(Little32(bytes, 8), 0u);
  EXPECT_EQ(Little32(bytes, 12), 0u);
  uint8_t empty[16];
  VChecksumMD5().Digest(nullptr, 0, empty);
  EXPECT_TRUE(VChecksumMD5::SameDigest(bytes.data() + 16, empty));
  EXPECT_TRUE(VChecksumMD5::SameDigest(bytes.data() + 32, empty));
}

TEST(VCompressStream, AFullBufferIsWrittenAtOnceAndTheCloseAddsTheRest) {
  // Exactly one buffer of data: the block goes out when the buffer fills, and the close still adds
  // a block of size 0.
  Bytes bytes = Compressed(TextLikeBytes(32768, 1), 0);
  uint32_t first = Little32(bytes, 8);
  EXPECT_EQ(Little32(bytes, 12), 32768u);
  ASSERT_EQ(bytes.size(), 48 + first + 48) << "a full block and an empty one";
  EXPECT_EQ(Little32(bytes, 48 + first + 12), 0u);
}

TEST(VCompressStream, HeadersOfEitherByteOrderAreRead) {
  Bytes data = TextLikeBytes(50000, 6);
  Bytes big = Compressed(data, 1, true);
  EXPECT_EQ(big[0], 'C');
  EXPECT_EQ(big[3], 'p');
  Bytes back;
  EXPECT_EQ(Expanded(big, back), kStreamEndOfData);
  EXPECT_EQ(back, data);
}

TEST(VCompressStream, UnknownMarkersAndOversizedBlocksAreDamage) {
  Bytes bytes = Compressed(TextLikeBytes(1000, 7), 0);
  Bytes marker = bytes;
  marker[1] ^= 0x20;
  Bytes back;
  EXPECT_EQ(Expanded(marker, back), kStreamDamaged);
  Bytes oversized = bytes;
  oversized[14] = 1;  // original size 65,536 + ...
  EXPECT_EQ(Expanded(oversized, back), kStreamDamaged);
  // 30 bytes end inside the 48-byte header, which counts as the end of the data and not as damage.
  Bytes cut(bytes.begin(), bytes.begin() + 30);
  EXPECT_EQ(Expanded(cut, back), kStreamEndOfData);
}

TEST(VCompressStream, StatesAndMissingParts) {
  VCompressStream none(nullptr, 0);
  EXPECT_EQ(none.OpenWriting(), kStreamNoData);
  TbHandle h = nullptr;
  VHandleStream inner(&h);
  VCompressStream stream(&inner, 0);
  EXPECT_EQ(stream.CloseReading(), kStreamNotOpen);
  ASSERT_EQ(stream.OpenWriting(), 0);
  EXPECT_EQ(stream.OpenReading(), kStreamAlreadyOpen);
  EXPECT_EQ(stream.CloseReading(), kStreamOpenForWriting);
  EXPECT_EQ(stream.GetSize(), kStreamRawNotOffered);
  EXPECT_EQ(stream.SetPos(0), kStreamRawNotOffered);
  // Closing first matters: the next open must fail for lack of memory, not because the stream is
  // still open.
  EXPECT_EQ(stream.CloseWriting(true), 0);
  {
    MemoryBudget budget(1000);
    EXPECT_EQ(stream.OpenWriting(), kStreamNoMemory);
  }
  TbDisposeHandle(h);
}

}  // namespace
