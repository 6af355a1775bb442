// IndexPageCache: loaded index pages, per index two levels of blocks of 512 handles (page >> 9,
// then page & 511). A page handle begins with a 16-bit use counter (above 32000 it starts again at
// 100) and holds a changed byte at 13. A process's copies of the pages its transaction changed use
// the same layout; an odd entry o names a copy in the transaction file at offset o - 1.
#include <cstring>
#include <vector>

#include "server/engine/DataFileChanges.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/FlushBatch.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/TransactionFile.h"
#include "server/index/CachePool.h"
#include "server/index/IndexPageSeal.h"
#include "server/index/CacheWriter.h"

namespace {

// Two levels of 512 reach 512 * 512 = 262144 page numbers. An index with few pages needs its root
// and only the second levels its pages fall in.
constexpr int32_t kLevelEntries = 512;
constexpr int32_t kLevelBytes = kLevelEntries * int32_t(sizeof(intptr_t));
// The counter goes from 32000 to 100, not to 0, so a much used page still ranks above one just
// loaded. The limit also keeps the increment within a signed 16-bit word.
constexpr int16_t kUseRestart = 100;
constexpr int16_t kUseLimit = 32000;

std::vector<TbHandle>& ServerTrees() { return gEngineState.serverIndexTrees; }

intptr_t* Level(TbHandle h) { return reinterpret_cast<intptr_t*>(*h); }

// The cell of (index, page) in a tree of the given roots; missing levels made when asked.
intptr_t* Cell(std::vector<TbHandle>& roots, int16_t index, int32_t page, bool make) {
  // Index numbers begin at 1. A page number past the limit would reach beyond the first level, so
  // it is answered like a missing cell.
  if (index < 1 || page < 0 || page > kMaxIndexPageNumber) return nullptr;
  if (roots.size() < size_t(index)) {
    if (!make) return nullptr;
    roots.resize(size_t(index), nullptr);
  }
  TbHandle& root = roots[size_t(index - 1)];
  // Without make a missing root ends the search. With make, null means that the level could not be
  // allocated.
  if (!root && (!make || !(root = CacheNewHandleClear(kLevelBytes, kCacheBlockIndexPageTable)))) return nullptr;
  intptr_t& second = Level(root)[page >> 9];
  if (!second) {
    if (!make) return nullptr;
    TbHandle level = CacheNewHandleClear(kLevelBytes, kCacheBlockIndexPageTable);
    // A root made just above stays in place, empty, and serves the next call for this index.
    if (!level) return nullptr;
    second = reinterpret_cast<intptr_t>(level);
  }
  // Page 1000 uses entry 1 of the root and entry 488 of the second level, since 1000 - 512 = 488.
  return &Level(reinterpret_cast<TbHandle>(second))[page & (kLevelEntries - 1)];
}

bool LevelEmpty(TbHandle h) {
  for (int32_t i = 0; i < kLevelEntries; ++i)
    if (Level(h)[i]) return false;
  return true;
}

// Frees the levels of (index, page) that became empty.
void Prune(std::vector<TbHandle>& roots, int16_t index, int32_t page) {
  // The root must exist. The callers have just found a cell through Cell, which proves both levels
  // are there.
  TbHandle& root = roots[size_t(index - 1)];
  intptr_t& second = Level(root)[page >> 9];
  // The second level goes first, so that its entry in the root is already zero when the root is
  // tested.
  if (second && LevelEmpty(reinterpret_cast<TbHandle>(second))) {
    CacheDisposeHandle(reinterpret_cast<TbHandle>(second));
    second = 0;
  }
  if (LevelEmpty(root)) {
    CacheDisposeHandle(root);
    root = nullptr;
  }
}

// The counter is copied in and out as bytes of the page head: 31999 becomes 32000, and the next
// use makes it 100.
void RaiseUse(TbHandle h) {
  int16_t use;
  std::memcpy(&use, *h, 2);
  use = use >= kUseLimit ? kUseRestart : int16_t(use + 1);
  std::memcpy(*h, &use, 2);
}

// Visits go by rising index, then rising page. The visitor must leave the levels in place, because
// the pointer to the cells is held across its calls.
template <typename Visit>
void ForEachPage(std::vector<TbHandle>& roots, Visit visit) {
  for (size_t i = 0; i < roots.size(); ++i) {
    if (!roots[i]) continue;
    for (int32_t a = 0; a < kLevelEntries; ++a) {
      const intptr_t second = Level(roots[i])[a];
      if (!second) continue;
      intptr_t* cells = Level(reinterpret_cast<TbHandle>(second));
      for (int32_t b = 0; b < kLevelEntries; ++b)
        if (cells[b]) visit(int16_t(i + 1), a * kLevelEntries + b, cells[b]);
    }
  }
}

void DisposeTrees(std::vector<TbHandle>& roots, bool pagesToo) {
  for (TbHandle& root : roots) {
    if (!root) continue;
    for (int32_t a = 0; a < kLevelEntries; ++a) {
      const intptr_t second = Level(root)[a];
      if (!second) continue;
      // An odd entry is an offset in the transaction file and not a handle, so only even entries
      // are disposed of.
      if (pagesToo) {
        intptr_t* cells = Level(reinterpret_cast<TbHandle>(second));
        for (int32_t b = 0; b < kLevelEntries; ++b)
          if (cells[b] && !(cells[b] & 1)) CacheDisposeHandle(reinterpret_cast<TbHandle>(cells[b]));
      }
      CacheDisposeHandle(reinterpret_cast<TbHandle>(second));
    }
    CacheDisposeHandle(root);
    root = nullptr;
  }
  roots.clear();
}

}  // namespace

TbHandle GetCachedIndexPage(int32_t page, int16_t index, bool countUse) {
  intptr_t* cell = Cell(ServerTrees(), index, page, false);
  if (!cell || !*cell) return nullptr;
  TbHandle h = reinterpret_cast<TbHandle>(*cell);
  // A purged page keeps its handle but has no block. The handle is freed and the cell cleared, so
  // the caller sees a plain miss and reads the page again.
  if (!*h) {  // taken back by the cache
    CacheDisposeHandle(h);
    *cell = 0;
    return nullptr;
  }
  // A look-up without countUse leaves the counter and the cache's notion of recent use as they
  // were.
  if (countUse) {
    RaiseUse(h);
    CacheHandleUsed(h);
  }
  return h;
}

// Takes over the handle on success. On false nothing was stored and the caller still has to
// dispose of it.
bool PutCachedIndexPage(int32_t page, int16_t index, TbHandle handle) {
  intptr_t* cell = Cell(ServerTrees(), index, page, true);
  if (!cell) return false;
  // PageChanged puts a block back into its own cell, so the same handle must not be freed here. A
  // different one is freed only after the cache writer has finished with it.
  if (*cell && *cell != reinterpret_cast<intptr_t>(handle)) {
    WaitWhileCacheWritesBlock(reinterpret_cast<TbHandle>(*cell));
    CacheDisposeHandle(reinterpret_cast<TbHandle>(*cell));
  }
  RaiseUse(handle);
  *cell = reinterpret_cast<intptr_t>(handle);
  // A changed page exists in its current form only in memory, so it may not be purged until
  // ChangedIndexPagesWritten releases it. The caller must set the changed byte before the call.
  if ((*handle)[kIndexPageChangedOffset]) {
    CacheHNoPurge(handle);
    MarkDataChanged();
  }
  return true;
}

void RemoveCachedIndexPage(int32_t page, int16_t index) {
  intptr_t* cell = Cell(ServerTrees(), index, page, false);
  if (!cell || !*cell) return;
  TbHandle h = reinterpret_cast<TbHandle>(*cell);
  // A block the writer is working on keeps its cell and its memory.
  if (h == CacheBlockBeingWritten()) return;
  CacheDisposeHandle(h);
  *cell = 0;
  MarkDataChanged();
  // Levels are freed only outside a flush. One left empty during a flush is reused by a later put
  // or goes with ReleaseIndexPageCache.
  if (!CacheIsFlushing()) Prune(ServerTrees(), index, page);
}

void DropWrittenIndexPage(int32_t page, int16_t index) {
  intptr_t* cell = Cell(ServerTrees(), index, page, false);
  if (!cell || !*cell) return;
  TbHandle h = reinterpret_cast<TbHandle>(*cell);
  // Only a page that nobody is writing, has locked or has changed may go. A purged handle passes
  // the test too, as it has no block whose changed byte could be set.
  if (h == CacheBlockBeingWritten() || CacheHandleIsLocked(h) || (*h && (*h)[kIndexPageChangedOffset])) return;
  CacheDisposeHandle(h);
  *cell = 0;
  if (!CacheIsFlushing()) Prune(ServerTrees(), index, page);
}

// A negative index asks about page -index without reading the file. The answer is 0 for no copy,
// -1 for a copy that is only in the transaction file, else the handle.
intptr_t GetProcessIndexPage(int32_t page, int16_t index) {
  const bool readBack = index >= 0;
  if (index < 0) index = int16_t(-index);
  std::vector<TbHandle>& roots = CurrentEngineProcess().transaction.indexPages;
  intptr_t* cell = Cell(roots, index, page, false);
  if (!cell || !*cell) return 0;
  if (!(*cell & 1)) return *cell;
  if (!readBack) return -1;
  // An entry of 4097 stands for offset 4096. If the read fails the entry stays as it is.
  TbHandle copy = ReadTransactionCopy(int32_t(*cell - 1));
  if (!copy) return 0;
  // The copy's head fields start again; its file offset stays in its place word.
  const int32_t length = CacheGetHandleSize(copy) - 6;
  // Six bytes precede the page in the copy; a copy of 1030 bytes leaves a page of 1024. The two
  // ranges overlap, which is why memmove is needed.
  std::memmove(*copy, *copy + 6, size_t(length));
  CacheSetHandleSize(copy, length);
  std::memset(*copy, 0, 2);
  (*copy)[kIndexPageChangedOffset] = 0;
  *cell = reinterpret_cast<intptr_t>(copy);
  return *cell;
}

// The new entry may itself be odd, for a copy moved out to the transaction file. The old one is
// freed only if it is a different handle.
bool PutProcessIndexPage(int32_t page, int16_t index, intptr_t handle) {
  intptr_t* cell = Cell(CurrentEngineProcess().transaction.indexPages, index, page, true);
  if (!cell) return false;
  if (*cell && !(*cell & 1) && *cell != handle) CacheDisposeHandle(reinterpret_cast<TbHandle>(*cell));
  *cell = handle;
  return true;
}

void RemoveProcessIndexPage(int32_t page, int16_t index) {
  std::vector<TbHandle>& roots = CurrentEngineProcess().transaction.indexPages;
  intptr_t* cell = Cell(roots, index, page, false);
  if (!cell || !*cell) return;
  if (!(*cell & 1)) CacheDisposeHandle(reinterpret_cast<TbHandle>(*cell));
  *cell = 0;
  // No flush test is needed here: the walks over changed pages go through the server's trees, not
  // a process's.
  Prune(roots, index, page);
}

// Entries for copies in the transaction file are just forgotten; their bytes in that file are not
// touched.
void FreeProcessIndexPages() { DisposeTrees(CurrentEngineProcess().transaction.indexPages, true); }

void CollectChangedIndexPages(FlushBatch& batch) {
  ForEachPage(ServerTrees(), [&](int16_t index, int32_t page, intptr_t cell) {
    TbHandle h = reinterpret_cast<TbHandle>(cell);
    if (!*h || !(*h)[kIndexPageChangedOffset]) return;
    int32_t size = 0;
    const int32_t address = GetIndexPageAddress(page, index, &size);
    // The shorter of the block and its place in the file is written, so the write cannot run into
    // the neighbouring blocks.
    const int32_t length = CacheGetHandleSize(h) < size ? CacheGetHandleSize(h) : size;
    if (address > kIndexDamagedAddressLimit && length > 0) {
      // The seal must be in the page before it is copied, because DataFileIndexPages::Page checks
      // it on reading. The changed byte stays set until ChangedIndexPagesWritten clears it.
      SealIndexPage(reinterpret_cast<uint8_t*>(*h), length);
      batch.AddCopy(AddressSegment(address), AddressOffset(address), *h, length);
    }
  });
}

// To be called once the collected pages are in the file: from here on the cache may purge them,
// and the file is then the only copy.
void ChangedIndexPagesWritten() {
  ForEachPage(ServerTrees(), [](int16_t, int32_t, intptr_t cell) {
    TbHandle h = reinterpret_cast<TbHandle>(cell);
    if (!*h || !(*h)[kIndexPageChangedOffset]) return;
    (*h)[kIndexPageChangedOffset] = 0;
    CacheHPurge(h);
  });
}

// Changed pages are freed like the others, so what must be kept has to be written before.
void ReleaseIndexPageCache() { DisposeTrees(ServerTrees(), true); }
