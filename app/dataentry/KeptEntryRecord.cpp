#include "app/dataentry/KeptEntryRecord.h"

#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/RecordNumberCodes.h"

KeptEntryRecord::KeptEntryRecord(int16_t table) : fTable(table), fRecord(kNoRecord) {
  RecordEntryContext* entry = CurrentEntryContext();
  if (!RecordsOnClient() || !entry || entry->EntryTable() != table || !HasCurrentRecord(table)) return;
  fEntry = entry;
  fRecord = CurrentRecordOf(table);
  fBuffer = DuplicateCurrentRecord(table);
}

KeptEntryRecord::~KeptEntryRecord() {
  if (!fBuffer) return;
  RestoreClientRecord(fTable, fRecord, fBuffer);
  fEntry->ShowRecordAgain();
}

int16_t EnterRecordKeepingEntry(int16_t table, int32_t record, bool modifiable) {
  const KeptEntryRecord kept(table);
  return EnterRecordWithInputForm(table, record, modifiable);
}
