#include "app/dataentry/VDBTableContext.h"

#include <new>

#include "app/dataentry/TableGroups.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kDeleteMessage = 65;
constexpr int16_t kDeletionTexts = 154, kSomeNotDeleted = 1;

}  // namespace

int32_t VDBTableContext_Table::GetRecordCount() const { return SelectionSizeOf(GetTable()); }

TbHandle VDBTableContext_Table::GetCurrentRecord() const { return CurrentRecordBuffer(GetTable()); }

int32_t VDBTableContext_Table::GetCurrentIndex() const {
  const int32_t position = SelectionPositionOf(GetTable());
  return position >= 0 && position < GetRecordCount() ? position : -1;
}

void VDBTableContext_Table::SetCurrentIndex(int32_t index) {
  if (index == GetCurrentIndex()) return;
  UnloadCurrent(false);
  if (!HasCurrentRecord(GetTable()) && index >= 0 && index < GetRecordCount()) SetSelectionPosition(GetTable(), index);
}

bool VDBTableContext_Table::GoToIndex(int32_t index, bool readOnly) {
  if (index < 0 || index >= GetRecordCount()) return false;
  const int16_t table = GetTable();
  const int32_t record = GetSelectionRecordNumber(index, table);
  if (index == GetCurrentIndex() && CurrentRecordOf(table) == record && HasCurrentRecord(table)) return true;
  UnloadCurrentRecord(table);
  const bool loaded = LoadCurrentRecord(record, table, true, readOnly);
  SetSelectionPosition(table, index);
  return loaded;
}

bool VDBTableContext_Table::UnloadCurrent(bool keepPosition) {
  UnloadCurrentRecord(GetTable());
  if (!keepPosition) SetSelectionPosition(GetTable(), -1);
  return true;
}

bool VDBTableContext_Table::DeleteAt(int32_t index) {
  const int16_t table = GetTable();
  if (index < 0 || index >= GetRecordCount()) return false;
  return DeleteRecordNumber(table, GetSelectionRecordNumber(index, table)) == 0;
}

bool VDBTableContext_Table::DeleteRecordsOfSet(const std::vector<int32_t>& records, int32_t* deleted) {
  *deleted = 0;
  const int16_t table = GetTable();
  if (!UserMayDeleteFromTable(table)) {
    ReportDatabaseError(kDeleteMessage, kErrorRefusedAccess, table, -1, false);
    return false;
  }
  bool failed = false;
  for (int32_t record : records) {
    if (record >= 0 && DeleteRecordNumber(table, record) == 0) ++*deleted;
    else failed = true;
  }
  if (failed && records.size() > 1 && AlertsAllowed()) {
    unsigned char text[256];
    GetIndexedString(text, kDeletionTexts, kSomeNotDeleted);
    ShowAttentionAlert(text);
  }
  return true;
}

bool VDBTableContext_Table::HasPrevious() const { return SelectionPositionOf(GetTable()) > 0; }

bool VDBTableContext_Table::HasNext() const {
  const int32_t position = GetCurrentIndex();
  return position != -1 && position + 1 < GetRecordCount();
}

VDBTableContext* NewTableContext(int16_t table) {
  if (!IsValidTable(table)) return nullptr;
  return new (std::nothrow) VDBTableContext_Table(table);
}
