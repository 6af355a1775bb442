// The record cache's levels in a small pool: a level whose records were all taken back goes with
// them and is made again when one of them is read, also when it goes in the middle of that read; a
// record in use keeps its level.
#include <gtest/gtest.h>

#include <string>

#include "server/engine/RecordCache.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

class RecordCacheTest : public EngineFixture {
 protected:
  static constexpr int32_t kRecords = 300;  // two levels: 0-255 and 256-299

  void SetUp() override {
    AllocateCache(true, int64_t(256) << 10);
    EngineFixture::SetUp();
  }

  static std::vector<uint8_t> Contents(int32_t i) { return Bytes("record " + std::to_string(i)); }

  // Saved, written and read back into the cache: every record purgeable in its level.
  void SaveAndWrite() {
    for (int32_t i = 0; i < kRecords; ++i) ASSERT_EQ(SaveNew(1, Contents(i)), i);
    ASSERT_EQ(FlushCache(), 0);
    Reopen();
    for (int32_t i = 0; i < kRecords; ++i) ASSERT_EQ(Load(1, i), Contents(i));
    ASSERT_NE(CachedRecordRun(1, 0), nullptr);
    ASSERT_NE(CachedRecordRun(1, 1), nullptr);
  }

  // A block as large as the pool: every block that can go goes.
  static TbHandle TakeThePool() { return CacheNewHandle(int32_t(CachePoolSize()), kCacheBlockIndex); }

  void ExpectEveryRecordReads() {
    for (int32_t i = 0; i < kRecords; ++i) ASSERT_EQ(Load(1, i), Contents(i)) << i;
    ExpectAgrees();
  }
};

TEST_F(RecordCacheTest, ALevelWhoseRecordsWereAllTakenBackGoesAndIsMadeAgain) {
  SaveAndWrite();
  const uint32_t shape = RecordCacheShape();
  const int64_t tableBytes = CacheCountsOfKind(kCacheBlockTable).bytes;
  TbHandle pool = TakeThePool();
  EXPECT_NE(RecordCacheShape(), shape) << "a walk in record order finds its run again";
  EXPECT_EQ(CachedRecordRun(1, 0), nullptr);
  EXPECT_EQ(CachedRecordRun(1, 1), nullptr);
  EXPECT_EQ(GetCachedRecord(5, 1), nullptr);
  EXPECT_LT(CacheCountsOfKind(kCacheBlockTable).bytes, tableBytes - 2 * 2048) << "both levels' room is free";
  CacheDisposeHandle(pool);
  EXPECT_EQ(Load(1, 5), Contents(5));
  EXPECT_NE(GetCachedRecord(5, 1), nullptr) << "read into a new level";
  EXPECT_NE(CachedRecordRun(1, 0), nullptr);
  EXPECT_EQ(GetCachedRecord(6, 1), nullptr) << "the new level holds only what was read since";
  ExpectEveryRecordReads();
}

TEST_F(RecordCacheTest, ALockedRecordKeepsItsLevel) {
  SaveAndWrite();
  TbHandle kept = GetCachedRecord(7, 1);
  ASSERT_NE(kept, nullptr);
  CacheLockHandle(kept);
  TbHandle pool = TakeThePool();
  EXPECT_NE(CachedRecordRun(1, 0), nullptr) << "the level of the locked record stays";
  EXPECT_EQ(GetCachedRecord(7, 1), kept);
  EXPECT_EQ(std::vector<uint8_t>(*kept + kCachedRecordHead, *kept + CacheGetHandleSize(kept)), Contents(7));
  EXPECT_EQ(GetCachedRecord(8, 1), nullptr) << "its neighbours went";
  EXPECT_EQ(CachedRecordRun(1, 1), nullptr) << "the other level went";
  CacheUnlockHandle(kept);
  CacheDisposeHandle(pool);
  ExpectEveryRecordReads();
}

// The pool full but for purgeable records: reading a record of a level that holds only purgeable
// ones makes room by taking them and the level back, and the read record goes into a new level.
TEST_F(RecordCacheTest, ARecordReadWhileItsLevelGoesEntersANewLevel) {
  for (int32_t i = 0; i < 20; ++i) ASSERT_EQ(SaveNew(1, Contents(i)), i);
  const std::vector<uint8_t> large(40000, 'L');
  ASSERT_EQ(SaveNew(1, large), 20);
  ASSERT_EQ(FlushCache(), 0);
  Reopen();
  for (int32_t i = 0; i < 20; ++i) ASSERT_EQ(Load(1, i), Contents(i));
  TbHandle filler = CacheNewHandle(int32_t(CacheRoomLeft()), kCacheBlockIndex);
  ASSERT_TRUE(IsCacheHandle(filler));
  const uint32_t givenBack = CacheHoldersGivenBack();
  EXPECT_EQ(Load(1, 20), large);
  EXPECT_NE(CacheHoldersGivenBack(), givenBack) << "the level went during the read";
  TbHandle read = GetCachedRecord(20, 1);
  ASSERT_NE(read, nullptr) << "the read record is held";
  EXPECT_EQ(CacheGetHandleSize(read), kCachedRecordHead + 40000);
  EXPECT_EQ(GetCachedRecord(3, 1), nullptr);
  CacheDisposeHandle(filler);
  for (int32_t i = 0; i < 20; ++i) ASSERT_EQ(Load(1, i), Contents(i)) << i;
  EXPECT_EQ(Load(1, 20), large);
  ExpectAgrees();
}

}  // namespace
