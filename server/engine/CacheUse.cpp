/*
 * Adds up handles and bytes by following the engine's own structures down from a root handle:
 * record levels, index page trees, transaction maps and plain lists. The walks feed Add, which
 * ignores null handles and sizes of 0 or less. Table, index and segment numbers start at 1 and are
 * checked before the lookup; one out of range gives zeros or false. CacheUseTotal and CacheUseSize
 * take the cache manager's statistics instead, and CacheUseOfBlocks goes through its blocks.
 */
#include "server/engine/CacheUse.h"

#include <algorithm>
#include <vector>

#include "server/engine/AddressTables.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/NamedSelections.h"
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

// The root is depth 1; cells are levels again until depth 3, whose cells are the records. Levels
// and records go into one sum: a root with one second level, one third level and two records
// counts 5 handles.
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

constexpr int32_t kIndexLevelEntries = 512;
constexpr int16_t kFirstClientProcess = 4;

// The entries of a level of `entries` pointer-sized cells, null while it holds fewer.
const intptr_t* Cells(TbHandle level, int32_t entries) {
  return level && *level && CacheGetHandleSize(level) >= entries * int32_t(sizeof(intptr_t))
             ? reinterpret_cast<const intptr_t*>(*level)
             : nullptr;
}

// A tree of two levels of 512 under a root of 512 (the index page maps): the levels count as the
// pages of the map, the handles in the last level as its data; odd cells are file offsets.
void WalkIndexTree(TbHandle root, CacheUse* levels, CacheUse* pages) {
  Add(root, levels);
  const intptr_t* top = Cells(root, kIndexLevelEntries);
  if (!top) return;
  for (int32_t i = 0; i < kIndexLevelEntries; ++i) {
    if (!top[i]) continue;
    const TbHandle second = reinterpret_cast<TbHandle>(top[i]);
    Add(second, levels);
    const intptr_t* cells = Cells(second, kIndexLevelEntries);
    // The second level itself is counted by now; only its cells are passed over when it is too
    // small to hold 512.
    if (!cells) continue;
    // The odd test has to come before the cast: a file offset taken for a handle would be followed
    // to a wrong address.
    for (int32_t j = 0; j < kIndexLevelEntries; ++j)
      if (cells[j] && !(cells[j] & 1)) Add(reinterpret_cast<TbHandle>(cells[j]), pages);
  }
}

// A transaction map of three levels of 256: its levels, and the record copies its last level holds
// (0 none, -1 deleted, odd an offset in the transaction file).
void WalkTransactionMap(TbHandle level, int depth, CacheUse* levels, CacheUse* copies) {
  Add(level, levels);
  const intptr_t* cells = Cells(level, kRecordLevelEntries);
  if (!cells) return;
  for (int32_t i = 0; i < kRecordLevelEntries; ++i) {
    const intptr_t cell = cells[i];
    // Applies at every depth, since a cell that is not a handle must be neither descended into nor
    // counted.
    if (cell == 0 || cell == -1 || (cell & 1)) continue;
    if (depth < 3) WalkTransactionMap(reinterpret_cast<TbHandle>(cell), depth + 1, levels, copies);
    else Add(reinterpret_cast<TbHandle>(cell), copies);
  }
}

// A list of handles (null entries skipped).
void AddList(TbHandle list, CacheUse* use) {
  Add(list, use);
  if (!list || !*list) return;
  // The list carries no count of its own; its size gives it. With 8-byte handles, 24 bytes make 3
  // entries, null ones included.
  const int32_t n = CacheGetHandleSize(list) / int32_t(sizeof(TbHandle));
  const TbHandle* entries = reinterpret_cast<const TbHandle*>(*list);
  for (int32_t i = 0; i < n; ++i) Add(entries[i], use);
}

template <typename Visit>
void ForEachTransaction(Visit visit) {
  // Table slots may be null, and the maps of a process outside a transaction are not walked.
  for (const auto& p : EngineProcessTable())
    if (p && p->transaction.inTransaction) visit(*p);
}

void CountBlock(bool inUse, int32_t size, void* context) {
  if (!inUse) return;
  auto* use = static_cast<CacheUse*>(context);
  // Three blocks in use of 1000 bytes each leave handles at -3 and bytes at 3048, which is 3 times
  // 1016.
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
    // kCacheUseAddressTables ends here, with `use` left as the caller set it.
    default: return false;
  }
  // Block kinds count from 1, the categories from 0.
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
  // The list's own block is counted above; its entries can be read only while the handle points to
  // memory.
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

CacheUse CacheUseOfIndexPages(int16_t index) {
  CacheUse use;
  const std::vector<TbHandle>& trees = gEngineState.serverIndexTrees;
  if (index < 1 || size_t(index) > trees.size()) return use;
  // Levels and pages share one total here, so the map's own tables are part of the answer.
  WalkIndexTree(trees[size_t(index - 1)], &use, &use);
  return use;
}

CacheUse CacheUseOfIndexAddressTable(int16_t index) {
  CacheUse use;
  const IndexRecord* r = index >= 1 && index <= IndexCount() ? IndexRecordOf(index) : nullptr;
  if (!r) return use;
  Add(r->loadedTop, &use);
  AddList(r->directoryPages, &use);
  return use;
}

// Capped before the narrowing: 40000 trees would otherwise come out as -25536.
int16_t CacheUseIndexPageTables() { return int16_t(std::min<size_t>(gEngineState.serverIndexTrees.size(), 32767)); }

int16_t CacheUseIndexes() { return IndexCount(); }

bool CacheUseIndexField(int16_t index, int16_t* table, int16_t* field) {
  const IndexRecord* r = index >= 1 && index <= IndexCount() ? IndexRecordOf(index) : nullptr;
  if (!r || r->keyType == kRemovedIndexType) return false;
  // Words 1 and 2 of the description: the first element of the path, and the table.
  *field = r->descriptionWords[0];
  *table = r->descriptionWords[1];
  // Both outputs are already written when this answers false; the return above leaves them
  // untouched.
  return *table > 0 && *field > 0;
}

CacheUse CacheUseOfBitTable(int32_t segment) {
  CacheUse use;
  const SegmentInfo* s = segment >= 1 && segment <= SegmentCount() ? Segment(segment) : nullptr;
  if (!s) return use;
  Add(s->pageTable, &use);
  Add(s->largestRuns, &use);
  AddList(s->loadedPages, &use);
  AddList(s->durablePages, &use);
  return use;
}

int32_t CacheUseBitTables() { return SegmentCount(); }

CacheUse CacheUseOfSelections(int16_t table) {
  CacheUse use;
  if (table < 1 || table > TableCount()) return use;
  auto named = [&use, table](const std::vector<NamedSelection*>& list) {
    for (const NamedSelection* n : list)
      if (n && n->table == table) Add(n->data, &use);
  };
  for (const auto& p : EngineProcessTable()) {
    if (!p) continue;
    named(p->namedSelections);
    // Processes numbered below 4 add their named selections but no current selection. The size
    // test guards the lookup that follows, as a process may hold fewer table states than there are
    // tables.
    if (p->number < kFirstClientProcess || size_t(table) > p->tables.size()) continue;
    const TableSelectionState& s = p->tables[size_t(table - 1)];
    // A paged selection is a list of page handles, so the list and its pages are counted;
    // otherwise it is a single block.
    if (s.paged) AddList(s.selection, &use);
    else Add(s.selection, &use);
  }
  // These hang from the engine state and not from a process, so the loop above does not meet them.
  named(gEngineState.interprocessNamedSelections);
  return use;
}

CacheUse CacheUseOfTransactionData(int16_t table) {
  CacheUse levels, copies;
  if (table < 1 || table > TableCount()) return copies;
  // Both maps are walked into two sums, of which only the copies are returned.
  // CacheUseOfTransactionPages makes the same walk and returns the levels, so a change to one
  // belongs in the other.
  ForEachTransaction([&](const EngineProcess& p) {
    if (size_t(table) > p.tables.size()) return;
    const TableSelectionState& s = p.tables[size_t(table - 1)];
    WalkTransactionMap(s.changedRecords, 1, &levels, &copies);
    WalkTransactionMap(s.newRecords, 1, &levels, &copies);
  });
  return copies;
}

CacheUse CacheUseOfTransactionPages(int16_t table) {
  CacheUse levels, copies;
  if (table < 1 || table > TableCount()) return levels;
  ForEachTransaction([&](const EngineProcess& p) {
    if (size_t(table) > p.tables.size()) return;
    const TableSelectionState& s = p.tables[size_t(table - 1)];
    WalkTransactionMap(s.changedRecords, 1, &levels, &copies);
    WalkTransactionMap(s.newRecords, 1, &levels, &copies);
  });
  return levels;
}

CacheUse CacheUseOfTransactionIndexes() {
  CacheUse use;
  ForEachTransaction([&](const EngineProcess& p) {
    for (TbHandle root : p.transaction.indexPages) WalkIndexTree(root, &use, &use);
  });
  return use;
}
