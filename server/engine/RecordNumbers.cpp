// RecordNumbers: giving numbers to new records. A number being created is pushed on the table's
// free chain and entered in the reserved list: it stays free until the record is stored, and no
// other process takes it meanwhile. Chain walks are bounded by the slot count, so a damaged chain
// ends a walk instead of looping.
#include "server/engine/AddressTables.h"
#include "server/engine/DataChangeMark.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/TransactionMaps.h"

namespace {

int32_t NextInChain(int32_t record, int16_t table) {
  int32_t size = 0;
  const int32_t address = GetRecordAddress(record, table, &size);
  if (address >= 0 || address == kRecordAddressUnreadable) return kFreeChainEnd;  // a live entry or an error ends the chain
  return ~address;
}

// Unlinks `record` whose predecessor in the chain is `previous` (-1: it is the head).
void Unlink(int16_t table, TableDirectoryEntry* e, int32_t previous, int32_t record, int32_t next) {
  if (previous < 0) {
    e->freeHead = next;
  } else {
    SetRecordAddress(previous, table, ~next, 0);
  }
  MarkTableChanged(table);
  (void)record;
}

}  // namespace

int32_t TakeFreeRecordNumber(int16_t table, int32_t wanted) {
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (!e) return -1;
  int32_t previous = -1;
  int32_t current = e->freeHead;
  for (int32_t steps = 0; current < kFreeChainEnd && current >= 0 && steps <= e->slots; ++steps) {
    const int32_t next = NextInChain(current, table);
    if ((wanted < 0 || current == wanted) && !FindReservedRecord(table, current)) {
      Unlink(table, e, previous, current, next);
      return current;
    }
    previous = current;
    current = next;
  }
  return -1;
}

int32_t AssignRecordNumber(int16_t table, int32_t wanted) {
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (!e) return kNewRecord;
  if (!Installed<EngineSecurityServices>().mayCreateRecords(table)) {
    ReportEngineDatabaseError(kDatabaseMessageCreateGroup, kEngineTableNotAvailable, table, kNoRecord, false);
    return kNewRecord;
  }
  WaitWhileJournalSwitches();
  DataChangeMarkHolder mark;
  int32_t number;
  if (InTransaction()) {
    TableSelectionState* state = TableState(table);
    const int32_t n = state->transactionCreated;
    if (int64_t(n) + e->slots >= kMaxRecordSlots) {
      ReportEngineDatabaseError(kDatabaseMessageNewRecord, kEngineNoMoreNumbers, table, kNoRecord, false);
      return kNewRecord;
    }
    ++state->transactionCreated;
    number = kTransactionRecordBase + n;
    PutTransactionRecord(number, table, kTransactionEntryDeleted);
    AddReservedRecord(table, number);
    return number;
  }
  number = TakeFreeRecordNumber(table, wanted);
  const bool added = number < 0;
  if (added) {
    if (e->slots >= kMaxRecordSlots) {
      ReportEngineDatabaseError(kDatabaseMessageNewRecord, kEngineNoMoreNumbers, table, kNoRecord, false);
      return kNewRecord;
    }
    number = e->slots++;
    MarkTableChanged(table);
    if (e->slots % kLockPageRecords == 1) GrowTableLockPages(table);
  }
  if (int16_t err = SetRecordAddress(number, table, ~e->freeHead, 0)) {
    // No number is handed out whose entry could not be stored (its page may not exist).
    if (added && number == e->slots - 1) --e->slots;
    SetPendingEngineError(err);
    return kNewRecord;
  }
  AddReservedRecord(table, number);
  e->freeHead = number;
  MarkTableChanged(table);
  return number;
}

void FreeRecordNumbersUpTo(int16_t table, int32_t record) {
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (!e || record >= kMaxRecordSlots) return;
  while (e->slots <= record) {
    const int32_t number = e->slots++;
    if (e->slots % kLockPageRecords == 1) GrowTableLockPages(table);
    SetRecordAddress(number, table, ~e->freeHead, 0);
    e->freeHead = number;
  }
  MarkTableChanged(table);
}

void ConfirmReservedRecord(int16_t table, int32_t record) {
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (e && record < kTransactionRecordBase) {
    int32_t previous = -1;
    int32_t current = e->freeHead;
    for (int32_t steps = 0; current < kFreeChainEnd && current >= 0 && steps <= e->slots; ++steps) {
      const int32_t next = NextInChain(current, table);
      if (current == record) {
        Unlink(table, e, previous, current, next);
        break;
      }
      previous = current;
      current = next;
    }
  }
  ReleaseReservedRecord(table, record);
}

bool FindReservedRecord(int16_t table, int32_t record) {
  TableRuntime* r = Runtime(table);
  if (!r) return false;
  const int16_t process = CurrentEngineProcessNumber();
  for (size_t i = r->reserved.size(); i-- > 0;) {
    const ReservedNumber& entry = r->reserved[i];
    if (entry.record == record && (record < kTransactionRecordBase || entry.process == process)) return true;
  }
  return false;
}

void AddReservedRecord(int16_t table, int32_t record) {
  TableRuntime* r = Runtime(table);
  if (!r) return;
  if (r->reserved.size() == r->reserved.capacity()) r->reserved.reserve((r->reserved.size() + 16) / 16 * 16);
  r->reserved.push_back(ReservedNumber{record, CurrentEngineProcessNumber()});
}

void ReleaseReservedRecord(int16_t table, int32_t record) {
  TableRuntime* r = Runtime(table);
  if (!r) return;
  const int16_t process = CurrentEngineProcessNumber();
  for (size_t i = r->reserved.size(); i-- > 0;) {
    const ReservedNumber& entry = r->reserved[i];
    if (entry.record == record && entry.process == process) {
      r->reserved[i] = r->reserved.back();
      r->reserved.pop_back();
      return;
    }
  }
}

void ReleaseReservedNumbersOfProcess(int16_t table, int16_t process) {
  TableRuntime* r = Runtime(table);
  if (!r) return;
  for (size_t i = r->reserved.size(); i-- > 0;) {
    if (r->reserved[i].process != process) continue;
    r->reserved[i] = r->reserved.back();
    r->reserved.pop_back();
  }
}

void ClearFreeRecordBits(int16_t table, uint8_t* bits, int32_t bound) {
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (!e) return;
  int32_t current = e->freeHead;
  for (int32_t steps = 0; current != kFreeChainEnd; ++steps) {
    // A sound chain ends at its end mark: one that runs into a live or unreadable entry, past the
    // slots or round in a loop is damage, and the records it did not reach would pass for live.
    if (current < 0 || current >= e->slots || steps > e->slots) {
      ReportDataError(kPlaceLoadTrigger, kEngineDataError, table, current, false);
      return;
    }
    if (current < bound) ClearBit(bits, current);
    int32_t size = 0;
    const int32_t address = GetRecordAddress(current, table, &size);
    if (address >= 0 || address == kRecordAddressUnreadable) {
      ReportDataError(kPlaceLoadTrigger, kEngineDataError, table, current, false);
      return;
    }
    current = ~address;
  }
}

int32_t CountLiveRecords(int16_t table) {
  TableRuntime* r = Runtime(table);
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (!r || !e) return 0;
  if (r->liveCount >= 0) return r->liveCount;
  int32_t n = e->slots;
  int32_t current = e->freeHead;
  while (current < kFreeChainEnd && current >= 0 && n > 0) {
    --n;
    current = NextInChain(current, table);
  }
  r->liveCount = n;
  return n;
}
