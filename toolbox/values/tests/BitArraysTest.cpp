/*
 * Checks the searches and counts over bit arrays, mostly on a whole allocation page. Page builds
 * the input by setting ranges of bits. Two kinds of state cross calls: the length of a clear run
 * carried from one page to the next, and the position of a set-bit walk that is done in pieces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolbox/values/BitArrays.h"

namespace {

// A 4096-bit allocation page with chosen bits set.
class Page {
 public:
  Page() { std::memset(fBytes, 0, sizeof fBytes); }
  Page& Set(int32_t first, int32_t last) {
    // Bits are numbered from the lowest bit of each byte: bit 10 is the value 4 in byte 1.
    for (int32_t i = first; i <= last; ++i) fBytes[i >> 3] |= uint8_t(1 << (i & 7));
    return *this;
  }
  Page& Set(int32_t bit) { return Set(bit, bit); }
  const uint8_t* Bytes() const { return fBytes; }

 private:
  uint8_t fBytes[kAllocationPageBits / 8];
};

TEST(BitArrays, FindClearRunCases) {
  struct Case {
    const char* what;
    Page page;
    // carried is the clear run that ended the previous page, and runLength is what the call leaves
    // in its place.
    int32_t carried, wanted, start, runLength;
  };
  // A start of -1 means that the run began before this page: 3 carried bits and bits 0 to 4 make
  // 8. When no run is long enough, the answer is the one open at the page's end, with start 4096
  // and length 0 if there is none.
  const Case kCases[] = {
      {"run between set bits", Page().Set(0, 3).Set(10), 0, 4, 4, 6},
      {"run carried from the previous page", Page().Set(5), 3, 4, -1, 8},
      {"run open at the end of the page", Page().Set(0, 4089), 0, 10, 4090, 6},
      {"empty page counts whole words", Page(), 0, 100, 0, 128},
      {"page ending with a set bit", Page().Set(4095), 0, 5000, 4096, 0},
      {"carried run too short, the next one counted by whole bytes and words", Page().Set(0), 3, 4, 1, 63},
      {"full page", Page().Set(0, 4095), 7, 1, -1, 7},
  };
  for (const Case& c : kCases) {
    int32_t run = c.carried;
    EXPECT_EQ(FindClearRun(c.page.Bytes(), &run, c.wanted), c.start) << c.what;
    EXPECT_EQ(run, c.runLength) << c.what;
  }
}

TEST(BitArrays, LongestClearRun) {
  EXPECT_EQ(LongestClearRun(Page().Bytes()), 4096);
  EXPECT_EQ(LongestClearRun(Page().Set(0, 4095).Bytes()), 0);
  // Bits 2001 to 4095 make 2095, longer than the 1899 between the two set bits.
  EXPECT_EQ(LongestClearRun(Page().Set(100).Set(2000).Bytes()), 2095);
  // The clear bits at the two ends are not joined into one run.
  EXPECT_EQ(LongestClearRun(Page().Set(1, 4094).Bytes()), 1);
}

TEST(BitArrays, CountAndFindSetBits) {
  const uint8_t bytes[] = {255, 1};
  // Eight bits of the first byte and one among the low four of the second.
  EXPECT_EQ(CountSetBits(bytes, 12), 9);
  EXPECT_EQ(CountSetBits(bytes, 7), 7);
  EXPECT_EQ(CountSetBits(bytes, 0), 0);
  const uint8_t sparse[] = {0, 4};
  EXPECT_EQ(FindNextSetBit(sparse, 0, 16), 10);
  EXPECT_EQ(FindNextSetBit(sparse, 11, 16), -1);
  // The end is exclusive, so bit 10 is out of range here.
  EXPECT_EQ(FindNextSetBit(sparse, 0, 10), -1);
  Page far = Page().Set(3000);
  EXPECT_EQ(FindNextSetBit(far.Bytes(), 1, 4096), 3000);
}

TEST(BitArrays, ListNthAndContinueAgree) {
  Page page = Page().Set(2).Set(9).Set(40, 42).Set(4095);
  std::vector<int32_t> listed(10);
  ASSERT_EQ(ListSetBits(page.Bytes(), listed.data(), 4096), 6);
  const int32_t expected[] = {2, 9, 40, 41, 42, 4095};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(listed[i], expected[i]) << "set bit " << i;
    EXPECT_EQ(NthSetBit(page.Bytes(), i), expected[i]) << "set bit " << i;
  }

  // A walk in two pieces: three numbers, then three more from where the first piece stopped.
  const uint8_t* cursor = page.Bytes();
  int16_t bitPosition = 0;
  // The walk keeps its running bit number in this global, so it must be 0 before a new walk
  // begins.
  SetBitWalkNumber = 0;
  int32_t walked[6];
  ContinueSetBits(&cursor, &bitPosition, walked, 3);
  // The third number was 40, the lowest bit of byte 5. The walk therefore resumes at bit 1 of that
  // byte, which is number 41.
  EXPECT_EQ(cursor, page.Bytes() + 5);
  EXPECT_EQ(bitPosition, 1);
  EXPECT_EQ(SetBitWalkNumber, 41);
  ContinueSetBits(&cursor, &bitPosition, walked + 3, 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(walked[i], expected[i]) << "walked bit " << i;
}

}  // namespace
