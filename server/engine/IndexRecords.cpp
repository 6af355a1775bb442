// IndexRecords: the index table and the page tables of the indexes. Page addresses work as the
// record address tables do, with the index record in place of the directory entry; a page the cache
// cannot hold is read in the file directly, and a changed one lives in ordinary memory until the
// cache writer writes it, so the file is current for every page that is not in memory.
#include <cstring>
#include <deque>
#include <vector>

#include "server/engine/AddressTables.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineBusyBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/EngineStatistics.h"
#include "server/engine/FlushBatch.h"
#include "server/engine/IndexStorage.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"

namespace {

// Byte offsets in the file record. The long at 14 is not on a multiple of four, so fields are read
// and written one by one and not by copying a struct. Bytes without a name here, such as 13 and 18
// to 25, are written as zero.
enum : int32_t {
  kRecordPageCount = 0,
  kRecordRoot = 4,
  kRecordFreeHead = 8,
  kRecordKeyType = 12,
  kRecordTopTable = 14,
  kRecordFlags = 26,
  kRecordHalfKeys = 27,
  kRecordDescription = 28,
};
// The index table takes room in steps of 512 bytes, so an added index moves the table only when a
// step is crossed.
constexpr int32_t kIndexTableUnit = 512;
constexpr int16_t kIndexRemovalTitleList = 177;

// A deque keeps its elements in place when one is appended, so record pointers held by callers
// survive CreateIndexRecord. Clearing the list ends them.
std::deque<IndexRecord>& Records() {
  std::optional<std::deque<IndexRecord>>& records = gEngineState.indexRecords;
  if (!records) records.emplace();
  return *records;
}

// Rounds up to whole units: 512 bytes stay 512, 513 become 1024, and no records need no room.
int32_t IndexTableBytes(int32_t count) { return (count * kIndexRecordSize + kIndexTableUnit - 1) / kIndexTableUnit * kIndexTableUnit; }

void EncodeRecord(const IndexRecord& r, uint8_t* out, bool big) {
  std::memset(out, 0, kIndexRecordSize);
  PutFileLong(out, kRecordPageCount, r.pageCount, big);
  PutFileLong(out, kRecordRoot, r.root, big);
  PutFileLong(out, kRecordFreeHead, r.freeHead, big);
  PutFileByte(out, kRecordKeyType, r.keyType);
  PutFileLong(out, kRecordTopTable, r.topTable, big);
  PutFileByte(out, kRecordFlags, r.flags);
  PutFileByte(out, kRecordHalfKeys, r.halfKeysPerPage);
  for (int32_t w = 0; w < 8; ++w) PutFileWord(out, kRecordDescription + 2 * w, r.descriptionWords[w], big);
}

void DecodeRecord(const uint8_t* in, IndexRecord* r, bool big) {
  r->pageCount = GetFileLong(in, kRecordPageCount, big);
  r->root = GetFileLong(in, kRecordRoot, big);
  r->freeHead = GetFileLong(in, kRecordFreeHead, big);
  r->keyType = GetFileByte(in, kRecordKeyType);
  r->topTable = GetFileLong(in, kRecordTopTable, big);
  r->flags = GetFileByte(in, kRecordFlags);
  r->halfKeysPerPage = GetFileByte(in, kRecordHalfKeys);
  for (int32_t w = 0; w < 8; ++w) r->descriptionWords[w] = GetFileWord(in, kRecordDescription + 2 * w, big);
}

// Holds an index's address tables for the length of a scope. Each index has three neighbouring
// bits, 6 to 8 for index 2. Taking them in one fixed order keeps two processes from each holding a
// bit that the other waits for.
struct IndexGuard {
  explicit IndexGuard(int16_t index) : fIndex(index) {
    for (int32_t b = 0; b < 3; ++b) WaitAndSetBusyBit(IndexBusyBits(), 3 * index + b);
  }
  ~IndexGuard() {
    for (int32_t b = 2; b >= 0; --b) ClearBusyBit(IndexBusyBits(), 3 * fIndex + b);
  }
  int16_t fIndex;
};

// Needs a successful LoadTop before it. The address is taken through the handle on each call, so
// it follows a block that was loaded again.
int32_t* Top(IndexRecord* r) { return reinterpret_cast<int32_t*>(*r->loadedTop); }

bool LoadTop(IndexRecord* r) {
  // A purged table has a handle but no block, and falls through to be read again into the same
  // handle.
  if (r->loadedTop && *r->loadedTop) {
    CacheHandleUsed(r->loadedTop);
    return true;
  }
  if (r->topTable <= kIndexDamagedAddressLimit) return false;
  if (!r->loadedTop && !(r->loadedTop = CacheNewPurgeableHandle(kIndexTopTableSize, kCacheBlockIndexPageTable)))
    return false;
  // The handle is passed by address because a block outside the pool may come with another handle.
  if (!*r->loadedTop && CacheSetHandleSizeAnywhere(&r->loadedTop, kIndexTopTableSize) != 0) return false;
  if (ReadDataFileAt(*r->loadedTop, kIndexTopTableSize, r->topTable, 0) != 0) {
    // Without this, a block with unread contents would pass for a loaded table at the next call.
    CacheDisposeHandle(r->loadedTop);
    r->loadedTop = nullptr;
    return false;
  }
  // In memory the longs are in the machine's order. CollectIndexStorageWrites turns a copy back
  // into the file's order.
  ConvertLongs(*r->loadedTop, kIndexTopTableSize / 4, DataFileIsBigEndian());
  return true;
}

// The array is cleared when made, so a null handle means that the directory page has not been
// loaded.
TbHandle* DirectoryArray(IndexRecord* r) {
  if (!r->directoryPages) {
    r->directoryPages = CacheNewHandleClear(kIndexDirectoryEntries * int32_t(sizeof(TbHandle)), kCacheBlockIndexPageTable);
    if (!r->directoryPages) return nullptr;
  }
  return reinterpret_cast<TbHandle*>(*r->directoryPages);
}

// The loaded directory page d, read when needed; null without memory or when unreadable. A page
// loaded to be changed goes to ordinary memory when the pool has no room.
TbHandle LoadDirectoryPage(IndexRecord* r, int32_t d, bool forChange) {
  TbHandle* pages = DirectoryArray(r);
  if (!pages || !LoadTop(r)) return nullptr;
  TbHandle& h = pages[d];
  CountCacheLookUp(kCacheKindIndexAddressTables, h && *h);
  if (h && *h) {
    CacheHandleUsed(h);
    return h;
  }
  const int32_t address = Top(r)[d];
  // No usable address means that no page number in this range has been entered so far.
  // SetIndexPageAddress makes the directory page in that case before it asks for it.
  if (address <= kIndexDamagedAddressLimit) return nullptr;
  CacheLockHandle(r->loadedTop);  // the page's allocation may make room, but not by purging the top
  if (!h) h = CacheNewPurgeableHandle(kLoadedIndexDirectoryPageSize, kCacheBlockIndexPageTable);
  // A look-up that finds no room in the pool may fail, since GetIndexPageAddress can read the
  // entry in the file. A change has no such way out and may use ordinary memory.
  const bool room = h && (*h || (forChange ? CacheSetHandleSizeAnywhere(&h, kLoadedIndexDirectoryPageSize)
                                            : CacheSetHandleSize(h, kLoadedIndexDirectoryPageSize)) == 0);
  CacheUnlockHandle(r->loadedTop);
  if (!room) return nullptr;
  // The word behind the page holds the page's own file address once it has been changed, and 0
  // while it equals the file. It is not part of what is read or written.
  std::memset(*h + kIndexDirectoryPageSize, 0, 4);
  if (ReadDataFileAt(*h, kIndexDirectoryPageSize, address, 0) != 0) {
    CacheDisposeHandle(h);
    h = nullptr;
    return nullptr;
  }
  // Only the page itself is converted; the word behind it is already in machine order.
  ConvertLongs(*h, kIndexDirectoryPageSize / 4, DataFileIsBigEndian());
  return h;
}

void MarkRecordChanged(IndexRecord* r) {
  // The two low bits mark the record, and with it the top table, as not yet written. They matter
  // only in memory: IndexStorageWritten clears them, and the file gets the flags without them.
  r->flags |= 3;
  ChangedParts().indexTable = true;
  MarkDataChanged();
}

// A new directory page d for the index; false when no room was found.
bool AddDirectoryPage(int16_t index, IndexRecord* r, int32_t d) {
  int32_t address;
  for (;;) {
    // The number of segments is noted before the attempt, so that room added while the error is
    // reported can be recognised.
    const int32_t segments = SegmentCount();
    address = AllocateDataBlocks(kIndexDirectoryPageSize, kAnySegment);
    if (address < 0 && AddSegmentOptionOn() && AddSegmentWhenFull() == 0)
      address = AllocateDataBlocks(kIndexDirectoryPageSize, kAnySegment);
    if (address >= 0) break;
    ReportEngineDatabaseError(kDatabaseMessageIndexPages, kEngineNoRoom, 0, index, true);
    // Another try makes sense only if a segment was added in the meantime; otherwise the loop
    // would report the same error without end.
    if (SegmentCount() <= segments) return false;
  }
  TbHandle* pages = DirectoryArray(r);
  TbHandle page = pages ? CacheNewHandleClear(kLoadedIndexDirectoryPageSize, kCacheBlockIndexPageTable) : nullptr;
  // The allocations above may have purged the top table, so it is loaded again before its entry is
  // set. On failure the new blocks go back, as nothing refers to them yet.
  if (!page || !LoadTop(r)) {
    CacheDisposeHandle(page);
    FreeDataBlocks(address, kIndexDirectoryPageSize);
    return false;
  }
  // The address behind the page marks it as changed from the start, so the next flush writes it
  // even if no entry were set.
  std::memcpy(*page + kIndexDirectoryPageSize, &address, 4);
  DirectoryArray(r)[d] = page;
  Top(r)[d] = address;
  // The file does not know the new directory page yet. A purge of the top table now would lose its
  // address.
  CacheHNoPurge(r->loadedTop);
  MarkRecordChanged(r);
  return true;
}

}  // namespace

void MarkIndexRecordChanged(int16_t index) {
  if (IndexRecord* r = IndexRecordOf(index)) MarkRecordChanged(r);
}

// Removed indexes are counted too, because their records keep their places.
int16_t IndexCount() { return int16_t(Records().size()); }

// Null for a number out of range. A removed index still gives its record, so callers have to look
// at the key type.
IndexRecord* IndexRecordOf(int16_t index) {
  return index >= 1 && size_t(index) <= Records().size() ? &Records()[size_t(index - 1)] : nullptr;
}

int16_t ReadIndexTable() {
  // This frees no handles; tables that are still loaded must go through ReleaseIndexStorage
  // before.
  Records().clear();
  const TableDirectoryHead& head = DirectoryHead();
  if (head.indexCount <= 0 || head.indexTable == kNoAddress) return 0;
  std::vector<uint8_t> bytes(size_t(head.indexCount) * kIndexRecordSize);
  if (int16_t err = ReadDataFileAt(bytes.data(), int32_t(bytes.size()), head.indexTable, 0)) return err;
  // The list is filled only after the read succeeded, so an error leaves no indexes rather than
  // empty records.
  Records().resize(size_t(head.indexCount));
  for (int16_t i = 1; i <= head.indexCount; ++i)
    DecodeRecord(bytes.data() + (i - 1) * kIndexRecordSize, &Records()[size_t(i - 1)], DataFileIsBigEndian());
  return 0;
}

// Nothing is written here, so changes that were not flushed are lost. The array of directory pages
// goes after the pages it lists.
void ReleaseIndexStorage() {
  for (int16_t i = 1; i <= IndexCount(); ++i) {
    IndexRecord* r = IndexRecordOf(i);
    if (r->directoryPages) {
      for (int32_t d = 0; d < kIndexDirectoryEntries; ++d) CacheDisposeHandle(DirectoryArray(r)[d]);
      CacheDisposeHandle(r->directoryPages);
    }
    CacheDisposeHandle(r->loadedTop);
  }
  Records().clear();
}

// For a page on the free chain the result is the chain link, which is zero or negative, with size
// 0. Callers compare it with kIndexDamagedAddressLimit before they use it as an address.
int32_t GetIndexPageAddress(int32_t page, int16_t index, int32_t* size) {
  *size = 0;
  IndexRecord* r = IndexRecordOf(index);
  // A damaged page count may claim more numbers than the top table can place.
  if (!r || page < 0 || page >= r->pageCount || page > kMaxIndexPageNumber) {
    ReportEngineDatabaseError(kDatabaseMessageReadAddress, kEngineAddressOutOfRange, 0, page, true);
    return -1;
  }
  IndexGuard guard(index);
  // Page 513 gives d 1 and k 1. Entries are eight bytes, address then size, so this one starts at
  // byte 8 of the second directory page.
  const int32_t d = page >> 9, k = page & (kIndexDirectoryEntries - 1);
  if (TbHandle h = LoadDirectoryPage(r, d, false)) {
    int32_t words[2];
    std::memcpy(words, *h + k * 8, 8);
    *size = words[1];
    return words[0];
  }
  // Without room for the tables the entry is fetched straight from the file: four bytes of the top
  // table, then eight of the directory page. These come in file order and are converted here one
  // by one.
  int32_t top = 0, words[2];
  if (ReadDataFileAt(&top, 4, r->topTable, d * 4) == 0) {
    top = GetFileLong(&top, 0, DataFileIsBigEndian());
    if (top > kIndexDamagedAddressLimit && ReadDataFileAt(words, 8, top, k * 8) == 0) {
      *size = GetFileLong(words, 4, DataFileIsBigEndian());
      return GetFileLong(words, 0, DataFileIsBigEndian());
    }
  }
  ReportEngineDatabaseError(kDatabaseMessageReadAddress, kEngineAddressOutOfRange, 0, page, true);
  return -1;
}

int16_t SetIndexPageAddress(int32_t page, int16_t index, int32_t address, int32_t size) {
  IndexRecord* r = IndexRecordOf(index);
  if (!r) return kEngineIndexPageOutOfRange;
  if (page > kMaxIndexPageNumber) return kEngineNoMoreNumbers;
  // A page equal to the count is allowed and extends the index by one. A higher one would leave
  // numbers without an entry in between.
  if (page < 0 || page > r->pageCount) {
    ReportEngineDatabaseError(kDatabaseMessageWriteAddress, kEngineIndexPageOutOfRange, 0, page, true);
    return kEngineIndexPageOutOfRange;
  }
  const int32_t d = page >> 9, k = page & (kIndexDirectoryEntries - 1);
  int16_t result = 0;
  {
    IndexGuard guard(index);
    // A bad table address is a fault in the file; otherwise the failure is put down to memory.
    if (!LoadTop(r)) {
      result = r->topTable <= kIndexDamagedAddressLimit ? kEngineAddressOutOfRange : kEngineNoMemory;
    } else if (Top(r)[d] <= kIndexDamagedAddressLimit && !AddDirectoryPage(index, r, d)) {
      result = kEngineNoRoom;
    }
    // A directory page just added is already in the array, so this finds it without reading the
    // file.
    TbHandle h = result == 0 ? LoadDirectoryPage(r, d, true) : nullptr;
    if (result == 0 && !h) result = kEngineAddressOutOfRange;
    if (h) {
      const int32_t pageAddress = Top(r)[d];
      const int32_t words[2] = {address, size};
      std::memcpy(*h + k * 8, words, 8);
      // Marks the directory page as changed and tells the flush where it belongs. Without it
      // CollectIndexStorageWrites would pass the page over.
      std::memcpy(*h + kIndexDirectoryPageSize, &pageAddress, 4);
      CacheHNoPurge(h);
      // A page in ordinary memory is given back only by IndexStorageWritten, so a write is asked
      // for soon.
      if (!IsCacheHandle(h)) CacheWriteSoon();
    }
    // The count rises only after the entry is stored, so a page below the count has an entry.
    if (result == 0 && page == r->pageCount) {
      ++r->pageCount;
      MarkRecordChanged(r);
    }
  }
  MarkDataChanged();
  // The report comes after the guard's scope has ended, so other processes are not kept waiting
  // for this index meanwhile.
  if (result != 0) ReportEngineDatabaseError(kDatabaseMessageWriteAddress, result, 0, page, true);
  return result;
}

// Returns the number of the new index, or -1. The top table is allocated before the record gets a
// place, so a failure there leaves the list of indexes as it was.
int16_t CreateIndexRecord(uint8_t keyType, const IndexDescription& description, int16_t alphaLength) {
  const int32_t top = AllocateDataBlocksOrAddSegment(kIndexTopTableSize, kAnySegment);
  if (top < 0) {
    ReportEngineDatabaseError(kDatabaseMessageIndexTable, kEngineNoRoom, 0, 0, false);
    return -1;
  }
  IndexRecord record;
  record.keyType = keyType;
  record.topTable = top;
  record.flags = 3;
  record.halfKeysPerPage = uint8_t(KeysPerIndexPage(keyType, alphaLength) / 2);
  std::memcpy(record.descriptionWords, description.words + 1, sizeof record.descriptionWords);
  // A cleared table says that the index has no directory pages. They are added one at a time as
  // pages are entered.
  record.loadedTop = CacheNewHandleClear(kIndexTopTableSize, kCacheBlockIndexPageTable);
  for (int16_t i = 1; i <= IndexCount(); ++i) {
    // The place of a removed index is taken first. Index numbers are positions in the list, so
    // records are never shifted to close a gap.
    if (IndexRecordOf(i)->keyType == kRemovedIndexType) {
      *IndexRecordOf(i) = record;
      MarkRecordChanged(IndexRecordOf(i));
      return i;
    }
  }
  TableDirectoryHead& head = DirectoryHead();
  const int32_t oldBytes = IndexTableBytes(IndexCount());
  const int32_t newBytes = IndexTableBytes(IndexCount() + 1);
  if (head.indexTable == kNoAddress || newBytes != oldBytes) {
    // The new place is found before the old one is freed, so a full file leaves the old index
    // table valid.
    const int32_t table = AllocateDataBlocks(newBytes, kSystemRequest);
    if (table < 0) {
      FreeDataBlocks(top, kIndexTopTableSize);
      CacheDisposeHandle(record.loadedTop);
      ReportEngineDatabaseError(kDatabaseMessageIndexTable, kEngineNoRoom, 0, 0, false);
      return -1;
    }
    if (head.indexTable != kNoAddress) FreeDataBlocks(head.indexTable, oldBytes);
    head.indexTable = table;
    // The whole table moves to its new place, so all the records count as changed.
    for (IndexRecord& r : Records()) r.flags |= 3;
  }
  Records().push_back(record);
  head.indexCount = IndexCount();
  ChangedParts().directoryHead = true;
  MarkRecordChanged(&Records().back());
  return IndexCount();
}

void DeleteIndexPages(int16_t index) {
  IndexRecord* r = IndexRecordOf(index);
  if (!r) return;
  // The cached pages go while their addresses still stand. A changed one left behind would be
  // written to blocks that are about to be freed.
  for (int32_t page = 0; page < r->pageCount; ++page) RemoveCachedIndexPage(page, index);
  {
    IndexGuard guard(index);
    // Without the top table no block can be found, so none is freed; the record is still marked as
    // removed below.
    if (LoadTop(r)) {
      CacheLockHandle(r->loadedTop);  // kept while the directory pages are read
      const EngineMessageServices& show = Installed<EngineMessageServices>();
      show.progressOpen(kIndexRemovalTitleList);
      for (int32_t d = 0; d < kIndexDirectoryEntries; ++d) {
        const int32_t address = Top(r)[d];
        if (address <= kIndexDamagedAddressLimit) continue;
        if (TbHandle page = LoadDirectoryPage(r, d, true)) {
          for (int32_t k = 0; k < kIndexDirectoryEntries; ++k) {
            int32_t words[2];
            std::memcpy(words, *page + k * 8, 8);
            // Entries of pages on the free chain hold links and entries never used hold zero.
            // Neither owns blocks.
            if (words[0] > kIndexDamagedAddressLimit) FreeDataBlocks(words[0], words[1]);
          }
        }
        // The directory page's own blocks go back even if it could not be loaded and its entries
        // were skipped.
        FreeDataBlocks(address, kIndexDirectoryPageSize);
        show.progressSet(d, kIndexDirectoryEntries);
      }
      show.progressClose();
      CacheUnlockHandle(r->loadedTop);
      // Last, because the loop takes the address of each directory page from this table.
      FreeDataBlocks(r->topTable, kIndexTopTableSize);
    }
  }
  if (r->directoryPages) {
    for (int32_t d = 0; d < kIndexDirectoryEntries; ++d) CacheDisposeHandle(DirectoryArray(r)[d]);
    CacheDisposeHandle(r->directoryPages);
  }
  CacheDisposeHandle(r->loadedTop);
  *r = IndexRecord{};
  // The record stays in the list as removed, which keeps the numbers of the later indexes and lets
  // CreateIndexRecord use the place again.
  r->keyType = kRemovedIndexType;
  MarkRecordChanged(r);
}

void CollectIndexStorageWrites(FlushBatch& batch) {
  const bool big = DataFileIsBigEndian();
  for (int16_t i = 1; i <= IndexCount(); ++i) {
    IndexRecord* r = IndexRecordOf(i);
    // The flag bits stand for a change anywhere in the record, so a new root or page count also
    // writes the top table if it is loaded.
    if (r->loadedTop && *r->loadedTop && (r->flags & 3) && r->topTable > kIndexDamagedAddressLimit) {
      uint8_t* out = batch.Add(AddressSegment(r->topTable), AddressOffset(r->topTable), kIndexTopTableSize);
      // Copied first and converted in the batch, so the table in memory stays in machine order and
      // usable.
      std::memcpy(out, *r->loadedTop, kIndexTopTableSize);
      ConvertLongs(out, kIndexTopTableSize / 4, big);
    }
    if (!r->directoryPages) continue;
    for (int32_t d = 0; d < kIndexDirectoryEntries; ++d) {
      TbHandle h = DirectoryArray(r)[d];
      if (!h || !*h) continue;
      int32_t address;
      std::memcpy(&address, *h + kIndexDirectoryPageSize, 4);
      // Zero behind the page means that it equals the file, so only changed directory pages enter
      // the batch.
      if (address <= kIndexDamagedAddressLimit) continue;
      uint8_t* out = batch.Add(AddressSegment(address), AddressOffset(address), kIndexDirectoryPageSize);
      std::memcpy(out, *h, kIndexDirectoryPageSize);
      ConvertLongs(out, kIndexDirectoryPageSize / 4, big);
    }
  }
  CollectChangedIndexPages(batch);
  const TableDirectoryHead& head = DirectoryHead();
  if (ChangedParts().indexTable && head.indexTable != kNoAddress && IndexCount() > 0) {
    uint8_t* out = batch.Add(AddressSegment(head.indexTable), AddressOffset(head.indexTable),
                             IndexCount() * kIndexRecordSize);
    for (int16_t i = 1; i <= IndexCount(); ++i) {
      IndexRecord saved = *IndexRecordOf(i);
      // The bits are taken off a copy. The live record keeps them until IndexStorageWritten, so it
      // still counts as changed while the write is under way.
      saved.flags &= uint8_t(~3);
      EncodeRecord(saved, out + (i - 1) * kIndexRecordSize, big);
    }
  }
}

// Call this only after the whole batch is in the file. It clears the marks of change, after which
// memory copies may be purged or freed and are read from the file again.
void IndexStorageWritten() {
  for (int16_t i = 1; i <= IndexCount(); ++i) {
    IndexRecord* r = IndexRecordOf(i);
    r->flags &= uint8_t(~3);
    if (r->loadedTop && *r->loadedTop) CacheHPurge(r->loadedTop);
    if (!r->directoryPages) continue;
    for (int32_t d = 0; d < kIndexDirectoryEntries; ++d) {
      TbHandle& h = DirectoryArray(r)[d];
      if (!h || !*h) continue;
      if (IsCacheHandle(h)) {
        // With the address back to 0 the next flush passes the page over until SetIndexPageAddress
        // changes it again.
        std::memset(*h + kIndexDirectoryPageSize, 0, 4);
        CacheHPurge(h);
      } else {
        // Outside the pool: its memory goes back now that the file holds it.
        CacheDisposeHandle(h);
        h = nullptr;
      }
    }
  }
  ChangedIndexPagesWritten();
}
