// AddressTables: the table directory of the data file (a 42-byte head and one 32-byte entry per
// table) and, per table, the address table that maps each record number to the file address and
// size of its stored record: a page directory of up to 4096 page addresses, and address pages of
// 4096 8-byte entries. A free record number's entry holds the complement of the next free number;
// the chain ends at 17,000,000. TableRuntime is the server's in-memory record of a table.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr int32_t kTableDirectoryHeadSize = 42;
constexpr int32_t kTableEntrySize = 32;
constexpr int32_t kAddressPageEntries = 4096;
constexpr int32_t kAddressPageBlock = 32768;
constexpr int32_t kPageDirectoryBlock = 16384;
constexpr int32_t kPageDirectoryEntries = 4096;
constexpr int32_t kAddressEntrySize = 8;
constexpr int32_t kAddressPageHead = 4;  // the first word of a loaded page: 0, or its address once changed

struct TableDirectoryHead {
  int16_t tables = 0;
  int32_t indexTable = -1;
  int16_t indexCount = 0;
  int32_t stamp = 0;
  int16_t indexStamp = 0;
  int64_t lastOperation = 0;  // the last journal operation the data file holds
};

struct TableDirectoryEntry {
  int32_t slots = 0;          // record numbers handed out (the highest + 1)
  int32_t pageDirectory = -1; // file address of the 16384-byte block of page addresses
  int32_t pageCount = 0;
  int32_t freeHead = 17000000;
  int32_t sequence = 0;
  int16_t segment = 0;        // where the table's records and pages go; 0 any
  uint8_t changed = 0;
};

struct ReservedNumber {
  int32_t record;
  int16_t process;
};

// The server's record of one table.
struct TableRuntime {
  TbHandle fieldList = nullptr;      // the table's descriptor (language core)
  int32_t indexedFields = -1;        // indexed fields of the descriptor and its subtables; -1 unknown
  TbHandle recordCache = nullptr;    // first level of the record cache's tree
  int32_t liveCount = -1;            // -1 unknown
  TbHandle pageDirectory = nullptr;  // page-count file addresses, host order
  TbHandle loadedPages = nullptr;    // per page the loaded address page or null
  bool pageDirectoryChanged = false;
  std::vector<ReservedNumber> reserved;
  TbHandle lockPages = nullptr;      // per 512 record numbers a page of owners, or null
  std::vector<uint16_t> lockPageUse; // per page, how many of its owners are set
  int32_t lockPageCount = 0;
  int32_t lastUnlockPage = -1;
  // Below these shares of the table (x 100,000) a selection is sorted or searched record by record
  // rather than through an index: 1%.
  int32_t sortIndexThreshold = 1000;
  int32_t queryIndexThreshold = 1000;
  std::vector<int32_t> freedAddresses;  // records deleted since the last write (secured deletion)
};

// The directory in memory (read at open, written whole by the cache writer when a table changed).
TableDirectoryHead& DirectoryHead();
TableDirectoryEntry* DirectoryEntry(int16_t table);  // null outside 1 .. tables
TableRuntime* Runtime(int16_t table);
int16_t TableCount();
int32_t TableDirectorySize();  // 42 + 32 x tables
void EncodeTableDirectory(uint8_t* bytes, bool bigEndian);
bool DecodeTableDirectory(const uint8_t* bytes, int32_t length, bool bigEndian);
void DecodeTableDirectoryHead(const uint8_t* bytes, bool bigEndian, TableDirectoryHead* head);
void ResetTableDirectory(int32_t stamp);  // an empty directory (a new data file)

// An entry: an address (0 and up), a free number's link to the next free one (~next), or
// kRecordAddressUnreadable when the entry cannot be read. The link to record 1 is ~1 = -2, so the
// failure needs a value that no link can take.
constexpr int32_t kRecordAddressUnreadable = INT32_MIN;
int32_t GetRecordAddress(int32_t record, int16_t table, int32_t* size);
int16_t SetRecordAddress(int32_t record, int16_t table, int32_t address, int32_t size);
int32_t AssignRecordNumber(int16_t table, int32_t wanted);
int32_t TakeFreeRecordNumber(int16_t table, int32_t wanted);
// The numbers from the table's slot count up to `record` become free ones (the replay of a journal
// gives records the numbers they had).
void FreeRecordNumbersUpTo(int16_t table, int32_t record);
void ConfirmReservedRecord(int16_t table, int32_t record);
bool FindReservedRecord(int16_t table, int32_t record);
void AddReservedRecord(int16_t table, int32_t record);
void ReleaseReservedRecord(int16_t table, int32_t record);
void ReleaseReservedNumbersOfProcess(int16_t table, int16_t process);
int32_t CountLiveRecords(int16_t table);
// Clears the bit of every free number below bound (a bitmap of the table's records); a broken
// chain is reported as a data error.
void ClearFreeRecordBits(int16_t table, uint8_t* bits, int32_t bound);
int32_t GetFreeRecordHead(int16_t table);
void MarkTableChanged(int16_t table);
int16_t AddTableToDataFile();
void ReleaseDataFileMemory();

// For the cache writer and the verifier: a table's loaded address page (its cache block) or null,
// and the number of entries of page p.
TbHandle LoadedAddressPage(int16_t table, int32_t page);
int32_t AddressPageEntries(const TableDirectoryEntry& entry, int32_t page);
int32_t PageDirectoryAddress(int16_t table, int32_t page);  // -1 when it cannot be read
// After the cache writer wrote the table's pages: pool pages become purgeable, pages that lived
// outside the pool are freed.
void AddressPagesWritten(int16_t table);
