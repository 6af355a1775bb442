// The cache pool: blocks counted against its size, the fallback to ordinary handles, purging and
// the statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "server/index/CacheAllocation.h"
#include "server/index/CachePool.h"
#include "server/index/CacheStatistics.h"
#include "server/index/IndexState.h"
#include "platform/porting/TbMemory.h"

namespace {

// Each test gets a new pool of 65536 bytes, small enough that two or three blocks fill it; the
// sizes in the tests are chosen against that number.
class CachePoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AllocateCache(true, 64 * 1024)); }
  void TearDown() override { ReleaseCache(); }
};

TEST_F(CachePoolTest, BlocksCountAgainstThePoolAndAreHandlesLikeAnyOther) {
  TbHandle h = CacheNewHandle(1000, kCacheBlockTable);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(IsCacheHandle(h));
  EXPECT_EQ(CacheGetHandleSize(h), 1000);
  // 1000 is not a multiple of 16, so the block takes 63 steps of 16, which is 1008, while its own
  // size stays 1000.
  EXPECT_EQ(CacheBytesInUse(), 1008) << "capacity in steps of 16";
  (*h)[999] = 7;
  // Growing may move the block, so the byte is read through the handle again and not through a
  // pointer kept from before.
  EXPECT_EQ(CacheSetHandleSize(h, 3000), 0);
  EXPECT_EQ((*h)[999], 7) << "the contents move with the block";
  EXPECT_EQ(CacheHandleKind(h), kCacheBlockTable);
  EXPECT_EQ(CacheCountsOfKind(kCacheBlockTable).handles, 1);
  CacheDisposeHandle(h);
  EXPECT_EQ(CacheBytesInUse(), 0);
  EXPECT_EQ(CacheCountsOfKind(kCacheBlockTable).handles, 0);
}

TEST_F(CachePoolTest, ABlockThatMustGrowInAFullPoolMovesToOrdinaryMemoryWithItsContents) {
  TbHandle big = CacheNewHandle(60 * 1024, kCacheBlockTable);
  TbHandle page = CacheNewHandle(1000, kCacheBlockTable);
  ASSERT_TRUE(IsCacheHandle(big) && IsCacheHandle(page));
  std::memset(*page, 0x5A, 1000);
  // 61440 and 1008 bytes are taken, which leaves 3088, and neither block is marked purgeable, so
  // no room can be made for 8192.
  EXPECT_NE(CacheSetHandleSize(page, 8 * 1024), 0) << "the pool itself has no room";
  // Takes the address of the handle because the move to ordinary memory can replace the handle
  // itself; a copy held elsewhere would not follow it.
  ASSERT_EQ(CacheSetHandleSizeAnywhere(&page, 8 * 1024), 0);
  EXPECT_FALSE(IsCacheHandle(page));
  EXPECT_EQ(CacheGetHandleSize(page), 8 * 1024);
  EXPECT_EQ((*page)[0], 0x5A);
  EXPECT_EQ((*page)[999], 0x5A) << "the contents move with the block";
  EXPECT_EQ(CacheBytesInUse(), 60 * 1024) << "the pool no longer counts the moved block";
  // A purged block moves empty: its owner reads it again.
  TbHandle purged = CacheNewHandle(2000, kCacheBlockTable);
  CacheDisposeHandle(big);
  CacheHPurge(purged);
  // 64512 of the 65536 bytes leave 1024, too few to keep the 2000 of the purgeable block, so it
  // must be purged. The same 1024 are too few for the 4000 asked for next.
  big = CacheNewHandle(63 * 1024, kCacheBlockTable);
  ASSERT_TRUE(CacheHandleIsPurged(purged));
  ASSERT_EQ(CacheSetHandleSizeAnywhere(&purged, 4000), 0);
  EXPECT_FALSE(CacheHandleIsPurged(purged));
  EXPECT_EQ(CacheGetHandleSize(purged), 4000);
  for (TbHandle h : {big, page, purged}) CacheDisposeHandle(h);
}

TEST_F(CachePoolTest, AFullPoolAnswersOrdinaryHandles) {
  TbHandle big = CacheNewHandle(60 * 1024, kCacheBlockBitTable);
  ASSERT_TRUE(IsCacheHandle(big));
  // 60 KB and 8 KB pass the 64 KB of the pool. The calls below run on the ordinary handle, so
  // callers need not know which sort they were given.
  TbHandle more = CacheNewHandle(8 * 1024, kCacheBlockBitTable);
  ASSERT_NE(more, nullptr);
  EXPECT_FALSE(IsCacheHandle(more)) << "no room: an ordinary memory handle";
  EXPECT_EQ(CacheGetHandleSize(more), 8 * 1024);
  EXPECT_EQ(CacheSetHandleSize(more, 9000), 0);
  CacheLockHandle(more);
  CacheUnlockHandle(more);
  CacheDisposeHandle(more);
  // Unlike a new block, a resize under the same handle has no fallback to ordinary memory: it
  // fails, and the block remains to be disposed of.
  EXPECT_EQ(CacheSetHandleSize(big, 70 * 1024), -108) << "a pool block cannot pass the pool";
  CacheDisposeHandle(big);
}

TEST_F(CachePoolTest, PurgeableBlocksAreGivenBackOldestFirst) {
  TbHandle old = CacheNewHandle(30 * 1024, kCacheBlockTable);
  TbHandle young = CacheNewHandle(30 * 1024, kCacheBlockTable);
  CacheHPurge(old);
  CacheHPurge(young);
  // Only 4 KB are free. Purging `old` alone gives 34 KB, enough for the 10 KB wanted, so `young`
  // must be left as it is.
  TbHandle wanted = CacheNewHandle(10 * 1024, kCacheBlockTable);
  EXPECT_TRUE(IsCacheHandle(wanted)) << "room was made";
  EXPECT_TRUE(CacheHandleIsPurged(old));
  EXPECT_FALSE(CacheHandleIsPurged(young));
  // Purging takes the data but not the handle, which stays valid with size 0 and can be given a
  // size again.
  EXPECT_EQ(CacheGetHandleSize(old), 0);
  EXPECT_EQ(CacheSetHandleSize(old, 100), 0) << "a purged block is filled again";
  EXPECT_FALSE(CacheHandleIsPurged(old));
  for (TbHandle h : {old, young, wanted}) CacheDisposeHandle(h);
}

// A search passes through the same upper pages every time: one used again outlives pages read after
// it and used once, however old it is; using a kept block leaves it kept.
TEST_F(CachePoolTest, ABlockUsedAgainIsGivenBackAfterThoseUsedSince) {
  TbHandle hot = CacheNewHandle(20 * 1024, kCacheBlockIndex);
  TbHandle once = CacheNewHandle(20 * 1024, kCacheBlockIndex);
  TbHandle kept = CacheNewHandle(8 * 1024, kCacheBlockIndex);
  CacheHPurge(hot);
  CacheHPurge(once);
  // `hot` was made and marked first, so by age alone it would go first; this use puts it behind
  // `once`. The use of `kept` must not make it purgeable, and a null handle is accepted.
  CacheHandleUsed(hot);
  CacheHandleUsed(kept);
  CacheHandleUsed(nullptr);
  // 48 KB are taken, so 20 KB more need one purge, and `once` goes. The pool is then back at 48
  // KB, and the next 20 KB can come only from `hot`, the one purgeable block left.
  TbHandle wanted = CacheNewHandle(20 * 1024, kCacheBlockIndex);
  EXPECT_TRUE(IsCacheHandle(wanted));
  EXPECT_TRUE(CacheHandleIsPurged(once));
  EXPECT_FALSE(CacheHandleIsPurged(hot));
  TbHandle more = CacheNewHandle(20 * 1024, kCacheBlockIndex);
  EXPECT_TRUE(IsCacheHandle(more));
  EXPECT_TRUE(CacheHandleIsPurged(hot)) << "the next one given back";
  EXPECT_FALSE(CacheHandleIsPurged(kept)) << "never marked purgeable";
  for (TbHandle h : {hot, once, kept, wanted, more}) CacheDisposeHandle(h);
}

// Pages read in the room of purged ones, as look-ups over more pages than the pool holds read
// them: each new page is its own, cleared when asked, of its own size, and the pool keeps its count.
TEST_F(CachePoolTest, PagesMadeInThePlaceOfPurgedOnesAreTheirOwnAndCounted) {
  // At most 16 pages of 4096 bytes fit, so most of the 200 are made in the room of purged ones.
  // The two sizes and the clearing alternate out of step, so both sizes are asked for both cleared
  // and uncleared.
  std::vector<TbHandle> pages;
  for (int i = 0; i < 200; ++i) {
    const bool clear = i % 2 == 0;
    const int32_t size = i % 5 == 0 ? 4608 : 4096;
    TbHandle h = clear ? CacheNewHandleClear(size, kCacheBlockIndex) : CacheNewHandle(size, kCacheBlockIndex);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(IsCacheHandle(h)) << "room is made by purging the oldest pages";
    EXPECT_EQ(CacheGetHandleSize(h), size);
    if (clear) {
      bool zero = true;
      for (int32_t k = 0; k < size; ++k) zero = zero && (*h)[k] == 0;
      EXPECT_TRUE(zero) << "page " << i << " was asked cleared";
    }
    // The fill leaves nonzero bytes behind for a later cleared page to meet. The first byte then
    // carries the page's number, which would be overwritten if two live pages shared memory.
    std::memset(*h, 0x77, size_t(size));
    (*h)[0] = char(i);
    // Marked only after the last write to it, since a purgeable page may lose its data at the next
    // allocation.
    CacheHPurge(h);
    EXPECT_LE(CacheBytesInUse(), CachePoolSize());
    pages.push_back(h);
  }
  int live = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (CacheHandleIsPurged(pages[i])) continue;
    ++live;
    EXPECT_EQ((*pages[i])[0], char(i)) << "a page kept holds its own bytes";
  }
  // Without this the loop above would pass even if every page had been purged and none compared.
  EXPECT_GT(live, 0);
  // Purged pages are disposed of too: their handles still exist although their data is gone.
  for (TbHandle h : pages) CacheDisposeHandle(h);
  EXPECT_EQ(CacheBytesInUse(), 0);
}

TEST_F(CachePoolTest, ALockedOrUnmarkedBlockIsNeverPurged) {
  TbHandle kept = CacheNewHandle(30 * 1024, kCacheBlockTable);
  TbHandle locked = CacheNewHandle(30 * 1024, kCacheBlockTable);
  CacheHPurge(locked);
  CacheLockHandle(locked);
  // Asks for the whole pool, yet nothing may be freed: one block was never marked purgeable, and
  // the lock on the other outweighs its mark.
  EXPECT_EQ(CacheFreeMemory(64 * 1024), 0);
  EXPECT_FALSE(CacheHandleIsPurged(kept));
  EXPECT_FALSE(CacheHandleIsPurged(locked));
  CacheUnlockHandle(locked);
  // Once unlocked the block could be purged, so the mark is taken off before memory is asked for
  // again.
  CacheHNoPurge(locked);
  EXPECT_EQ(CacheFreeMemory(64 * 1024), 0);
  CacheDisposeHandle(kept);
  CacheDisposeHandle(locked);
}

TEST_F(CachePoolTest, DuplicatesStayInThePoolAndStatisticsCountByKind) {
  TbHandle a = CacheNewHandle(100, kCacheBlockIndex);
  std::memset(*a, 'x', 100);
  TbHandle copy = CacheDuplicateHandle(a);
  ASSERT_TRUE(IsCacheHandle(copy));
  EXPECT_EQ(std::memcmp(*a, *copy, 100), 0);
  TbHandle plain = TbNewHandle(10);
  EXPECT_LE(CacheBlockSize(plain), 0) << "not a live block of the pool";
  EXPECT_EQ(CacheBlockSize(a), 100);
  const CacheStatistics& s = GetCacheStatistics(true);
  EXPECT_EQ(s.cacheSize, 64 * 1024);
  EXPECT_EQ(s.categories[kCacheBlockIndex - 1].handles, 2);
  // The statistics count capacity, not the size asked for: 100 bytes take 112, and two blocks take
  // 224. Kinds start at 1, hence the index less one.
  EXPECT_EQ(s.categories[kCacheBlockIndex - 1].bytes, 224);
  TbDisposeHandle(plain);
  CacheDisposeHandle(a);
  CacheDisposeHandle(copy);
}

// Runs without the fixture, so it makes its own pools and releases the last one itself.
// AllocateDatabaseCache is called while the 4 MB pool still stands and leaves one of 16 MB in its
// place.
TEST(CacheAllocation, ANewDatabaseSizeAndTheSettingsDefaults) {
  EXPECT_FALSE(AllocateCache(false, 0));
  EXPECT_TRUE(AllocateCache(true, kNewDatabaseCacheSize));
  EXPECT_EQ(CachePoolSize(), 4194304);
  EXPECT_TRUE(CacheIsFixed());
  const CacheSettings s = ReadCacheSettings();
  EXPECT_TRUE(s.adaptive) << "without a structure the defaults hold";
  EXPECT_EQ(s.fixedSize, 16777216);
  EXPECT_EQ(s.maximum, 104857600);
  EXPECT_EQ(s.minimum, 16777216);
  EXPECT_EQ(s.systemReserve, 134217728);
  EXPECT_EQ(s.percentage, 50);
  EXPECT_TRUE(AllocateDatabaseCache());
  EXPECT_EQ(CachePoolSize(), 16777216) << "adaptive: the minimum";
  EXPECT_FALSE(CacheIsFixed());
  ReleaseCache();
  EXPECT_EQ(CachePoolSize(), 0);
}

TEST(CacheAllocation, WithoutACacheEveryBlockIsAnOrdinaryHandle) {
  // No fixture sets up a pool here; the release makes sure none is left from elsewhere, whatever
  // the order of the tests.
  ReleaseCache();
  TbHandle h = CacheNewHandleClear(64, kCacheBlockTable);
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(IsCacheHandle(h));
  EXPECT_EQ((*h)[63], 0);
  CacheDisposeHandle(h);
}

// A holder of four purgeable blocks, and then a block that needs the whole pool: the holder goes
// with the blocks unless one of them is still in use.
TEST_F(CachePoolTest, AHolderGoesWithItsBlocksOnceEveryOneWasTakenBack) {
  enum class Keep { kNothing, kLocked, kOrdinaryHandle, kGrownAgain, kPutInAgain, kWriterWriting };
  struct Case {
    const char* name;
    Keep keep;
    bool givenBack;
  };
  const Case kCases[] = {{"every block purgeable", Keep::kNothing, true},
                         {"one locked", Keep::kLocked, false},
                         {"one an ordinary handle", Keep::kOrdinaryHandle, false},
                         {"one purged, then given a size again", Keep::kGrownAgain, false},
                         {"all taken back, then a new block put in", Keep::kPutInAgain, false},
                         {"the writer writing", Keep::kWriterWriting, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TbHandle holder = CacheNewHolder(4, kCacheBlockTable);
    ASSERT_TRUE(IsCacheHandle(holder));
    // The holder's data is an array of four handles. This pointer leads straight into it, so it is
    // of no use once the holder is given back; the branch for that case below does not touch it.
    auto* places = reinterpret_cast<TbHandle*>(*holder);
    for (int i = 0; i < 4; ++i) {
      places[i] = CacheNewHandle(1000, kCacheBlockTable);
      std::memset(*places[i], 'a' + i, 1000);
      // The holder is told of each handle stored in it, and told again with CacheHolderLets before
      // that handle is disposed of or replaced.
      CacheHolderTakes(holder, places[i]);
      CacheHPurge(places[i]);
    }
    switch (c.keep) {
      case Keep::kNothing: break;
      case Keep::kLocked: CacheLockHandle(places[1]); break;
      case Keep::kOrdinaryHandle:
        CacheHolderLets(holder, places[2]);
        CacheDisposeHandle(places[2]);
        // An ordinary handle lies outside the pool, so purging cannot take it back; if the holder
        // went, the only place that names it would be lost.
        places[2] = TbNewHandle(10);
        CacheHolderTakes(holder, places[2]);
        break;
      case Keep::kGrownAgain:
        // One byte is enough to purge a single block, the oldest. Given a size again, it is in use
        // and holds the holder back.
        CacheFreeMemory(1);
        ASSERT_TRUE(CacheHandleIsPurged(places[0])) << "the oldest goes first";
        ASSERT_EQ(CacheSetHandleSize(places[0], 500), 0);
        break;
      case Keep::kPutInAgain:
        // Four blocks of 1000 take 1008 each, so exactly this much is found by purging them, and
        // the holder itself is not needed.
        CacheFreeMemory(4 * 1008);
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(CacheHandleIsPurged(places[i]));
        ASSERT_NE(*holder, nullptr) << "the room wanted was found before the holder";
        CacheHolderLets(holder, places[3]);
        CacheDisposeHandle(places[3]);
        // The new block is not marked purgeable, so the holder must stay although its four first
        // blocks were all taken back.
        places[3] = CacheNewHandle(100, kCacheBlockTable);
        CacheHolderTakes(holder, places[3]);
        break;
      case Keep::kWriterWriting: gCacheWriter.flushing = true; break;
    }
    // The count runs on through the cases, so only its change over the next allocation is
    // compared.
    const uint32_t givenBack = CacheHoldersGivenBack();
    // A block as large as the pool fits only when nothing else is left in it, the holder included;
    // otherwise an ordinary handle comes back.
    TbHandle big = CacheNewHandle(int32_t(CachePoolSize()), kCacheBlockIndex);
    // Cleared at once in every case, so the disposals below and the next case do not run as if the
    // writer were writing.
    gCacheWriter.flushing = false;
    EXPECT_EQ(IsCacheHandle(big), c.givenBack) << "the whole pool was found only with the holder gone";
    EXPECT_EQ(*holder == nullptr, c.givenBack);
    EXPECT_EQ(CacheHoldersGivenBack() != givenBack, c.givenBack);
    if (c.givenBack) {
      // The one handle left is the holder's own, now without data. The four blocks need no
      // disposal here, as their handles went with it.
      EXPECT_EQ(CacheCountsOfKind(kCacheBlockTable).handles, 1) << "the purged blocks' records went with it";
      EXPECT_EQ(CacheCountsOfKind(kCacheBlockTable).bytes, 0);
    } else {
      if (c.keep == Keep::kLocked) {
        EXPECT_EQ((*places[1])[999], 'b') << "the locked block keeps its data";
      }
      for (int i = 0; i < 4; ++i) {
        CacheHolderLets(holder, places[i]);
        CacheDisposeHandle(places[i]);
      }
    }
    CacheDisposeHandle(holder);
    CacheDisposeHandle(big);
    // The cases share one pool, so each must leave it empty for the next.
    EXPECT_EQ(CacheBytesInUse(), 0);
    EXPECT_EQ(CacheCountsOfKind(kCacheBlockTable).handles, 0);
  }
}

}  // namespace
