#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BlockChecksum.h"
#include "ChunkCoderLZ3a.h"
#include "ChunkCoderLZSS.h"
#include "CommandLibraryCodes.h"
#include "LzhHuffman.h"
#include "MemoryBudget.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes data(n);
  for (auto& b : data) b = uint8_t(random());
  return data;
}

// Text-like data: words from a small vocabulary, so there are matches near and far.
Bytes WordyBytes(size_t n, uint32_t seed) {
  static const char* kWords[] = {"record ", "table ", "field ", "index ", "journal ", "backup ",
                                 "segment ", "archive ", "\n", "0123456789 ", "selection "};
  std::mt19937 random(seed);
  Bytes data;
  while (data.size() < n) {
    const char* w = kWords[random() % 11];
    data.insert(data.end(), w, w + std::strlen(w));
  }
  data.resize(n);
  return data;
}

struct Sample {
  const char* name;
  Bytes data;
};

std::vector<Sample> Samples() {
  Bytes ramp(32768);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i);
  Bytes farRepeat = RandomBytes(8191, 7);
  farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.begin() + 3000);  // a match 8,191 back
  Bytes longRuns(20000, 'x');
  for (size_t i = 0; i < longRuns.size(); i += 700) longRuns[i] = 'y';
  return {{"one byte", Bytes{42}},
          {"three bytes", Bytes{'a', 'b', 'c'}},
          {"zeros", Bytes(32768, 0)},
          {"words", WordyBytes(32768, 1)},
          {"short words", WordyBytes(300, 2)},
          {"random", RandomBytes(32768, 3)},
          {"ramp", ramp},
          {"far repeat", farRepeat},
          {"long runs", longRuns},
          {"start text", Bytes(std::begin("123456789012345678123456789012345678"),
                               std::end("123456789012345678123456789012345678") - 1)}};
}

TEST(BlockChecksum, FoldsWordsThenBytes) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(BlockChecksum(0, abc, 3), 0x246u);
  const uint8_t word[] = {0x80, 0, 0, 1};  // one big-endian word, rotated left once
  EXPECT_EQ(BlockChecksum(0, word, 4), 0x00000003u);
  EXPECT_EQ(BlockChecksum(0, word, 0), 0u);
}

TEST(ChunkCoderLZSS, EverySampleRoundTrips) {
  for (const auto& s : Samples()) {
    auto n = int32_t(s.data.size());
    Bytes coded(size_t(2 * n + 64));
    int32_t c = CompressChunkLZSS(s.data.data(), n, coded.data(), int32_t(coded.size()));
    ASSERT_GT(c, 0) << s.name;
    Bytes back(static_cast<size_t>(n));
    EXPECT_EQ(ExpandChunkLZSS(coded.data(), c, back.data(), n), n) << s.name;
    EXPECT_EQ(back, s.data) << s.name;
  }
}

TEST(ChunkCoderLZSS, CompressesRepetitiveDataAndStopsAtItsCapacity) {
  Bytes words = WordyBytes(32768, 4);
  Bytes coded(65536);
  int32_t c = CompressChunkLZSS(words.data(), 32768, coded.data(), 65536);
  EXPECT_LT(c, 32768 / 3);
  Bytes zeros(32768, 0);
  EXPECT_LT(CompressChunkLZSS(zeros.data(), 32768, coded.data(), 65536), 100);
  Bytes random = RandomBytes(32768, 5);
  EXPECT_EQ(CompressChunkLZSS(random.data(), 32768, coded.data(), 32768), kCoderCannotFit);
}

// A block whose only symbol is one literal: the tables are sent as single symbols and every item
// takes no bits at all.
TEST(ChunkCoderLZSS, ASingleSymbolBlockIsReadBack) {
  Bytes same(2, 'q');
  Bytes coded(64);
  int32_t c = CompressChunkLZSS(same.data(), 2, coded.data(), 64);
  ASSERT_GT(c, 0);
  // 16-bit count 2, then 5+5 bits of the code-length table, 9+9 of the literal table, 4+4 of the
  // position table: 52 bits, padded to 7 bytes.
  EXPECT_EQ(c, 7);
  EXPECT_EQ(coded[0], 0);
  EXPECT_EQ(coded[1], 2);
  Bytes back(2);
  EXPECT_EQ(ExpandChunkLZSS(coded.data(), c, back.data(), 2), 2);
  EXPECT_EQ(back, same);
}

TEST(ChunkCoderLZSS, DamagedTablesAreRefusedAndNothingIsWrittenPastTheLength) {
  Bytes words = WordyBytes(32768, 6);
  Bytes coded(65536);
  int32_t c = CompressChunkLZSS(words.data(), 32768, coded.data(), 65536);
  ASSERT_GT(c, 0);
  int refused = 0;
  for (int trial = 0; trial < 64; ++trial) {
    Bytes damaged(coded.begin(), coded.begin() + c);
    damaged[2 + trial % 24] ^= uint8_t(1 + trial);
    Bytes back(32768 + 16, 0xEE);
    int32_t produced = ExpandChunkLZSS(damaged.data(), c, back.data(), 32768);
    if (produced < 0) ++refused;
    else EXPECT_EQ(produced, 32768);
    for (size_t i = 32768; i < back.size(); ++i) ASSERT_EQ(back[i], 0xEE) << "written past the end";
  }
  EXPECT_GT(refused, 0);
}

TEST(ChunkCoderLZSS, NoWorkMemoryAnswersMemoryFull) {
  Bytes words = WordyBytes(4000, 7);
  Bytes coded(9000);
  MemoryBudget budget(1000);
  EXPECT_EQ(CompressChunkLZSS(words.data(), 4000, coded.data(), 9000), kCoderNoMemory);
  EXPECT_EQ(ExpandChunkLZSS(coded.data(), 100, words.data(), 4000), kCoderNoMemory);
}

TEST(LzhHuffman, LengthsAreCappedAtSixteenBitsAndStayAPrefixCode) {
  uint16_t counts[40];
  uint32_t fib[2] = {1, 1};
  for (int i = 0; i < 40; ++i) {  // Fibonacci counts make a tree 39 levels deep
    counts[i] = uint16_t(std::min<uint32_t>(fib[0], 60000));
    uint32_t next = fib[0] + fib[1];
    fib[0] = fib[1];
    fib[1] = next;
  }
  for (int i = 24; i < 40; ++i) counts[i] = uint16_t(counts[i] / 40 + 1);
  uint8_t lengths[40];
  uint16_t codes[40];
  ASSERT_GE(MakeHuffmanTree(40, counts, lengths, codes), 40);
  uint32_t kraft = 0;
  for (int i = 0; i < 40; ++i) {
    ASSERT_GE(lengths[i], 1);
    ASSERT_LE(lengths[i], 16);
    kraft += 1u << (16 - lengths[i]);
  }
  EXPECT_EQ(kraft, 65536u);
}

TEST(ChunkCoderLZ3a, ThousandZerosStartWithThreeLiteralsThenCopies) {
  Bytes zeros(1000, 0);
  Bytes coded(1000 + kLZ3aOverrun);
  int32_t c = CompressChunkLZ3a(zeros.data(), 1000, coded.data(), int32_t(coded.size()));
  ASSERT_GT(c, 0);
  EXPECT_LT(c, 200);
  EXPECT_EQ(coded[0], 0);  // coded, not copied
  uint16_t control = uint16_t(coded[4] | coded[5] << 8);
  EXPECT_EQ(control & 0xF, 0x8) << "three literals, then a copy item";
  EXPECT_EQ(coded[6], 0);
  EXPECT_EQ(coded[9] & 0x0F, 15) << "a copy of 18 bytes";
  Bytes back(1000);
  EXPECT_EQ(ExpandChunkLZ3a(coded.data(), c, back.data(), 1000), 1000);
  EXPECT_EQ(back, zeros);
}

TEST(ChunkCoderLZ3a, RandomDataTakesTheCopyForm) {
  Bytes random = RandomBytes(5000, 8);
  Bytes coded(5000 + kLZ3aOverrun);
  int32_t c = CompressChunkLZ3a(random.data(), 5000, coded.data(), int32_t(coded.size()));
  EXPECT_EQ(c, 5004);
  EXPECT_EQ(coded[0], 1);
  EXPECT_EQ(std::memcmp(coded.data() + 4, random.data(), 5000), 0);
  Bytes back(5000);
  EXPECT_EQ(ExpandChunkLZ3a(coded.data(), c, back.data(), 5000), 5000);
  EXPECT_EQ(back, random);
}

TEST(ChunkCoderLZ3a, TheStartTextIsMatchedAtTheFirstPosition) {
  const char* text = "123456789012345678 and more text after it, long enough to search";
  auto n = int32_t(std::strlen(text));
  Bytes coded(size_t(n + kLZ3aOverrun));
  int32_t c = CompressChunkLZ3a(reinterpret_cast<const uint8_t*>(text), n, coded.data(), int32_t(coded.size()));
  ASSERT_GT(c, 0);
  EXPECT_EQ(coded[4] & 1, 1) << "the first item is a copy";
  EXPECT_EQ(coded[6] & 0x0F, 15);
  Bytes back(static_cast<size_t>(n));
  ASSERT_EQ(ExpandChunkLZ3a(coded.data(), c, back.data(), n), n);
  EXPECT_EQ(std::string(back.begin(), back.end()), text);
}

TEST(ChunkCoderLZ3a, EverySampleRoundTripsAndDamageStaysInside) {
  for (const auto& s : Samples()) {
    auto n = int32_t(s.data.size());
    Bytes coded(size_t(n + kLZ3aOverrun));
    int32_t c = CompressChunkLZ3a(s.data.data(), n, coded.data(), int32_t(coded.size()));
    ASSERT_GT(c, 0) << s.name;
    Bytes back(static_cast<size_t>(n));
    EXPECT_EQ(ExpandChunkLZ3a(coded.data(), c, back.data(), n), n) << s.name;
    EXPECT_EQ(back, s.data) << s.name;
    if (coded[0] != 0 || c < 8) continue;
    Bytes damaged(coded.begin(), coded.begin() + c);
    damaged[4] ^= 0xFF;  // every flag of the first group turned over
    Bytes room(size_t(n) + 16, 0xEE);
    int32_t produced = ExpandChunkLZ3a(damaged.data(), c, room.data(), n);
    EXPECT_LE(produced, n) << s.name;
    for (size_t i = size_t(n); i < room.size(); ++i) ASSERT_EQ(room[i], 0xEE) << s.name;
  }
}

TEST(ChunkCoderLZ3a, TooSmallADestinationIsRefused) {
  Bytes zeros(100, 0);
  Bytes coded(100);
  EXPECT_EQ(CompressChunkLZ3a(zeros.data(), 100, coded.data(), 100), kCoderCannotFit);
}

}  // namespace
