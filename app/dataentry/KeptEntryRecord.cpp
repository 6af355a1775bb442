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
  // A stored record nothing was typed into is loaded again as it ends: handing back a copy would
  // mark it changed, and the next command would ask to save what the user never touched.
  if (fRecord < 0 || CurrentRecordModified(table)) fBuffer = DuplicateCurrentRecord(table);
}

KeptEntryRecord::~KeptEntryRecord() {
  if (!fEntry) return;
  RestoreClientRecord(fTable, fRecord, fBuffer);
  fEntry->ShowRecordAgain();
}

int16_t EnterRecordKeepingEntry(int16_t table, int32_t record, bool modifiable) {
  const KeptEntryRecord kept(table);
  return EnterRecordWithInputForm(table, record, modifiable);
}
