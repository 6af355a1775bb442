// CachePool: the server's cache, a pool of relocatable blocks that count against the cache size
// (records, address pages, bitmaps, selections, index pages). A block is a handle like the porting
// layer's (a pointer to its master pointer), so the engine keeps and passes both kinds alike; when
// the pool is full (or not allocated) CacheNewHandle answers an ordinary memory handle instead, and
// every Cache* call accepts either. Blocks marked purgeable (written data that can be read again)
// are given back least recently used first when room is needed: their master pointer becomes null, as a purged
// handle's does, and their owner reads the data again on next use.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Block kinds, the categories of the statistics.
enum : int16_t {
  kCacheBlockTable = 1,           // records, address pages and page directories of tables
  kCacheBlockIndex = 2,           // index pages
  kCacheBlockBitTable = 3,        // allocation bitmaps, selections and sets
  kCacheBlockIndexPageTable = 4,  // top tables and directory pages of indexes
};
constexpr int16_t kCacheBlockKinds = 4;

TbHandle CacheNewHandle(int32_t size, int16_t kind);
TbHandle CacheNewHandleClear(int32_t size, int16_t kind);
// For data read from the data file: purgeable when the server's setting says so (it does unless
// the cache is told to keep such pages).
TbHandle CacheNewPurgeableHandle(int32_t size, int16_t kind);
void CacheDisposeHandle(TbHandle h);
int32_t CacheGetHandleSize(TbHandle h);
int16_t CacheSetHandleSize(TbHandle h, int32_t size);  // 0 or -108; a locked block cannot grow
// For blocks that must not be lost (changed data): resizes *h in the pool, or, when the pool has no
// room, moves it to an ordinary handle of that size with its contents (none when it was purged),
// not purgeable. 0, or -108 when memory itself is out or the block is locked.
int16_t CacheSetHandleSizeAnywhere(TbHandle* h, int32_t size);
char* CacheLockHandle(TbHandle h);
void CacheUnlockHandle(TbHandle h);
void CacheHPurge(TbHandle h);    // may be given back once unlocked
void CacheHNoPurge(TbHandle h);  // kept (changed data)
// A purgeable block just used again goes behind every block used since it was last, so that the
// pages a search passes through each time stay while those used once are given back.
void CacheHandleUsed(TbHandle h);
// A holder is a cleared block of `count` handles (a level of a tree of blocks) that is given back
// whole once every block of the pool it holds was taken back: its table goes, the records of those
// blocks with it, and its own master pointer becomes null, as a purged block's does. Its owner tells
// the pool of each block it puts in the table or takes out (an ordinary handle held keeps the holder);
// a locked holder stays, and so do all while the cache writer writes. Blocks held must not be used
// once taken back (their handles go with the table).
TbHandle CacheNewHolder(int32_t count, int16_t kind);
void CacheHolderTakes(TbHandle holder, TbHandle block);  // after block went into holder's table
void CacheHolderLets(TbHandle holder, TbHandle block);   // before block leaves it
uint32_t CacheHoldersGivenBack();                        // changes with each holder given back
bool CacheHandleIsPurged(TbHandle h);
bool CacheHandleIsLocked(TbHandle h);
TbHandle CacheDuplicateHandle(TbHandle h);  // into the pool when the source lives there
bool IsCacheHandle(TbHandle h);             // a live block of the pool (not an ordinary handle)
int16_t CacheHandleKind(TbHandle h);        // 0 for an ordinary handle

// The pool's size (0 while no cache is allocated) and what is still free of it.
int64_t CachePoolSize();
int64_t CacheBytesInUse();
int64_t CacheRoomLeft();
void SetCachePoolSize(int64_t bytes);  // the allocation's part, see CacheAllocation
void SetCachePurgesDataPages(bool purges);

// The low-memory step: gives back purgeable blocks, then asks the blocks' owners
// (CacheWriterServices), until bytesWanted are free of the pool; answers the bytes freed.
int64_t CacheFreeMemory(int64_t bytesWanted);

struct CacheKindCounts {
  int32_t handles;
  int64_t bytes;
};
CacheKindCounts CacheCountsOfKind(int16_t kind);
// Every live block of the pool, with whether it holds data (false when purged) and its size.
void ForEachCacheBlock(void (*visit)(bool inUse, int32_t size, void* context), void* context);
