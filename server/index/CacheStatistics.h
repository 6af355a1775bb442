// CacheStatistics: what the server's monitors show of the cache: its size and, per category of
// block, how many handles hold how many bytes. Readers ask for a refresh; a snapshot younger than
// two ticks is answered as it stands.
#pragma once

#include <cstdint>

#include "server/index/CachePool.h"

struct CacheStatistics {
  int64_t cacheSize;
  int64_t bytesInUse;
  CacheKindCounts categories[kCacheBlockKinds];  // tables, indexes, bit tables, index page tables
  uint32_t refreshTick;
};

const CacheStatistics& GetCacheStatistics(bool refresh);
// The size of a block of the pool; 0 or less when the handle is not a live block of the pool.
int32_t CacheBlockSize(TbHandle h);
