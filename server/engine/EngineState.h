// EngineState: the data engine's mutable state in one record, reached through CurrentEngineState():
// the per-process records, the owners of the engine's exclusive sections and marks, the busy bits,
// the cache counters, the data file's open flag and its changed parts, the server's index page
// trees and the interprocess sets and named selections. The older globals (EngineBusyCount,
// EngineLastError, gLastEngineProcess...) are references to its members. The reset puts back what
// the calls leave (owners, marks, busy bits, counters); what the data file's opening set is closed by
// CloseDataFile, which the fixtures call.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileLayout.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineBusyBits.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineStatistics.h"
#include "server/engine/IndexStorage.h"

struct NamedSelection;

// The damage register's companion file and the structure it belongs to.
struct DamageRegisterFiles {
  TbFileSpec companion{};
  bool hasCompanion = false;
  int16_t structure = -1;
};

// The open data file's segments and header.
struct DataFileSegmentsState {
  SegmentInfo records[kMaxSegments]{};
  int32_t count = 0;
  int32_t current = 0;
  int16_t currentRefNum = 0;
  bool bigEndian = false;
  bool readOnly = false;
  int32_t retries = 0;
  DataFileHeader header{};
};

// An entry of the index build queue as the data file stores it.
struct QueueEntry {
  uint8_t bytes[kIndexQueueEntrySize];
  int16_t Index() const {
    int16_t v;
    std::memcpy(&v, bytes + 2, 2);
    return v;
  }
  IndexDescription Description() const {
    IndexDescription d;
    std::memcpy(&d, bytes + 8, sizeof d);
    return d;
  }
  uint8_t State() const { return bytes[48]; }
};

struct IndexBuilderState {
  int16_t process = 0;
  bool stop = false;
  std::vector<int16_t> deletions;
};

// The selection file open for paging, one at a time.
struct SelectionFileState {
  int fd = -1;
  int16_t table = 0;
  int16_t process = -1;
};

// Records are held by pointer, so that one keeps its place when a table is added.
struct TableDirectoryState {
  TableDirectoryHead head;
  std::vector<std::unique_ptr<TableDirectoryEntry>> entries;
  std::vector<std::unique_ptr<TableRuntime>> runtimes;
};

struct TemporaryFolderState {
  std::string path;
  std::map<std::string, int64_t> numbers;
  int64_t next = 1;
};

// The transaction file open for a process, one at a time.
struct TransactionFileState {
  int fd = -1;
  int16_t process = -1;
};

constexpr int64_t kWriteAheadBytes = int64_t(1) << 20;
constexpr int64_t kWriteBackWindowBytes = int64_t(4) << 20;

struct Queued {
  int32_t address;
  std::vector<uint8_t> bytes;
};

struct SavedRecord {
  int16_t table;
  int32_t record;
  bool operator<(const SavedRecord& o) const { return table != o.table ? table < o.table : record < o.record; }
  bool operator==(const SavedRecord& o) const { return table == o.table && record == o.record; }
};

// A chunk written ahead for a backup's snapshot, as the file holds it since.
struct AheadChunk {
  int32_t segment;
  int64_t start;
  std::vector<uint8_t> bytes;
};

// The span of one segment's file that writes ahead touched in one window.
struct WriteBackSpan {
  int32_t segment;
  int64_t low, high;
};

// What the flush and the writes ahead keep between calls.
struct DataFileWritesState {
  std::vector<Queued> queued;
  int16_t journalRef = 0;
  FlushCounts counts{};
  std::vector<SavedRecord> saved;  // records saved since they were last written ahead
  int64_t savedBytes = 0;
  std::vector<SavedRecord> leftChanged;  // saved earlier and still changed; in order and once each
  size_t leftChangedSorted = 0;          // up to here, the rest added since
  bool listOverflowed = false;           // the lists miss records: the flush walks the cache
  int64_t writeAheadBytes = kWriteAheadBytes;
  int64_t writtenAhead = 0;  // records written ahead since the last flush
  uint64_t recordWrites = 0;
  std::vector<AheadChunk> ahead;  // until the next write of the changes, which leaves them out
  int64_t aheadBytes = 0;
  std::vector<WriteBackSpan> filling;  // the window being written ahead
  int64_t fillingBytes = 0;
  int32_t windowsBehind = 0;  // full since the sync that still runs began
  int64_t writeBackWindowBytes = kWriteBackWindowBytes;
  bool endsHeld = false, endHeld = false;  // for the tests
  bool syncAheadFailed = false;  // a sync of writes ahead failed since the last flush
  bool failSyncsForTests = false;
};

// The ring of syncs handed to the kernel, made on first use (DataFileWrites.cpp).
class DiskSteps;
struct DiskStepsDeleter {
  void operator()(DiskSteps* steps) const;
};

struct EngineBusyBitsState {
  uint32_t segments[kMaxSegments / 32] = {};
  uint32_t bitmapPages[kMaxSegments * kBitmapPageTableEntries / 32] = {};
  uint32_t tables[2 * kBusyTables / 32] = {};
  uint32_t indexes[3 * kBusyIndexes / 32] = {};
};

// What the calls leave behind them; a reset puts it back.
struct EngineCallState {
  int16_t EngineBusyCount = 0;
  int16_t EngineLastError = 0;
  int16_t lastEngineProcessNumber = -1;  // gLastEngineProcessNumber
  EngineProcess* lastEngineProcess = nullptr;  // gLastEngineProcess
  int16_t dataChangeHolder = -1;  // the process holding the data change mark, -1 none
  int16_t recordPutter = -1;      // the process putting a record, -1 none
  int16_t exclusiveOwner = 0;     // the process in an exclusive transaction section
  int16_t writeSectionOwner = -1;
  int16_t writeSectionDepth = 0;
  int16_t lastLockOwner = 0;      // the owner last reported for a locked record
  bool integratingJournal = false;
  EngineBusyBitsState busy;
  EngineCacheCounters counters;
};

struct EngineState {
  EngineCallState calls;
  std::vector<std::unique_ptr<EngineProcess>> processes;  // by process number
  bool dataFileOpen = false;
  DataFileChanges changedParts;
  uint32_t cacheShape = 0;  // changes whenever a level of any table's record tree is made or given back
  int64_t transactionHeldBytes = 0;
  TbFileSpec firstSegmentProposal{};  // what the save dialog of a first segment proposes
  std::vector<TbHandle> serverIndexTrees;
  std::vector<NamedSelection*> interprocessNamedSelections;
  std::vector<TbHandle> interprocessSets;
  int32_t temporarySelectionCounter = 0;
  DamageRegisterFiles damageRegister;
  DataFileSegmentsState segments;
  std::vector<QueueEntry> indexBuildQueue;
  IndexDescription runningIndexBuild{};
  bool restartIndexBuild = false;
  IndexBuilderState indexBuilder;
  std::optional<std::deque<IndexRecord>> indexRecords;  // made on first use: a deque has no constant constructor
  SelectionFileState selectionFile;
  TableDirectoryState tableDirectory;
  std::optional<TemporaryFolderState> temporaryFolder;  // made on first use: a map has no constant constructor
  TransactionFileState transactionFile;
  DataFileWritesState writes;
  std::unique_ptr<DiskSteps, DiskStepsDeleter> diskSteps;

  constexpr EngineState() = default;
};

EngineState& CurrentEngineState();

void ResetEngineState();

extern EngineState& gEngineState;
extern EngineCallState& gEngineCalls;
