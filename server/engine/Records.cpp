// Records: new blocks are taken before a record is stored and old ones freed after, so that a
// failure leaves the stored record as it was.
#include "server/engine/Records.h"

#include <cstring>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataChangeMark.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/JournalOperations.h"
#include "server/engine/RecordCache.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/StoredRecord.h"
#include "server/engine/TransactionFile.h"
#include "server/engine/TransactionMaps.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"
#include "server/index/Journal.h"

namespace {

// Saves a table's current record, and on request the changed records of the tables it relates to.
// SaveCurrentRecord leads through SaveOne to the path for a new or an existing record; each
// measures the record, finds room and hands over to StoreRecord, which updates the index keys and
// puts the packed copy in the record cache or in the transaction. Outside a transaction the path
// then names the address in the address table and only afterwards calls EndRecordSave. Inside one,
// no data blocks are allocated: the copy is held under the record's number until the transaction
// is validated. The per-table selection state carries number, contents, previous version and flags
// between these steps.
constexpr int32_t kTransactionRecordOverhead = 1024;
constexpr int32_t kTablesVisitedBits = 256;

TbHandle FieldsOf(int16_t table) {
  TableRuntime* r = Runtime(table);
  return r ? r->fieldList : nullptr;
}

int32_t Blocks(int32_t bytes) { return RoundToDataBlock(bytes); }

// Gives up the creation: the number stays on the free chain, no longer reserved.
int16_t AbandonNewRecord(TableSelectionState* state, int16_t table, int32_t number, int16_t code) {
  ReleaseReservedRecord(table, number);
  // Back to the state of a record never saved, so that the next save goes through SaveNewRecord
  // and asks for a number again.
  state->currentRecord = kNewRecord;
  state->newRecord = 1;
  return code;
}

// An allocation with the room check of a save; one more try without adding a segment.
int32_t PlaceRecord(int16_t table, int32_t bytes, int32_t packedLength, int32_t segment, int32_t record) {
  // The length goes in negative because the blocks are already taken at this point, so the
  // record's own size must not be counted a second time. While a transaction is ending the room
  // check is left out and an address alone is enough.
  int32_t address = AllocateDataBlocksOrAddSegment(bytes, segment);
  if (address >= 0 && (EndingTransaction() || CheckRoomForRecord(table, -packedLength))) return address;
  // Blocks that were found but failed the room check are given back before the error is reported,
  // so that a refused save keeps no space and the second try starts without them.
  if (address >= 0) FreeDataBlocks(address, bytes);
  ReportEngineDatabaseError(kDatabaseMessageSaveRecord, kEngineRecordSaveNoRoom, table, record, false);
  address = AllocateDataBlocks(bytes, segment);
  if (address >= 0 && (EndingTransaction() || CheckRoomForRecord(table, -packedLength))) return address;
  if (address >= 0) FreeDataBlocks(address, bytes);
  SetPendingEngineError(kEngineNoRoom);
  return -1;
}

// The room check of a save inside a transaction (nothing is allocated until validation).
bool TransactionRoom(int16_t table, int32_t packedLength, int32_t record) {
  // The length is positive here, unlike in PlaceRecord: no blocks have been taken for the record,
  // so its size still has to be counted.
  if (CheckRoomForRecord(table, packedLength)) return true;
  if (AddSegmentOptionOn()) {
    AddSegmentWhenFull();
    if (CheckRoomForRecord(table, packedLength)) return true;
  }
  ReportEngineDatabaseError(kDatabaseMessageSaveRecord, kEngineRecordSaveNoRoom, table, record, false);
  // Checked anew after the report, and this last answer decides: the save still goes on if there
  // is room by now.
  return CheckRoomForRecord(table, packedLength);
}

// Counts the copy both for this process and in the total over all processes; the two must change
// by the same amount. A packed record of 300 bytes adds 300 + 1024 = 1324 to each.
void HoldForTransaction(int32_t packedLength) {
  CurrentEngineProcess().transaction.heldBytes += packedLength + kTransactionRecordOverhead;
  ChangeTransactionHeldBytes(packedLength + kTransactionRecordOverhead);
}

// Keeps a duplicate of what was just saved, from which the next save takes the old key values to
// remove. It must therefore run after a successful save and not before. Tables without indexed
// fields need no such copy, and the one held before is disposed of first.
void KeepPreviousVersion(TableSelectionState* state, int16_t table) {
  if (TableIndexedFields(table) == 0) return;
  const RecordFormServices& form = Installed<RecordFormServices>();
  if (state->previousData) form.disposeRecord(table, state->previousData);
  state->previousData = state->recordData ? form.duplicateRecord(table, state->recordData) : nullptr;
}

// Turns a trigger's refusal into the save's error code and reports it. The result itself is the
// code, except that -1 for a new record inside a transaction becomes kEngineTriggerMovedRecord.
int16_t RefusedByTrigger(int32_t result, int16_t message, int16_t table, int32_t record) {
  int16_t code = int16_t(result);
  if (result == -1 && InTransaction() && message == kDatabaseMessageNewRecord) code = kEngineTriggerMovedRecord;
  ReportEngineDatabaseError(message, code, table, record, false);
  return code;
}

int16_t SaveRelated(int16_t table, uint8_t* visited);

int16_t SaveOne(int16_t table) {
  TableSelectionState* state = TableState(table);
  if (!state) return 0;
  return state->currentRecord == kNewRecord ? SaveNewRecord(table, -1) : SaveExistingRecord(table);
}

// The modified current records of the tables this table's fields relate to, each table once.
int16_t SaveRelated(int16_t table, uint8_t* visited) {
  TbHandle fields = FieldsOf(table);
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    // A subtable field is passed over before its related-table word is read.
    if (FieldType(fields, f) == kFieldSubtable) continue;
    const int16_t related = FieldWord(fields, f, kFieldEntryRelatedTable);
    // One bit per table: table 10 is bit 2 of byte 1. A word below 1 names no table, and numbers
    // from 256 up do not fit the bitmap and are passed over.
    if (related < 1 || related >= kTablesVisitedBits || (visited[related >> 3] >> (related & 7)) & 1) continue;
    // Marked before the record is looked at, so that tables relating to each other in a circle end
    // the recursion.
    visited[related >> 3] |= uint8_t(1 << (related & 7));
    TableSelectionState* state = TableState(related);
    // An unchanged record also ends the walk on this path: the tables it relates to are not
    // reached through it. A record that is not loaded counts only when it is a new one.
    if (!state || !state->changed || (!state->loaded && state->currentRecord != kNewRecord)) continue;
    const EngineSecurityServices& security = Installed<EngineSecurityServices>();
    const bool allowed = state->currentRecord == kNewRecord ? security.mayCreateRecords(related)
                                                                  : security.mayModifyRecords(related);
    // The first refusal or error stops the whole walk; related records saved before it stay saved.
    if (!allowed) {
      ReportEngineDatabaseError(state->currentRecord == kNewRecord ? kDatabaseMessageCreateGroup
                                                                   : kDatabaseMessageModifyGroup,
                          kEngineTableNotAvailable, related, state->currentRecord, false);
      return kEngineTableNotAvailable;
    }
    if (int16_t err = SaveOne(related)) return err;
    // Depth first: the tables this one relates to are done before the next field is looked at,
    // with the same bitmap throughout.
    if (int16_t err = SaveRelated(related, visited)) return err;
  }
  return 0;
}

}  // namespace

bool StoreRecord(TbHandle fields, TbHandle record, int32_t number, int16_t table, bool isNew, int32_t address,
                 int32_t packedLength, int16_t journalOperation, TbHandle* stored) {
  *stored = nullptr;
  TableSelectionState* state = TableState(table);
  const bool keys = TableIndexedFields(table) > 0;
  // Comes before any key or cache change, so that a duplicate value leaves everything untouched. A
  // new record has all its unique fields checked, an existing one those marked changed. The check
  // is left out while a journal is being integrated.
  if (keys && !IntegratingJournal() && CheckUniqueFields(fields, record, number, table, isNew) != 0) return false;
  // The old values are found only in the previous version, while the change marks are in the new
  // one. If a field goes from 5 to 7, the key 5 is removed here by the mark in `record`, and the
  // key 7 is inserted once the copy is stored.
  if (keys && !isNew && state && state->previousData) RemoveRecordKeys(fields, state->previousData, number, record);
  const RecordFormServices& form = Installed<RecordFormServices>();
  const bool inTransaction = InTransaction();
  std::vector<uint8_t> spilled;
  const uint8_t* packed = nullptr;
  // One block holds the cache's own head followed by the packed contents; the stored head of the
  // data file is not part of it.
  TbHandle block = CacheNewHandle(kCachedRecordHead + packedLength, kCacheBlockTable);
  if (block && form.packRecord(table, record, reinterpret_cast<uint8_t*>(*block + kCachedRecordHead), packedLength)) {
    packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
    if (inTransaction) {
      std::memset(*block, 0, kCachedRecordHead);
      // The copy has no place in the data file yet, so the `address` argument goes unused inside a
      // transaction.
      SetCachedRecordAddress(block, -1);
      if (!PutTransactionRecord(number, table, reinterpret_cast<intptr_t>(block))) packed = nullptr;
    } else {
      // In save from the moment the cache holds it: a write ahead or a flush that ran while the
      // keys or the journal made this process wait would take (and, outside the pool, let go of) a
      // block whose record the address table does not name yet.
      SetCachedRecordFlags(block, kCachedRecordChanged | kCachedRecordInSave);
      SetCachedRecordAddress(block, address);
      if (PutCachedRecord(number, table, block)) {
        NoteSavedRecord(table, number, kStoredRecordHead + packedLength);
      } else {
        packed = nullptr;
      }
    }
    // Not taken over by the cache or the transaction, the block is still owned here and has to be
    // disposed of.
    if (!packed) CacheDisposeHandle(block);
    // A record the pool could not hold lives in ordinary memory until the cache writer writes it.
    if (packed && !inTransaction && !IsCacheHandle(block)) CacheWriteSoon();
  } else if (inTransaction) {
    // Memory is short: the transaction's copy goes to its file.
    CacheDisposeHandle(block);
    spilled.resize(size_t(packedLength));
    if (form.packRecord(table, record, spilled.data(), packedLength)) {
      const int32_t offset = WriteTransactionCopy(spilled.data(), packedLength);
      // The transaction's map takes either a block handle or a file offset plus one; the one keeps
      // a copy at offset 0 from being entered as 0.
      if (offset >= 0 && PutTransactionRecord(number, table, intptr_t(offset) + 1)) packed = spilled.data();
    }
    block = nullptr;
  } else {
    CacheDisposeHandle(block);
    block = nullptr;
  }
  // Reached with null when packing or storing failed, and outside a transaction also when no block
  // could be had: there is no file to fall back on there.
  if (!packed) {
    ReportEngineDatabaseError(kDatabaseMessageSaveRecord, kEngineNoMemory, table, number, false);
    return false;
  }
  // Inside a transaction the keys go to its own tree and nothing reaches the journal: the
  // validation stores the records again, and that is what the journal logs.
  if (keys) InsertRecordKeys(fields, record, number, isNew);
  MarkDataChanged();
  if (!inTransaction) JournalWrite(uint8_t(journalOperation), table, number, packed, packedLength);
  *stored = block;
  return true;
}

// Clears the in-save mark, which lets the cache writer take the block. Null is accepted, since
// StoreRecord gives no block for a copy that went to the transaction file.
void EndRecordSave(TbHandle block) {
  if (block && *block) SetCachedRecordFlags(block, uint8_t(CachedRecordFlags(block) & ~kCachedRecordInSave));
}

int16_t SaveNewRecord(int16_t table, int32_t wanted) {
  DataOperation operation;
  TableSelectionState* state = TableState(table);
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (!state || !e) return kEngineTableNotAvailable;
  // A record that already has its number keeps it, and `wanted` is not looked at.
  if (state->currentRecord == kNewRecord) {
    const int32_t number = AssignRecordNumber(table, wanted);
    if (number == kNewRecord) return PendingEngineError();
    state->currentRecord = number;
  }
  const int32_t number = state->currentRecord;
  WaitWhileJournalSwitches();
  DataChangeMarkHolder mark;
  int32_t result = 0;
  if (!RunTableTrigger(kTriggerSaveNew, table, &result))
    return AbandonNewRecord(state, table, number, RefusedByTrigger(result, kDatabaseMessageNewRecord, table, number));
  const RecordFormServices& form = Installed<RecordFormServices>();
  if (!state->recordData) state->recordData = form.newEmptyRecord(table);
  // Measured after the trigger has run, so that the length fits the contents as the trigger leaves
  // them. The same length must reach StoreRecord, which sizes the block by it.
  const int32_t length = form.packedLength(table, state->recordData);
  TbHandle fields = FieldsOf(table);
  if (!InTransaction()) {
    const int32_t bytes = length + kStoredRecordHead;
    const int32_t address = PlaceRecord(table, bytes, length, e->segment, number);
    if (address < 0) return AbandonNewRecord(state, table, number, kEngineNoRoom);
    TbHandle block = nullptr;
    if (!StoreRecord(fields, state->recordData, number, table, true, address, length, kJournalNewRecord, &block)) {
      FreeDataBlocks(address, bytes);
      return AbandonNewRecord(state, table, number, PendingEngineError());
    }
    state->recordAddress = address;
    state->storedLength = length;
    state->loaded = 1;
    ConfirmReservedRecord(table, number);
    // The address table is told last, once the record is in the cache and its keys are in the
    // index. If that fails, keys, cached copy and blocks are taken back in turn before the number
    // is given up.
    if (int16_t err = SetRecordAddress(number, table, address, bytes)) {
      // The save is not kept: nothing of the record stays where a later read or write would find it.
      if (TableIndexedFields(table) > 0) RemoveRecordKeys(fields, state->recordData, number);
      RemoveCachedRecord(number, table);
      FreeDataBlocks(address, bytes);
      state->loaded = 0;
      SetPendingEngineError(err);
      return AbandonNewRecord(state, table, number, err);
    }
    state->readOnly = LockRecord(table, number) == kLockTaken ? 0 : 1;
    // A transaction's save has already counted the sequence number in the branch below, so storing
    // the record again when the transaction ends must not count it twice.
    if (!EndingTransaction()) {
      if (!state->sequenceTaken) ++e->sequence;
      MarkTableChanged(table);
    }
    // A negative count is left as it is; only a count that is being kept goes up.
    if (TableRuntime* r = Runtime(table); r && r->liveCount >= 0) ++r->liveCount;
    EndRecordSave(block);
  } else {
    if (!TransactionRoom(table, length, number)) return AbandonNewRecord(state, table, number, kEngineNoRoom);
    TbHandle block = nullptr;
    // The number stands in for the address, which StoreRecord does not use inside a transaction.
    if (!StoreRecord(fields, state->recordData, number, table, true, number, length, kJournalNewRecord, &block))
      return AbandonNewRecord(state, table, number, PendingEngineError());
    ConfirmReservedRecord(table, number);
    ++state->transactionCounter;
    HoldForTransaction(length);
    // If TakeSequenceNumber already raised the counter for this record, say from 41 to 42, the
    // save leaves it at 42; otherwise it is raised here.
    if (!state->sequenceTaken) ++e->sequence;
    state->loaded = 1;
    state->storedLength = length;
  }
  ReleaseReservedRecord(table, number);
  state->newRecord = 0;
  state->sequenceTaken = 0;
  state->changed = 0;
  KeepPreviousVersion(state, table);
  return 0;
}

bool ReplaceCurrentContents(int16_t table, const uint8_t* packed, int32_t length) {
  TableSelectionState* state = TableState(table);
  if (!state) return false;
  const RecordFormServices& form = Installed<RecordFormServices>();
  // Unpacked before the current contents are disposed of, so that unreadable contents or a lack of
  // memory leave the current record as it was.
  TbHandle record = form.unpackRecord(table, packed, length);
  if (!record) return false;
  if (TableIndexedFields(table) > 0) MarkIndexedFieldsChanged(FieldsOf(table), record);
  if (state->recordData) form.disposeRecord(table, state->recordData);
  state->recordData = record;
  state->changed = 1;
  return true;
}

int32_t TakeSequenceNumber(int16_t table) {
  TableDirectoryEntry* e = DirectoryEntry(table);
  TableSelectionState* s = TableState(table);
  if (!e || !s) return -1;
  // The flag keeps a second request for the same record from raising the counter again;
  // SaveNewRecord clears it when the record is saved.
  if (!s->sequenceTaken) {
    ++e->sequence;
    MarkTableChanged(table);
    s->sequenceTaken = 1;
  }
  return e->sequence;
}

int16_t SaveExistingRecord(int16_t table) {
  DataOperation operation;
  TableSelectionState* state = TableState(table);
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (!state || !e || state->currentRecord < 0) return kEngineTableNotAvailable;
  const int32_t number = state->currentRecord;
  if (!Installed<EngineSecurityServices>().mayModifyRecords(table)) {
    ReportEngineDatabaseError(kDatabaseMessageModifyGroup, kEngineTableNotAvailable, table, number, false);
    return kEngineTableNotAvailable;
  }
  // A record held read-only is not written, yet the caller gets 0 as for a save that went well.
  // Its trigger does not run and its changed mark stays.
  if (state->readOnly) return 0;
  int32_t result = 0;
  if (!RunTableTrigger(kTriggerSaveExisting, table, &result))
    return RefusedByTrigger(result, kDatabaseMessageSaveRecord, table, number);
  WaitWhileJournalSwitches();
  DataChangeMarkHolder mark;
  TakeStoredVersion(table);
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int32_t length = form.packedLength(table, state->recordData);
  TbHandle fields = FieldsOf(table);
  int16_t err = 0;
  if (!InTransaction()) {
    int32_t size = 0;
    const int32_t address = GetRecordAddress(number, table, &size);
    const int32_t bytes = length + kStoredRecordHead;
    if (address <= 0) {
      // Address 0 gets an error of its own; for a negative one the look-up's pending error is
      // taken.
      err = address == 0 ? kEngineAddressOutOfRange : PendingEngineError();
    } else if (Blocks(bytes) != Blocks(size)) {
      // The rounded sizes differ, whether the record grew or shrank, so it moves: the new blocks
      // are taken while the old ones are still held, and the old ones are freed only after the new
      // copy is stored.
      const int32_t moved = PlaceRecord(table, bytes, length, e->segment, number);
      if (moved < 0) {
        err = kEngineNoRoom;
      } else {
        // The copy now in the cache is marked in save as well, so that no write takes it while the
        // record is being moved.
        if (TbHandle old = GetCachedRecord(number, table))
          SetCachedRecordFlags(old, CachedRecordFlags(old) | kCachedRecordInSave);
        TbHandle block = nullptr;
        if (StoreRecord(fields, state->recordData, number, table, false, moved, length, kJournalModifiedRecord, &block)) {
          FreeDataBlocks(address, size);
          MarkTableChanged(table);
          SetRecordAddress(number, table, moved, bytes);
          EndRecordSave(block);
          state->recordAddress = moved;
        } else {
          // The copy the cache had stays the record's: left in save, no write would take it again.
          EndRecordSave(PeekCachedRecord(number, table));
          FreeDataBlocks(moved, bytes);
          err = PendingEngineError();
        }
      }
    } else if (!EndingTransaction() && !CheckRoomForRecord(table, -length)) {
      ReportEngineDatabaseError(kDatabaseMessageSaveRecord, kEngineRecordSaveNoRoom, table, number, false);
      err = kEngineNoRoom;
    } else if (TbHandle block = nullptr;
               StoreRecord(fields, state->recordData, number, table, false, address, length, kJournalModifiedRecord,
                           &block)) {
      // The record stays in its blocks, but its exact size can change within the same rounded
      // size, and the address table keeps the exact one.
      if (bytes != size) SetRecordAddress(number, table, address, bytes);
      EndRecordSave(block);
      state->recordAddress = address;
    } else {
      err = PendingEngineError();
    }
  } else if (!TransactionRoom(table, length, number)) {
    err = kEngineNoRoom;
  } else if (TbHandle block = nullptr;
             StoreRecord(fields, state->recordData, number, table, false, number, length, kJournalModifiedRecord,
                         &block)) {
    HoldForTransaction(length);
  } else {
    err = PendingEngineError();
  }
  if (err != 0) {
    // An error already pending is kept as the more exact one; otherwise the code returned is also
    // left pending, so that both ways of asking find the failure.
    if (PendingEngineError() == 0) SetPendingEngineError(err);
    return err;
  }
  state->storedLength = length;
  state->changed = 0;
  KeepPreviousVersion(state, table);
  return 0;
}

// `runTriggers` decides here only whether the related records are saved too; the table's own
// trigger is run by the save paths in either case. The related ones follow only when this record
// was saved without error and is loaded.
int16_t SaveCurrentRecord(int16_t table, bool runTriggers) {
  TableSelectionState* state = TableState(table);
  if (!state) return kEngineTableNotAvailable;
  const int16_t err = SaveOne(table);
  if (err != 0 || !runTriggers || PendingEngineError() != 0 || !state->loaded) return err;
  uint8_t visited[kTablesVisitedBits / 8] = {};
  // The table's own bit is set beforehand, so that a relation leading back to it does not save it
  // a second time.
  if (table < kTablesVisitedBits) visited[table >> 3] |= uint8_t(1 << (table & 7));
  return SaveRelated(table, visited);
}
