/*
 * Checks the two chunk coders, LZSS and LZ3a, by expanding what they compress and comparing it
 * with the input, together with the block checksum and the Huffman tree builder. Seeded generators
 * and a shared set of samples supply the data. Damaged streams are expanded into buffers with 16
 * extra bytes of 0xEE, which must still be there afterwards. The LZSS functions run either on
 * their own or on a CompactCoder that the caller opens first and closes last; the LZ3a ones also
 * run on a work area the caller owns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "language/commands/BlockChecksum.h"
#include "language/commands/ChunkCoderLZ3a.h"
#include "language/commands/ChunkCoderLZSS.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/LzhHuffman.h"
#include "tests/MemoryBudget.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t n, uint32_t seed) {
  // The standard fixes the numbers this generator gives for a seed, so a failing sample comes back
  // byte for byte on the next run.
  std::mt19937 random(seed);
  Bytes data(n);
  for (auto& b : data) b = uint8_t(random());
  return data;
}

// Text-like data: words from a small vocabulary, so there are matches near and far.
Bytes WordyBytes(size_t n, uint32_t seed) {
  // The 11 in the draw below is the number of these words and has to change with the list. The
  // draw uses % because the library's distributions may give different numbers on different
  // platforms.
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

// The samples reach from a single byte to 32,768 and from data without useful matches (random) to
// data that is nothing but matches (zeros). The ramp repeats every 256 bytes, though no byte
// equals its neighbour.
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

// The expected value agrees with taking each byte in by exclusive-or and then rotating left by
// one: 0x61 gives 0xC2, with 0x62 that is 0xA0 and then 0x140, with 0x63 it is 0x123 and then
// 0x246. A length of 0 hands back the starting value.
TEST(ComputeBlockChecksum, FoldsWordsThenBytes) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(ComputeBlockChecksum(0, abc, 3), 0x246u);
  const uint8_t word[] = {0x80, 0, 0, 1};  // one big-endian word, rotated left once
  EXPECT_EQ(ComputeBlockChecksum(0, word, 4), 0x00000003u);
  EXPECT_EQ(ComputeBlockChecksum(0, word, 0), 0u);
}

TEST(ChunkCoderLZSS, EverySampleRoundTrips) {
  for (const auto& s : Samples()) {
    auto n = int32_t(s.data.size());
    // Room for twice the input and 64 bytes more, so that random data and the one-byte sample,
    // which grow when coded, are not refused for want of space.
    Bytes coded(size_t(2 * n + 64));
    int32_t c = CompressChunkLZSS(s.data.data(), n, coded.data(), int32_t(coded.size()));
    ASSERT_GT(c, 0) << s.name;
    Bytes back(static_cast<size_t>(n));
    // The expander is given the plain length as well as the coded one: the caller has to keep it
    // beside the chunk.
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
  // Random bytes do not shrink, so with a capacity equal to the input the coder must give up with
  // kCoderCannotFit and not write on.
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
  // The block's symbol count, high byte first.
  EXPECT_EQ(coded[0], 0);
  EXPECT_EQ(coded[1], 2);
  Bytes back(2);
  EXPECT_EQ(ExpandChunkLZSS(coded.data(), c, back.data(), 2), 2);
  EXPECT_EQ(back, same);
}

// Streams made by another -lh5- encoder, whose choices of matches, blocks and tables differ from
// this one's: 32,000 zeros, and the first 32,000 letters of the Fibonacci word over "a" and "b".
TEST(ChunkCoderLZSS, StreamsOfAnotherEncoderAreRead) {
  const Bytes zerosCoded = {
    0x00, 0x7E, 0x28, 0x08, 0x47, 0xFC, 0xBC, 0xEC, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C,
  };
  const Bytes fibonacciCoded = {
    0x00, 0x88, 0x43, 0x68, 0x60, 0x35, 0xFE, 0x09, 0xBF, 0x88, 0x9F, 0x19, 0x1A, 0x2D, 0x46, 0xCA,
    0x00, 0x10, 0x1A, 0x82, 0x26, 0xE2, 0x0D, 0x10, 0x05, 0xAC, 0x0B, 0x6D, 0xB4, 0xA9, 0x31, 0x35,
    0xA5, 0xB6, 0x5F, 0x7E, 0x39, 0x33, 0xD4, 0xD7, 0x83, 0xBF, 0x5B, 0x9F, 0x63, 0xA1, 0xFF, 0x68,
    0x4F, 0x06, 0x84, 0xF0, 0x0F, 0x34, 0x1A, 0x13, 0xC1, 0xA0, 0x1E, 0x68, 0x4F, 0x06, 0x80, 0x7A,
    0x78, 0x34, 0x1A, 0x13, 0xC1, 0xA0, 0x1E, 0x68, 0x4F, 0x06, 0x80, 0x79, 0xA1, 0x86, 0x13, 0x42,
    0x78, 0x34, 0x03, 0xCD, 0x09, 0xE0, 0xD0, 0x0F, 0x34, 0x1A, 0x13, 0xC0, 0x3C, 0xD0, 0x0F, 0x34,
    0x27, 0x83, 0x40, 0x3C, 0xD0, 0x68, 0x4F, 0x00, 0xF3, 0x43, 0x0C, 0x29, 0xE0, 0xD0, 0x9E, 0x01,
    0xE6, 0x83, 0x42, 0x78, 0x07, 0x9A, 0x0D, 0x09, 0xE0, 0xD0, 0x0F, 0x4F, 0x06, 0x83, 0x42, 0x78,
    0x34, 0x03, 0xCD, 0x09, 0xE0, 0xD0, 0x0F, 0x34, 0x27, 0x83, 0x42, 0x78, 0x34, 0x03, 0xCD, 0x09,
    0xE0, 0xD0, 0x0F, 0x34, 0x27, 0x83, 0x40, 0x3C, 0xD0, 0x0F, 0x34, 0x27, 0x83, 0x40, 0x3C, 0xD0,
    0x68, 0x4F, 0x00, 0xF3, 0x43, 0x0C, 0x26, 0x80, 0x79, 0xA0, 0x1E, 0x68, 0x34, 0x27, 0x80, 0x79,
    0xA0, 0xD0, 0x9E, 0x01, 0xE6, 0x86, 0x18, 0x4D, 0x06, 0x84, 0xF0, 0x0F, 0x34, 0x1A, 0x13, 0xC1,
    0xA0, 0x1E, 0x68, 0xF4, 0xF0,
  };
  // Each word is the last one followed by the one before it: b, ba, bab, babba, babbabab. The loop
  // passes 32,000 letters and the surplus is cut off below.
  std::string previous = "a", word = "b";
  while (word.size() < 32000) {
    std::string next = word + previous;
    previous = word;
    word = next;
  }
  const Bytes fibonacci(word.begin(), word.begin() + 32000);
  const struct {
    const char* name;
    const Bytes& coded;
    Bytes plain;
  } cases[] = {{"zeros", zerosCoded, Bytes(32000, 0)}, {"Fibonacci word", fibonacciCoded, fibonacci}};
  for (const auto& c : cases) {
    Bytes back(c.plain.size());
    EXPECT_EQ(ExpandChunkLZSS(c.coded.data(), int32_t(c.coded.size()), back.data(), int32_t(back.size())),
              int32_t(c.plain.size()))
        << c.name;
    EXPECT_TRUE(back == c.plain) << c.name << ": the expanded bytes differ";
  }
}

// The damage falls on bytes 2 to 25, behind the symbol count and where the tables begin. The value
// 1 + trial runs from 1 to 64 and is never 0, so each trial really changes its byte. A damaged
// stream may still expand to the full length with wrong bytes; what is ruled out is a short count
// or a write past the end.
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

// Log-like lines with a tenth of noise, as archived files are: literals, short and long matches,
// runs, and distances across the whole window.
Bytes LogBytes(size_t n, uint32_t seed) {
  static const char* kWords[] = {"Invoice", "Customer", "Delivery", "Payment", "Reminder", "Credit"};
  std::mt19937 random(seed);
  Bytes data;
  char line[128];
  while (data.size() < n) {
    // A tenth of the turns, not of the bytes: each of these adds 100 bytes of noise, more than the
    // longest line.
    if (random() % 10 == 0) {
      for (int i = 0; i < 100; ++i) data.push_back(uint8_t(random()));
      continue;
    }
    // The longest line takes 8 + 1 + 6 + 1 + 4 + 1 + 2 + 1 + 10 + 1 + 8 + 1 = 44 characters, well
    // inside the 128, so length counts characters that are all there.
    const int length = std::snprintf(line, sizeof line, "%s %u;%u.%02u;2024-%02u-%02u;%s\n", kWords[random() % 6],
                                     unsigned(random() % 900000), unsigned(random() % 10000),
                                     unsigned(random() % 100), unsigned(1 + random() % 12),
                                     unsigned(1 + random() % 28), kWords[random() % 6]);
    data.insert(data.end(), line, line + length);
  }
  data.resize(n);
  return data;
}

// Takes the hash so far and hands back the next, so that several pieces can be chained into one
// value. The exclusive-or comes before the multiplication, as in FNV-1a; the other order would
// change every print below.
uint64_t Fnv(uint64_t hash, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

// What the expander answers for a coded chunk and 40 damaged copies of it (bytes turned over,
// the input cut short, a length asked for beyond the original), folded into one value: each
// answer, and the bytes of each answer that claims the whole length. Bytes written before a
// refusal are left out: only a whole answer says what was expanded.
uint64_t ExpansionPrint(const Bytes& plain, uint32_t seed) {
  const auto n = int32_t(plain.size());
  Bytes coded(size_t(2 * n + 64));
  const int32_t c = CompressChunkLZSS(plain.data(), n, coded.data(), int32_t(coded.size()));
  // A failed compression answers 0, which no expected print equals, so the test fails.
  if (c <= 0) return 0;
  coded.resize(size_t(c));
  std::mt19937 random(seed);
  uint64_t hash = 0xcbf29ce484222325ull;
  // Trial 0 expands the sound stream. Trials 9, 19, 29 and 39 keep 9, 19, 29 and 39 fiftieths of
  // the input, and 8, 18, 28 and 38 ask for 1,000 bytes too many. The others alter one to four
  // bytes, trial 5 for example two, each with a value from 1 to 255 so that the byte hit does
  // change.
  for (int trial = 0; trial <= 40; ++trial) {
    Bytes input = coded;
    int32_t expected = n;
    if (trial % 10 == 9) input.resize(input.size() * size_t(trial) / 50);
    else if (trial % 10 == 8) expected = n + 1000;
    else if (trial > 0) for (int k = 0; k <= trial % 4; ++k) input[random() % input.size()] ^= uint8_t(1 + random() % 255);
    Bytes back(size_t(expected) + 16, 0xEE);
    const int32_t produced = ExpandChunkLZSS(input.data(), int32_t(input.size()), back.data(), expected);
    hash = Fnv(hash, reinterpret_cast<const uint8_t*>(&produced), sizeof produced);
    if (produced == expected) hash = Fnv(hash, back.data(), size_t(expected));
    for (size_t i = size_t(expected); i < back.size(); ++i) EXPECT_EQ(back[i], 0xEE) << "written past the end";
  }
  return hash;
}

// The expander's answers, sound input and damaged, stay those of its first plain byte-by-byte
// form on a varied corpus.
TEST(ChunkCoderLZSS, ExpansionAnswersStayTheSameOnAVariedCorpus) {
  // The prints rest on the compressor too, because the streams expanded are its own: a change in
  // how it picks matches or blocks alters them even if the expander is untouched.
  struct Case {
    const char* name;
    Bytes plain;
    uint64_t print;
  };
  Bytes runs;
  // Runs of 1 to 300 bytes, the letter changing from each to the next, so copies of many lengths
  // at distance 1.
  for (int i = 0; runs.size() < 32768; ++i) runs.insert(runs.end(), size_t(1 + i % 300), uint8_t('a' + i % 3));
  runs.resize(32768);
  Bytes shortPeriods;
  // The period grows by one every 2,048 bytes, from 1 to 16, which fills the 32,768 bytes exactly.
  // A match longer than its period overlaps itself, so the expander must copy bytes it has only
  // just written.
  for (size_t i = 0; i < 32768; ++i) shortPeriods.push_back(uint8_t("abcdefghijklmnop"[i % (1 + (i / 2048) % 16)]));
  const Case cases[] = {
      {"log lines", LogBytes(32768, 1), 0x6efa65e2f6223090ull},
      {"log lines, short", LogBytes(5000, 2), 0xf61eb2104aecf221ull},
      {"log lines, odd size", LogBytes(32767, 3), 0xa26789391e4817e2ull},
      {"words", WordyBytes(32768, 9), 0x517a7512d26c5c33ull},
      {"runs", runs, 0x53606aade3dd6b6full},
      {"short periods", shortPeriods, 0x04eee23a25974bcaull},
      {"random", RandomBytes(32768, 10), 0x119a320ca1cf0771ull},
      {"zeros", Bytes(32768, 0), 0x813665ec2cb0f119ull},
      {"one byte", Bytes{7}, 0x34d12495d7c01641ull},
  };
  // Each case gets the next seed, the first one 101. A case put in between would shift the seeds
  // of those after it and change their prints, so new ones belong at the end.
  uint32_t seed = 100;
  for (const Case& c : cases) {
    const uint64_t print = ExpansionPrint(c.plain, ++seed);
    EXPECT_EQ(print, c.print) << c.name << std::hex << ": 0x" << print;
  }
}

TEST(ChunkCoderLZSS, NoWorkMemoryAnswersMemoryFull) {
  Bytes words = WordyBytes(4000, 7);
  Bytes coded(9000);
  // Set after the vectors are made, so that the limit meets the coders' own work memory. The
  // expander is given zeros, not a real stream, and still has to answer for the memory.
  MemoryBudget budget(1000);
  EXPECT_EQ(CompressChunkLZSS(words.data(), 4000, coded.data(), 9000), kCoderNoMemory);
  EXPECT_EQ(ExpandChunkLZSS(coded.data(), 100, words.data(), 4000), kCoderNoMemory);
}

TEST(ChunkCoderLZSS, ACompactCoderOpenedWithoutMemoryAnswersMemoryFullAndClosesClean) {
  MemoryBudget budget(1000);
  CompactCoder coder;
  EXPECT_EQ(CompactCoderOpen(&coder), kCoderNoMemory);
  // Closing has to work on a coder whose opening failed, and must leave no pointer behind.
  CompactCoderClose(&coder);
  EXPECT_EQ(coder.finder, nullptr);
  EXPECT_EQ(coder.pending, nullptr);
}

// Compressing and expanding take turns on the same work memory, so whatever one chunk leaves in it
// must not disturb the next.
TEST(ChunkCoderLZSS, OneCoderServesManyChunks) {
  CompactCoder coder;
  ASSERT_EQ(CompactCoderOpen(&coder), 0);
  for (uint32_t seed : {1u, 2u, 3u}) {
    Bytes words = WordyBytes(20000, seed);
    Bytes coded(20000);
    int32_t c = CompressChunkLZSS(&coder, words.data(), 20000, coded.data(), 20000);
    ASSERT_GT(c, 0);
    Bytes back(20000);
    EXPECT_EQ(ExpandChunkLZSS(&coder, coded.data(), c, back.data(), 20000), 20000);
    EXPECT_EQ(back, words);
  }
  CompactCoderClose(&coder);
}

TEST(LzhHuffman, LengthsAreCappedAtSixteenBitsAndStayAPrefixCode) {
  uint16_t counts[40];
  uint32_t fib[2] = {1, 1};
  for (int i = 0; i < 40; ++i) {  // Fibonacci counts make a tree 39 levels deep
    // The cap keeps the count within 16 bits: the 24th Fibonacci number, 46,368, still fits, but
    // the 25th is 75,025.
    counts[i] = uint16_t(std::min<uint32_t>(fib[0], 60000));
    uint32_t next = fib[0] + fib[1];
    fib[0] = fib[1];
    fib[1] = next;
  }
  // These sixteen counts all stand at the cap of 60,000 and become 60,000 / 40 + 1 = 1,501.
  for (int i = 24; i < 40; ++i) counts[i] = uint16_t(counts[i] / 40 + 1);
  uint8_t lengths[40];
  uint16_t codes[40];
  ASSERT_GE(MakeHuffmanTree(40, counts, lengths, codes), 40);
  uint32_t kraft = 0;
  for (int i = 0; i < 40; ++i) {
    ASSERT_GE(lengths[i], 1);
    ASSERT_LE(lengths[i], 16);
    // A code of length L takes up 2^(16 - L) of the 65,536 patterns of 16 bits: 32,768 for length
    // 1, one for length 16. A sum of exactly 65,536 means that the capped lengths leave no pattern
    // unused and need none twice.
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
  // The control word follows a four-byte header, low byte first, and its flags are used from the
  // lowest bit: 0 for a literal, 1 for a copy. The three literals are therefore bytes 6 to 8 and
  // the copy starts at byte 9.
  uint16_t control = uint16_t(coded[4] | coded[5] << 8);
  EXPECT_EQ(control & 0xF, 0x8) << "three literals, then a copy item";
  EXPECT_EQ(coded[6], 0);
  // The low four bits hold the length less 3, so 15 is the longest copy they can give.
  EXPECT_EQ(coded[9] & 0x0F, 15) << "a copy of 18 bytes";
  Bytes back(1000);
  EXPECT_EQ(ExpandChunkLZ3a(coded.data(), c, back.data(), 1000), 1000);
  EXPECT_EQ(back, zeros);
}

TEST(ChunkCoderLZ3a, RandomDataTakesTheCopyForm) {
  Bytes random = RandomBytes(5000, 8);
  Bytes coded(5000 + kLZ3aOverrun);
  int32_t c = CompressChunkLZ3a(random.data(), 5000, coded.data(), int32_t(coded.size()));
  // The four-byte header and then the 5,000 bytes as they are; a first byte of 1 marks this form.
  EXPECT_EQ(c, 5004);
  EXPECT_EQ(coded[0], 1);
  EXPECT_EQ(std::memcmp(coded.data() + 4, random.data(), 5000), 0);
  Bytes back(5000);
  EXPECT_EQ(ExpandChunkLZ3a(coded.data(), c, back.data(), 5000), 5000);
  EXPECT_EQ(back, random);
}

// Nothing in the chunk comes before its first byte, so a copy there can only reach into the text
// the coder starts with. The 18 digits fill one copy of the greatest length.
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
    // A chunk in the copy form has no flags to turn over, and one under 8 bytes is too short for
    // this damage.
    if (coded[0] != 0 || c < 8) continue;
    Bytes damaged(coded.begin(), coded.begin() + c);
    damaged[4] ^= 0xFF;  // every flag of the first group turned over
    Bytes room(size_t(n) + 16, 0xEE);
    // Literals are now taken for copies and the other way round. That need not be noticed, so only
    // the count and the bytes behind the room are checked.
    int32_t produced = ExpandChunkLZ3a(damaged.data(), c, room.data(), n);
    EXPECT_LE(produced, n) << s.name;
    for (size_t i = size_t(n); i < room.size(); ++i) ASSERT_EQ(room[i], 0xEE) << s.name;
  }
}

// 100 zeros into 100 bytes are refused, although 1,000 zeros code to under 200. The other
// compressions here give the input's size plus kLZ3aOverrun.
TEST(ChunkCoderLZ3a, TooSmallADestinationIsRefused) {
  Bytes zeros(100, 0);
  Bytes coded(100);
  EXPECT_EQ(CompressChunkLZ3a(zeros.data(), 100, coded.data(), 100), kCoderCannotFit);
}

// The result of the call that brings its own work area is the measure: with 0x5A all through the
// caller's area, length and bytes must still be the same, so nothing found there may steer the
// matching.
TEST(ChunkCoderLZ3a, TheCallersWorkAreaIsStartedAfreshEachRun) {
  Bytes words = WordyBytes(6000, 4);
  Bytes own(6000 + kLZ3aOverrun);
  int32_t expected = CompressChunkLZ3a(words.data(), 6000, own.data(), int32_t(own.size()));
  ASSERT_GT(expected, 0);
  FastCoderWork work;
  std::memset(&work, 0x5A, sizeof work);  // left over from anything
  Bytes coded(6000 + kLZ3aOverrun);
  // These two calls answer 0 for success and hand the length back through the pointer; -1 shows
  // whether it was set.
  int32_t length = -1;
  ASSERT_EQ(FastCompress(&work, words.data(), 6000, coded.data(), int32_t(coded.size()), &length), 0);
  EXPECT_EQ(length, expected);
  EXPECT_TRUE(std::equal(coded.begin(), coded.begin() + length, own.begin()));
  Bytes back(6000);
  int32_t produced = -1;
  ASSERT_EQ(FastExpand(&work, coded.data(), length, back.data(), 6000, &produced), 0);
  EXPECT_EQ(produced, 6000);
  EXPECT_EQ(back, words);
  // One byte too little room is refused outright, and produced goes back to 0, not to the part
  // that would have fitted.
  EXPECT_EQ(FastExpand(&work, coded.data(), length, back.data(), 5999, &produced), kCoderCannotFit);
  EXPECT_EQ(produced, 0);
}

}  // namespace
