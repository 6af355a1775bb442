/*
 * Answers cache figures from one shared snapshot, filled from the pool's counters when a caller
 * asks for a refresh and the snapshot is missing or stale.
 */
#include "server/index/CacheStatistics.h"

#include "platform/porting/TbTime.h"
#include "server/index/IndexState.h"

namespace {

constexpr uint32_t kFreshTicks = 2;

}  // namespace

const CacheStatistics& GetCacheStatistics(bool refresh) {
  const uint32_t now = TbTickCount();
  // The unsigned difference survives a wrap of the clock: from 0xFFFFFFFF to 1 is 2 ticks, enough
  // to refresh.
  if (refresh && (!gCacheStatistics.taken || now - gCacheStatistics.statistics.refreshTick >= kFreshTicks)) {
    gCacheStatistics.statistics.cacheSize = CachePoolSize();
    gCacheStatistics.statistics.bytesInUse = CacheBytesInUse();
    // Kinds count from 1, the array from 0.
    for (int16_t kind = 1; kind <= kCacheBlockKinds; ++kind) gCacheStatistics.statistics.categories[kind - 1] = CacheCountsOfKind(kind);
    gCacheStatistics.statistics.refreshTick = now;
    gCacheStatistics.taken = true;
  }
  return gCacheStatistics.statistics;
}

int32_t CacheBlockSize(TbHandle h) { return IsCacheHandle(h) ? CacheGetHandleSize(h) : -1; }
