// The cache counters: each look-up of a block counts in its kind and in the overall pair, a record
// read from the file misses once and then hits, and the monitor's range rule halves large counts
// and resets wrapped ones.
#include "server/engine/EngineStatistics.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

// Drives the cache counters in two ways: by loading a record twice after a reopening, and by
// setting counts directly and calling the range rule. The counters are shared by the whole
// program, so tests reset them before counting, and this class resets them again at the end.
class EngineStatisticsTest : public EngineFixture {
 protected:
  void TearDown() override {
    ResetCacheCounters();
    EngineFixture::TearDown();
  }
};

TEST_F(EngineStatisticsTest, ARecordReadFromTheFileMissesOnceAndThenHitsTheCache) {
  const int32_t n = SaveNew(1, Bytes("counted"));
  Reopen();
  // The reset comes after the reopening, so that look-ups made while opening the file are not
  // counted.
  ResetCacheCounters();
  ASSERT_EQ(Load(1, n), Bytes("counted"));
  // This is a copy, which keeps the counts of the first load. The later one is a reference and
  // follows the counters as they change.
  const EngineCacheCounters first = CacheCounters();
  EXPECT_GE(first.lookUps[kCacheKindRecords], 1);
  EXPECT_EQ(first.hits[kCacheKindRecords], 0) << "a fresh open starts with an empty record cache";
  EXPECT_GE(first.lookUps[kCacheKindAddressTables], 1) << "the record's address was looked up";
  ASSERT_EQ(Load(1, n), Bytes("counted"));
  const EngineCacheCounters& second = CacheCounters();
  EXPECT_GT(second.hits[kCacheKindRecords], 0) << "read again from the cache";
  int32_t hits = 0, lookUps = 0;
  // The sum is taken over the single kinds and leaves out the overall pair, which it is compared
  // with.
  for (int16_t kind = 1; kind <= kCacheKinds; ++kind) {
    hits += second.hits[kind];
    lookUps += second.lookUps[kind];
    EXPECT_LE(second.hits[kind], second.lookUps[kind]) << "kind " << kind;
  }
  EXPECT_EQ(second.hits[kCacheKindAll], hits) << "the overall pair counts every kind";
  EXPECT_EQ(second.lookUps[kCacheKindAll], lookUps);
  EXPECT_GT(CacheHitPercent(kCacheKindRecords), 0.0);
}

TEST(EngineCacheCounters, LargeCountsAreHalvedAndWrappedOnesReset) {
  struct Case {
    // The largest count allowed is itself kept. One more halves both numbers, with 7 / 2 giving 3,
    // and a negative count, as a wrapped one is, sets both to 0.
    int32_t lookUps, hits, keptLookUps, keptHits;
  } const kCases[] = {
      {kMostCacheLookUps, 7, kMostCacheLookUps, 7},
      {kMostCacheLookUps + 1, 7, (kMostCacheLookUps + 1) / 2, 3},
      {-5, 7, 0, 0},
  };
  for (const Case& c : kCases) {
    ResetCacheCounters();
    CacheCounters().lookUps[kCacheKindAll] = c.lookUps;
    CacheCounters().hits[kCacheKindAll] = c.hits;
    CacheCounters().lookUps[kCacheKindBitTables] = 9;
    KeepCacheCountersInRange();
    EXPECT_EQ(CacheCounters().lookUps[kCacheKindAll], c.keptLookUps) << c.lookUps;
    EXPECT_EQ(CacheCounters().hits[kCacheKindAll], c.keptHits) << c.lookUps;
    // The 9 put into another kind stays 9 when the overall count is kept, becomes 4 when it is
    // halved and 0 when it is reset.
    EXPECT_EQ(CacheCounters().lookUps[kCacheKindBitTables], c.keptLookUps == c.lookUps ? 9 : c.keptLookUps ? 4 : 0)
        << c.lookUps << ": every kind goes with the overall pair";
  }
  ResetCacheCounters();
  EXPECT_EQ(CacheHitPercent(kCacheKindIndexPages), 0.0) << "no look-up divides by one";
}

}  // namespace
