// RecordDeletion: the record cache's copy is marked in save while the number and the blocks are
// given back, so that the cache writer does not write it meanwhile.
#include "server/engine/RecordDeletion.h"

#include <cstring>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataChangeMark.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/RecordCache.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Records.h"
#include "server/engine/TransactionMaps.h"
#include "server/index/JournalServices.h"

namespace {

constexpr int32_t kTableSetBits = 256;

bool Refused(int16_t code, int16_t table, int32_t record) {
  ReportDatabaseError(kDatabaseMessageDeleteRecord, code, table, record, false);
  return false;
}

void JournalDelete(int16_t table, int32_t record) {
  const JournalServices& journal = GetJournalServices();
  if (!journal.isOn()) return;
  journal.flushProcessActions(false);
  journal.writeOperation(kJournalDeletedRecord, table, record, nullptr, 0);
}

bool DeleteInTransaction(int16_t table, int32_t record, bool reportLocked) {
  if (FindTransactionRecord(~record, table) == kTransactionEntryDeleted) return false;
  EngineLoadCurrentRecord(record, table, false, false);
  TableSelectionState* s = TableState(table);
  if (s->readOnly && record < kTransactionRecordBase) {
    if (reportLocked) Refused(kEngineRecordLocked, table, record);
    return false;
  }
  int32_t result = 0;
  if (!RunTableTrigger(kTriggerDelete, table, &result)) return Refused(int16_t(result), table, record);
  if (s->transactionCounter > 0) --s->transactionCounter;
  RemoveRecordKeys(Runtime(table)->fieldList, s->recordData, ~record);
  PutTransactionRecord(record, table, kTransactionEntryDeleted);
  JournalDelete(table, record);
  return true;
}

bool DeleteStored(int16_t table, int32_t record, bool reportLocked) {
  int32_t size = 0;
  const int32_t address = GetRecordAddress(record, table, &size);
  if (address <= 0) return false;
  TableRuntime* r = Runtime(table);
  TbHandle fields = r->fieldList;
  const bool plain = !DescriptorTriggerFlag(fields, kTriggerDelete) && TableIndexedFields(table) == 0;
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
    int32_t result = 0;
    if (!RunTableTrigger(kTriggerDelete, table, &result)) return Refused(int16_t(result), table, record);
    RemoveRecordKeys(fields, s->recordData, ~record);
  }
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (TbHandle cached = GetCachedRecord(record, table))
    SetCachedRecordFlags(cached, CachedRecordFlags(cached) | kCachedRecordInSave);
  SetRecordAddress(record, table, ~e->freeHead, 0);
  e->freeHead = record;
  RemoveCachedRecord(record, table);
  FreeDataBlocks(address, size);
  JournalDelete(table, record);
  if (r->liveCount > 0) --r->liveCount;
  MarkTableChanged(table);
  if (lockedHere) UnlockRecord(record, table);
  return true;
}

}  // namespace

bool DeleteRecord(int16_t table, int32_t record, bool reportLocked, bool checkCycle) {
  if (!DirectoryEntry(table) || record < 0) return false;
  WaitWhileJournalSwitches();
  TakeDataChangeMark();
  if (!GetEngineSecurityServices().mayDeleteRecords(table)) {
    GiveBackDataChangeMark();
    return Refused(kEngineTableNotAvailable, table, record);
  }
  uint8_t* deleting = CurrentEngineProcess().deletingTables;
  const bool inSet = table < kTableSetBits && ((deleting[table >> 3] >> (table & 7)) & 1);
  if (checkCycle && inSet) {
    GiveBackDataChangeMark();
    return Refused(kEngineCascadeCycle, table, record);
  }
  uint8_t saved[kTableSetBits / 8];
  std::memcpy(saved, deleting, sizeof saved);
  if (table < kTableSetBits) deleting[table >> 3] |= uint8_t(1 << (table & 7));
  ReleaseCurrentRecord(table);
  const bool deleted = InTransaction() ? DeleteInTransaction(table, record, reportLocked)
                                       : DeleteStored(table, record, reportLocked);
  ReleaseCurrentRecord(table);
  std::memcpy(CurrentEngineProcess().deletingTables, saved, sizeof saved);
  GiveBackDataChangeMark();
  return deleted;
}
