#include "server/index/CacheStatistics.h"

#include "platform/porting/TbTime.h"

namespace {

constexpr uint32_t kFreshTicks = 2;
CacheStatistics gStatistics{};
bool gTaken = false;

}  // namespace

const CacheStatistics& GetCacheStatistics(bool refresh) {
  const uint32_t now = TbTickCount();
  if (refresh && (!gTaken || now - gStatistics.refreshTick >= kFreshTicks)) {
    gStatistics.cacheSize = CachePoolSize();
    gStatistics.bytesInUse = CacheBytesInUse();
    for (int16_t kind = 1; kind <= kCacheBlockKinds; ++kind) gStatistics.categories[kind - 1] = CacheCountsOfKind(kind);
    gStatistics.refreshTick = now;
    gTaken = true;
  }
  return gStatistics;
}

int32_t CacheBlockSize(TbHandle h) { return IsCacheHandle(h) ? CacheGetHandleSize(h) : -1; }
