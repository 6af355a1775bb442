// RecordDeletion: the record cache's copy is marked in save while the number and the blocks are
// given back, so that the cache writer does not write it meanwhile. Nothing of a deletion inside a
// transaction reaches the journal: the validation deletes the record again, outside it.
#include "server/engine/RecordDeletion.h"

#include <cstring>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataChangeMark.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineWaits.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/JournalOperations.h"
#include "server/engine/RecordCache.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/TableCreation.h"
#include "server/engine/TransactionMaps.h"
#include "server/engine/Transactions.h"
#include "server/index/IndexKeys.h"
#include "server/index/Journal.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/Scheduler.h"

namespace {

// One bit for a table number below 256, so the set of tables being deleted takes 32 bytes;
// DeleteRecord leaves higher numbers out of it.
constexpr int32_t kTableSetBits = 256;
constexpr int32_t kHeadOptions = 2;
constexpr uint16_t kDeletionControlOption = 64;
// Table n has its entry at 64 + 14 * n: for table 3 the byte SecuredDeletion reads is at 64 + 42 +
// 13 = 119.
constexpr int32_t kTableListFirstEntry = 64;
constexpr int32_t kTableListEntrySize = 14;
constexpr int32_t kTableListUnsecured = 13;
constexpr size_t kFreedAddressStep = 128;
enum : uint16_t {
  kRelationRefusesDeletion = 2,
  kRelationDeletionControl = 4,
};

// Answers false so that a caller can report and give up in one return statement.
bool Refused(int16_t code, int16_t table, int32_t record) {
  ReportEngineDatabaseError(kDatabaseMessageDeleteRecord, code, table, record, false);
  return false;
}

// Secured unless the table's byte says otherwise: a missing head, one too short to reach the byte,
// and a zero there all answer true.
bool SecuredDeletion(int16_t table) {
  TbHandle head = GetPseudoResource(kStructureHeadType, 0, true);
  const int32_t at = kTableListFirstEntry + kTableListEntrySize * table + kTableListUnsecured;
  return !head || !*head || TbGetHandleSize(head) <= at || (*head)[at] == 0;
}

// The records of the many table whose field (in the table or, for a subtable's field, through the
// parent record) relates to the value; inside a transaction its own records too.
struct Related {
  std::vector<uint8_t> bits, transactionBits;
  int32_t count = 0;
};

// Low and high are the same value, so the index search is one for equality. Stored records and
// those created in the transaction come back in separate bitmaps, both numbered from 0; outside a
// transaction the second is empty.
bool FindRelated(int16_t index, int16_t table, const LangValue& value, Related* related) {
  related->bits.assign(size_t(BitmapBytes(BitmapBound(table))), 0);
  const TableSelectionState* s = TableState(table);
  const int32_t created = InTransaction() && s ? s->transactionCreated : 0;
  related->transactionBits.assign(size_t(BitmapBytes(created)), 0);
  IndexKeyRange range;
  range.low = range.high = &value;
  if (IndexSearchRange(index, range, related->bits.data(), BitmapBound(table), related->transactionBits.data(),
                       created) != 0)
    return false;
  related->count = CountBits(related->bits.data(), BitmapBound(table)) + CountBits(related->transactionBits.data(), created);
  return true;
}

// Deletes the related records of the many table, inside a transaction of its own unless one runs.
bool DeleteRelated(int16_t table, const Related& related) {
  // The records are listed before the first deletion, because deleting takes keys out of the index
  // they were found through. The count made by FindRelated sizes the list for both bitmaps.
  std::vector<int32_t> records(size_t(related.count));
  int32_t n = ListBits(related.bits.data(), BitmapBound(table), records.data(), 0);
  const TableSelectionState* s = TableState(table);
  // Bit positions here are relative to the transaction: bit 2 stands for record
  // kTransactionRecordBase + 2.
  if (s && InTransaction())
    n += ListBits(related.transactionBits.data(), s->transactionCreated, records.data() + n, kTransactionRecordBase);
  const unsigned char none[1] = {0};
  ArrayToSelection(table, none, 0, n, records.data());
  const bool own = !InTransaction();
  // With a transaction of its own, a refusal halfway cancels the deletions already made here. When
  // one is already running, it is left open and its owner decides from the result.
  if (own) EngineStartTransaction(false);
  bool ok = true;
  for (int32_t i = 0; i < n && ok; ++i) {
    // Cleared before the deletion so that the test below sees an error of this record and not one
    // left by an earlier step.
    SetPendingEngineError(0);
    const bool deleted = DeleteRecord(table, records[size_t(i)], true, true);
    // A false from DeleteRecord does not by itself stop the loop: a record the transaction has
    // already marked deleted gives false with no error, and that is no failure of the cascade.
    ok = CurrentEngineProcess().pendingTriggerResult == 0 && (deleted || PendingEngineError() == 0);
  }
  if (own) {
    if (ok) ok = EngineValidateTransaction(false) == 0;
    else EngineCancelTransaction();
  }
  SelectionSetCount(table, 0);
  return ok;
}

// The deletion control of the fields of `many` (and of its subtables) that relate to field f of
// table t; false when one refuses.
bool ControlRelations(int16_t many, TbHandle fields, int16_t t, int16_t f, uint8_t type, const LangValue& value) {
  // Subtables are handled by recursion with `many` unchanged, since the index of a subtable's
  // field is searched for parent records and it is those that get deleted.
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t g = 1; g <= count; ++g) {
    if (FieldType(fields, g) == kFieldSubtable) {
      // For a subtable field the flags word is what its descriptor is looked up by, so it must not
      // be tested for relation bits. A descriptor that leads to itself is passed over, else the
      // recursion would not end.
      TbHandle sub = GetSubtableDescriptor(FieldWord(fields, g, kFieldEntryFlags));
      if (sub && sub != fields && !ControlRelations(many, sub, t, f, type, value)) return false;
      continue;
    }
    const uint16_t flags = uint16_t(FieldWord(fields, g, kFieldEntryFlags));
    // Four things must agree: the related table, the related field, the deletion control bit and
    // the field type, as the value is searched as a key of that type.
    if (FieldWord(fields, g, kFieldEntryRelatedTable) != t || FieldWord(fields, g, kFieldEntryRelatedField) != f ||
        !(flags & kRelationDeletionControl) || FieldType(fields, g) != type)
      continue;
    const int16_t index = UsableFieldIndex(fields, g);
    if (index == 0) continue;
    Related related;
    if (!FindRelated(index, many, value, &related) || related.count == 0) continue;
    // With the refusing bit, one related record is enough to stop; without it the related records
    // are deleted along.
    if (flags & kRelationRefusesDeletion) return Refused(kEngineDeletionRefused, t, TableState(t)->currentRecord);
    if (!DeleteRelated(many, related)) {
      // A trigger's own code is kept if there is one. The result must not stay 0: the deletions
      // further up read it to tell a failed cascade from a record that was simply not there.
      if (CurrentEngineProcess().pendingTriggerResult == 0) CurrentEngineProcess().pendingTriggerResult = kEngineDeletionRefused;
      return false;
    }
  }
  return true;
}

// The relations' deletion control for the current record of table t; false when refused.
bool DeletionControl(int16_t t) {
  // Works on the record buffer, so the record must be loaded as the table's current one before the
  // call.
  TableSelectionState* state = TableState(t);
  TbHandle fields = Runtime(t)->fieldList;
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    const uint8_t type = FieldType(fields, f);
    // Related records are found through an index, so a field whose type cannot be a key has
    // nothing to look for.
    if (!IsIndexKeyType(type)) continue;
    LangValue value;
    if (!form.fieldValue(fields, state->recordData, f, &value)) continue;
    bool ok = true;
    for (int16_t many = 1; many <= TableCount() && ok; ++many) {
      TableRuntime* r = Runtime(many);
      // Relations of the table to itself are not followed.
      if (many != t && r && r->fieldList) ok = ControlRelations(many, r->fieldList, t, f, type, value);
    }
    // Disposed before the result is looked at, so that a refusal does not leak the value.
    DisposeValue(value);
    if (!ok) return false;
  }
  return true;
}

bool ControlsDeletion(int32_t record) {
  // Records created in the transaction are exempt. While a transaction ends, control stays off
  // because DeleteInTransaction already applied it when the record was marked.
  return record < kTransactionRecordBase && DeletionControlOn() && !EndingTransaction() && !IntegratingJournal();
}

bool DeleteInTransaction(int16_t table, int32_t record, bool reportLocked) {
  if (FindTransactionRecord(~record, table) == kTransactionEntryDeleted) return false;
  EngineLoadCurrentRecord(record, table, false, false);
  TableSelectionState* s = TableState(table);
  // The load above settles whether the record is read-only, so the test must follow it. Records
  // created in the transaction pass regardless.
  if (s->readOnly && record < kTransactionRecordBase) {
    if (reportLocked) Refused(kEngineRecordLocked, table, record);
    return false;
  }
  if (ControlsDeletion(record) && !DeletionControl(table)) return false;
  int32_t result = 0;
  // The control may have run cascades and triggers in between, so the trigger is started when this
  // record is still the current one.
  if (s->currentRecord == record && !RunTableTrigger(kTriggerDelete, table, &result))
    return Refused(int16_t(result), table, record);
  if (s->transactionCounter > 0) --s->transactionCounter;
  RemoveRecordKeys(Runtime(table)->fieldList, s->recordData, ~record);
  // The stored side is left alone here: address, free chain, blocks and live count do not change,
  // so a cancelled transaction has none of them to restore.
  PutTransactionRecord(record, table, kTransactionEntryDeleted);
  return true;
}

bool DeleteStored(int16_t table, int32_t record, bool reportLocked) {
  int32_t size = 0;
  const int32_t address = GetRecordAddress(record, table, &size);
  // Zero or less means no stored record under this number; a number on the free chain looks like
  // this too.
  if (address <= 0) return false;
  TableRuntime* r = Runtime(table);
  TbHandle fields = r->fieldList;
  const bool control = ControlsDeletion(record);
  // Without trigger, control or indexed fields nothing needs the record's contents, so a lock is
  // enough and the load is spared.
  const bool plain = !DescriptorTriggerFlag(fields, kTriggerDelete) && !control && TableIndexedFields(table) == 0;
  bool lockedHere = false;
  if (plain) {
    if (LockRecord(table, record) != kLockTaken) {
      EngineLoadCurrentRecord(record, table, false, false);
      if (reportLocked) Refused(kEngineRecordLocked, table, record);
      return false;
    }
    lockedHere = true;
  } else {
    EngineLoadCurrentRecord(record, table, false, false);
    TableSelectionState* s = TableState(table);
    if (s->readOnly) {
      if (reportLocked) Refused(kEngineRecordLocked, table, record);
      return false;
    }
    if (control && !DeletionControl(table)) return false;
    int32_t result = 0;
    if (!RunTableTrigger(kTriggerDelete, table, &result)) return Refused(int16_t(result), table, record);
    // Keys are taken out while the buffer still holds the values they were made from.
    RemoveRecordKeys(fields, s->recordData, ~record);
  }
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (TbHandle cached = GetCachedRecord(record, table))
    SetCachedRecordFlags(cached, CachedRecordFlags(cached) | kCachedRecordInSave);
  // The freed number's address slot links to the previous head, complemented: with the head at 7,
  // deleting record 12 stores ~7 = -8 in slot 12 and makes 12 the head. Being negative, the link
  // fails the address test above if 12 is deleted again.
  SetRecordAddress(record, table, ~e->freeHead, 0);
  e->freeHead = record;
  RemoveCachedRecord(record, table);
  // Freed after RemoveCachedRecord, which waits for a write of the block to finish and drops it;
  // in the other order a late write could land in blocks already given to another record.
  FreeDataBlocks(address, size);
  RememberFreedAddress(address, table);
  JournalWrite(kJournalDeletedRecord, table, record, nullptr, 0);
  if (r->liveCount > 0) --r->liveCount;
  MarkTableChanged(table);
  if (lockedHere) UnlockRecord(record, table);
  return true;
}

}  // namespace

bool DeletionControlOn() {
  TbHandle head = GetPseudoResource(kStructureHeadType, 0, true);
  // The option word takes bytes 2 and 3, so a head shorter than 4 bytes counts as control off.
  if (!head || !*head || TbGetHandleSize(head) < kHeadOptions + 2) return false;
  uint16_t options;
  std::memcpy(&options, *head + kHeadOptions, 2);
  return options & kDeletionControlOption;
}

void RememberFreedAddress(int32_t address, int16_t table) {
  TableRuntime* r = Runtime(table);
  if (!r || !SecuredDeletion(table)) return;
  // Room grows 128 addresses at a time: a full list of 128 reserves 256.
  if (r->freedAddresses.size() == r->freedAddresses.capacity())
    r->freedAddresses.reserve(r->freedAddresses.size() + kFreedAddressStep);
  r->freedAddresses.push_back(address);
}

bool DeleteRecord(int16_t table, int32_t record, bool reportLocked, bool checkCycle) {
  if (!DirectoryEntry(table) || record < 0) return false;
  DataOperation operation;
  WaitWhileJournalSwitches();
  DataChangeMarkHolder mark;
  if (!Installed<EngineSecurityServices>().mayDeleteRecords(table))
    return Refused(kEngineTableNotAvailable, table, record);
  uint8_t* deleting = CurrentEngineProcess().deletingTables;
  // Table 10 is bit 2 of byte 1.
  const bool inSet = table < kTableSetBits && ((deleting[table >> 3] >> (table & 7)) & 1);
  // Cascades ask for this check: if deleting in A reaches B and B's relations lead back to A, the
  // second deletion in A is refused instead of going round.
  if (checkCycle && inSet) return Refused(kEngineCascadeCycle, table, record);
  // A result left by a failed trigger or cascade blocks further deletions until it is cleared.
  if (CurrentEngineProcess().pendingTriggerResult != 0) return false;
  uint8_t saved[kTableSetBits / 8];
  std::memcpy(saved, deleting, sizeof saved);
  if (table < kTableSetBits) deleting[table >> 3] |= uint8_t(1 << (table & 7));
  ReleaseCurrentRecord(table);
  const bool deleted = InTransaction() ? DeleteInTransaction(table, record, reportLocked)
                                       : DeleteStored(table, record, reportLocked);
  ReleaseCurrentRecord(table);
  // The whole set is put back instead of clearing one bit, as an outer deletion in the same table
  // may have set that bit and still need it.
  std::memcpy(CurrentEngineProcess().deletingTables, saved, sizeof saved);
  return deleted;
}

int32_t DeleteSelection(int16_t table, bool reportLocked) {
  TableSelectionState* s = TableState(table);
  if (!s) return 0;
  std::vector<int32_t> locked;
  // Runs from the last position to the first, with the count read once at the start.
  for (int32_t position = s->selectionCount - 1; position >= 0; --position) {
    const int32_t record = SelectionGetRecord(position, table);
    if (!DeleteRecord(table, record, reportLocked, false) && record < kTransactionRecordBase) {
      // Of the records that stayed, those locked by another process go into the locked set.
      const int16_t owner = GetRecordLockOwner(table, record);
      if (owner != 0 && owner != CurrentEngineProcessNumber()) locked.push_back(record);
    }
    YieldBetweenRecords();
    // Fetched again, since other processes may have run during the yield.
    s = TableState(table);
  }
  SetLockedSet(table, int32_t(locked.size()), locked.data());
  ReleaseCurrentRecord(table);
  s->position = 0;
  SelectionSetCount(table, 0);
  // The answer is the number of records found locked, not the number deleted; the selection is
  // emptied in either case.
  return int32_t(locked.size());
}
