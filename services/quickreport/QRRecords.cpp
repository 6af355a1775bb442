// A run loads each record read-only and without its lock: a report reads, and must not keep other
// processes from the records it passes over.
#include "services/quickreport/QRRecords.h"

#include "language/commands/DatabaseAccess.h"
#include "language/commands/SelectionSorting.h"
#include "language/core/RecordNumberCodes.h"
#include "platform/porting/TbMemory.h"

int32_t QRRecordCount(int16_t table) {
  if (!TableReachable(table)) return 0;
  const int32_t size = SelectionSizeOf(table);
  return size < 0 ? 0 : size;
}

void QRSortSelection(int16_t table, std::vector<SortCriterion>& criteria) {
  if (!criteria.empty()) SortSelection(table, criteria, false, false, false);
  for (SortCriterion& c : criteria)
    if (c.formula) {
      TbDisposeHandle(c.formula);
      c.formula = nullptr;
    }
}

bool QRLoadRecord(int16_t table, int32_t r) {
  const int32_t record = GetSelectionRecordNumber(r - 1, table);
  if (record < 0) return false;
  if (CurrentRecordOf(table) == record) return true;
  UnloadCurrentRecord(table);
  return LoadCurrentRecord(record, table, false, true);
}

QRRecordContext QRSaveRecordContext(int16_t table) {
  QRRecordContext c;
  c.table = table;
  if (!TableReachable(table)) return c;
  c.record = CurrentRecordOf(table);
  c.position = SelectionPositionOf(table);
  return c;
}

void QRRestoreRecordContext(const QRRecordContext& c) {
  if (!TableReachable(c.table)) return;
  if (CurrentRecordOf(c.table) == c.record) return;
  if (c.record >= 0) {
    LoadTableRecord(c.record, c.table, false);
    SetSelectionPosition(c.table, c.position);
  } else {
    UnloadCurrentRecord(c.table);
  }
}
