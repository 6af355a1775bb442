// Index records and their page tables in the data file, the index page caches and the build queue.
#include "server/engine/IndexStorage.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

// The first word is written as a byte, which puts the 3 at the lowest address whatever the byte
// order. The words not set stay zero, so two descriptions made for the same table and field are
// equal.
IndexDescription DescriptionOf(int16_t table, int16_t field) {
  IndexDescription d{};
  reinterpret_cast<uint8_t*>(d.words)[0] = 3;
  d.words[1] = field;
  d.words[2] = table;
  return d;
}

class IndexStorageTest : public EngineFixture {
 protected:
  // A page of the index in its own blocks, its address stored.
  void StorePage(int16_t index, int32_t page) {
    // A failed ASSERT leaves this helper but not the test that called it, so a test goes on after
    // a page that could not be stored.
    const int32_t address = AllocateDataBlocks(512, kAnySegment);
    ASSERT_GE(address, 0);
    ASSERT_EQ(SetIndexPageAddress(page, index, address, 512), 0);
  }
};

TEST_F(IndexStorageTest, PageNumbersFindTheirDirectoryPages) {
  const int16_t index = CreateIndexRecord(kFieldLong, DescriptionOf(1, 1), 0);
  ASSERT_EQ(index, 1);
  // Pages 0 to 512 are 513 pages, the fewest that need a second directory page: 511 is the last
  // entry of directory page 0, and 512 / 512 = 1 starts the next.
  for (int32_t page = 0; page <= 512; ++page) StorePage(index, page);
  IndexRecord* r = IndexRecordOf(index);
  EXPECT_EQ(r->pageCount, 513);
  EXPECT_GT(reinterpret_cast<int32_t*>(*r->loadedTop)[1], 8714) << "page 512 made directory page 1";
  int32_t size = 0;
  EXPECT_GT(GetIndexPageAddress(512, index, &size), 0);
  EXPECT_EQ(size, 512);
  EXPECT_EQ(GetIndexPageAddress(513, index, &size), -1);
  // 600 lies past the 513 pages present and would leave a gap. 262144 is 512 * 512, the first
  // number that 512 directory pages of 512 entries cannot hold, and has an error of its own.
  EXPECT_EQ(SetIndexPageAddress(600, index, 0, 512), kEngineIndexPageOutOfRange);
  EXPECT_EQ(SetIndexPageAddress(262144, index, 0, 512), kEngineNoMoreNumbers);
  Reopen();
  EXPECT_EQ(IndexCount(), 1);
  EXPECT_EQ(IndexRecordOf(1)->pageCount, 513);
  EXPECT_EQ(IndexRecordOf(1)->keyType, kFieldLong);
  EXPECT_GT(GetIndexPageAddress(300, 1, &size), 0) << "read back through the page table on disk";
  ExpectAgrees();
}

TEST_F(IndexStorageTest, ARemovedIndexGivesItsPagesAndItsNumberBack) {
  const int16_t first = CreateIndexRecord(kFieldAlpha, DescriptionOf(1, 2), 20);
  for (int32_t page = 0; page < 10; ++page) StorePage(first, page);
  // Taken while the ten pages are in place: if the new index took fresh blocks instead of the
  // freed ones, the segment's end would move.
  const int32_t end = Segment(1)->end;
  DeleteIndexPages(first);
  EXPECT_EQ(IndexRecordOf(first)->keyType, kRemovedIndexType);
  EXPECT_EQ(CreateIndexRecord(kFieldReal, DescriptionOf(1, 3), 0), first) << "the removed record is taken again";
  EXPECT_EQ(Segment(1)->end, end) << "its freed blocks served the new one";
  ExpectAgrees();
}

TEST_F(IndexStorageTest, KeysPerPageAreBoundedTo128And256) {
  struct Case {
    uint8_t type;
    int16_t alphaLength;
    int16_t keys;
  };
  // Integer sits at the upper bound of 256, the 80-character text and the picture at the lower
  // bound of 128. The other three lie between the bounds.
  const Case cases[] = {{kFieldInteger, 0, 256}, {kFieldAlpha, 80, 128}, {kFieldAlpha, 10, 170},
                        {kFieldReal, 0, 184},    {kFieldLong, 0, 254},    {kFieldPicture, 0, 128}};
  for (const Case& c : cases) EXPECT_EQ(KeysPerIndexPage(c.type, c.alphaLength), c.keys) << int(c.type);
}

TEST_F(IndexStorageTest, QueuingTheSameIndexTwiceKeepsOneEntry) {
  const int16_t index = CreateIndexRecord(kFieldLong, DescriptionOf(2, 4), 0);
  // The length is compared with this starting value, so the test does not depend on what was
  // queued before.
  const int32_t before = IndexBuildQueueLength();
  EXPECT_TRUE(QueueIndexBuild(index));
  EXPECT_FALSE(QueueIndexBuild(index));
  EXPECT_EQ(IndexBuildQueueLength(), before + 1);
  EXPECT_TRUE(IndexDescriptionsEqual(DescriptionOfIndex(index), DescriptionOf(2, 4)));
  EXPECT_FALSE(IndexDescriptionsEqual(DescriptionOfIndex(index), DescriptionOf(2, 3)));
  // This empties the whole queue, not just the entry added here, so the length is tested against 0
  // and not against the earlier value.
  DeleteQueuedIndexPages();
  EXPECT_EQ(IndexBuildQueueLength(), 0);
  EXPECT_EQ(IndexRecordOf(index)->keyType, kRemovedIndexType);
}

TEST_F(IndexStorageTest, CachedAndProcessPagesAreKeptPerIndex) {
  const int16_t index = CreateIndexRecord(kFieldLong, DescriptionOf(1, 1), 0);
  // The page starts cleared, and its first two bytes are its use count: 0 here, 1 after the put, 2
  // after the get that passes true.
  TbHandle page = CacheNewHandleClear(512, kCacheBlockIndex);
  ASSERT_TRUE(PutCachedIndexPage(700, index, page));
  EXPECT_EQ(GetCachedIndexPage(700, index, true), page);
  int16_t use;
  std::memcpy(&use, *page, 2);
  EXPECT_EQ(use, 2) << "raised when put and when asked";
  RemoveCachedIndexPage(700, index);
  EXPECT_EQ(GetCachedIndexPage(700, index, false), nullptr);
  EngineStartTransaction(false);
  TbHandle copy = CacheNewHandleClear(512, kCacheBlockIndex);
  // The process's table takes the handle as an integer, and 0 is its answer for no page.
  ASSERT_TRUE(PutProcessIndexPage(3, index, reinterpret_cast<intptr_t>(copy)));
  EXPECT_EQ(GetProcessIndexPage(3, index), reinterpret_cast<intptr_t>(copy));
  RemoveProcessIndexPage(3, index);
  EXPECT_EQ(GetProcessIndexPage(3, index), 0);
  EngineCancelTransaction();
}

TEST_F(IndexStorageTest, KeyTextsCompareByTheLanguagesOrder) {
  // The length byte is a literal of its own because a hex escape takes as many hex digits as
  // follow: "\x03abc" would be read as one escape, not a length and three letters.
  const unsigned char a[] = "\x03" "abc", b[] = "\x03" "abd", upper[] = "\x03" "ABD", shorter[] = "\x02" "ab";
  EXPECT_EQ(CompareKeyTexts(a, b, 0), -1);
  EXPECT_EQ(CompareKeyTexts(b, a, 0), 1);
  // By byte values 'A' (0x41) comes before 'a' (0x61) and the answer would be 1. Here c before d
  // decides, and case is not reached.
  EXPECT_EQ(CompareKeyTexts(a, upper, 0), -1) << "letters first, their case only when all else is equal";
  EXPECT_EQ(CompareKeyTexts(shorter, a, 0), -1);
  EXPECT_EQ(CompareKeyTexts(a, a, 0), 0);
}

}  // namespace
