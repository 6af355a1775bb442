// TableDirectory: the directory and the tables' runtime records live in deques, so that a record
// keeps its place when a table is added.
#include <cstring>
#include <memory>
#include <vector>

#include "toolbox/values/StructureCounts.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/RecordLocks.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"

namespace {

// The kHead offsets count from the start of the directory, the kEntry offsets from the start of a
// table's entry. Several longs lie at offsets that are not multiples of four, hence the byte
// helpers instead of a structure laid over the bytes.
enum : int32_t {
  kHeadTables = 0,
  kHeadIndexTable = 2,
  kHeadIndexCount = 6,
  kHeadStamp = 8,
  kHeadIndexStamp = 12,
  kHeadLastOperationHigh = 14,
  kHeadLastOperationLow = 18,
  kHeadOne = 27,
  kEntrySlots = 0,
  kEntryPageDirectory = 4,
  kEntryPageCount = 8,
  kEntryFreeHead = 12,
  kEntrySequence = 16,
  kEntrySegment = 20,
  kEntryChanged = 24,
};

TableDirectoryState& D() { return gEngineState.tableDirectory; }

// Takes the table number from 1, not an index from 0; table 1 therefore starts one entry size
// after offset 10.
int32_t EntryOffset(int32_t table) { return 10 + kTableEntrySize * table; }

}  // namespace

TableDirectoryHead& DirectoryHead() { return D().head; }

// Table numbers start at 1 and the list at 0. Zero, negative and too large numbers give null,
// which callers must test for.
TableDirectoryEntry* DirectoryEntry(int16_t table) {
  return table >= 1 && size_t(table) <= D().entries.size() ? D().entries[size_t(table - 1)].get() : nullptr;
}

TableRuntime* Runtime(int16_t table) {
  return table >= 1 && size_t(table) <= D().runtimes.size() ? D().runtimes[size_t(table - 1)].get() : nullptr;
}

// Counts the entries in memory. The head's own table count is only what the last decoding read and
// does not follow an added table.
int16_t TableCount() { return int16_t(D().entries.size()); }

int32_t TableDirectorySize() { return kTableDirectoryHeadSize + kTableEntrySize * TableCount(); }

// The buffer must hold TableDirectorySize() bytes. All of them are cleared first, so that bytes
// which no field covers are written as zero.
void EncodeTableDirectory(uint8_t* bytes, bool big) {
  std::memset(bytes, 0, size_t(TableDirectorySize()));
  const TableDirectoryHead& h = D().head;
  PutFileWord(bytes, kHeadTables, int16_t(D().entries.size()), big);
  PutFileLong(bytes, kHeadIndexTable, h.indexTable, big);
  PutFileWord(bytes, kHeadIndexCount, h.indexCount, big);
  PutFileLong(bytes, kHeadStamp, h.stamp, big);
  PutFileWord(bytes, kHeadIndexStamp, h.indexStamp, big);
  // The 64-bit operation number is stored as two longs, high half first in either byte order:
  // 0x100000002 becomes 1 and 2.
  PutFileLong(bytes, kHeadLastOperationHigh, int32_t(uint64_t(h.lastOperation) >> 32), big);
  PutFileLong(bytes, kHeadLastOperationLow, int32_t(uint32_t(uint64_t(h.lastOperation))), big);
  PutFileByte(bytes, kHeadOne, 1);
  for (int32_t t = 1; t <= TableCount(); ++t) {
    const TableDirectoryEntry& e = *D().entries[size_t(t - 1)];
    uint8_t* p = bytes + EntryOffset(t);
    PutFileLong(p, kEntrySlots, e.slots, big);
    PutFileLong(p, kEntryPageDirectory, e.pageDirectory, big);
    PutFileLong(p, kEntryPageCount, e.pageCount, big);
    PutFileLong(p, kEntryFreeHead, e.freeHead, big);
    PutFileLong(p, kEntrySequence, e.sequence, big);
    PutFileWord(p, kEntrySegment, e.segment, big);
    PutFileByte(p, kEntryChanged, e.changed);
  }
}

void DecodeTableDirectoryHead(const uint8_t* bytes, bool big, TableDirectoryHead* h) {
  h->tables = GetFileWord(bytes, kHeadTables, big);
  h->indexTable = GetFileLong(bytes, kHeadIndexTable, big);
  h->indexCount = GetFileWord(bytes, kHeadIndexCount, big);
  h->stamp = GetFileLong(bytes, kHeadStamp, big);
  h->indexStamp = GetFileWord(bytes, kHeadIndexStamp, big);
  // Both halves pass through uint32_t; a low half with its top bit set would otherwise be
  // sign-extended and overwrite the high half.
  h->lastOperation = int64_t(uint64_t(uint32_t(GetFileLong(bytes, kHeadLastOperationHigh, big))) << 32 |
                             uint32_t(GetFileLong(bytes, kHeadLastOperationLow, big)));
}

bool DecodeTableDirectory(const uint8_t* bytes, int32_t length, bool big) {
  if (length < kTableDirectoryHeadSize) return false;
  TableDirectoryHead head;
  DecodeTableDirectoryHead(bytes, big, &head);
  // The count comes from the file, so it is checked against the bytes at hand before the state in
  // memory is replaced; the 64-bit product cannot overflow.
  if (head.tables < 0 || kTableDirectoryHeadSize + int64_t(kTableEntrySize) * head.tables > length) return false;
  D().head = head;
  D().entries.clear();
  D().runtimes.clear();
  for (int32_t t = 0; t < head.tables; ++t) {
    D().entries.push_back(std::make_unique<TableDirectoryEntry>());
    // Entries and runtime records are added in pairs, so that one table number finds both.
    D().runtimes.push_back(std::make_unique<TableRuntime>());
  }
  for (int32_t t = 1; t <= head.tables; ++t) {
    const uint8_t* p = bytes + EntryOffset(t);
    TableDirectoryEntry& e = *D().entries[size_t(t - 1)];
    e.slots = GetFileLong(p, kEntrySlots, big);
    e.pageDirectory = GetFileLong(p, kEntryPageDirectory, big);
    e.pageCount = GetFileLong(p, kEntryPageCount, big);
    e.freeHead = GetFileLong(p, kEntryFreeHead, big);
    e.sequence = GetFileLong(p, kEntrySequence, big);
    e.segment = GetFileWord(p, kEntrySegment, big);
    e.changed = GetFileByte(p, kEntryChanged);
    // The address pages must cover the slots: an entry with no pages passes only with no slots.
    // The product is taken in 64 bits before the comparison.
    if (e.slots < 0 || e.slots > kMaxRecordSlots || e.pageCount < 0 || e.pageCount > kPageDirectoryEntries ||
        int64_t(e.pageCount) * kAddressPageEntries < e.slots)
      return false;
  }
  // The processes' tables are extended only once every entry has passed.
  ExtendProcessTables(head.tables);
  return true;
}

// Leaves a directory without tables, with the given stamp and defaults for the rest of the head.
void ResetTableDirectory(int32_t stamp) {
  D().head = TableDirectoryHead{};
  D().head.stamp = stamp;
  D().entries.clear();
  D().runtimes.clear();
}

// An unknown table number sets no entry's flag, but the directory and the data are still marked as
// changed.
void MarkTableChanged(int16_t table) {
  if (TableDirectoryEntry* e = DirectoryEntry(table)) e->changed = 1;
  ChangedParts().directory = true;
  MarkDataChanged();
}

int32_t GetFreeRecordHead(int16_t table) {
  const TableDirectoryEntry* e = DirectoryEntry(table);
  // An unknown table looks like one whose chain of free records is empty.
  return e ? e->freeHead : kFreeChainEnd;
}

int16_t AddTableToDataFile() {
  // One call adds at most one table: with five tables in the structure and three here, two calls
  // are needed, and a third returns 0 without a change.
  if (StructureTableCount() <= TableCount()) return 0;
  const int32_t pageDirectory = AllocateDataBlocksOrAddSegment(kPageDirectoryBlock, kAnySegment);
  if (pageDirectory < 0) return kEngineDiskFull;
  // The size follows from the number of entries, so it must be taken before the new one is added;
  // the blocks to be freed are those of the shorter directory.
  const int32_t oldSize = TableDirectorySize();
  TableDirectoryEntry entry;
  entry.pageDirectory = pageDirectory;
  D().entries.push_back(std::make_unique<TableDirectoryEntry>(entry));
  D().runtimes.push_back(std::make_unique<TableRuntime>());
  TableRuntime& runtime = *D().runtimes.back();
  // The new table's page directory starts as four zero bytes and is flagged as changed along with
  // its creation.
  runtime.pageDirectory = CacheNewHandleClear(4, kCacheBlockTable);
  runtime.pageDirectoryChanged = true;
  const int16_t table = TableCount();
  ExtendProcessTables(table);
  ExtendLockTables(table - 1);
  DataFileHeader& header = DataFileHeaderInMemory();
  FreeDataBlocks(header.tableDirectory, oldSize);
  // The size now includes the new table.
  const int32_t directory = AllocateDataBlocksOrAddSegment(TableDirectorySize(), kSystemRequest);
  if (directory < 0) return kEngineDiskFull;
  header.tableDirectory = directory;
  // The directory has moved, so the header that holds its address must be marked as well as the
  // directory itself, both before the flush whose result is returned.
  ChangedParts().header = true;
  MarkTableChanged(table);
  return FlushCacheNow(true);
}
