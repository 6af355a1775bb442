// IndexState: the index and cache folder's mutable state in one record, reached through
// CurrentIndexState(): the cache pool and its writer, the statistics last taken, the index locks and
// the open journal. The files that use a part name it by a reference bound to its member. The reset
// forgets what calls leave (the statistics taken, the locks' holders); it keeps what the start and
// the data file's opening set (the pool and its blocks, the writer, the journal), which their own
// closing routines release.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/index/CachePool.h"
#include "server/index/CacheStatistics.h"
#include "server/index/CacheWriter.h"
#include "server/index/JournalFile.h"

struct CacheBlockRecord;

// The data of a live block of size 0, never null (null means purged).
struct CacheEmptyData {
  char bytes[16] = {};
};

struct CachePoolState {
  CacheBlockRecord* records = nullptr;  // the reserved range
  int64_t recordsUsed = 0;
  CacheBlockRecord* freeRecords = nullptr;
  CacheBlockRecord* oldest = nullptr;
  CacheBlockRecord* newest = nullptr;
  int64_t size = 0;
  int64_t inUse = 0;
  bool purgesDataPages = true;
  CacheKindCounts counts[kCacheBlockKinds + 1] = {};
  bool fixed = false;  // allocated at a fixed size
  bool keptInMemory = false;  // blocks locked in physical memory, as far as the system lets
  // The data of the last pages given back, kept for the next pages of their size (a page read in
  // takes the room of one purged): outside the pool's count, a few pages at most.
  static constexpr int32_t kSpareBlocks = 16;
  char* spare[kSpareBlocks] = {};
  int32_t spareCapacity[kSpareBlocks] = {};
  int32_t spareCount = 0;
  uint32_t holdersGivenBack = 0;
};

struct CacheWriterState {
  int16_t process = 0;
  int32_t serial = 0;  // the writer's, as its number may be given again once the process table goes
  bool stop = false;
  bool flushing = false;
  uint32_t lastFlushTick = 0;
  int32_t intervalMinutes = kDefaultFlushIntervalMinutes;
  uint64_t requested = 0;  // the number of the newest request
  uint64_t done = 0;       // every request up to this one has been served
  int16_t lastError = 0;
  int32_t flushCount = 0;
  TbHandle beingWritten = nullptr;
  bool held = false;  // a backup copies the data file: its blocks stay in memory meanwhile
};

struct CacheStatisticsState {
  CacheStatistics statistics{};
  bool taken = false;
};

constexpr int32_t kIndexLockBits = 32768;

struct IndexLockOwner {
  int16_t process = -1;
  int16_t depth = 0;
};

struct IndexLockState {
  uint32_t bits[kIndexLockBits / 32] = {};
  std::vector<IndexLockOwner> holders;
};

// A transaction's records waiting for its end, with the number of operations among them.
struct PendingGroup {
  std::vector<uint8_t> bytes;
  int32_t operations = 0;
  int32_t records = 0;
  int32_t lastRecordAt = 0;  // offset of the last record in the bytes
};

struct OpenJournalFile {
  int fd = -1;
  std::string path;
  JournalHeader header;
  int64_t end = 0;
  int64_t durableEnd = 0;  // what fdatasync has made durable
  bool headerStale = false;
  bool busy = false;
  bool switching = false;
  int16_t heldBy = 0;  // the process that holds data changes back (a plug-in's hold), 0 none
  int64_t current = 0;
  std::map<int16_t, PendingGroup> pending;
  int16_t failure = 0;         // the error that stopped the journal; 0 while it writes
  std::set<int16_t> changers;  // processes that changed data since their last answer
};

struct IndexState {
  CacheEmptyData emptyData;
  CachePoolState pool;
  CacheWriterState writer;
  CacheStatisticsState statistics;
  IndexLockState locks;
  std::optional<OpenJournalFile> journal;  // made on first use: its map has no constant constructor

  constexpr IndexState() = default;
};

IndexState& CurrentIndexState();

void ResetIndexState();

extern CacheEmptyData& gCacheEmptyData;
extern CachePoolState& gCachePool;
extern CacheWriterState& gCacheWriter;
extern CacheStatisticsState& gCacheStatistics;
extern IndexLockState& gIndexLocks;
extern std::optional<OpenJournalFile>& gOpenJournal;
