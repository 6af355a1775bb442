/*
 * Checks a layer that protects data with parity, and the sealed blocks it is built from. A group
 * is a 4-byte marker, n data blocks and one parity block, the XOR of their payloads and fills.
 * Each block carries a digest that tells whether it is intact, so a single bad data block can be
 * rebuilt from the rest of its group. The tests damage chosen bytes of the stored form and read it
 * back: kStreamEndOfData means everything was delivered, kStreamDamaged that it could not be.
 */
#include <gtest/gtest.h>

#include "toolbox/streams/tests/ArchiveLayersTestSupport.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/streams/VRedundancyStream.h"
#include "toolbox/streams/VSecuredBlock.h"
#include "toolbox/streams/FileCodes.h"

namespace {

constexpr size_t kGroupMarker = 4;
constexpr size_t kBlock = VRedundancyStream::kBlockSize;

Bytes Protected(const Bytes& data, int32_t n, bool bigEndian = false) {
  return WrittenThrough<VRedundancyStream>(data, n, bigEndian);
}

int16_t Unprotected(const Bytes& stored, int32_t n, Bytes& out) {
  return ReadThrough<VRedundancyStream>(stored, n, out, 3000);
}

// Gives the offset of block k in a group, where k = n is the parity block. With n = 3 and blocks
// of 2048 bytes, group 1 starts at 4 + 4 * 2048 = 8196 and its first block at 8200.
size_t BlockAt(size_t group, size_t k, int32_t n) {
  return group * (kGroupMarker + kBlock * size_t(n + 1)) + kGroupMarker + k * kBlock;
}

TEST(VRedundancyStream, TenBytesMakeOneGroupCompletedWithAnEmptyBlock) {
  Bytes data = TextLikeBytes(10, 1);
  Bytes bytes = Protected(data, 2);
  // Two data blocks are required per group, so an empty one fills the second place before the
  // parity block.
  ASSERT_EQ(bytes.size(), 4 + 3 * kBlock);
  EXPECT_EQ(Little32(bytes, 0), uint32_t(kRedundancyGroupMarker));
  EXPECT_EQ(Little32(bytes, 4), uint32_t(kSecuredBlockMarker));
  EXPECT_EQ(Little32(bytes, 8), 10u);
  EXPECT_EQ(Little32(bytes, 4 + kBlock + 4), 0u) << "the empty block";
  // The fills are combined like the payloads: 10 ^ 0 = 10.
  EXPECT_EQ(Little32(bytes, 4 + 2 * kBlock + 4), 10u) << "the parity's fill";
  EXPECT_TRUE(std::equal(bytes.begin() + 12, bytes.begin() + 12 + 2024, bytes.begin() + 4 + 2 * kBlock + 8))
      << "the parity's payload equals the only data";
  Bytes back;
  EXPECT_EQ(Unprotected(bytes, 2, back), kStreamEndOfData);
  EXPECT_EQ(back, data);
}

TEST(VRedundancyStream, AnyOneDamagedBlockOfAGroupIsRebuilt) {
  // With n = 3 a group carries 3 * 2024 = 6072 bytes, so 30000 bytes take five groups, and group
  // 1, damaged below, has full ones on both sides.
  Bytes data = TextLikeBytes(30000, 2);
  Bytes bytes = Protected(data, 3);
  const size_t kPlaces[] = {0, 3, 5, 8, 1000, 2031, 2032, 2047};  // marker, fill, payload, digest
  for (size_t k = 0; k < 3; ++k) {
    for (size_t place : kPlaces) {
      Bytes damaged = bytes;
      damaged[BlockAt(1, k, 3) + place] ^= 0x5A;
      Bytes back;
      EXPECT_EQ(Unprotected(damaged, 3, back), kStreamEndOfData) << "block " << k << " byte " << place;
      EXPECT_EQ(back, data) << "block " << k << " byte " << place;
    }
  }
  Bytes parityOnly = bytes;
  // Block 3 is the parity of group 0. Its data blocks are intact, so the data still arrives
  // unchanged.
  parityOnly[BlockAt(0, 3, 3) + 100] ^= 1;
  Bytes back;
  EXPECT_EQ(Unprotected(parityOnly, 3, back), kStreamEndOfData);
  EXPECT_EQ(back, data);
}

// Two damaged blocks of one group cannot be rebuilt; nor can one whose parity is damaged too,
// which would otherwise be rebuilt from a broken parity and delivered as data.
TEST(VRedundancyStream, DamageBeyondOneBlockPerGroupIsReported) {
  Bytes data = TextLikeBytes(30000, 3);
  Bytes bytes = Protected(data, 3);
  Bytes two = bytes;
  two[BlockAt(2, 0, 3) + 50] ^= 1;
  two[BlockAt(2, 2, 3) + 50] ^= 1;
  Bytes back;
  EXPECT_EQ(Unprotected(two, 3, back), kStreamDamaged);
  Bytes withParity = bytes;
  withParity[BlockAt(2, 1, 3) + 50] ^= 1;
  withParity[BlockAt(2, 3, 3) + 50] ^= 1;
  EXPECT_EQ(Unprotected(withParity, 3, back), kStreamDamaged);
  Bytes marker = bytes;
  // Four bytes before the first block lies the group's own marker, which the parity does not
  // cover.
  marker[BlockAt(1, 0, 3) - 4] ^= 1;
  EXPECT_EQ(Unprotected(marker, 3, back), kStreamDamaged);
}

TEST(VRedundancyStream, GroupsWrittenBigEndianAreRead) {
  Bytes data = TextLikeBytes(9000, 4);
  Bytes big = Protected(data, 2, true);
  EXPECT_EQ(big[0], 'R');
  Bytes damaged = big;
  // Hits the payload of the second block, so the group must be rebuilt as well as read in the
  // other byte order.
  damaged[BlockAt(0, 1, 2) + 300] ^= 0xFF;
  Bytes back;
  EXPECT_EQ(Unprotected(damaged, 2, back), kStreamEndOfData);
  EXPECT_EQ(back, data);
}

// Older archives seal 'SCBK' blocks over the payload, a 16-bit counter and a 16-bit fill.
TEST(VRedundancyStream, OlderBlocksAreCheckedWithTheirCounter) {
  Bytes group;
  auto put32 = [&group](uint32_t v) {
    for (int i = 0; i < 4; ++i) group.push_back(uint8_t(v >> (8 * i)));
  };
  auto put16 = [&group](uint16_t v) {
    group.push_back(uint8_t(v));
    group.push_back(uint8_t(v >> 8));
  };
  Bytes payloads[2] = {TextLikeBytes(2024, 5), TextLikeBytes(2024, 6)};
  uint16_t fills[2] = {2024, 100};
  // The digest and the parity cover all 2024 bytes, including those behind the fill of 100.
  for (size_t i = 100; i < 2024; ++i) payloads[1][i] = 0;
  put32(uint32_t(kRedundancyGroupMarker));
  Bytes parity(2024, 0);
  for (int k = 0; k < 2; ++k) {
    uint16_t counterAndFill[2] = {uint16_t(7 + k), fills[k]};
    uint8_t digest[16];
    // The digest covers the payload followed by the counter and the fill, so a change to either of
    // them shows.
    SecuredDigest(payloads[k].data(), 2024, counterAndFill, 4, digest);
    put32(uint32_t(kOldSecuredBlockMarker));
    put16(counterAndFill[0]);
    put16(counterAndFill[1]);
    group.insert(group.end(), payloads[k].begin(), payloads[k].end());
    group.insert(group.end(), digest, digest + 16);
    for (size_t i = 0; i < 2024; ++i) parity[i] ^= payloads[k][i];
  }
  // 2024 ^ 100 = 1932. It is no length in itself, but 1932 ^ 100 gives back 2024 when the first
  // block has to be rebuilt. The parity block uses the newer marker with a 32-bit fill.
  int32_t parityFill = fills[0] ^ fills[1];
  uint8_t digest[16];
  SecuredDigest(parity.data(), 2024, &parityFill, 4, digest);
  put32(uint32_t(kSecuredBlockMarker));
  put32(uint32_t(parityFill));
  group.insert(group.end(), parity.begin(), parity.end());
  group.insert(group.end(), digest, digest + 16);

  Bytes expected(payloads[0]);
  expected.insert(expected.end(), payloads[1].begin(), payloads[1].begin() + 100);
  Bytes back;
  EXPECT_EQ(Unprotected(group, 2, back), kStreamEndOfData);
  EXPECT_EQ(back, expected);

  Bytes counters = group;
  // Both counters are changed because one bad block would be rebuilt and the read would succeed.
  // Two failing digests in a group exceed what the parity can restore.
  counters[4 + 4] ^= 1;           // the counter of the first block
  counters[4 + kBlock + 4] ^= 1;  // and of the second
  EXPECT_EQ(Unprotected(counters, 2, back), kStreamDamaged);
}

TEST(VSecuredBlock, FillsFromWhatRemainsAndSealsOnWriting) {
  // Marker, fill and digest take 4 + 4 + 16 = 24 bytes, leaving 2024 for the payload. A block of
  // 24 bytes would have no payload, which is why it is refused below.
  VSecuredBlock block(2048);
  EXPECT_EQ(block.GetPayloadLength(), 2024);
  Bytes source = TextLikeBytes(3000, 7);
  VPtrStream in(source.data(), 3000);
  in.OpenReading();
  // 1000 bytes remain after this position, fewer than the payload holds, so the fill becomes 1000
  // and the call still answers 0.
  in.SetPos(2000);
  EXPECT_EQ(block.FillFrom(&in), 0);
  EXPECT_EQ(block.GetFill(), 1000);
  EXPECT_EQ(block.GetCounter(), 1);
  EXPECT_EQ(block.FillFrom(nullptr), kStreamNoData);
  VSecuredBlock none(24);
  EXPECT_EQ(none.FillFrom(&in), kStreamNoMemory);

  TbHandle h = nullptr;
  VHandleStream out(&h);
  out.OpenWriting();
  EXPECT_EQ(block.WriteTo(out), 0);
  out.CloseWriting(true);
  // Writing empties the block, so the expected fill of 1000 is set by hand below. That the digest
  // matches it also shows that the refused null source left the earlier content in place.
  EXPECT_EQ(block.GetFill(), 0);
  Bytes written = BytesOfHandle(h);
  ASSERT_EQ(written.size(), 2048u);
  int32_t fill = 1000;
  uint8_t digest[16];
  SecuredDigest(written.data() + 8, 2024, &fill, 4, digest);
  EXPECT_TRUE(VChecksumMD5::SameDigest(digest, written.data() + 2032));
  TbDisposeHandle(h);
}

}  // namespace
