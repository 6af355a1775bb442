// IndexPageStores: a new data-file page is allocated, entered in the page table and cached as
// changed at once, so that the cache never purges it before its first write; a page read back
// starts with a fresh use counter and changed byte.
#include "server/engine/IndexPageStores.h"

#include <algorithm>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineStatistics.h"
#include "server/engine/IndexStorage.h"
#include "server/index/CachePool.h"
#include "server/index/IndexKeys.h"
#include "server/index/IndexPageSeal.h"

namespace {

// Ends the free chain. A free page's address word holds the negated number of the next free page,
// and this value lies far below what negating a page number can give.
constexpr int32_t kLastFreePage = -17000000;
constexpr int32_t kDescriptionDepthWord = 2;  // word 3 of the description
constexpr int32_t kDescriptionPathWord = 3;   // words 4 on

// Index numbers begin at 1. The pointer leads into the vector and is good only until the vector
// grows for a higher index.
TransactionIndexTree* TreeOf(int16_t index, bool make) {
  std::vector<TransactionIndexTree>& trees = CurrentEngineProcess().transaction.indexTrees;
  if (index < 1) return nullptr;
  if (trees.size() < size_t(index)) {
    if (!make) return nullptr;
    trees.resize(size_t(index));
  }
  return &trees[size_t(index - 1)];
}

// The head bytes come from the file as they were when the page was written, so a loaded page would
// otherwise start with an old counter and perhaps marked as changed.
void ResetPageHead(TbHandle h) {
  std::memset(*h, 0, 2);
  (*h)[kIndexPageChangedOffset] = 0;
}

}  // namespace

// The table number is set as soon as the record is accepted, the field number only on success, so
// both count only when the result is not null.
TbHandle IndexedField(int16_t index, int16_t* field, int16_t* table) {
  const IndexRecord* r = IndexRecordOf(index);
  if (!r || !IsIndexKeyType(r->keyType)) return nullptr;
  const int16_t* words = r->descriptionWords;
  *table = words[1];
  TableRuntime* runtime = Runtime(*table);
  TbHandle fields = runtime ? runtime->fieldList : nullptr;
  const int16_t depth = words[kDescriptionDepthWord];
  // The record has eight description words and the path starts at the fourth, so at most 8 - 3 = 5
  // steps fit. A damaged depth would read past them.
  if (depth < 0 || depth > 8 - kDescriptionPathWord) return nullptr;
  // The path: word 1, then words 4 to 2 + depth are subtable fields; the last is the field.
  int16_t step = words[0];
  // With depth 2, words[0] and words[3] must be subtable fields and words[4] is the indexed field.
  // With depth 0, words[0] is the field itself.
  for (int16_t level = 0; level < depth && fields; ++level) {
    if (FieldType(fields, step) != kFieldSubtable) return nullptr;
    fields = GetSubtableDescriptor(FieldWord(fields, step, kFieldEntryFlags));
    step = words[kDescriptionPathWord + level];
  }
  if (!fields || step < 1 || step > DescriptorFieldCount(fields)) return nullptr;
  *field = step;
  return fields;
}

bool IndexShapeOf(int16_t index, IndexShape* shape) {
  const IndexRecord* r = IndexRecordOf(index);
  // The record keeps half the number of keys per page, so that one byte can express up to 510
  // keys. Zero gives no usable layout.
  if (!r || !IsIndexKeyType(r->keyType) || r->halfKeysPerPage == 0) return false;
  int16_t alphaLength = 0;
  // Only alpha keys take their length from the field's descriptor; for other types it stays 0.
  if (r->keyType == kFieldAlpha) {
    int16_t field = 0, table = 0;
    TbHandle fields = IndexedField(index, &field, &table);
    if (!fields) return false;
    alphaLength = FieldWord(fields, field, kFieldEntryAlphaLength);
  }
  *shape = IndexShapeFor(r->keyType, alphaLength, int16_t(r->halfKeysPerPage * 2));
  return true;
}

int32_t DataFileIndexPages::Root() {
  const IndexRecord* r = IndexRecordOf(fIndex);
  return r ? r->root : -1;
}

void DataFileIndexPages::SetRoot(int32_t page) {
  if (IndexRecord* r = IndexRecordOf(fIndex)) {
    // The root lives in the index record, so the record must be marked or the new root would not
    // reach the file with the index table.
    r->root = page;
    MarkIndexRecordChanged(fIndex);
  }
}

TbHandle DataFileIndexPages::Page(int32_t page) {
  TbHandle cached = GetCachedIndexPage(page, fIndex, true);
  CountCacheLookUp(kCacheKindIndexPages, cached != nullptr);
  if (cached) return cached;
  int32_t size = 0;
  const int32_t address = GetIndexPageAddress(page, fIndex, &size);
  // This also refuses a number on the free chain, whose address word is a link, and a page shorter
  // than the layout, which would be read past its end.
  if (address <= kIndexDamagedAddressLimit || size < fShape.pageBytes) {
    CurrentEngineProcess().currentIndex = fIndex;
    ReportEngineDatabaseError(kDatabaseMessageIndexPages, kEngineIndexPageOutOfRange, 0, page, false);
    return nullptr;
  }
  TbHandle h = CacheNewPurgeableHandle(size, kCacheBlockIndex);
  // The cache may hand out a handle without a block. The block is then requested by setting the
  // size, and a handle that stays empty is given up.
  if (h && !*h && CacheSetHandleSize(h, size) != 0) {
    CacheDisposeHandle(h);
    h = nullptr;
  }
  if (!h) {
    SetPendingEngineError(kEngineNoMemory);
    return nullptr;
  }
  if (int16_t err = ReadDataFileAt(*h, size, address, 0)) {
    CacheDisposeHandle(h);
    SetPendingEngineError(err);
    return nullptr;
  }
  // The seal is tested on the bytes as they were read, before ResetPageHead alters two of the head
  // fields.
  if (!IndexPageSealHolds(reinterpret_cast<const uint8_t*>(*h), size)) {
    CacheDisposeHandle(h);
    PageDamaged(page);
    return nullptr;
  }
  ResetPageHead(h);
  // Once stored, the block belongs to the cache; until then each failure path has to free it.
  if (!PutCachedIndexPage(page, fIndex, h)) {
    CacheDisposeHandle(h);
    SetPendingEngineError(kEngineNoMemory);
    return nullptr;
  }
  return h;
}

// Returns the page number, or -1 with block null. The number comes from the free chain first, and
// otherwise is the next unused one.
int32_t DataFileIndexPages::NewPage(TbHandle* block) {
  *block = nullptr;
  IndexRecord* r = IndexRecordOf(fIndex);
  if (!r) return -1;
  int32_t page = r->pageCount, nextFree = r->freeHead;
  if (r->freeHead >= 0) {
    page = r->freeHead;
    int32_t size = 0;
    const int32_t word = GetIndexPageAddress(page, fIndex, &size);
    // If page 7 heads the chain and its word is -3, page 3 is next. The end mark, or a positive
    // word, which is an address and no link, ends the chain.
    nextFree = word == kLastFreePage || word > 0 ? -1 : -word;
  }
  if (page > kMaxIndexPageNumber) {
    SetPendingEngineError(kEngineNoMoreNumbers);
    return -1;
  }
  const int32_t address = AllocateDataBlocksOrAddSegment(fShape.pageBytes, kAnySegment);
  if (address < 0) return -1;
  // For a page equal to the page count this call also raises the count. When it fails the page has
  // no entry, so its blocks must be returned here.
  if (SetIndexPageAddress(page, fIndex, address, fShape.pageBytes) != 0) {
    FreeDataBlocks(address, fShape.pageBytes);
    return -1;
  }
  r = IndexRecordOf(fIndex);
  // The chain moves on only now, so a failure above leaves the page at its head.
  r->freeHead = nextFree;
  MarkIndexRecordChanged(fIndex);
  TbHandle h = CacheNewHandleClear(fShape.pageBytes, kCacheBlockIndex);
  if (!h) {
    // FreePage returns the blocks and puts the number on the free chain, so even a number just
    // added to the count is not lost.
    FreePage(page);
    SetPendingEngineError(kEngineNoMemory);
    return -1;
  }
  (*h)[kIndexPageChangedOffset] = 1;
  if (!PutCachedIndexPage(page, fIndex, h)) {
    CacheDisposeHandle(h);
    FreePage(page);
    SetPendingEngineError(kEngineNoMemory);
    return -1;
  }
  *block = h;
  return page;
}

void DataFileIndexPages::FreePage(int32_t page) {
  IndexRecord* r = IndexRecordOf(fIndex);
  if (!r) return;
  int32_t size = 0;
  // Address and size must be read first, because the same table entry is about to become the link
  // of the free chain.
  const int32_t address = GetIndexPageAddress(page, fIndex, &size);
  RemoveCachedIndexPage(page, fIndex);
  if (address > kIndexDamagedAddressLimit && size > 0) FreeDataBlocks(address, size);
  // With page 7 at the head, freeing page 3 writes -7 into the entry of page 3 and makes 3 the
  // head. On an empty chain the entry gets the end mark.
  SetIndexPageAddress(page, fIndex, r->freeHead >= 0 ? -r->freeHead : kLastFreePage, 0);
  r = IndexRecordOf(fIndex);
  r->freeHead = page;
  MarkIndexRecordChanged(fIndex);
}

void DataFileIndexPages::PageChanged(int32_t page, TbHandle block) {
  // An earlier flush may have sealed this block in memory. The seal is taken off because the
  // contents no longer match it.
  UnsealIndexPage(reinterpret_cast<uint8_t*>(*block));
  (*block)[kIndexPageChangedOffset] = 1;
  // The block is normally in this cell already. Putting it again is what protects it from purging,
  // and that works only because the changed byte is set first.
  PutCachedIndexPage(page, fIndex, block);
  fChanged.push_back(page);
  fChangedBytes += fShape.pageBytes;
}

void DataFileIndexPages::Settle() {
  // Changes are counted, not distinct pages: a page changed five times adds five page sizes.
  if (fChangedBytes < WriteAheadBytes()) return;
  // unique removes only equal neighbours, so the list must be sorted first. The pages are then
  // also handed on in rising order.
  std::sort(fChanged.begin(), fChanged.end());
  fChanged.erase(std::unique(fChanged.begin(), fChanged.end()), fChanged.end());
  WriteIndexPagesAhead(fIndex, fChanged);
  fChanged.clear();
  fChangedBytes = 0;
}

int32_t DataFileIndexPages::PageCount() {
  const IndexRecord* r = IndexRecordOf(fIndex);
  if (!r || r->pageCount < 0) return 0;
  // A damaged count is cut to the highest number plus one, so a loop below the result stays within
  // valid page numbers.
  return r->pageCount <= kMaxIndexPageNumber ? r->pageCount : kMaxIndexPageNumber + 1;
}

void DataFileIndexPages::PageDamaged(int32_t page) {
  CurrentEngineProcess().currentIndex = fIndex;
  ReportEngineDatabaseError(kDatabaseMessageIndexPages, kEngineDamagedIndex, 0, page, false);
}

int32_t TransactionIndexPages::Root() {
  const TransactionIndexTree* t = TreeOf(fIndex, false);
  return t ? t->root : -1;
}

void TransactionIndexPages::SetRoot(int32_t page) {
  if (TransactionIndexTree* t = TreeOf(fIndex, true)) t->root = page;
}

// The positive index makes GetProcessIndexPage read a copy back from the transaction file. Zero
// means no such page or a failed read, and an odd value is never a handle.
TbHandle TransactionIndexPages::Page(int32_t page) {
  const intptr_t entry = GetProcessIndexPage(page, fIndex);
  if (entry == 0 || entry == -1 || (entry & 1)) {
    SetPendingEngineError(kEngineIndexPageOutOfRange);
    return nullptr;
  }
  return reinterpret_cast<TbHandle>(entry);
}

int32_t TransactionIndexPages::NewPage(TbHandle* block) {
  *block = nullptr;
  TransactionIndexTree* t = TreeOf(fIndex, true);
  if (!t || t->pages > kMaxIndexPageNumber) return -1;
  TbHandle h = CacheNewHandleClear(fShape.pageBytes, kCacheBlockIndex);
  // The page is stored under the next number, and the count rises only on return, so a failure
  // uses up no number.
  if (!h || !PutProcessIndexPage(t->pages, fIndex, reinterpret_cast<intptr_t>(h))) {
    CacheDisposeHandle(h);
    SetPendingEngineError(kEngineNoMemory);
    return -1;
  }
  *block = h;
  return t->pages++;
}

// The number is not used again within the transaction; there is no free chain here, and a later
// Page call for it fails.
void TransactionIndexPages::FreePage(int32_t page) { RemoveProcessIndexPage(page, fIndex); }

int32_t TransactionIndexPages::PageCount() {
  const TransactionIndexTree* t = TreeOf(fIndex, false);
  return t ? t->pages : 0;
}

void TransactionIndexPages::PageDamaged(int32_t) { SetPendingEngineError(kEngineDamagedIndex); }

bool TransactionChangedIndex(int16_t index) {
  const TransactionIndexTree* t = TreeOf(index, false);
  return t && t->root >= 0;
}

// Only the roots and page counts go. The pages themselves are freed by FreeProcessIndexPages.
void ForgetTransactionIndexTrees() { CurrentEngineProcess().transaction.indexTrees.clear(); }
