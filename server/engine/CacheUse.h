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
// Walks of one index's cached objects: its loaded pages (the server's two-level page map and the
// pages in it) and its address table (the loaded top table, the list of loaded directory pages and
// those pages); how many indexes have a page map, and how many the index table lists.
CacheUse CacheUseOfIndexPages(int16_t index);
CacheUse CacheUseOfIndexAddressTable(int16_t index);
int16_t CacheUseIndexPageTables();
int16_t CacheUseIndexes();
// The table and the field an index is of; false for a number the index table lacks or a removed index.
bool CacheUseIndexField(int16_t index, int16_t* table, int16_t* field);
// One allocation bitmap (of a data segment): its tables and its loaded pages and their on-disk
// copies; the bitmaps are the segments'.
CacheUse CacheUseOfBitTable(int32_t segment);
int32_t CacheUseBitTables();
// A table's selections: each client process's current selection (a paged one with its pages) and
// the named selections of every process and of the server that are of the table.
CacheUse CacheUseOfSelections(int16_t table);
// The transactions under way: for a table, the copies of its changed and created records (data)
// and the levels of their maps (pages); for every index, the maps of its changed pages and the
// pages in them (indexes).
CacheUse CacheUseOfTransactionData(int16_t table);
CacheUse CacheUseOfTransactionPages(int16_t table);
CacheUse CacheUseOfTransactionIndexes();
