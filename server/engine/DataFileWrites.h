// DataFileWrites: how the changes of the data file reach the disk so that a crash at any moment
// leaves the file as it was before a write of the changes or as it is after it. A write of the
// changes (one flush of the cache writer) first writes the blocks that the file on disk does not
// use (new records, new pages) in place; then it writes every other block (those that overwrite
// what the file on disk holds: address pages, bitmap pages, the directory, the header, records
// rewritten in place) into the flush journal beside the data file (".Q9W"), seals it with a
// checksum, brings it and the blocks written in place to disk together, says in the header that a
// write is in progress, and only then writes those blocks in place. Opening the data file applies
// a sealed journal again, so a write cut short is completed. Then the blocks in place go to disk,
// and only after them the header's word goes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// Writes the whole of `length` bytes at `offset` of a file; 0, kEngineDiskFull or kEngineIOError.
int16_t WriteAllAt(int fd, const void* bytes, size_t length, int64_t offset);

// A write in place that goes with the next write of the changes (when memory could not keep the
// block it belongs to).
int16_t QueueDataFileWrite(int32_t address, const void* data, int32_t length);
bool QueuedDataFileWritesEmpty();

// A record saved outside a transaction, `storedBytes` long on disk; once a few megabytes of them
// have gathered, those whose blocks the file on disk does not use are written ahead of the flush.
void NoteSavedRecord(int16_t table, int32_t record, int32_t storedBytes);
void ForgetSavedRecords();  // the data file closes
// New pages of an index (those whose blocks the file on disk does not use) go there ahead of the
// flush: nothing on disk names them until it, so a crash meanwhile loses nothing. Once written they
// are as pages read from the file and may leave memory; pages locked by the caller stay changed.
void WriteIndexPagesAhead(int16_t index, const std::vector<int32_t>& pages);
// The bytes of changed blocks that gather before they are written ahead.
int64_t WriteAheadBytes();
// Changes with every write of records in place (ahead or in a flush): bytes read from the file
// before it may be older than what the file holds now.
uint64_t RecordWritesSerial();
// For the tests: how many bytes of saved records gather before they are written ahead (0: the usual).
void SetWriteAheadBytes(int64_t bytes);
// Writes ahead are synced a window of them at a time, in the kernel's time; a save waits for the
// disk only when it is eight windows behind. For the tests: the size of a window (0: the usual).
void SetWriteBackWindowBytes(int64_t bytes);

// The cache writer's flush; 0 or the error (the changes then stay marked and are tried again).
int16_t WriteEngineChanges();
bool EngineHasChanges();
// Waits for the syncs of writes ahead still with the kernel, and ends a write whose end was held;
// 0 or the error (kEngineIOError, once, when a sync of writes ahead failed since the last time). A
// write of the changes and the closing do it first.
int16_t SettleDataFileWrites();
// For the tests: while held, a write of the changes stops once its journal is sealed beside a header
// saying that a write is in progress and its blocks are in place (as a kill there leaves it); its
// end (the blocks to disk, the header's word back, the journal emptied) waits for the next write.
void HoldWriteEndsForTests(bool hold);
// For the tests: while on, every sync handed to the kernel is answered as one the disk refused.
void FailDiskSyncsForTests(bool fail);
// For a backup's snapshot, which waits for the disk a piece at a time before it flushes: what the
// next write of the changes puts where the file on disk uses nothing is written now and kept; that
// write leaves out what the file then holds already, so its own sync finds little left to do.
// Nothing is marked written. 0 or the write's error.
int16_t WriteEngineChangesAhead();
int64_t EngineFreeCacheMemory(int64_t bytesWanted);

// The flush journal of the data file named by segment 1's file spec.
TbFileSpec FlushJournalSpec(const TbFileSpec& dataFile);
// Read-only, an existing journal is opened for reading and a missing one is not made.
int16_t OpenFlushJournal(const TbFileSpec& dataFile, bool readOnly = false);
void CloseFlushJournal();
// What a journal found beside the data file (segment 1 open) is to it. Its head names the data
// file it was written for (the stamp of its table directory); it is applied only to that file,
// and only while the file's header says that a write was in progress (the header stays so until
// the journal's last block is in place), since a sealed journal beside a file in its normal
// state is one whose write never began or had ended (or an old one beside a later copy). A
// journal of the first version, without the identity, is applied on the header's word alone.
enum class FlushJournalVerdict {
  kNone,                    // no sealed journal
  kApply,
  kNotThisFile,             // written for another data file
  kNoWriteInProgress,       // the file is whole without it
  kOlderNoWriteInProgress,  // the same, a journal without the identity
};
FlushJournalVerdict JudgeFlushJournal();
// Applies a sealed journal to the open files of segment `segment` (0: every segment); answers
// whether a sealed journal was found.
bool ApplyFlushJournal(int32_t segment);
void ForgetFlushJournal();  // after applying: the journal is emptied
// Whether the open segments hold every block of the sealed journal already (false without one).
bool FlushJournalInPlace();

// For the tests: how many blocks the last write put in place directly and through the journal.
struct FlushCounts {
  int64_t direct;
  int64_t journaled;
  int64_t writtenAhead;  // records written ahead of the flush, since the one before
  int64_t leftOut = 0;   // chunks the file held already, written ahead for a snapshot
};
FlushCounts LastFlushCounts();
