#include "app/dataentry/ListTableRows.h"

#include "language/commands/DatabaseAccess.h"
#include "language/core/FieldReferences.h"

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
  fPrefetcher->Fetch(first, count);
}

bool ListTableRows::LoadRow(int32_t row) {
  if (fLoadedRow == row) return true;
  const int32_t record = SelectionRecordAt(fTable, row);
  if (record < 0) return false;
  ReleaseRecord(fTable);
  // Read-only for the rest of the pass: drawing a row never takes its record's lock.
  if (!fReadOnly) SetTableReadOnlyAccess(fTable, true);
  fReadOnly = true;
  const bool loaded = LoadRecordNumber(fTable, record);
  fLoadedRow = loaded ? row : -1;
  if (loaded) ++fLoadedRows;
  return loaded;
}

bool ListTableRows::RowValue(int32_t row, int16_t table, int16_t field, LangValue* value) {
  if (!fPrefetcher) return false;
  if (table == 0) table = fTable;
  fPrefetcher->AddField(table, field);
  if (fPrefetcher->UseRow(row) && fPrefetcher->GetValue(table, field, row, value)) {
    if (fLastCachedRow != row) ++fCachedRows;
    fLastCachedRow = row;
    return true;
  }
  // Another table's record of the row would need its relation followed: left empty.
  if (!fMayLoad || table != fTable || !LoadRow(row)) return false;
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.field = field;
  reference.field.table = table;
  return GetFieldReferenceValue(reference, *value) == 0 && value->tag != kLangUndefined;
}

void ListTableRows::EndRows() {
  if (fLoadedRow >= 0) {
    ReleaseRecord(fTable);
    SetSelectionPosition(fTable, fPositionBefore);
    fLoadedRow = -1;
  }
  if (fReadOnly) SetTableReadOnlyAccess(fTable, false);
  fReadOnly = false;
  fScope.reset();
  fPrefetcher.reset();
}
