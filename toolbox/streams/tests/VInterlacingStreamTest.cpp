/*
 * Checks a layer that cuts data into chunks and spreads neighbouring chunks over the slots of a
 * frame. Each frame examined has a 12-byte header of marker, number and data length, followed by
 * its slots. The helpers write through the layer and read back with the same step, and a complete
 * read ends with kStreamEndOfData.
 */
#include <gtest/gtest.h>

#include "toolbox/streams/tests/ArchiveLayersTestSupport.h"
#include "toolbox/streams/VInterlacingStream.h"
#include "toolbox/streams/FileCodes.h"

namespace {

constexpr size_t kChunk = VInterlacingStream::kChunkSize;

Bytes Interlaced(const Bytes& data, int32_t a, bool bigEndian = false) {
  return WrittenThrough<VInterlacingStream>(data, a, bigEndian);
}

int16_t Deinterlaced(const Bytes& stored, int32_t a, Bytes& out) {
  return ReadThrough<VInterlacingStream>(stored, a, out, 5000);
}

// Chunk k holds the byte k everywhere, so each slot tells which chunk it holds.
TEST(VInterlacingStream, ChunksGoToSlotsAStepApart) {
  struct Case {
    int32_t a;
    std::vector<int> chunkOfSlot;
  };
  // Chunk k goes to slot k * a modulo the slot count. With a = 2 and 7 slots, chunk 3 goes to slot
  // 6 and chunk 4 to 8 mod 7 = 1. Both cases have 3a + 1 slots, which shares no factor with a, so
  // no two chunks meet in one slot.
  const Case kCases[] = {{1, {0, 1, 2, 3}}, {2, {0, 4, 1, 5, 2, 6, 3}}};
  for (const auto& c : kCases) {
    size_t slots = c.chunkOfSlot.size();
    Bytes data;
    for (size_t k = 0; k < slots; ++k) data.insert(data.end(), kChunk, uint8_t(k));
    Bytes bytes = Interlaced(data, c.a);
    // The data fills one frame exactly, yet an empty frame of full size follows, numbered 2 and
    // with length 0.
    ASSERT_EQ(bytes.size(), 2 * (12 + slots * kChunk)) << "a full frame and an empty last one";
    EXPECT_EQ(Little32(bytes, 0), uint32_t(kInterlacedFrameMarker));
    EXPECT_EQ(Little32(bytes, 4), 1u);
    EXPECT_EQ(Little32(bytes, 8), uint32_t(slots * kChunk));
    for (size_t s = 0; s < slots; ++s)
      EXPECT_EQ(bytes[12 + s * kChunk], c.chunkOfSlot[s]) << "A " << c.a << " slot " << s;
    size_t last = 12 + slots * kChunk;
    EXPECT_EQ(Little32(bytes, last + 4), 2u);
    EXPECT_EQ(Little32(bytes, last + 8), 0u);
    Bytes back;
    EXPECT_EQ(Deinterlaced(bytes, c.a, back), kStreamEndOfData);
    EXPECT_EQ(back, data);
  }
}

TEST(VInterlacingStream, DataOfAnyLengthRoundTrips) {
  // Covers no data, a single byte, an exact chunk, and lengths that leave a partly filled chunk.
  for (size_t n : {size_t(0), size_t(1), kChunk, 5 * kChunk + 7, size_t(100000)}) {
    Bytes data = TextLikeBytes(n, uint32_t(n));
    Bytes back;
    EXPECT_EQ(Deinterlaced(Interlaced(data, 3), 3, back), kStreamEndOfData);
    EXPECT_EQ(back, data) << n << " bytes";
  }
}

TEST(VInterlacingStream, FramesWrittenBigEndianAreReadAndStrangeOnesRefused) {
  Bytes data = TextLikeBytes(30000, 9);
  Bytes big = Interlaced(data, 2, true);
  EXPECT_EQ(big[0], 'I');
  Bytes back;
  // The reader gets no byte-order argument and has to recognise the order from the stored frame.
  EXPECT_EQ(Deinterlaced(big, 2, back), kStreamEndOfData);
  EXPECT_EQ(back, data);
  Bytes marker = Interlaced(data, 2);
  marker[0] ^= 1;
  EXPECT_EQ(Deinterlaced(marker, 2, back), kStreamDamaged);
  Bytes length = Interlaced(data, 2);
  // Byte 10 is the third byte of the little-endian length at offset 8, which becomes at least
  // 0x7F0000 = 8323072.
  length[10] = 0x7F;
  EXPECT_EQ(Deinterlaced(length, 2, back), kStreamDamaged);
}

}  // namespace
