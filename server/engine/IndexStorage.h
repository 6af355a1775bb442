// IndexStorage: where the B-tree indexes keep their pages in the data file: the index table (one
// 44-byte record per index, in a block of segment 1 named by the directory head), each index's
// page table (a 2048-byte top table of up to 512 directory-page addresses, and 4096-byte directory
// pages of 512 8-byte entries: address and size), the server-wide cache of loaded index pages,
// the pages a process changed inside its transaction, the queue of indexes waiting to be built,
// and the keys per page of a key type (the comparison of key texts is the index's, IndexKeys). Index
// numbers start at 1.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "server/index/IndexKeys.h"

class FlushBatch;

constexpr int32_t kIndexRecordSize = 44;
constexpr int32_t kIndexTopTableSize = 2048;
constexpr int32_t kIndexDirectoryPageSize = 4096;
constexpr int32_t kIndexDirectoryEntries = 512;
constexpr int32_t kLoadedIndexDirectoryPageSize = 4100;
constexpr int32_t kMaxIndexPageNumber = 262143;
constexpr int32_t kIndexDamagedAddressLimit = 8714;  // an address this low names no page
constexpr uint8_t kRemovedIndexType = 5;
constexpr int32_t kIndexDescriptionSize = 40;
constexpr int32_t kIndexQueueEntrySize = 50;
constexpr int32_t kIndexPageChangedOffset = 13;

// An index description: 20 16-bit words, byte 0 the kind (3 here), word 1 the first path element,
// word 2 the table, word 3 the depth, words 4 on the rest of the path.
struct IndexDescription {
  int16_t words[20];
};
static_assert(sizeof(IndexDescription) == kIndexDescriptionSize);

struct IndexRecord {
  int32_t pageCount = 0;
  int32_t root = -1;
  int32_t freeHead = -1;
  uint8_t keyType = 0;
  int32_t topTable = -1;        // file address
  TbHandle loadedTop = nullptr;  // 512 addresses of directory pages
  TbHandle directoryPages = nullptr;  // per directory page its loaded block or null
  uint8_t flags = 0;            // bits 0 and 1: changed, to be written
  uint8_t halfKeysPerPage = 0;
  int16_t descriptionWords[8] = {};  // words 1 to 8 of the description
};

// The index table (read at open with the directory).
int16_t ReadIndexTable();
int16_t IndexCount();
IndexRecord* IndexRecordOf(int16_t index);
void ReleaseIndexStorage();

int32_t GetIndexPageAddress(int32_t page, int16_t index, int32_t* size);
int16_t SetIndexPageAddress(int32_t page, int16_t index, int32_t address, int32_t size);
int16_t CreateIndexRecord(uint8_t keyType, const IndexDescription& description, int16_t alphaLength);
void DeleteIndexPages(int16_t index);
void DeleteQueuedIndexPages();

bool QueueIndexBuild(int16_t index);
void RemoveQueuedIndexBuilds(const IndexDescription& description);
void RemoveIndexBuildsForField(TbHandle fieldList, int16_t field);
bool IndexDescriptionsEqual(const IndexDescription& a, const IndexDescription& b);
bool FindFieldListPath(TbHandle fieldList, TbHandle sought, int16_t field, IndexDescription* description);
IndexDescription DescriptionOfIndex(int16_t index);
int32_t IndexBuildQueueLength();
// The index builder's turn: the first index waiting (its entry then marked as building and its
// description the running build's), and the end of that build (the entry leaves the queue).
bool TakeNextIndexBuild(int16_t* index);
void EndIndexBuild();
// The index builder's marks: the description of the build running now (kind 3 while it runs, 8
// when it ends) and the flag that tells it to start over.
IndexDescription& RunningIndexBuild();
bool& RestartIndexBuild();

int16_t KeysPerIndexPage(uint8_t keyType, int16_t alphaLength);
// The index record's fields changed: it goes to the file with the next write of the changes.
void MarkIndexRecordChanged(int16_t index);

TbHandle GetCachedIndexPage(int32_t page, int16_t index, bool countUse);
bool PutCachedIndexPage(int32_t page, int16_t index, TbHandle handle);
void RemoveCachedIndexPage(int32_t page, int16_t index);
// A loaded page whose bytes are on disk as they are in memory leaves memory (read again on use).
void DropWrittenIndexPage(int32_t page, int16_t index);
// The process's copy of a page changed in its transaction: the handle, -1 (odd entry not read back
// because the index was negative), 0 none; null when it could not be read back.
intptr_t GetProcessIndexPage(int32_t page, int16_t index);
bool PutProcessIndexPage(int32_t page, int16_t index, intptr_t handle);
void RemoveProcessIndexPage(int32_t page, int16_t index);
void FreeProcessIndexPages();

// For the cache writer: the page tables and records, and the loaded index pages marked changed
// (their bytes go to their page's address).
void CollectIndexStorageWrites(FlushBatch& batch);
void IndexStorageWritten();
void CollectChangedIndexPages(FlushBatch& batch);
void ChangedIndexPagesWritten();
void ReleaseIndexPageCache();
