#include "server/engine/CacheUse.h"

#include "server/engine/AddressTables.h"
#include "server/index/CachePool.h"
#include "server/index/CacheStatistics.h"

namespace {

constexpr int32_t kRecordLevelEntries = 256;
constexpr int32_t kBlockHead = 16;

void Add(TbHandle h, CacheUse* use) {
  const int32_t size = h ? CacheBlockSize(h) : 0;
  if (size <= 0) return;
  ++use->handles;
  use->bytes += size;
}

// A level of the record cache: its entries, or null while it holds none (purged or missing).
const TbHandle* Entries(TbHandle level) {
  return level && *level && CacheGetHandleSize(level) >= kRecordLevelEntries * int32_t(sizeof(TbHandle))
             ? reinterpret_cast<const TbHandle*>(*level)
             : nullptr;
}

void WalkRecordLevel(TbHandle level, int depth, CacheUse* use) {
  Add(level, use);
  const TbHandle* cells = Entries(level);
  if (!cells) return;
  for (int32_t i = 0; i < kRecordLevelEntries; ++i) {
    if (!cells[i]) continue;
    if (depth < 3) WalkRecordLevel(cells[i], depth + 1, use);
    else Add(cells[i], use);
  }
}

void CountBlock(bool inUse, int32_t size, void* context) {
  if (!inUse) return;
  auto* use = static_cast<CacheUse*>(context);
  --use->handles;
  use->bytes += size + kBlockHead;
}

}  // namespace

int64_t CacheUseSize() { return GetCacheStatistics(true).cacheSize; }

bool CacheUseTotal(CacheUseKind kind, CacheUse* use) {
  int16_t block = 0;
  switch (kind) {
    case kCacheUseRecords: block = kCacheBlockTable; break;
    case kCacheUseIndexPages: block = kCacheBlockIndex; break;
    case kCacheUseIndexAddressTables: block = kCacheBlockIndexPageTable; break;
    case kCacheUseBitTables: block = kCacheBlockBitTable; break;
    default: return false;
  }
  const CacheKindCounts& counts = GetCacheStatistics(true).categories[block - 1];
  use->handles = counts.handles;
  use->bytes = counts.bytes;
  return true;
}

CacheUse CacheUseOfRecords(int16_t table) {
  CacheUse use;
  const TableRuntime* r = table > 0 && table <= TableCount() ? Runtime(table) : nullptr;
  if (r && r->recordCache) WalkRecordLevel(r->recordCache, 1, &use);
  return use;
}

CacheUse CacheUseOfAddressTable(int16_t table) {
  CacheUse use;
  const TableRuntime* r = table > 0 && table <= TableCount() ? Runtime(table) : nullptr;
  if (!r) return use;
  Add(r->pageDirectory, &use);
  Add(r->loadedPages, &use);
  if (r->loadedPages && *r->loadedPages) {
    const int32_t pages = CacheGetHandleSize(r->loadedPages) / int32_t(sizeof(TbHandle));
    const TbHandle* list = reinterpret_cast<const TbHandle*>(*r->loadedPages);
    for (int32_t p = 0; p < pages; ++p) Add(list[p], &use);
  }
  return use;
}

CacheUse CacheUseOfBlocks() {
  CacheUse use;
  ForEachCacheBlock(CountBlock, &use);
  return use;
}
