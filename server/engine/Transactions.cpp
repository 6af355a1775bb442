// Transactions: the validation holds the engine's write section while it checks and applies the
// records; it yields between records when its time slice is over, so other processes go on, but
// another validation waits for the section and the cache writer does not write the data file until
// it is left. What changed meanwhile (a unique value taken by another process) fails the record
// and undoes what was applied.
#include "server/engine/Transactions.h"

#include <cstring>
#include <vector>

#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/EngineWaits.h"
#include "server/engine/IndexPageStores.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/RecordCache.h"
#include "server/engine/RecordDeletion.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/StoredRecord.h"
#include "server/engine/TransactionFile.h"
#include "server/engine/TransactionMaps.h"
#include "server/index/CachePool.h"
#include "server/index/Journal.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr int32_t kTableCounterBytes = 12;
// PushCurrentRecords lays an entry out as the data handle at 0, record number at 8, state counter
// at 12, flags at 16, modification stamp at 17 and new-record flag at 21. RenameSaved and
// PopCurrentRecords rely on the same offsets.
constexpr int32_t kSavedStateSize = 24;


// An exclusiveOwner of 0 means nobody holds it. Code running outside a process cannot yield, so it
// goes on without waiting.
void WaitWhileOtherExclusive() {
  const int16_t me = CurrentEngineProcessNumber();
  while (gEngineCalls.exclusiveOwner != 0 && gEngineCalls.exclusiveOwner != me && InsideProcess()) YieldToScheduler();
}

void WaitWhileJournalBusy() {
  while (JournalIsBusy() && InsideProcess()) YieldToScheduler();
}

// The section can be entered again by its owner: depth counts the entries, and the owner is reset
// to -1 when the last one is left. Every way out after entering must therefore pass
// LeaveWriteSection.
void EnterWriteSection() {
  const int16_t me = CurrentEngineProcessNumber();
  while (gEngineCalls.writeSectionOwner >= 0 && gEngineCalls.writeSectionOwner != me && InsideProcess()) YieldToScheduler();
  gEngineCalls.writeSectionOwner = me;
  ++gEngineCalls.writeSectionDepth;
}

void LeaveWriteSection() {
  if (--gEngineCalls.writeSectionDepth <= 0) {
    gEngineCalls.writeSectionDepth = 0;
    gEngineCalls.writeSectionOwner = -1;
  }
}

// The transaction's marks carry the process number, big-endian.
void JournalMark(uint8_t operation) {
  const int16_t process = CurrentEngineProcessNumber();
  // Process 258 is written as the bytes 1 and 2.
  const uint8_t data[2] = {uint8_t(process >> 8), uint8_t(process & 0xFF)};
  JournalWrite(operation, 0, 0, data, 2);
}

struct Entry {
  int32_t record;
  intptr_t value;
};

// Takes a snapshot of the map, so callers may yield, read copies back or dispose them while going
// through the entries. The value is that of the moment of the call: an odd offset may since have
// become a handle in the map. The base turns map indexes into record numbers again.
std::vector<Entry> EntriesOf(TbHandle map, int32_t base) {
  struct Context {
    std::vector<Entry>* entries;
    int32_t base;
  };
  std::vector<Entry> entries;
  Context context{&entries, base};
  ForEachTransactionEntry(map, [](int32_t index, intptr_t& value, void* raw) {
    auto* c = static_cast<Context*>(raw);
    c->entries->push_back(Entry{c->base + index, value});
  }, &context);
  return entries;
}

// The packed contents of a copy (read back from the file when it was spilled).
bool CopyContents(int16_t table, int32_t record, std::vector<uint8_t>* packed) {
  // Asks the map anew instead of using a snapshot's value, which for a spilled copy would be an
  // offset and not a handle.
  const intptr_t value = FindTransactionRecord(record, table);
  if (value == kTransactionEntryNone || value == kTransactionEntryDeleted) return false;
  TbHandle copy = reinterpret_cast<TbHandle>(value);
  if (!*copy) return false;
  const int32_t length = CacheGetHandleSize(copy) - kCachedRecordHead;
  // The bytes are copied out, so the caller's contents no longer depend on the block.
  packed->assign(reinterpret_cast<const uint8_t*>(*copy + kCachedRecordHead),
                 reinterpret_cast<const uint8_t*>(*copy + kCachedRecordHead) + length);
  return true;
}

// The record's stored contents as the data file holds them now.
bool StoredContents(int16_t table, int32_t record, std::vector<uint8_t>* packed) {
  bool owned = false, deleted = false;
  TbHandle block = ReadRecordForProcess(record, table, &owned, &deleted);
  if (!block) return false;
  const int32_t length = CacheGetHandleSize(block) - kCachedRecordHead;
  packed->assign(reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead),
                 reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead) + length);
  // Only a block reported as owned is this function's to dispose.
  if (owned) CacheDisposeHandle(block);
  return true;
}

// Step one of a validation: every record of the transaction can be written.
int16_t CheckAll(EngineProcess& p) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  for (int16_t t = 1; t <= TableCount(); ++t) {
    TableSelectionState& state = p.tables[size_t(t - 1)];
    TableDirectoryEntry* e = DirectoryEntry(t);
    int64_t bytes = 0;
    int32_t created = 0;
    // Changed records come first, then created ones. Only the former need a valid address and the
    // process's lock, since a created record has no place in the data file yet.
    for (int pass = 0; pass < 2; ++pass) {
      const bool fresh = pass == 1;
      for (const Entry& entry : EntriesOf(fresh ? state.newRecords : state.changedRecords,
                                          fresh ? kTransactionRecordBase : 0)) {
        // Deleting a stored record still needs its lock; a record both created and deleted in the
        // transaction leaves nothing to write.
        if (entry.value == kTransactionEntryDeleted) {
          if (!fresh && GetRecordLockOwner(t, entry.record) != p.number) return kEngineRecordLocked;
          continue;
        }
        std::vector<uint8_t> packed;
        if (!CopyContents(t, entry.record, &packed)) return kEngineFileNotOpen;
        if (!fresh) {
          int32_t size = 0;
          if (GetRecordAddress(entry.record, t, &size) <= 0) return kEngineRecordNumberOutOfRange;
          if (GetRecordLockOwner(t, entry.record) != p.number) return kEngineRecordLocked;
        } else {
          ++created;
        }
        TbHandle buffer = form.unpackRecord(t, packed.data(), int32_t(packed.size()));
        if (!buffer) return kEngineNoMemory;
        // A changed record is excluded from the comparison by its number, or its own stored value
        // would count as a duplicate; a created one has no stored number and passes -1.
        const int16_t unique = CheckUniqueFields(Runtime(t)->fieldList, buffer, fresh ? -1 : entry.record, t, true);
        form.disposeRecord(t, buffer);
        if (unique != 0) return unique;
        // Changed records count with their full new size, not with the difference from the stored
        // one.
        bytes += int64_t(packed.size()) + kStoredRecordHead;
      }
    }
    // Created records are counted against the slot limit as a whole: with 10 slots left, 11 of
    // them fail here, before anything is written.
    if (int64_t(e->slots) + created > kMaxRecordSlots) return kEngineNoMoreNumbers;
    // The sum is kept in 64 bits and capped at INT32_MAX, so a large transaction cannot turn into
    // a small or negative request.
    if (bytes > 0 && !CheckRoomForRecord(t, bytes > INT32_MAX ? INT32_MAX : int32_t(bytes))) return kEngineNoRoom;
  }
  return 0;
}

// What undoes one applied record.
struct Undo {
  // For kRemoveNew, record is the real number given on saving and packed stays empty; the other
  // two kinds carry the contents from before the change.
  enum Kind { kRemoveNew, kRestoreChanged, kRecreateDeleted } kind;
  int16_t table;
  int32_t record;
  std::vector<uint8_t> packed;
};

void SaveContents(int16_t table, int32_t number, const std::vector<uint8_t>& packed, bool asNew) {
  // Works through the table's current record, so whatever was current there is replaced; a
  // validation pushes the current records before it gets here. With asNew an empty record is
  // loaded, and SaveNewRecord is told the number it shall have.
  EngineLoadCurrentRecord(asNew ? kNewRecord : number, table, false, false);
  if (!ReplaceCurrentContents(table, packed.data(), int32_t(packed.size()))) {
    // There is no return value; callers learn of damaged contents through the pending error.
    SetPendingEngineError(kEngineDamagedRecord);
    return;
  }
  if (asNew) {
    SaveNewRecord(table, number);
  } else {
    SaveExistingRecord(table);
  }
}

void UndoApplied(std::vector<Undo>& applied) {
  // Latest first, so each step finds the state its own change left behind. If record 5 was deleted
  // and a new record 9 then took its unique value, 9 is removed before 5 is created again.
  for (auto it = applied.rbegin(); it != applied.rend(); ++it) {
    switch (it->kind) {
      case Undo::kRemoveNew: DeleteRecord(it->table, it->record, false, false); break;
      case Undo::kRestoreChanged: SaveContents(it->table, it->record, it->packed, false); break;
      case Undo::kRecreateDeleted: SaveContents(it->table, it->record, it->packed, true); break;
    }
    ReleaseCurrentRecord(it->table);
  }
}

// The saved current record of a table (the top of its push stack) is replaced when its record
// got a real number.
void RenameSaved(TableSelectionState& state, int32_t provisional, int32_t real) {
  // Only the top entry matters, because PushCurrentRecords ran just before ApplyAll. If 18,000,003
  // was current and was saved as 412, the entry now says 412; otherwise PopCurrentRecords would
  // turn it into an empty new record.
  if (!state.savedStates || state.savedDepth <= 0) return;
  char* top = *state.savedStates + (state.savedDepth - 1) * kSavedStateSize;
  int32_t number;
  std::memcpy(&number, top + 8, 4);
  if (number == provisional) std::memcpy(top + 8, &real, 4);
}

// Step two: every record applied; false (after undoing) when one could not be.
int16_t ApplyAll(EngineProcess& p) {
  // Answers 0 or an error code. The list grows only after a record has been applied, so the
  // failing record itself is not in it.
  std::vector<Undo> applied;
  for (int16_t t = 1; t <= TableCount(); ++t) {
    for (const Entry& entry : EntriesOf(p.tables[size_t(t - 1)].changedRecords, 0)) {
      // Other processes may run between records; those that validate wait for the write section.
      YieldBetweenRecords();
      std::vector<uint8_t> old;
      // Read before the change, since afterwards these contents could not be had for undoing it.
      if (!StoredContents(t, entry.record, &old)) {
        UndoApplied(applied);
        return kEngineDamagedRecord;
      }
      if (entry.value == kTransactionEntryDeleted) {
        if (!DeleteRecord(t, entry.record, false, false)) {
          UndoApplied(applied);
          return PendingEngineError() ? PendingEngineError() : kEngineValidationFailed;
        }
        applied.push_back(Undo{Undo::kRecreateDeleted, t, entry.record, std::move(old)});
        continue;
      }
      std::vector<uint8_t> packed;
      CopyContents(t, entry.record, &packed);
      // Cleared first, because SaveContents reports failure only through the pending error and an
      // older one would be taken for this record's.
      SetPendingEngineError(0);
      SaveContents(t, entry.record, packed, false);
      ReleaseCurrentRecord(t);
      if (int16_t err = PendingEngineError()) {
        UndoApplied(applied);
        return err;
      }
      applied.push_back(Undo{Undo::kRestoreChanged, t, entry.record, std::move(old)});
    }
    // Created records follow the table's changes and deletions, so a unique value given up by one
    // of those is free again when a new record needs it.
    for (const Entry& entry : EntriesOf(p.tables[size_t(t - 1)].newRecords, kTransactionRecordBase)) {
      if (entry.value == kTransactionEntryDeleted) continue;
      YieldBetweenRecords();
      std::vector<uint8_t> packed;
      CopyContents(t, entry.record, &packed);
      SetPendingEngineError(0);
      EngineLoadCurrentRecord(kNewRecord, t, false, false);
      TableSelectionState* s = TableState(t);
      const int16_t err = ReplaceCurrentContents(t, packed.data(), int32_t(packed.size())) ? SaveNewRecord(t, -1)
                                                                                           : kEngineDamagedRecord;
      // The number the save gave is taken before the current record is released.
      const int32_t real = s->currentRecord;
      ReleaseCurrentRecord(t);
      if (err != 0 || real < 0) {
        UndoApplied(applied);
        return err ? err : kEngineValidationFailed;
      }
      RenameSaved(p.tables[size_t(t - 1)], entry.record, real);
      applied.push_back(Undo{Undo::kRemoveNew, t, real, {}});
    }
  }
  return 0;
}

void ReleaseHeldBytes(EngineProcess& p) {
  // The held bytes are also part of a total beyond this process, so the share is subtracted there
  // before it is zeroed here.
  ChangeTransactionHeldBytes(-p.transaction.heldBytes);
  p.transaction.heldBytes = 0;
}

}  // namespace

// 0 when no process holds an exclusive transaction.
int16_t ExclusiveTransactionOwner() { return gEngineCalls.exclusiveOwner; }

// -1 when the section is free, unlike the exclusive owner's 0.
int16_t WriteSectionOwner() { return gEngineCalls.writeSectionOwner; }

void EngineStartTransaction(bool exclusive) {
  EngineProcess& p = CurrentEngineProcess();
  // Transactions do not nest: a second start leaves the running one as it is, and the first
  // validation or cancellation ends it.
  if (p.transaction.inTransaction) {
    p.pendingError = 0;
    return;
  }
  WaitWhileJournalBusy();
  WaitWhileOtherExclusive();
  // Claimed only after the wait, when no other process owns it; EngineCancelTransaction gives it
  // back, and a validation ends through that function too.
  if (exclusive) gEngineCalls.exclusiveOwner = p.number;
  JournalMark(kJournalStartTransaction);
  // With -1 the first spilled copy creates an empty file instead of opening an old one.
  p.transaction.fileState = -1;
  p.transaction.indexPages.clear();
  p.transaction.indexTrees.clear();
  DisposeMemHandleRef(&p.transaction.tableCounters);
  p.transaction.tableCounters = NewMemHandle(TableCount() * kTableCounterBytes);
  if (p.transaction.tableCounters) {
    for (int16_t t = 0; t < TableCount(); ++t) {
      // Each table starts with the counters 0, -1, -1.
      const int32_t counters[3] = {0, -1, -1};
      std::memcpy(*p.transaction.tableCounters + t * kTableCounterBytes, counters, sizeof counters);
    }
  }
  if (p.pendingError != 0) return;
  for (TableSelectionState& state : p.tables) {
    state.transactionCreated = 0;
    state.transactionCounter = 0;
  }
  p.transaction.inTransaction = 1;
}

// A validation comes here twice, once itself and once through EngineCancelTransaction, so each
// step has to bear a call with nothing left to free.
void FreeTransactionData() {
  EngineProcess& p = CurrentEngineProcess();
  FreeTransactionSets();
  FreeProcessIndexPages();
  ForgetTransactionIndexTrees();
  DisposeMemHandleRef(&p.transaction.tableCounters);
}

void EngineCancelTransaction() {
  EngineProcess& p = CurrentEngineProcess();
  p.transaction.ending = 1;
  if (!p.transaction.inTransaction) {
    p.transaction.ending = 0;
    return;
  }
  WaitWhileOtherExclusive();
  if (gEngineCalls.exclusiveOwner == p.number) gEngineCalls.exclusiveOwner = 0;
  JournalMark(kJournalCancelTransaction);
  FreeTransactionData();
  // Cleared before the tables are gone through, so the record calls below no longer run as part of
  // the transaction.
  p.transaction.inTransaction = 0;
  for (int16_t t = 1; t <= int16_t(p.tables.size()); ++t) {
    TableSelectionState& state = p.tables[size_t(t - 1)];
    for (const Entry& entry : EntriesOf(state.changedRecords, 0)) {
      // Each changed or deleted record loses its lock here, after a validation as well as after a
      // plain cancel.
      UnlockRecord(entry.record, t);
      // A value of -1 or an odd offset is no handle and must not be disposed; spilled contents go
      // with the transaction file below.
      if (entry.value != kTransactionEntryDeleted && !(entry.value & 1))
        CacheDisposeHandle(reinterpret_cast<TbHandle>(entry.value));
    }
    // Only now, with the copies disposed, may the levels that held their handles go.
    DisposeTransactionMap(&state.changedRecords);
    for (const Entry& entry : EntriesOf(state.newRecords, kTransactionRecordBase)) {
      // The provisional number is given back, whether or not the record was deleted again.
      ReleaseReservedRecord(t, entry.record);
      if (entry.value != kTransactionEntryDeleted && !(entry.value & 1))
        CacheDisposeHandle(reinterpret_cast<TbHandle>(entry.value));
    }
    DisposeTransactionMap(&state.newRecords);
    // The selection may hold numbers of created records, which mean nothing from here on, so it is
    // emptied.
    if (state.transactionCreated > 0) SelectionSetCount(t, 0);
    // A current record with a provisional number is replaced by an empty new one.
    if (state.currentRecord >= kTransactionRecordBase) {
      ReleaseCurrentRecord(t);
      EngineLoadCurrentRecord(kNewRecord, t, false, false);
    }
    state.transactionCreated = 0;
    state.transactionCounter = 0;
  }
  ReleaseHeldBytes(p);
  if (p.transaction.fileState == 0) DeleteTransactionFile(p.number);
  p.transaction.ending = 0;
}

int16_t EngineValidateTransaction(bool keepCurrentRecords) {
  EngineProcess& p = CurrentEngineProcess();
  p.transaction.ending = 1;
  p.pendingError = 0;
  if (!p.transaction.inTransaction) {
    p.transaction.ending = 0;
    return 0;
  }
  WaitWhileOtherExclusive();
  WaitWhileJournalBusy();
  // Entered after both waits, so the process does not hold the section while it waits for the
  // journal or an exclusive owner.
  EnterWriteSection();
  // Runs while inTransaction is still set and before any write, so an error here needs no undoing.
  int16_t result = CheckAll(p);
  // Off before ApplyAll, so that its loads and saves go to the data file and not back into the
  // maps.
  p.transaction.inTransaction = 0;
  // ApplyAll uses each table's current record as its workspace, so the user's are put aside first.
  // They are pushed even when the check failed, which keeps the pop below paired.
  PushCurrentRecords(keepCurrentRecords);
  p.transaction.writeSectionMark = -1;
  if (result == 0) result = ApplyAll(p);
  FreeTransactionData();
  LeaveWriteSection();
  if (result == 0) {
    p.transaction.writeSectionMark = 0;
    JournalMark(kJournalValidateTransaction);
    p.transaction.writeSectionMark = -1;
  } else {
    p.transaction.writeSectionMark = 0;
    JournalFlushProcessActions(true);
  }
  // Set again only to get past the test at the top of EngineCancelTransaction, which does the
  // cleaning up after success and failure alike: locks, copies, maps, held bytes and file.
  p.transaction.inTransaction = 1;
  EngineCancelTransaction();
  // Comes after the cancel, which unlocks the changed records; PopCurrentRecords then takes the
  // locks it needs again.
  PopCurrentRecords(keepCurrentRecords);
  if (gEngineCalls.exclusiveOwner == p.number) gEngineCalls.exclusiveOwner = 0;
  p.transaction.writeSectionMark = 0;
  p.okFlag = result == 0;
  // Stored last, since the steps before may have changed the pending error.
  if (result != 0) p.pendingError = result;
  return result;
}

// Adds one entry per table to a stack that grows by 24 bytes a level. With withData the loaded
// data moves into the entry; without it only the number is of use and the pop loads the record
// again. The matching pop must get the same withData, or a saved data handle is dropped unfreed.
void PushCurrentRecords(bool withData) {
  EngineProcess& p = CurrentEngineProcess();
  for (int16_t t = 1; t <= int16_t(p.tables.size()); ++t) {
    TableSelectionState& state = p.tables[size_t(t - 1)];
    const int32_t depth = state.savedDepth + 1;
    if (!state.savedStates) {
      state.savedStates = NewMemHandle(depth * kSavedStateSize);
    } else {
      SetMemHandleSize(state.savedStates, depth * kSavedStateSize);
    }
    // The depth is raised only once the block really has room, so without memory the table keeps
    // its current record.
    if (!state.savedStates || TbGetHandleSize(state.savedStates) < depth * kSavedStateSize) continue;
    char* entry = *state.savedStates + (depth - 1) * kSavedStateSize;
    std::memset(entry, 0, kSavedStateSize);
    TbHandle data = withData ? state.recordData : nullptr;
    std::memcpy(entry, &data, sizeof data);
    std::memcpy(entry + 8, &state.currentRecord, 4);
    std::memcpy(entry + 12, &state.recordStateCounter, 4);
    // Bit 0 is read-only and bit 1 loaded, so a loaded read-only record gives 3.
    entry[16] = char(state.readOnly | (withData && state.loaded ? 2 : 0));
    std::memcpy(entry + 17, &state.modificationStamp, 4);
    entry[21] = char(state.newRecord);
    state.savedDepth = int16_t(depth);
    if (withData) {
      // The entry owns the handle now; leaving it here too would let the next release free data
      // that is still saved.
      state.recordData = nullptr;
      state.currentRecord = kNoRecord;
      state.loaded = 0;
    } else {
      ReleaseCurrentRecord(t);
    }
  }
}

void PopCurrentRecords(bool withData) {
  EngineProcess& p = CurrentEngineProcess();
  for (int16_t t = 1; t <= int16_t(p.tables.size()); ++t) {
    TableSelectionState& state = p.tables[size_t(t - 1)];
    if (!state.savedStates || state.savedDepth <= 0) continue;
    const char* entry = *state.savedStates + (state.savedDepth - 1) * kSavedStateSize;
    --state.savedDepth;
    // Whatever was loaded since the push is given up before the saved fields overwrite it.
    ReleaseCurrentRecord(t);
    TbHandle data = nullptr;
    int32_t number;
    std::memcpy(&data, entry, sizeof data);
    std::memcpy(&number, entry + 8, 4);
    // A provisional number still here was not replaced by RenameSaved, so no stored record belongs
    // to it.
    if (number >= kTransactionRecordBase) number = kNewRecord;
    if (withData && data) {
      state.recordData = data;
      state.currentRecord = number;
      std::memcpy(&state.recordStateCounter, entry + 12, 4);
      state.readOnly = uint8_t(entry[16] & 1);
      state.loaded = (entry[16] & 2) && number >= 0 ? 1 : 0;
      std::memcpy(&state.modificationStamp, entry + 17, 4);
      state.newRecord = uint8_t(entry[21]);
      // The lock may have been given up in between. If another process has it now, the record
      // stays loaded but becomes read-only.
      if (state.loaded && !state.readOnly && LockRecord(t, number) != kLockTaken) state.readOnly = 1;
    } else if (number >= 0) {
      EngineLoadCurrentRecord(number, t, false, false);
    } else if (number == kNewRecord) {
      EngineLoadCurrentRecord(kNewRecord, t, false, false);
    }
    if (state.savedDepth == 0) DisposeMemHandleRef(&state.savedStates);
  }
}

int32_t TransactionAwareRecordCount(int16_t table) {
  const int32_t live = CountLiveRecords(table);
  const TableSelectionState* state = TableState(table);
  // With 100 live records and 3 created in the transaction the answer is 103; outside one it is
  // 100.
  return InTransaction() && state ? live + state->transactionCreated : live;
}
