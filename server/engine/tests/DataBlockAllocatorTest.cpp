// Allocation and release of blocks in the data file's segments.
#include "server/engine/DataBlockAllocator.h"

#include <vector>

#include "server/engine/SegmentBitmaps.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Takes and frees runs of blocks in a data file made afresh by the fixture, and compares the
// addresses answered with the segment's end, its bitmap pages and the number of segments. Requests
// in bytes are rounded up to blocks of 128, on freeing as on taking, so a run must be freed with
// the size it was asked for. The later tests lower the segment's size limit to make it full, then
// watch whether a second segment is added. Tests that end with ExpectAgrees first free what they
// took, because the verification counts blocks that are marked in use but named by nothing.
class DataBlockAllocatorTest : public EngineFixture {};

TEST_F(DataBlockAllocatorTest, BlocksAreTakenAtTheEndAndFreedBlocksAreTakenAgain) {
  // A data file without tables has no free run below its end.
  ASSERT_EQ(CloseDataFile(), 0);
  // With no tables in the structure, the new file holds just its own first blocks, so the address
  // of the first allocation can be foretold.
  SetStructureCounts({});
  ASSERT_EQ(CreateNewDataFile(SpecOf("Bare.Q9D")), 0);
  const int32_t end = Segment(1)->end;
  const int32_t a = AllocateDataBlocks(300, kAnySegment);
  EXPECT_EQ(AddressSegment(a), 1);
  EXPECT_EQ(AddressOffset(a), end) << "no free run below the end";
  EXPECT_EQ(Segment(1)->end, end + 384) << "three blocks of 128";
  EXPECT_FALSE(AreDataBlocksFree(a, 300));
  const int32_t b = AllocateDataBlocks(100, kAnySegment);
  EXPECT_EQ(AddressOffset(b), end + 384);
  FreeDataBlocks(a, 300);
  EXPECT_TRUE(AreDataBlocksFree(a, 300));
  // 200 bytes need two blocks, 256 bytes, and the freed run has three, so the request fits at the
  // run's start and the end of the segment stays where it was.
  EXPECT_EQ(AllocateDataBlocks(200, kAnySegment), a) << "the freed run is found first";
  EXPECT_EQ(RoundToDataBlock(129), 256);
}

// Blocks taken one after the other fill the bitmap's words from the start, so that a search
// starts where the last found room; a run freed behind that place is found again, also after the
// file is opened again.
TEST_F(DataBlockAllocatorTest, RunsFreedBehindABulkLoadAreFoundAgain) {
  // The freed and found values are indexes into the list of blocks taken, not block numbers in the
  // file. They are all above 300, where the test has made sure that neighbours in the list are
  // also neighbours in the file.
  struct Case {
    const char* name;
    std::vector<int32_t> freed;  // of the blocks taken in order
    int32_t bytes;
    int32_t found;
    bool reopened;
  };
  // In the third case 384 bytes need three blocks side by side: 340 stands alone and is passed
  // over, while 500 to 502 make a run of exactly three.
  const Case kCases[] = {{"one block far behind", {305}, 128, 305, false},
                         {"two blocks side by side", {430, 431}, 256, 430, false},
                         {"a run too short, then one long enough", {340, 500, 501, 502}, 384, 500, false},
                         {"after the file is opened again", {377}, 128, 377, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The fixture has already set up a file for this test, so it is taken down first; each case
    // then starts with a bitmap that no earlier case has touched.
    TearDown();
    SetUp();
    std::vector<int32_t> taken;
    for (int32_t i = 0; i < 600; ++i) taken.push_back(AllocateDataBlocks(128, kAnySegment));
    // The fresh file's gaps are filled first; the last ones lie one after the other at its end.
    for (int32_t i = 301; i < 600; ++i) ASSERT_EQ(taken[size_t(i)], taken[size_t(i - 1)] + 128) << "one after the other";
    // The blocks are freed only after the reopening, so the search has to find a run whose blocks
    // were taken during the earlier opening.
    if (c.reopened) {
      ASSERT_EQ(FlushCache(), 0);
      Reopen();
    }
    for (int32_t i : c.freed) FreeDataBlocks(taken[size_t(i)], 128);
    EXPECT_EQ(AllocateDataBlocks(c.bytes, kAnySegment), taken[size_t(c.found)]);
    const int32_t next = AllocateDataBlocks(128, kAnySegment);
    EXPECT_TRUE(next == taken[size_t(c.freed.front())] || next > taken.back()) << "nothing in use is taken";
  }
}

TEST_F(DataBlockAllocatorTest, ALargeRequestSpansBitmapPages) {
  // A bitmap page has 512 bytes and so covers 4096 blocks. Even a file without tables uses 141 of
  // them, and 141 + 4091 = 4232 no longer fits in one page.
  const int32_t a = AllocateDataBlocks(4091 * 128, kAnySegment);
  ASSERT_GE(a, 0);
  const SegmentInfo* s = Segment(1);
  EXPECT_GE(s->pageCount, 2) << "the run crosses into a second bitmap page";
  const int32_t* pages = BitmapPageAddresses(const_cast<SegmentInfo*>(s));
  EXPECT_EQ(AddressOffset(pages[1]) % (8 * 128), 0) << "a new page is aligned to 8 blocks";
  EXPECT_GE(AddressOffset(pages[1]), AddressOffset(a) + 4091 * 128) << "placed after the run";
  // The new page's own 512 bytes, four blocks, must be marked in use, or a later allocation could
  // be laid over the bitmap.
  EXPECT_FALSE(AreDataBlocksFree(pages[1], 512));
  FreeDataBlocks(a, 4091 * 128);
  EXPECT_EQ(AllocateDataBlocks(4091 * 128, kAnySegment), a) << "the threshold of 1 finds the freed run again";
  FreeDataBlocks(a, 4091 * 128);
  ExpectAgrees();
}

TEST_F(DataBlockAllocatorTest, InsideATransactionNothingIsTakenButTheSystemRequest) {
  EngineStartTransaction(false);
  // The end is noted inside the transaction, so the comparison below shows that the refused
  // request did not move it.
  const int32_t end = Segment(1)->end;
  EXPECT_EQ(AllocateDataBlocks(100, kAnySegment), kTransactionAddress);
  EXPECT_EQ(Segment(1)->end, end);
  EXPECT_GE(AllocateDataBlocks(100, kSystemRequest), 0);
  EngineCancelTransaction();
}

TEST_F(DataBlockAllocatorTest, FreeingPastTheLastBitmapPageAnswersOutOfRange) {
  // Three bitmap pages cover 3 * 4096 blocks, so this offset is the first one beyond them, far
  // past what the small file of the fixture has pages for.
  FreeDataBlocks(MakeFileAddress(1, 4096 * 128 * 3), 128);
  EXPECT_EQ(EngineLastError, kEngineAddressOutOfRange);
  EXPECT_EQ(PendingEngineError(), kEngineAddressOutOfRange);
}

TEST_F(DataBlockAllocatorTest, AFullSegmentAnswersMinusOneWithoutTheAddSegmentOption) {
  // The segment may still grow by 65792 bytes, but the request below is for 1048576, so it cannot
  // be met here.
  Segment(1)->sizeLimit = Segment(1)->end + 65536 + 256;
  const int32_t count = SegmentCount();
  EXPECT_EQ(AllocateDataBlocksOrAddSegment(1 << 20, kAnySegment), -1);
  EXPECT_EQ(EngineLastError, kEngineDiskFull);
  EXPECT_EQ(SegmentCount(), count) << "'SGMA' is off: no segment added";
}

TEST_F(DataBlockAllocatorTest, AnAddedSegmentTakesWhatTheFirstCannot) {
  ASSERT_EQ(AddSegmentWhenFull(), 0);
  EXPECT_EQ(SegmentCount(), 2);
  // Naming segment 2 keeps the request out of segment 1, which still has room. The 1000 bytes take
  // eight blocks, 1024 bytes.
  const int32_t a = AllocateDataBlocks(1000, 2);
  EXPECT_EQ(AddressSegment(a), 2);
  EXPECT_EQ(AddressOffset(a), 17536) << "after the new segment's first page";
  ASSERT_EQ(FlushCache(), 0);
  FreeDataBlocks(a, 1000);
  Reopen();
  EXPECT_EQ(SegmentCount(), 2);
  ExpectAgrees();
}

// Either the engine's own switch or the one Database Properties keeps turns it on.
class AddSegmentSwitchTest : public DataBlockAllocatorTest, public ::testing::WithParamInterface<TbTypeCode> {};

TEST_P(AddSegmentSwitchTest, WithTheAddSegmentOptionAFullFileGetsASegment) {
  InitPseudoResources();
  const TbFileSpec structure = SpecOf("Options.Q9B");
  const int16_t file = CreatePseudoResFile(&structure, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
  ASSERT_NE(file, 0);
  // The option must be off before the resource is added; otherwise the test would not show that
  // this resource turns it on.
  ASSERT_FALSE(AddSegmentOptionOn());
  TbHandle option = TbNewHandle(1);
  **option = 1;
  // The parameter is the resource type, so the same one-byte value is tried under either type with
  // the same number.
  ASSERT_TRUE(AddPseudoResource(option, GetParam(), kAddSegmentOptionNumber));
  ASSERT_TRUE(AddSegmentOptionOn());
  Segment(1)->sizeLimit = Segment(1)->end + 65536 + 256;
  const int32_t address = AllocateDataBlocksOrAddSegment(1 << 20, kAnySegment);
  EXPECT_EQ(SegmentCount(), 2);
  EXPECT_EQ(AddressSegment(address), 2) << "the allocation is tried again in the new segment";
  FreeDataBlocks(address, 1 << 20);
  Segment(1)->sizeLimit = 0;
  ExpectAgrees();
  ClosePseudoResFile(file, false);
}

// Runs the test above twice, with one of the two switches set each time.
INSTANTIATE_TEST_SUITE_P(BothSwitches, AddSegmentSwitchTest, ::testing::Values(kAddSegmentOption, kAutomaticSegmentsSetting));

}  // namespace
