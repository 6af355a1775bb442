/*
 * Checks blob compression at three levels: single blocks through a BlockCoder, whole handles
 * through CompressBlobHandle and ExpandBlobHandle, and the language commands above them. A
 * container is a 12-byte head (tag, method, expanded length, high byte first) followed by chunks
 * of at most 32,000 expanded bytes, each behind a 16-byte head. The tests compute their offsets
 * from these sizes, so a change of the layout has to be carried into them. Wordy gives input that
 * compresses and Random gives input that is stored raw, which picks the path through the coder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "language/commands/BlobCompressionCommands.h"
#include "language/commands/BlockChecksum.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CompressedBlob.h"
#include "platform/porting/TbMemory.h"
#include "tests/AllocationProbe.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An empty blob becomes a handle of size 0, and the copy is skipped because data() of an empty
// vector may be null. The caller disposes of the handle.
TbHandle HandleOf(const Bytes& data) {
  TbHandle h = TbNewHandle(int32_t(data.size()));
  if (!data.empty()) std::memcpy(*h, data.data(), data.size());
  return h;
}

Bytes BytesOf(TbHandle h) {
  auto n = size_t(TbGetHandleSize(h));
  return Bytes(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + n);
}

// Reads four bytes as the container stores them, high byte first: 00 00 7D 01 gives 32001. There
// is no bounds check, so the caller must know that at + 3 lies inside.
uint32_t Big32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Strings five short words together in an order fixed by the seed, so each run gets the same
// compressible bytes. The loop may overshoot n by part of a word, and the resize cuts it to size.
Bytes Wordy(size_t n) {
  Bytes data;
  const char* words[] = {"alpha ", "beta ", "gamma\n", "delta ", "42 "};
  std::mt19937 random(11);
  while (data.size() < n) {
    const char* w = words[random() % 5];
    data.insert(data.end(), w, w + std::strlen(w));
  }
  data.resize(n);
  return data;
}

Bytes Random(size_t n) {
  std::mt19937 random(12);
  Bytes data(n);
  for (auto& b : data) b = uint8_t(random());
  return data;
}

TEST(CompressedBlob, TheHeadSwapsBetweenStoredAndHostOrder) {
  const uint8_t stored[12] = {'J', 'i', 'V', 'a', 'L', 'Z', '3', 'a', 0, 0, 0x7D, 0x01};
  CompressionHeader header;
  std::memcpy(&header, stored, sizeof header);
  SwapCompressionHeader(&header);
  EXPECT_EQ(header.tag, kBlobTag);
  EXPECT_EQ(header.method, kBlobMethodLZ3a);
  EXPECT_EQ(header.length, 32001u);
  SwapCompressionHeader(&header);
  EXPECT_EQ(std::memcmp(&header, stored, sizeof stored), 0);
}

// A raw chunk whose head would reach the unread input in the same block pushes the input on;
// both positions and the bytes left move, and the chunk reads back.
TEST(CompressedBlob, BlocksMoveTheirPositionsAndAStoredHeadNeverOverwritesInput) {
  for (int32_t method : {kBlobLZSS, kBlobLZ3a}) {
    Bytes data = Random(3000);
    // The input starts 8 bytes in, but a raw chunk puts a 16-byte head before its data: 16 + 1000
    // bytes of output would end at 1016, past the next unread byte at 1008. The 32 spare bytes at
    // the end give the unread input room to move.
    Bytes buffer(8 + 3000 + 16 + 16, 0);
    std::memcpy(buffer.data() + 8, data.data(), data.size());
    BlockCoder coder;
    ASSERT_EQ(BlockCoderOpen(&coder, method), 0);
    Bytes work(64000);
    uint8_t* source = buffer.data() + 8;
    uint8_t* destination = buffer.data();
    int32_t left = 3000;
    CompressBlock(&coder, &source, &destination, work.data(), 1000, &left);
    EXPECT_EQ(left, 2000) << method;
    EXPECT_EQ(destination - buffer.data(), 16 + 1000) << method;
    // Reading 1000 bytes alone would leave the source at 1008; the 16 more are the distance the
    // unread 2000 bytes were moved.
    EXPECT_EQ(source - buffer.data(), 8 + 16 + 1000) << method;
    EXPECT_EQ(Big32(buffer, 0), 1000u);
    EXPECT_EQ(Big32(buffer, 12), 0u) << "stored";
    EXPECT_EQ(std::memcmp(source, data.data() + 1000, 2000), 0) << "the rest moved whole";

    const uint8_t* block = buffer.data();
    Bytes out(1000);
    uint8_t* into = out.data();
    EXPECT_EQ(ExpandBlock(&coder, &block, int32_t(buffer.size()), &into, work.data(), 1000), 0) << method;
    EXPECT_EQ(block, buffer.data() + 16 + 1000);
    EXPECT_EQ(into, out.data() + 1000);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin())) << method;

    // The chunk's head stays as it was, so the failure must come from the checksum over the stored
    // bytes. The pointers are set back because the first call moved them on.
    buffer[16 + 5] ^= 1;  // one stored byte changed
    block = buffer.data();
    into = out.data();
    EXPECT_EQ(ExpandBlock(&coder, &block, int32_t(buffer.size()), &into, work.data(), 1000),
              kBlobStoredChecksumWrong);
    BlockCoderClose(&coder);
  }
}

TEST(CompressedBlob, BothMethodsRoundTripWithTheHeadTheyName) {
  struct Case { int32_t method; uint32_t code; size_t size; };
  // 255 is the shortest size that gets compressed, 64000 fills two chunks exactly, 100001 leaves a
  // last chunk of 4001 bytes, and the unknown method 7 falls back to LZSS.
  const Case kCases[] = {{kBlobLZSS, kBlobMethodLZSS, 255},   {kBlobLZSS, kBlobMethodLZSS, 64000},
                         {kBlobLZSS, kBlobMethodLZSS, 100001}, {kBlobLZ3a, kBlobMethodLZ3a, 255},
                         {kBlobLZ3a, kBlobMethodLZ3a, 100001}, {7, kBlobMethodLZSS, 1000}};
  for (const auto& c : kCases) {
    Bytes data = Wordy(c.size);
    TbHandle h = HandleOf(data);
    int32_t length = CompressBlobHandle(c.method, h);
    ASSERT_GT(length, 0) << c.size;
    EXPECT_EQ(length, TbGetHandleSize(h));
    Bytes container = BytesOf(h);
    EXPECT_EQ(Big32(container, 0), kBlobTag);
    EXPECT_EQ(Big32(container, 4), c.code);
    EXPECT_EQ(Big32(container, 8), uint32_t(c.size));
    int32_t method = -1, current = -1, expanded = -1;
    // This call gives the current size before the expanded one; CmdGetBlobCompressionInfo takes
    // the two in the opposite order.
    GetCompressionInfo(h, &method, &current, &expanded);
    EXPECT_EQ(method, c.method == kBlobLZ3a ? kBlobLZ3a : kBlobLZSS);
    EXPECT_EQ(current, length);
    EXPECT_EQ(expanded, int32_t(c.size));
    EXPECT_EQ(ExpandBlobHandle(h), int32_t(c.size));
    EXPECT_EQ(BytesOf(h), data) << "method " << c.method << ", " << c.size << " bytes";
    TbDisposeHandle(h);
  }
}

TEST(CompressedBlob, ChunksOfWholeAndPartSize) {
  Bytes data = Wordy(64000);
  TbHandle h = HandleOf(data);
  ASSERT_GT(CompressBlobHandle(kBlobLZSS, h), 0);
  Bytes c = BytesOf(h);
  uint32_t first = Big32(c, 12);
  size_t second = 12 + 16 + first;
  ASSERT_LT(second + 16, c.size());
  uint32_t secondStored = Big32(c, second);
  EXPECT_EQ(second + 16 + secondStored, c.size()) << "two whole chunks and no remainder";
  TbDisposeHandle(h);

  Bytes odd = Random(32001);
  h = HandleOf(odd);
  ASSERT_GT(CompressBlobHandle(kBlobLZSS, h), 0);
  c = BytesOf(h);
  EXPECT_EQ(c.size(), 12 + 2 * 16 + 32001u) << "incompressible data: 12 + 16 per chunk more";
  EXPECT_EQ(Big32(c, 12 + 16 + 32000), 1u) << "the second chunk holds one byte";
  EXPECT_EQ(Big32(c, 12 + 12), 0u) << "stored raw";
  EXPECT_EQ(ExpandBlobHandle(h), 32001);
  EXPECT_EQ(BytesOf(h), odd);
  TbDisposeHandle(h);
}

TEST(CompressedBlob, ShortBlobsAreNotCompressed) {
  TbHandle h = HandleOf(Wordy(254));
  EXPECT_EQ(CompressBlobHandle(kBlobLZSS, h), kBlobTooShortToCompress);
  EXPECT_EQ(TbGetHandleSize(h), 254);
  TbDisposeHandle(h);
}

TEST(CompressedBlob, DamageIsFoundByTheHeadAndTheChecksums) {
  Bytes data = Wordy(70000);
  Bytes stored = Random(2000);
  struct Case { const Bytes* data; size_t at; uint8_t flip; int32_t expected; };
  // Each case flips one bit after compression. Offsets 12 to 27 are the first chunk's head, and
  // its stored bytes start at 28. The checksum of the stored bytes and that of the expanded bytes
  // have different codes, so a case shows which check caught the damage.
  const Case kCases[] = {
      {&data, 0, 1, kBlobNotAContainer},        // tag
      {&data, 7, 1, kBlobUnknownMethod},        // method
      {&data, 12 + 16 + 5, 4, kBlobStoredChecksumWrong},  // compressed bytes
      {&data, 12 + 4, 1, kBlobExpandedChunkWrong},        // checksum of the expanded bytes
      {&stored, 12 + 16 + 5, 4, kBlobStoredChecksumWrong},  // a raw chunk's bytes
  };
  for (const auto& c : kCases) {
    TbHandle h = HandleOf(*c.data);
    ASSERT_GT(CompressBlobHandle(kBlobLZSS, h), 0);
    (*h)[c.at] = char((*h)[c.at] ^ c.flip);
    EXPECT_EQ(ExpandBlobHandle(h), c.expected) << "byte " << c.at;
    TbDisposeHandle(h);
  }
  // 27 bytes is one short of a container head and one chunk head, 12 + 16 = 28.
  TbHandle tiny = HandleOf(Bytes(27, 0));
  EXPECT_EQ(ExpandBlobHandle(tiny), kBlobNotAContainer);
  TbDisposeHandle(tiny);
  EXPECT_EQ(ExpandBlobHandle(nullptr), kBlobNoHandle);
}

void PutBig32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// A head whose length the chunks that follow cannot give: refused before the handle grows for it.
TEST(CompressedBlob, ALengthTheChunksCannotGiveIsRefusedBeforeTheHandleGrows) {
  // 30 bytes are a container head, one chunk head and the 2 stored bytes it announces, against an
  // expanded length of 2,000,000,000.
  Bytes tiny(30, 0);
  PutBig32(tiny, 0, kBlobTag);
  PutBig32(tiny, 4, kBlobMethodLZSS);
  PutBig32(tiny, 8, 2000000000);
  PutBig32(tiny, 12, 2);

  // 0xFFFFFF00 taken as a signed number is -256, so a signed comparison with the bytes left would
  // let it pass.
  Bytes runsPast = tiny;
  PutBig32(runsPast, 8, 100);
  PutBig32(runsPast, 12, 0xFFFFFF00u);

  Bytes stored = Random(64000);
  TbHandle h = HandleOf(stored);
  ASSERT_GT(CompressBlobHandle(kBlobLZSS, h), 0);
  Bytes whole = BytesOf(h);
  TbDisposeHandle(h);
  // Random data gives two raw chunks of 32000; the cut keeps the first alone (32028 bytes) while
  // the head still announces 64000.
  Bytes lastChunkCut(whole.begin(), whole.begin() + 12 + 16 + 32000);
  Bytes oneChunkMore = whole;
  // 64001 would need a third chunk of one byte, and the container ends after the second.
  PutBig32(oneChunkMore, 8, 64001);

  struct Case {
    const char* what;
    const Bytes* blob;
  };
  const Case kCases[] = {{"30 bytes announcing 2 GB", &tiny},
                         {"a chunk longer than the blob", &runsPast},
                         {"the last chunk cut off", &lastChunkCut},
                         {"a length one chunk beyond the chunks", &oneChunkMore}};
  for (const Case& c : kCases) {
    TbHandle blob = HandleOf(*c.blob);
    int32_t answer;
    int32_t refused;
    {
      // The probe lives for the expansion alone: the blob, up to 64044 bytes, is allocated before
      // it and the results are checked after it is gone, so neither counts.
      AllocationProbe probe(4096);
      answer = ExpandBlobHandle(blob);
      refused = probe.LargestRefused();
    }
    EXPECT_EQ(answer, kBlobNotAContainer) << c.what;
    EXPECT_EQ(refused, 0) << c.what;
    TbDisposeHandle(blob);
  }
}

TEST(BlobCompressionCommands, CompressOnlyWhatIsNotCompressedYet) {
  TbHandle h = HandleOf(Wordy(5000));
  EXPECT_TRUE(CmdCompressBlob(&h, 2));
  Bytes once = BytesOf(h);
  EXPECT_EQ(Big32(once, 4), kBlobMethodLZ3a);
  EXPECT_FALSE(CmdCompressBlob(&h, 2));
  EXPECT_EQ(BytesOf(h), once);
  TbDisposeHandle(h);

  // Method 2 asks for LZ3a; these numbers on either side of the known methods all end up as LZSS.
  for (int32_t method : {0, -1, 3}) {
    TbHandle other = HandleOf(Wordy(5000));
    EXPECT_TRUE(CmdCompressBlob(&other, method));
    EXPECT_EQ(Big32(BytesOf(other), 4), kBlobMethodLZSS) << "method " << method;
    TbDisposeHandle(other);
  }
  TbHandle small = HandleOf(Wordy(254));
  EXPECT_FALSE(CmdCompressBlob(&small, 1));
  TbDisposeHandle(small);
}

// A blob whose expansion fails keeps what it held: the variable's handle is replaced only when
// the expansion succeeded.
TEST(BlobCompressionCommands, AFailedExpansionReportsAndKeepsTheBlob) {
  Bytes data = Wordy(40000);
  TbHandle h = HandleOf(data);
  ASSERT_GT(CompressBlobHandle(kBlobLZSS, h), 0);
  (*h)[12 + 16 + 9] = char((*h)[12 + 16 + 9] ^ 0x10);
  Bytes damaged = BytesOf(h);
  BlobCommandReport report;
  EXPECT_FALSE(CmdExpandBlob(&h, &report));
  EXPECT_EQ(report.message, kBlobErrorMessage);
  EXPECT_EQ(report.code, kBlobErrorCode);
  EXPECT_EQ(BytesOf(h), damaged);
  TbDisposeHandle(h);

  TbHandle plain = HandleOf(Wordy(100));
  EXPECT_FALSE(CmdExpandBlob(&plain, &report));
  EXPECT_EQ(report.code, kBlobErrorCode) << "a blob that is not compressed";
  TbDisposeHandle(plain);

  h = HandleOf(data);
  ASSERT_TRUE(CmdCompressBlob(&h, 1));
  EXPECT_TRUE(CmdExpandBlob(&h, &report));
  // The same report still holds the earlier failure, so a successful call has to clear its
  // message.
  EXPECT_EQ(report.message, 0);
  EXPECT_EQ(BytesOf(h), data);
  TbDisposeHandle(h);
}

TEST(BlobCompressionCommands, InfoOfEmptyPlainAndCompressedBlobs) {
  int32_t method = -1, expanded = -1, current = -1;
  TbHandle empty = TbNewHandle(0);
  CmdGetBlobCompressionInfo(empty, &method, &expanded, &current);
  EXPECT_EQ(method, 0);
  EXPECT_EQ(expanded, 0);
  EXPECT_EQ(current, 0);
  TbDisposeHandle(empty);

  TbHandle h = HandleOf(Wordy(3000));
  CmdGetBlobCompressionInfo(h, &method, &expanded, &current);
  EXPECT_EQ(method, 0);
  EXPECT_EQ(expanded, 3000);
  EXPECT_EQ(current, 3000);
  ASSERT_TRUE(CmdCompressBlob(&h, 2));
  CmdGetBlobCompressionInfo(h, &method, &expanded, &current);
  EXPECT_EQ(method, 2);
  EXPECT_EQ(expanded, 3000);
  EXPECT_EQ(current, TbGetHandleSize(h));
  TbDisposeHandle(h);
}

}  // namespace
