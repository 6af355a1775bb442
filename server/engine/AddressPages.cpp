// AddressPages: looking up and storing address-table entries. Pages are loaded whole into cache
// blocks (purgeable while unchanged); without cache memory a single entry is read from the file,
// which is sound because a changed page never leaves memory before the cache writer wrote it: when
// the pool has no room for a page that changes, the page lives in ordinary memory until that write.
#include <cstring>

#include "server/engine/AddressTables.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineBusyBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineStatistics.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"

namespace {

constexpr int32_t kNoPage = -1;

TbHandle* PageArray(TableRuntime* r) { return reinterpret_cast<TbHandle*>(*r->loadedPages); }
int32_t* Directory(TableRuntime* r) { return reinterpret_cast<int32_t*>(*r->pageDirectory); }

struct TableGuard {
  explicit TableGuard(int16_t table) : fTable(table) {
    WaitAndSetBusyBit(TableBusyBits(), 2 * table);
    WaitAndSetBusyBit(TableBusyBits(), 2 * table + 1);
  }
  ~TableGuard() {
    ClearBusyBit(TableBusyBits(), 2 * fTable + 1);
    ClearBusyBit(TableBusyBits(), 2 * fTable);
  }
  int16_t fTable;
};

bool EnsureArrays(TableRuntime* r, int32_t pages) {
  const int32_t entries = pages > 0 ? pages : 1;
  if (!r->loadedPages) {
    r->loadedPages = CacheNewHandleClear(entries * int32_t(sizeof(TbHandle)), kCacheBlockTable);
    if (!r->loadedPages) return false;
  }
  const int32_t have = CacheGetHandleSize(r->loadedPages) / int32_t(sizeof(TbHandle));
  if (have < entries) {
    if (CacheSetHandleSizeAnywhere(&r->loadedPages, entries * int32_t(sizeof(TbHandle))) != 0) return false;
    std::memset(PageArray(r) + have, 0, size_t(entries - have) * sizeof(TbHandle));
  }
  return true;
}

// The page directory in memory, read from its block on first need.
bool EnsureDirectory(int16_t table, TableRuntime* r, const TableDirectoryEntry& e) {
  if (r->pageDirectory && *r->pageDirectory) return true;
  const int32_t bytes = (e.pageCount > 0 ? e.pageCount : 1) * 4;
  if (!r->pageDirectory) {
    r->pageDirectory = CacheNewPurgeableHandle(bytes, kCacheBlockTable);
    if (!r->pageDirectory) return false;
  } else if (CacheSetHandleSizeAnywhere(&r->pageDirectory, bytes) != 0) {
    return false;
  }
  std::memset(*r->pageDirectory, 0, size_t(bytes));
  if (e.pageCount > 0 && ReadDataFileAt(*r->pageDirectory, e.pageCount * 4, e.pageDirectory, 0) != 0) {
    CacheDisposeHandle(r->pageDirectory);
    r->pageDirectory = nullptr;
    return false;
  }
  ConvertLongs(*r->pageDirectory, e.pageCount, DataFileIsBigEndian());
  (void)table;
  return true;
}

int32_t PageAddress(int16_t table, TableRuntime* r, const TableDirectoryEntry& e, int32_t page) {
  if (EnsureDirectory(table, r, e)) return Directory(r)[page];
  int32_t address = 0;
  if (ReadDataFileAt(&address, 4, e.pageDirectory, page * 4) != 0) return kNoPage;
  return GetFileLong(&address, 0, DataFileIsBigEndian());
}

// The loaded page, reading it when needed; null when the cache has no room or the read failed. A
// page loaded to be changed goes to ordinary memory when the pool has no room.
TbHandle LoadPage(int16_t table, TableRuntime* r, const TableDirectoryEntry& e, int32_t page, bool* fileError,
                  bool forChange) {
  if (page < 0 || page >= e.pageCount) {  // a number beyond the pages: the directory was not kept
    *fileError = true;
    return nullptr;
  }
  if (!EnsureArrays(r, e.pageCount)) return nullptr;
  TbHandle& h = PageArray(r)[page];
  if (h && *h) {
    CountCacheLookUp(kCacheKindAddressTables, true);
    return h;
  }
  CountCacheLookUp(kCacheKindAddressTables, false);
  const int32_t address = PageAddress(table, r, e, page);
  if (address <= 0) {
    *fileError = true;
    return nullptr;
  }
  const int32_t entries = AddressPageEntries(e, page);
  const int32_t bytes = kAddressPageHead + entries * kAddressEntrySize;
  if (!h) {
    h = CacheNewPurgeableHandle(bytes, kCacheBlockTable);
    if (!h) return nullptr;
  } else if ((forChange ? CacheSetHandleSizeAnywhere(&h, bytes) : CacheSetHandleSize(h, bytes)) != 0) {
    return nullptr;
  }
  std::memset(*h, 0, kAddressPageHead);
  if (ReadDataFileAt(*h + kAddressPageHead, entries * kAddressEntrySize, address, 0) != 0) {
    CacheDisposeHandle(h);
    h = nullptr;
    *fileError = true;
    return nullptr;
  }
  ConvertLongs(*h + kAddressPageHead, entries * 2, DataFileIsBigEndian());
  return h;
}

int32_t Entry(TbHandle page, int32_t k, int32_t* size) {
  int32_t words[2];
  std::memcpy(words, *page + kAddressPageHead + k * kAddressEntrySize, sizeof words);
  *size = words[1];
  return words[0];
}

// A new address page: its block in the table's segment, one more directory entry. The page starts
// in memory (nothing of it is on disk before the cache writer writes it).
int16_t AddPage(int16_t table, TableRuntime* r, TableDirectoryEntry& e) {
  if (e.pageCount >= kPageDirectoryEntries) return kEngineNoMoreNumbers;
  if (!EnsureDirectory(table, r, e)) return kEngineNoMemory;
  const int32_t address = AllocateDataBlocksOrAddSegment(kAddressPageBlock, e.segment);
  if (address < 0) return kEngineNoRoom;
  const int32_t pages = e.pageCount + 1;
  TbHandle page = CacheNewHandle(kAddressPageHead, kCacheBlockTable);
  if (!page || CacheSetHandleSizeAnywhere(&r->pageDirectory, pages * 4) != 0 || !EnsureArrays(r, pages)) {
    CacheDisposeHandle(page);
    FreeDataBlocks(address, kAddressPageBlock);
    return kEngineNoMemory;
  }
  CacheHNoPurge(r->pageDirectory);
  Directory(r)[pages - 1] = address;
  e.pageCount = pages;
  r->pageDirectoryChanged = true;
  std::memcpy(*page, &address, 4);
  PageArray(r)[pages - 1] = page;
  MarkTableChanged(table);
  return 0;
}

// Stores into the loaded page, growing its block in 512-byte steps filled with 0xFF; a page the
// pool cannot hold moves to ordinary memory and the cache writer is asked to write soon.
bool StoreInPage(TbHandle& page, int32_t k, int32_t address, int32_t size, int32_t pageAddress) {
  const int32_t needed = kAddressPageHead + (k + 1) * kAddressEntrySize;
  const int32_t have = CacheGetHandleSize(page);
  if (needed > have) {
    const int32_t grown = (k * kAddressEntrySize + 528) / 512 * 512;
    if (CacheSetHandleSizeAnywhere(&page, grown) != 0) return false;
    std::memset(*page + have, 0xFF, size_t(grown - have));
  }
  CacheHNoPurge(page);
  if (!IsCacheHandle(page)) CacheWriteSoon();
  const int32_t words[2] = {address, size};
  std::memcpy(*page + kAddressPageHead + k * kAddressEntrySize, words, sizeof words);
  std::memcpy(*page, &pageAddress, 4);
  return true;
}

}  // namespace

int32_t AddressPageEntries(const TableDirectoryEntry& e, int32_t page) {
  if (page < 0 || page >= e.pageCount) return 0;
  if (page < e.pageCount - 1) return kAddressPageEntries;
  const int32_t last = e.slots - page * kAddressPageEntries;
  return last < 0 ? 0 : (last > kAddressPageEntries ? kAddressPageEntries : last);
}

TbHandle LoadedAddressPage(int16_t table, int32_t page) {
  TableRuntime* r = Runtime(table);
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (!r || !e || !r->loadedPages || page < 0 || page >= e->pageCount) return nullptr;
  if (CacheGetHandleSize(r->loadedPages) / int32_t(sizeof(TbHandle)) <= page) return nullptr;
  return PageArray(r)[page];
}

int32_t PageDirectoryAddress(int16_t table, int32_t page) {
  TableRuntime* r = Runtime(table);
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (!r || !e || page < 0 || page >= e->pageCount) return kNoPage;
  return PageAddress(table, r, *e, page);
}

int32_t GetRecordAddress(int32_t record, int16_t table, int32_t* size) {
  *size = 0;
  TableDirectoryEntry* e = DirectoryEntry(table);
  TableRuntime* r = Runtime(table);
  if (record >= kTransactionRecordBase && InTransaction()) {
    const TableSelectionState* state = TableState(table);
    if (state && record < kTransactionRecordBase + state->transactionCreated) return 0;
  }
  if (!e || !r || record < 0 || record >= e->slots) {
    ReportEngineDatabaseError(kDatabaseMessageReadAddress, kEngineRecordNumberOutOfRange, table, record, false);
    return kRecordAddressUnreadable;
  }
  const int32_t page = record >> 12, k = record & (kAddressPageEntries - 1);
  TableGuard guard(table);
  bool fileError = false;
  if (TbHandle h = LoadPage(table, r, *e, page, &fileError, false)) return Entry(h, k, size);
  if (!fileError) {
    const int32_t pageAddress = PageAddress(table, r, *e, page);
    int32_t words[2];
    if (pageAddress > 0 && ReadDataFileAt(words, sizeof words, pageAddress, k * kAddressEntrySize) == 0) {
      *size = GetFileLong(words, 4, DataFileIsBigEndian());
      return GetFileLong(words, 0, DataFileIsBigEndian());
    }
  }
  ReportEngineDatabaseError(kDatabaseMessageReadAddress, EngineLastError ? EngineLastError : kEngineAddressOutOfRange,
                      table, record, false);
  return kRecordAddressUnreadable;
}

int16_t SetRecordAddress(int32_t record, int16_t table, int32_t address, int32_t size) {
  TableDirectoryEntry* e = DirectoryEntry(table);
  TableRuntime* r = Runtime(table);
  if (!e || !r || record < 0 || record > e->slots) {
    ReportEngineDatabaseError(kDatabaseMessageWriteAddress, kEngineRecordNumberOutOfRange, table, record, false);
    return kEngineRecordNumberOutOfRange;
  }
  if (InTransaction()) return 0;
  const int32_t page = record >> 12, k = record & (kAddressPageEntries - 1);
  int16_t result = 0;
  {
    TableGuard guard(table);
    while (result == 0 && page >= e->pageCount) result = AddPage(table, r, *e);
    if (result == 0) {
      // The page's address first: reading the directory may make room by purging the page.
      const int32_t pageAddress = PageAddress(table, r, *e, page);
      bool fileError = false;
      TbHandle h = pageAddress > 0 ? LoadPage(table, r, *e, page, &fileError, true) : nullptr;
      if (fileError || pageAddress <= 0) {
        result = kEngineAddressOutOfRange;
      } else if (!h || !StoreInPage(PageArray(r)[page], k, address, size, pageAddress)) {
        result = kEngineNoMemory;
      }
    }
  }
  MarkDataChanged();
  if (result != 0) ReportEngineDatabaseError(kDatabaseMessageWriteAddress, result, table, record, false);
  return result;
}

void AddressPagesWritten(int16_t table) {
  TableDirectoryEntry* e = DirectoryEntry(table);
  TableRuntime* r = Runtime(table);
  if (!e || !r || !r->loadedPages) return;
  const int32_t loaded = CacheGetHandleSize(r->loadedPages) / int32_t(sizeof(TbHandle));
  for (int32_t page = 0; page < e->pageCount && page < loaded; ++page) {
    TbHandle& h = PageArray(r)[page];
    if (!h || !*h) continue;
    if (IsCacheHandle(h)) {
      std::memset(*h, 0, kAddressPageHead);
      CacheHPurge(h);
    } else {
      // Outside the pool: its memory goes back now that the file holds it.
      CacheDisposeHandle(h);
      h = nullptr;
    }
  }
}
