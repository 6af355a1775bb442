// RecordCache: the put mark serialises PutCachedRecord across processes: a process that finds it
// taken waits (yielding) until it is given back, however long that takes, since two puts at once
// would tear the tree. A block the cache writer is writing is not replaced or freed meanwhile.
#include "server/engine/RecordCache.h"

#include <cstring>

#include "server/engine/AddressTables.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/EngineStatistics.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr int32_t kLevelEntries = 256;
constexpr int32_t kLevelBytes = kLevelEntries * int32_t(sizeof(TbHandle));

TbHandle NewLevel() {
  ++gEngineState.cacheShape;
  return CacheNewHandleClear(kLevelBytes, kCacheBlockTable);
}

// The last level holds the records: the cache gives it back, with them, once they were all taken back.
TbHandle NewRecordLevel() {
  ++gEngineState.cacheShape;
  if (TbHandle level = CacheNewHolder(kLevelEntries, kCacheBlockTable)) return level;
  return CacheNewHandleClear(kLevelBytes, kCacheBlockTable);  // no room in the pool: kept as any level
}

TbHandle* Level(TbHandle h) { return reinterpret_cast<TbHandle*>(*h); }

bool LevelEmpty(TbHandle h) {
  const TbHandle* cells = Level(h);
  for (int32_t i = 0; i < kLevelEntries; ++i)
    if (cells[i]) return false;
  return true;
}

// The record's place, and the level that holds it; null when a level is missing and not to be made.
TbHandle* Leaf(TableRuntime* r, int32_t record, bool make, TbHandle* holder = nullptr) {
  TbHandle* root = &r->recordCache;
  if (!*root) {
    if (!make || !(*root = NewLevel())) return nullptr;
  }
  TbHandle& second = Level(*root)[(record >> 16) & 0xFF];
  if (!second) {
    if (!make || !(second = NewLevel())) return nullptr;
  }
  TbHandle& third = Level(second)[(record >> 8) & 0xFF];
  if (third && !*third) {  // given back by the cache with its records
    CacheDisposeHandle(third);
    third = nullptr;
  }
  if (!third) {
    if (!make || !(third = NewRecordLevel())) return nullptr;
  }
  if (holder) *holder = third;
  return &Level(third)[record & 0xFF];
}

struct PutMarkHolder {
  PutMarkHolder() {
    const int16_t me = CurrentProcessNumber();
    while (gEngineCalls.recordPutter >= 0 && gEngineCalls.recordPutter != me && InsideProcess()) YieldToScheduler();
    gEngineCalls.recordPutter = me;
  }
  ~PutMarkHolder() { gEngineCalls.recordPutter = -1; }
};

}  // namespace

int32_t CachedRecordAddress(TbHandle block) {
  int32_t address;
  std::memcpy(&address, *block + 2, 4);
  return address;
}

void SetCachedRecordAddress(TbHandle block, int32_t address) { std::memcpy(*block + 2, &address, 4); }

TbHandle* CachedRecordRun(int16_t table, int32_t group) {
  TableRuntime* r = Runtime(table);
  if (!r || !r->recordCache || group < 0) return nullptr;
  TbHandle second = Level(r->recordCache)[(group >> 8) & 0xFF];
  TbHandle third = second ? Level(second)[group & 0xFF] : nullptr;
  return third && *third ? Level(third) : nullptr;
}

uint32_t RecordCacheShape() { return gEngineState.cacheShape + CacheHoldersGivenBack(); }

TbHandle GetCachedRecord(int32_t record, int16_t table) {
  TableRuntime* r = Runtime(table);
  TbHandle block = TakeRunRecord(r && record >= 0 ? Leaf(r, record, false) : nullptr);
  CountCacheLookUp(kCacheKindRecords, block != nullptr);
  return block;
}

void ForgetTakenBackRecord(TbHandle* place) {
  CacheDisposeHandle(*place);
  *place = nullptr;
}

TbHandle PeekCachedRecord(int32_t record, int16_t table) {
  TableRuntime* r = Runtime(table);
  TbHandle* leaf = r && record >= 0 ? Leaf(r, record, false) : nullptr;
  return leaf && *leaf && **leaf ? *leaf : nullptr;
}

bool PutCachedRecord(int32_t record, int16_t table, TbHandle block) {
  TableRuntime* r = Runtime(table);
  if (!r || record < 0 || !block) return false;
  PutMarkHolder mark;
  TbHandle level = nullptr;
  TbHandle* leaf = Leaf(r, record, true, &level);
  // The level may be given back while the writer finishes with the old copy: found again after.
  while (leaf && *leaf && *leaf == CacheBlockBeingWritten() && InsideProcess()) {
    WaitWhileCacheWritesBlock(*leaf);
    leaf = Leaf(r, record, true, &level);
  }
  if (!leaf) return false;
  uint8_t usage = 1;
  if (TbHandle old = *leaf) {
    if (*old) {
      const uint8_t was = uint8_t((*old)[1]);
      usage = was < kMaxRecordUsage ? uint8_t(was + 1) : kMaxRecordUsage;
    }
    CacheHolderLets(level, old);
    CacheDisposeHandle(old);
  }
  (*block)[1] = char(usage);
  *leaf = block;
  CacheHolderTakes(level, block);
  if (CachedRecordFlags(block) & kCachedRecordChanged) {
    CacheHNoPurge(block);
    MarkDataChanged();
  }
  return true;
}

void RemoveCachedRecord(int32_t record, int16_t table) {
  TableRuntime* r = Runtime(table);
  if (!r || !r->recordCache || record < 0) return;
  TbHandle level = nullptr;
  TbHandle* leaf = Leaf(r, record, false, &level);
  if (!leaf || !*leaf) return;
  WaitWhileCacheWritesBlock(*leaf);
  leaf = Leaf(r, record, false, &level);  // the wait may have let its level go
  if (!leaf || !*leaf) return;
  CacheHolderLets(level, *leaf);
  CacheDisposeHandle(*leaf);
  *leaf = nullptr;
  MarkDataChanged();
  if (CacheIsFlushing()) return;  // the writer walks the tree: its levels stay
  TbHandle& second = Level(r->recordCache)[(record >> 16) & 0xFF];
  TbHandle& third = Level(second)[(record >> 8) & 0xFF];
  if (LevelEmpty(third)) {
    ++gEngineState.cacheShape;
    CacheDisposeHandle(third);
    third = nullptr;
    if (LevelEmpty(second)) {
      CacheDisposeHandle(second);
      second = nullptr;
    }
  }
}

// Every leaf of the tree in record order; `leaf` answers false to stop, `inner` is told of each
// third level after its leaves and of each second level after its third levels.
template <typename Leaf, typename Inner>
void Walk(TbHandle root, Leaf leaf, Inner inner) {
  for (int32_t a = 0; a < kLevelEntries; ++a) {
    TbHandle second = Level(root)[a];
    if (!second) continue;
    for (int32_t b = 0; b < kLevelEntries; ++b) {
      TbHandle third = Level(second)[b];
      if (!third) continue;
      if (!*third) {  // given back with its records
        inner(third);
        continue;
      }
      for (int32_t c = 0; c < kLevelEntries; ++c) {
        TbHandle block = Level(third)[c];
        if (block && !leaf((a << 16) | (b << 8) | c, block)) return;
      }
      inner(third);
    }
    inner(second);
  }
}

void ForEachCachedRecord(int16_t table, bool (*visit)(int32_t, TbHandle, void*), void* context) {
  TableRuntime* r = Runtime(table);
  if (!r || !r->recordCache) return;
  Walk(r->recordCache, [&](int32_t record, TbHandle block) { return visit(record, block, context); }, [](TbHandle) {});
}

void DisposeRecordCache(int16_t table) {
  TableRuntime* r = Runtime(table);
  if (!r || !r->recordCache) return;
  ++gEngineState.cacheShape;
  Walk(r->recordCache,
       [](int32_t, TbHandle block) {
         CacheDisposeHandle(block);
         return true;
       },
       [](TbHandle level) { CacheDisposeHandle(level); });
  CacheDisposeHandle(r->recordCache);
  r->recordCache = nullptr;
}
