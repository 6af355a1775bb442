// CachePool: master records live in one reserved range of address space, so that telling a pool
// block from an ordinary handle is a range test; their data come from malloc, counted by capacity
// against the pool's size. Purgeable blocks form a queue, least recently used first, from which room is taken.
#include "server/index/CachePool.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "server/index/CacheWriterServices.h"
#include "server/index/IndexState.h"
#include "toolbox/values/MemoryHandles.h"

struct CacheBlockRecord {
  char* data;  // first, so that a handle is the address of its record
  int32_t size;
  int32_t capacity;
  int16_t kind;
  uint8_t state;  // kTbHandleLocked, kTbHandlePurgeable, kHolder
  uint8_t live;
  // A holder's count of the blocks it holds that have data; a held block's holder (its place in the
  // records plus one, 0 when none).
  uint32_t link;
  CacheBlockRecord* older;  // the purge queue while purgeable; the free list's link while free
  CacheBlockRecord* newer;
};
static_assert(sizeof(CacheBlockRecord) == 40, "the link fills what was padding");

namespace {

constexpr uint8_t kHolder = 0x01;

constexpr int64_t kMaxRecords = int64_t(1) << 23;
constexpr int32_t kLargestBlock = INT32_MAX & ~15;

int32_t Capacity(int32_t size) { return size <= 0 ? 0 : (size + 15) & ~15; }

CacheBlockRecord* RecordOf(TbHandle h) {
  auto* record = reinterpret_cast<CacheBlockRecord*>(h);
  if (!gCachePool.records || record < gCachePool.records || record >= gCachePool.records + gCachePool.recordsUsed) return nullptr;
  return record->live ? record : nullptr;
}

bool Reserve() {
  if (gCachePool.records) return true;
  void* range = mmap(nullptr, size_t(kMaxRecords) * sizeof(CacheBlockRecord), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) return false;
  gCachePool.records = static_cast<CacheBlockRecord*>(range);
  return true;
}

CacheBlockRecord* TakeRecord() {
  if (CacheBlockRecord* record = gCachePool.freeRecords) {
    gCachePool.freeRecords = record->older;
    return record;
  }
  if (!Reserve() || gCachePool.recordsUsed >= kMaxRecords) return nullptr;
  return &gCachePool.records[gCachePool.recordsUsed++];
}

void Unqueue(CacheBlockRecord* r) {
  if (!(r->state & kTbHandlePurgeable)) return;
  (r->older ? r->older->newer : gCachePool.oldest) = r->newer;
  (r->newer ? r->newer->older : gCachePool.newest) = r->older;
  r->older = r->newer = nullptr;
}

void Enqueue(CacheBlockRecord* r) {
  r->older = gCachePool.newest;
  r->newer = nullptr;
  (gCachePool.newest ? gCachePool.newest->newer : gCachePool.oldest) = r;
  gCachePool.newest = r;
}

// A holder whose blocks were all taken back goes first in the queue: its table is of no use.
void EnqueueOldest(CacheBlockRecord* r) {
  r->newer = gCachePool.oldest;
  r->older = nullptr;
  (gCachePool.oldest ? gCachePool.oldest->older : gCachePool.newest) = r;
  gCachePool.oldest = r;
}

CacheBlockRecord* HolderOf(const CacheBlockRecord* r) {
  if (!r->link || int64_t(r->link) > gCachePool.recordsUsed) return nullptr;
  CacheBlockRecord* holder = &gCachePool.records[r->link - 1];
  return holder->live && (holder->state & kHolder) ? holder : nullptr;
}

uint32_t LinkTo(const CacheBlockRecord* holder) { return uint32_t(holder - gCachePool.records) + 1; }

void HolderGains(CacheBlockRecord* holder) {
  ++holder->link;
  if (holder->state & kTbHandlePurgeable) {
    Unqueue(holder);
    holder->state &= uint8_t(~kTbHandlePurgeable);
  }
}

// Answers whether the holder was offered to be given back.
bool HolderLoses(CacheBlockRecord* holder) {
  if (holder->link > 0) --holder->link;
  if (holder->link > 0 || !holder->data || (holder->state & kTbHandlePurgeable)) return false;
  holder->state |= kTbHandlePurgeable;
  EnqueueOldest(holder);
  return true;
}

void Account(CacheBlockRecord* r, int32_t capacityDelta, int32_t handleDelta) {
  gCachePool.inUse += capacityDelta;
  CacheKindCounts& c = gCachePool.counts[r->kind];
  c.bytes += capacityDelta;
  c.handles += handleDelta;
}

// Blocks of a page's size or more are kept for reuse, a few at a time: evicting a page to read
// another is the common case once the pool is full, and a free and a malloc of page-sized blocks
// cost more than the read. The sanitizers' builds give every block back, so that they see a purged
// block used.
#if defined(__SANITIZE_ADDRESS__)
constexpr int32_t kSmallestSpare = INT32_MAX;
#else
constexpr int32_t kSmallestSpare = 1024;
#endif

void GiveBackData(char* data, int32_t capacity) {
  CachePoolState& pool = gCachePool;
  if (capacity >= kSmallestSpare && pool.spareCount < CachePoolState::kSpareBlocks) {
    pool.spare[pool.spareCount] = data;
    pool.spareCapacity[pool.spareCount] = capacity;
    ++pool.spareCount;
    return;
  }
  std::free(data);
}

char* SpareData(int32_t capacity) {
  CachePoolState& pool = gCachePool;
  for (int32_t i = pool.spareCount - 1; i >= 0; --i) {
    if (pool.spareCapacity[i] != capacity) continue;
    char* data = pool.spare[i];
    --pool.spareCount;
    pool.spare[i] = pool.spare[pool.spareCount];
    pool.spareCapacity[i] = pool.spareCapacity[pool.spareCount];
    pool.spare[pool.spareCount] = nullptr;
    return data;
  }
  return nullptr;
}

void ReleaseSpareData() {
  CachePoolState& pool = gCachePool;
  for (int32_t i = 0; i < pool.spareCount; ++i) std::free(pool.spare[i]);
  pool.spareCount = 0;
}

void FreeData(CacheBlockRecord* r) {
  if (r->data && r->data != gCacheEmptyData.bytes) GiveBackData(r->data, r->capacity);
  Account(r, -r->capacity, 0);
  r->data = nullptr;
  r->size = r->capacity = 0;
}

// A cache kept in memory locks each block's pages as they come; where the system refuses (its limit
// of locked memory), the block stays an ordinary one. Freed blocks go back to the heap locked or not.
void KeepInMemory(const char* data, int32_t capacity) {
  if (gCachePool.keptInMemory && capacity > 0) mlock(data, size_t(capacity));
}

// Room for `capacity` more bytes: what is free, then purgeable blocks, then what the owners give.
bool MakeRoom(int64_t capacity) {
  if (gCachePool.size <= 0) return false;
  int64_t shortBy = gCachePool.inUse + capacity - gCachePool.size;
  if (shortBy <= 0) return true;
  CacheFreeMemory(shortBy);
  return gCachePool.inUse + capacity <= gCachePool.size;
}

TbHandle NewPoolBlock(int32_t size, int16_t kind, bool clear) {
  if (size < 0 || size > kLargestBlock || kind < 1 || kind > kCacheBlockKinds) return nullptr;
  const int32_t capacity = Capacity(size);
  if (!MakeRoom(capacity)) return nullptr;
  char* data = gCacheEmptyData.bytes;
  if (capacity > 0) {
    data = SpareData(capacity);
    if (data && clear) std::memset(data, 0, size_t(capacity));
    if (!data) data = static_cast<char*>(clear ? std::calloc(1, size_t(capacity)) : std::malloc(size_t(capacity)));
    if (!data) return nullptr;
    KeepInMemory(data, capacity);
  }
  CacheBlockRecord* r = TakeRecord();
  if (!r) {
    if (data != gCacheEmptyData.bytes) GiveBackData(data, capacity);
    return nullptr;
  }
  *r = CacheBlockRecord{data, size, capacity, kind, 0, 1, 0, nullptr, nullptr};
  Account(r, capacity, 1);
  return reinterpret_cast<TbHandle>(r);
}

TbHandle NewBlock(int32_t size, int16_t kind, bool clear) {
  if (TbHandle h = NewPoolBlock(size, kind, clear)) return h;
  // No room in the pool: an ordinary handle, which the Cache* calls accept as well.
  TbHandle h = NewMemHandle(size);
  if (h && clear) std::memset(*h, 0, size_t(size));
  return h;
}

}  // namespace

TbHandle CacheNewHandle(int32_t size, int16_t kind) { return NewBlock(size, kind, false); }

TbHandle CacheNewHandleClear(int32_t size, int16_t kind) { return NewBlock(size, kind, true); }

TbHandle CacheNewPurgeableHandle(int32_t size, int16_t kind) {
  TbHandle h = NewBlock(size, kind, false);
  if (h && gCachePool.purgesDataPages) CacheHPurge(h);
  return h;
}

namespace {

void ReleaseRecord(CacheBlockRecord* r) {
  Unqueue(r);
  FreeData(r);
  Account(r, 0, -1);
  r->live = 0;
  r->state = 0;
  r->link = 0;
  r->older = gCachePool.freeRecords;
  gCachePool.freeRecords = r;
}

TbHandle* HeldPlaces(const CacheBlockRecord* holder, int32_t* count) {
  *count = holder->data ? holder->size / int32_t(sizeof(TbHandle)) : 0;
  return reinterpret_cast<TbHandle*>(holder->data);
}

// The holder's table goes, and with it the records of the purged blocks it held; the holder stays
// as a purged block for its owner to find.
void GiveBackHolder(CacheBlockRecord* holder) {
  int32_t count = 0;
  TbHandle* places = HeldPlaces(holder, &count);
  const uint32_t link = LinkTo(holder);
  for (int32_t i = 0; i < count; ++i) {
    CacheBlockRecord* held = RecordOf(places[i]);
    if (!held || held->link != link) continue;
    if (held->data) held->link = 0;  // counted wrong: it stays, unheld
    else ReleaseRecord(held);
  }
  FreeData(holder);
  holder->link = 0;
  ++gCachePool.holdersGivenBack;
}

}  // namespace

void CacheDisposeHandle(TbHandle h) {
  if (!h) return;
  CacheBlockRecord* r = RecordOf(h);
  if (!r) {
    DisposeMemHandle(h);
    return;
  }
  if (r->state & kHolder) {
    int32_t count = 0;
    TbHandle* places = HeldPlaces(r, &count);
    for (int32_t i = 0; i < count; ++i)
      if (CacheBlockRecord* held = RecordOf(places[i]); held && held->link == LinkTo(r)) held->link = 0;
  } else if (CacheBlockRecord* holder = HolderOf(r); holder && r->data) {
    HolderLoses(holder);
  }
  ReleaseRecord(r);
}

TbHandle CacheNewHolder(int32_t count, int16_t kind) {
  if (count <= 0 || count > kLargestBlock / int32_t(sizeof(TbHandle))) return nullptr;
  TbHandle h = NewPoolBlock(count * int32_t(sizeof(TbHandle)), kind, true);
  if (h) reinterpret_cast<CacheBlockRecord*>(h)->state |= kHolder;
  return h;
}

void CacheHolderTakes(TbHandle holder, TbHandle block) {
  CacheBlockRecord* h = RecordOf(holder);
  if (!h || !(h->state & kHolder) || !block) return;
  CacheBlockRecord* b = RecordOf(block);
  if (b && (b->state & kHolder)) return;
  if (b) {
    if (b->link == LinkTo(h)) return;
    if (CacheBlockRecord* other = HolderOf(b); other && b->data) HolderLoses(other);
    b->link = LinkTo(h);
    if (!b->data) return;
  }
  HolderGains(h);  // an ordinary handle counts as data for as long as it is held
}

void CacheHolderLets(TbHandle holder, TbHandle block) {
  CacheBlockRecord* h = RecordOf(holder);
  if (!h || !(h->state & kHolder) || !block) return;
  CacheBlockRecord* b = RecordOf(block);
  if (b) {
    if (b->link != LinkTo(h)) return;
    b->link = 0;
    if (!b->data) return;
  }
  HolderLoses(h);
}

uint32_t CacheHoldersGivenBack() { return gCachePool.holdersGivenBack; }

int32_t CacheGetHandleSize(TbHandle h) {
  if (!h) return 0;
  if (CacheBlockRecord* r = RecordOf(h)) return r->size;
  return TbGetHandleSize(h);
}

int16_t CacheSetHandleSize(TbHandle h, int32_t size) {
  CacheBlockRecord* r = RecordOf(h);
  if (!r) return SetMemHandleSize(h, size);
  if (size < 0 || size > kLargestBlock) return -108;
  const int32_t capacity = Capacity(size);
  if (capacity <= r->capacity && r->data) {
    r->size = size;
    return 0;
  }
  if (capacity == 0) {  // a purged block made empty again
    r->data = gCacheEmptyData.bytes;
    r->size = 0;
    if (CacheBlockRecord* holder = HolderOf(r)) HolderGains(holder);
    return 0;
  }
  if (r->state & kTbHandleLocked) return -108;
  const bool wasPurgeable = r->state & kTbHandlePurgeable;
  Unqueue(r);  // the block being grown is not given back to make its own room
  r->state &= uint8_t(~kTbHandlePurgeable);
  const bool room = MakeRoom(capacity - r->capacity);
  if (wasPurgeable) CacheHPurge(h);
  if (!room) return -108;
  char* old = r->data == gCacheEmptyData.bytes ? nullptr : r->data;
  char* data = static_cast<char*>(std::realloc(old, size_t(capacity)));
  if (!data) return -108;
  KeepInMemory(data, capacity);
  Account(r, capacity - r->capacity, 0);
  r->data = data;
  r->size = size;
  r->capacity = capacity;
  if (!old)
    if (CacheBlockRecord* holder = HolderOf(r)) HolderGains(holder);
  return 0;
}

int16_t CacheSetHandleSizeAnywhere(TbHandle* h, int32_t size) {
  if (CacheSetHandleSize(*h, size) == 0) return 0;
  CacheBlockRecord* r = RecordOf(*h);
  if (!r || (r->state & kTbHandleLocked) || size < 0) return -108;
  TbHandle moved = NewMemHandle(size);
  if (!moved) return -108;
  if (r->data) std::memcpy(*moved, r->data, size_t(r->size < size ? r->size : size));
  CacheDisposeHandle(*h);
  *h = moved;
  return 0;
}

char* CacheLockHandle(TbHandle h) {
  if (!h) return nullptr;
  if (CacheBlockRecord* r = RecordOf(h)) {
    r->state |= kTbHandleLocked;
    return r->data;
  }
  return TbLockHandle(h);
}

void CacheUnlockHandle(TbHandle h) {
  if (!h) return;
  if (CacheBlockRecord* r = RecordOf(h)) {
    r->state &= uint8_t(~kTbHandleLocked);
    return;
  }
  TbUnlockHandle(h);
}

void CacheHPurge(TbHandle h) {
  CacheBlockRecord* r = RecordOf(h);
  if (!r) {
    if (h) TbHPurge(h);
    return;
  }
  if (r->state & kTbHandlePurgeable) return;
  r->state |= kTbHandlePurgeable;
  Enqueue(r);
}

void CacheHNoPurge(TbHandle h) {
  CacheBlockRecord* r = RecordOf(h);
  if (!r) {
    if (h) TbHNoPurge(h);
    return;
  }
  Unqueue(r);
  r->state &= uint8_t(~kTbHandlePurgeable);
}

void CacheHandleUsed(TbHandle h) {
  CacheBlockRecord* r = RecordOf(h);
  if (!r || !(r->state & kTbHandlePurgeable) || r == gCachePool.newest) return;
  Unqueue(r);
  Enqueue(r);
}

bool CacheHandleIsPurged(TbHandle h) { return h && !*h; }

bool CacheHandleIsLocked(TbHandle h) {
  if (!h) return false;
  if (CacheBlockRecord* r = RecordOf(h)) return r->state & kTbHandleLocked;
  return TbHGetState(h) & kTbHandleLocked;
}

TbHandle CacheDuplicateHandle(TbHandle h) {
  if (!h || !*h) return nullptr;
  const int32_t size = CacheGetHandleSize(h);
  CacheBlockRecord* r = RecordOf(h);
  TbHandle copy = r ? CacheNewHandle(size, r->kind) : NewMemHandle(size);
  if (copy && size > 0) std::memcpy(*copy, *h, size_t(size));
  return copy;
}

bool IsCacheHandle(TbHandle h) { return RecordOf(h) != nullptr; }

int16_t CacheHandleKind(TbHandle h) {
  CacheBlockRecord* r = RecordOf(h);
  return r ? r->kind : 0;
}

int64_t CachePoolSize() { return gCachePool.size; }

int64_t CacheBytesInUse() { return gCachePool.inUse; }

int64_t CacheRoomLeft() { return gCachePool.size > gCachePool.inUse ? gCachePool.size - gCachePool.inUse : 0; }

void SetCachePoolSize(int64_t bytes) {
  gCachePool.size = bytes < 0 ? 0 : bytes;
  if (gCachePool.size == 0) ReleaseSpareData();
}

void SetCachePurgesDataPages(bool purges) { gCachePool.purgesDataPages = purges; }

int64_t CacheFreeMemory(int64_t bytesWanted) {
  int64_t freed = 0;
  CacheBlockRecord* r = gCachePool.oldest;
  while (r && freed < bytesWanted) {
    CacheBlockRecord* next = r->newer;
    const bool holder = r->state & kHolder;
    // The writer walks the holders' tables while it writes: they stay until it is done.
    if (!(r->state & kTbHandleLocked) && !(holder && gCacheWriter.flushing)) {
      freed += r->capacity;
      Unqueue(r);
      r->state &= uint8_t(~kTbHandlePurgeable);
      if (holder) {
        GiveBackHolder(r);
      } else {
        FreeData(r);
        if (CacheBlockRecord* h = HolderOf(r); h && HolderLoses(h)) next = gCachePool.oldest;
      }
    }
    r = next;
  }
  if (freed < bytesWanted) freed += Installed<CacheWriterServices>().freeMemory(bytesWanted - freed);
  return freed;
}

CacheKindCounts CacheCountsOfKind(int16_t kind) {
  if (kind < 1 || kind > kCacheBlockKinds) return CacheKindCounts{};
  return gCachePool.counts[kind];
}

void ForEachCacheBlock(void (*visit)(bool inUse, int32_t size, void* context), void* context) {
  for (int64_t i = 0; i < gCachePool.recordsUsed; ++i) {
    const CacheBlockRecord& r = gCachePool.records[i];
    if (r.live) visit(r.data != nullptr, r.size, context);
  }
}
