/*
 * Tests the block heap by allocating and freeing, then checking addresses, block sizes and totals.
 * The fixture gives each of its tests a new heap with one chunk, so the positions of the first
 * blocks are predictable. The tests cover rounding, merging of free neighbours, the choice of a
 * free block, growth and its limits, and the procedure called on a shortage. A long random run
 * then combines allocation and freeing, and the last test deals with the shared heap behind
 * gBlockHeap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "toolbox/values/BlockHeap.h"

namespace {

class BlockHeapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(heap.Init()); }
  // Gives back the blocks that a test leaves allocated, so the tests need not free them one by
  // one.
  void TearDown() override { heap.FreeAllChunks(); }

  // Reads the header just before the data. The sign of the size is dropped, so this works for used
  // and for free blocks.
  static int32_t DataSizeOf(const void* data) {
    const auto* header = reinterpret_cast<const HeapBlockHeader*>(static_cast<const char*>(data) - kHeapHeaderSize);
    return header->size < 0 ? -header->size : header->size;
  }
  HeapStatistics Stats() const {
    HeapStatistics s;
    heap.GetStatistics(&s);
    return s;
  }

  BlockHeap heap{};
};

TEST_F(BlockHeapTest, RequestsAreRoundedToTheGrainAndTheSmallestDataArea) {
  struct Case { int32_t asked; int32_t taken; };
  // Sizes go up to a multiple of 8, so 33 becomes 40 and 100 becomes 104; small ones go up to the
  // minimum.
  const Case kCases[] = {{0, kHeapMinimumData}, {1, kHeapMinimumData}, {32, 32}, {33, 40}, {41, 48}, {100, 104}};
  for (const Case& c : kCases) {
    void* block = heap.Allocate(c.asked);
    ASSERT_NE(block, nullptr) << c.asked;
    EXPECT_EQ(DataSizeOf(block), c.taken) << "asked " << c.asked;
    // The size asked for is kept beside the rounded one.
    EXPECT_EQ(GetHeapBlockRequestedSize(block), c.asked);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHeapGrain, 0u);
  }
}

TEST_F(BlockHeapTest, AFreshHeapHasOneChunkWithOneFreeBlock) {
  HeapStatistics s = Stats();
  EXPECT_EQ(s.chunks, 1);
  EXPECT_EQ(s.blocks, 1);
  EXPECT_EQ(s.totalBytes, kHeapChunkUsable);
  EXPECT_EQ(s.largestFree, kHeapChunkUsable);
  EXPECT_EQ(heap.chunkCount, 1);
  EXPECT_TRUE(heap.IsGrowable());
}

TEST_F(BlockHeapTest, ARequestLargerThanAChunkGrowsTheHeapByExactlyThatSize) {
  void* block = heap.Allocate(65536);
  ASSERT_NE(block, nullptr);
  HeapStatistics s = Stats();
  EXPECT_EQ(s.chunks, 2);
  EXPECT_EQ(s.totalBytes, kHeapChunkUsable + 65536);
  EXPECT_EQ(DataSizeOf(block), 65536);
  EXPECT_EQ(heap.Validate(block), kHeapUsedDataStart);
}

TEST_F(BlockHeapTest, FreeingThreeNeighboursInAnyOrderLeavesOneBlock) {
  // The order starts sorted, so next_permutation goes through all six orders before the loop ends.
  std::vector<int> order = {0, 1, 2};
  do {
    heap.FreeAllChunks();
    ASSERT_TRUE(heap.Init());
    void* blocks[3] = {heap.Allocate(40), heap.Allocate(100), heap.Allocate(64)};
    // Without this used block, the third block would merge with the free rest of the chunk, and
    // one free block would remain instead of two.
    void* fence = heap.Allocate(8);
    ASSERT_NE(fence, nullptr);
    const int32_t sum = DataSizeOf(blocks[0]) + DataSizeOf(blocks[1]) + DataSizeOf(blocks[2]);
    for (int i : order) heap.Free(blocks[i]);
    EXPECT_EQ(heap.Validate(blocks[0]), kHeapFreeDataStart);
    // Merging three blocks turns two of the headers into data. The rounded sizes are 40, 104 and
    // 64, so the result is 208 plus two headers.
    EXPECT_EQ(DataSizeOf(blocks[0]), sum + 2 * kHeapHeaderSize) << order[0] << order[1] << order[2];
    EXPECT_EQ(Stats().freeBlocks, 2);  // the merged block and the rest of the chunk
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(BlockHeapTest, ValidateSaysWhatAnAddressDesignates) {
  char* used = static_cast<char*>(heap.Allocate(64));
  char* other = static_cast<char*>(heap.Allocate(64));
  const char* chunk = reinterpret_cast<const char*>(heap.firstChunk);
  // Validate sets this to the beginning of the data area or header that the address lies in.
  const void* start = nullptr;
  EXPECT_EQ(heap.Validate(used), kHeapUsedDataStart);
  EXPECT_EQ(heap.Validate(used + 4, &start), kHeapInsideUsedData);
  EXPECT_EQ(start, used);
  EXPECT_EQ(heap.Validate(used - kHeapHeaderSize), kHeapBlockHeaderStart);
  EXPECT_EQ(heap.Validate(used - 4, &start), kHeapInsideBlockHeader);
  EXPECT_EQ(start, used - kHeapHeaderSize);
  EXPECT_EQ(heap.Validate(chunk), kHeapChunkStart);
  EXPECT_EQ(heap.Validate(chunk + 8, &start), kHeapInsideChunkHeader);
  EXPECT_EQ(start, chunk);
  int outside = 0;
  EXPECT_EQ(heap.Validate(&outside), kHeapNotInChunk);

  heap.Free(used);
  // The block after it is still in use, so nothing merges and the freed data keeps its start.
  EXPECT_EQ(heap.Validate(used), kHeapFreeDataStart);
  EXPECT_EQ(heap.Validate(used + 4), kHeapInsideFreeData);
  EXPECT_EQ(heap.Validate(other), kHeapUsedDataStart);
}

TEST_F(BlockHeapTest, TheBestFittingFreeBlockIsTaken) {
  // Free blocks of 200, 96 and 136 bytes, each held apart by a used block.
  std::vector<void*> holes;
  for (int32_t size : {200, 96, 136}) {
    holes.push_back(heap.Allocate(size));
    // The small used block keeps neighbouring holes from merging when they are freed.
    ASSERT_NE(heap.Allocate(8), nullptr);
  }
  for (void* hole : holes) heap.Free(hole);
  // 120 bytes fit the holes of 200 and 136, and the smaller is taken although the other was made
  // first. Once it and the 96 are gone, 150 goes to the 200 rather than to the larger rest of the
  // chunk.
  EXPECT_EQ(heap.Allocate(120), holes[2]);
  EXPECT_EQ(heap.Allocate(96), holes[1]);
  EXPECT_EQ(heap.Allocate(150), holes[0]);
}

TEST_F(BlockHeapTest, ALimitCloseAboveTheTotalRefusesToGrow) {
  heap.limit = heap.totalBytes + 2000;
  EXPECT_EQ(heap.Allocate(70000), nullptr);
  EXPECT_EQ(Stats().chunks, 1);
  // A limit of 0 sets no bound, so the next refusal comes from the growable flag alone.
  heap.limit = 0;
  heap.SetGrowable(false);
  EXPECT_EQ(heap.Allocate(70000), nullptr);
  heap.SetGrowable(true);
  EXPECT_NE(heap.Allocate(70000), nullptr);
}

// The shortage procedure is a plain function and gets no heap, so it shares these variables with
// the test.
int32_t gShortageCalls = 0;
void* gReserve = nullptr;
BlockHeap* gShortageHeap = nullptr;

// Answers 1 when it has freed something and the request is worth another try, 0 when it has
// nothing left to give.
int32_t FreeTheReserve(int32_t) {
  ++gShortageCalls;
  if (!gReserve) return 0;
  gShortageHeap->Free(gReserve);
  gReserve = nullptr;
  return 1;
}

TEST_F(BlockHeapTest, TheShortageProcedureRunsUntilTheRequestFitsOrItGivesUp) {
  heap.SetGrowable(false);
  // Takes nearly the whole chunk, so that 1000 bytes fit only after the reserve is freed.
  gReserve = heap.Allocate(kHeapChunkUsable - 2 * (kHeapMinimumData + kHeapHeaderSize));
  ASSERT_NE(gReserve, nullptr);
  gShortageHeap = &heap;
  gShortageCalls = 0;
  EXPECT_EQ(heap.SetShortageProc(FreeTheReserve), nullptr);
  // Plain Allocate fails without calling the procedure; only AllocateWithRetry does so, as the
  // count of 1 below confirms.
  EXPECT_EQ(heap.Allocate(1000), nullptr);
  EXPECT_NE(heap.AllocateWithRetry(1000), nullptr);
  EXPECT_EQ(gShortageCalls, 1);
  // The block of 1000 bytes is still held, so a whole chunk cannot fit. The reserve is gone, and
  // the procedure's 0 ends the retries.
  EXPECT_EQ(heap.AllocateWithRetry(kHeapChunkUsable), nullptr);
  EXPECT_EQ(gShortageCalls, 2);
  // Setting a procedure answers the previous one, which was null the first time.
  EXPECT_EQ(heap.SetShortageProc(nullptr), FreeTheReserve);
}

TEST_F(BlockHeapTest, FreeingTwiceOrFreeingNullChangesNothing) {
  void* a = heap.Allocate(64);
  void* b = heap.Allocate(64);
  heap.Free(a);
  // Taken after the first free, so any effect of the second would show as a difference.
  const HeapStatistics before = Stats();
  heap.Free(a);
  heap.Free(nullptr);
  const HeapStatistics after = Stats();
  EXPECT_EQ(after.freeBlocks, before.freeBlocks);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  // The freed block fits exactly and is handed out again, which shows that it is still listed
  // properly.
  EXPECT_EQ(heap.Allocate(64), a);
  EXPECT_EQ(heap.Validate(b), kHeapUsedDataStart);
}

TEST_F(BlockHeapTest, NegativeAndHugeRequestsAreRefused) {
  EXPECT_EQ(heap.Allocate(-1), nullptr);
  // Rounding INT32_MAX up to a multiple of 8 would overflow a 32-bit size.
  EXPECT_EQ(heap.Allocate(INT32_MAX), nullptr);
}

// Random allocations and frees over several chunks, with many equal sizes: no block may overlap
// another (each keeps its fill pattern), and freeing everything leaves one free block per chunk.
TEST_F(BlockHeapTest, RandomWorkKeepsBlocksApartAndMergesBackCompletely) {
  // The fixed seed makes the sequence repeat, so a step number in a failure message can be
  // reproduced.
  std::mt19937 random(7);
  struct Live { unsigned char* data; int32_t size; unsigned char fill; };
  std::vector<Live> live;
  for (int step = 0; step < 6000; ++step) {
    // Three steps in five allocate, so the number of live blocks tends to grow and the heap needs
    // further chunks.
    if (live.empty() || random() % 5 < 3) {
      // A quarter of the requests range from 0 to 8999 bytes; the others are 16, 32, 48 or 64,
      // which gives the many equal sizes.
      const int32_t size = random() % 4 == 0 ? int32_t(random() % 9000) : int32_t(16 * (1 + random() % 4));
      auto* data = static_cast<unsigned char*>(heap.Allocate(size));
      ASSERT_NE(data, nullptr) << "step " << step;
      const auto fill = static_cast<unsigned char>(random());
      std::memset(data, fill, size_t(size));
      live.push_back({data, size, fill});
    } else {
      const size_t at = random() % live.size();
      const Live block = live[at];
      // Checked just before the free, while the pattern must still be whole. Another block written
      // over this one would have changed it.
      for (int32_t i = 0; i < block.size; ++i) ASSERT_EQ(block.data[i], block.fill) << "step " << step;
      heap.Free(block.data);
      live.erase(live.begin() + long(at));
    }
  }
  HeapStatistics s = Stats();
  EXPECT_GT(s.chunks, 1);
  EXPECT_EQ(s.usedBlocks, int32_t(live.size()));
  for (const Live& block : live) {
    EXPECT_EQ(heap.Validate(block.data), kHeapUsedDataStart);
    heap.Free(block.data);
  }
  s = Stats();
  EXPECT_EQ(s.usedBlocks, 0);
  EXPECT_EQ(s.freeBlocks, s.chunks);
  EXPECT_EQ(s.freeBytes, s.totalBytes);
}

TEST(ToolboxHeap, IsMadeOnceAndGivenBack) {
  // The shared heap may exist before this test runs, so it is deleted at the end only if this test
  // made it.
  const bool existed = gBlockHeap != nullptr;
  ASSERT_TRUE(CreateToolboxHeap());
  BlockHeap* heap = gBlockHeap;
  ASSERT_TRUE(CreateToolboxHeap());
  EXPECT_EQ(gBlockHeap, heap);
  void* block = heap->Allocate(10);
  EXPECT_TRUE(IsValidHeapBlock(block));
  // An address inside the data does not count as a block, even though it lies on the grain.
  EXPECT_FALSE(IsValidHeapBlock(static_cast<char*>(block) + 8));
  heap->Free(block);
  EXPECT_FALSE(IsValidHeapBlock(block));
  if (!existed) {
    DeleteToolboxHeap();
    EXPECT_EQ(gBlockHeap, nullptr);
  }
}

}  // namespace
