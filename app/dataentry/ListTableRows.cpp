#include "app/dataentry/ListTableRows.h"

#include "app/dataentry/RecordEntryContext.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/FieldReferences.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// The field's value through the client's field access, which registers the field with the current
// prefetcher and answers from its cache when the table's record was installed from it.
bool FieldValue(int16_t table, int16_t field, LangValue* value) {
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.field = field;
  reference.field.table = table;
  return GetFieldReferenceValue(reference, *value) == 0 && value->tag != kLangUndefined;
}

}  // namespace

ListTableRows::ListTableRows(int16_t table, int16_t formNumber, bool mayLoadRows)
    : fTable(table), fFormNumber(formNumber), fMayLoad(mayLoadRows) {}

ListTableRows::~ListTableRows() { EndRows(); }

int32_t ListTableRows::RowCount() const { return SelectionSizeOf(fTable); }

void ListTableRows::BeginRows(int32_t first, int32_t count) {
  EndRows();
  fCachedRows = fLoadedRows = 0;
  fLastCachedRow = fLoadedRow = -1;
  fPositionBefore = SelectionPositionOf(fTable);
  fPrefetcher = std::make_unique<VDBPrefetcher>(fFormNumber, fTable);
  fScope = std::make_unique<CurrentPrefetcherScope>(fPrefetcher.get());
  // A record an entry of the process holds is never replaced by a row's.
  fPrefetcher->ExcludeTablesInEntry(TablesInEntry(CurrentProcessNumber()));
  fPrefetcher->Fetch(first, count);
}

bool ListTableRows::LoadRow(int32_t row) {
  if (fLoadedRow == row) return true;
  const int32_t record = GetSelectionRecordNumber(row, fTable);
  if (record < 0) return false;
  UnloadCurrentRecord(fTable);
  // Read-only for the rest of the pass: drawing a row never takes its record's lock.
  if (!fReadOnly) SetTableReadOnlyAccess(fTable, true);
  fReadOnly = true;
  const bool loaded = LoadCurrentRecord(record, fTable);
  fLoadedRow = loaded ? row : -1;
  if (loaded) ++fLoadedRows;
  return loaded;
}

bool ListTableRows::RowValue(int32_t row, int16_t table, int16_t field, LangValue* value) {
  if (!fPrefetcher) return false;
  if (table == 0) table = fTable;
  if (fPrefetcher->UseRow(row)) {
    if (fLastCachedRow != row) ++fCachedRows;
    fLastCachedRow = row;
    if (fPrefetcher->InstalledTable(table)) return FieldValue(table, field, value);
    // The table's record was not installed (an entry holds it): the row's value comes from the
    // cache alone.
    fPrefetcher->AddField(table, field);
    return fPrefetcher->GetValue(table, field, row, value);
  }
  if (fMayLoad && table == fTable && LoadRow(row)) return FieldValue(table, field, value);
  // Not read now (another table's record of the row would need its relation followed, or an entry
  // holds the record): the field is learned for the next pass, and the cell left empty.
  fPrefetcher->AddField(table, field);
  return false;
}

void ListTableRows::EndRows() {
  if (!fPrefetcher) return;  // no pass under way
  fPrefetcher->ReleaseInstalled();
  if (fLoadedRow >= 0) {
    UnloadCurrentRecord(fTable);
    fLoadedRow = -1;
  }
  if (fLoadedRows > 0 || fCachedRows > 0) SetSelectionPosition(fTable, fPositionBefore);
  if (fReadOnly) SetTableReadOnlyAccess(fTable, false);
  fReadOnly = false;
  fScope.reset();
  fPrefetcher.reset();
}
