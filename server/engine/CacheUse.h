// CacheUse: what the server's cache holds, as the runtime explorer's cache rows show it: for one
// kind of object, how many handles and how many bytes. Only reads the engine's state.
#pragma once

#include <cstdint>

struct CacheUse {
  int32_t handles = 0;
  int64_t bytes = 0;
};

enum CacheUseKind : int16_t {
  kCacheUseRecords = 1,
  kCacheUseIndexPages = 2,
  kCacheUseAddressTables = 3,
  kCacheUseIndexAddressTables = 4,
  kCacheUseBitTables = 5,
};

// The size of the cache in bytes (0 while none is allocated).
int64_t CacheUseSize();
// The cache manager's figures for the kind, refreshed when more than 2 ticks old; the kinds the
// manager does not keep apart answer false.
bool CacheUseTotal(CacheUseKind kind, CacheUse* use);
// Walks of one table's cached objects: its records (the three levels of the record cache and
// their records) and its address table (the page directory, the loaded page list and its pages).
CacheUse CacheUseOfRecords(int16_t table);
CacheUse CacheUseOfAddressTable(int16_t table);
// The cache's blocks: each block in use counts -1 and adds its size plus 16.
CacheUse CacheUseOfBlocks();
