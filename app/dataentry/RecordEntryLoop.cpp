#include "app/dataentry/RecordEntryLoop.h"

#include <cstring>

#include "app/dataentry/DataEntryState.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// The structure properties' flag word and its automatic-transaction bit ("bautotrans" of the
// database properties).
constexpr int32_t kPropertiesFlagsAt = 2;
constexpr uint16_t kAutomaticTransactionsFlag = 1u << 7;
constexpr int16_t kTransactionFailedMessage = 80;

// The position an accept-and-move action goes to, -1 when the entry ends there.
int32_t MoveTarget(int16_t action, int32_t position, int32_t size) {
  switch (action) {
    case kEntryActionAcceptNext: return position >= 0 && position + 1 < size ? position + 1 : -1;
    case kEntryActionAcceptPrevious: return position > 0 && position < size ? position - 1 : -1;
    case kEntryActionAcceptFirst: return size > 0 ? 0 : -1;
    case kEntryActionAcceptLast: return size > 0 ? size - 1 : -1;
    default: return -1;
  }
}

bool FinishCancelled(RecordEntryContext& context, int16_t table) {
  if (context.EndAction() != kEntryActionDelete) {
    UnloadCurrentRecord(table);
    return true;
  }
  if (!context.Modifiable()) {
    context.Resume();
    return false;
  }
  const int32_t record = CurrentRecordOf(table);
  if (record >= 0) DeleteRecordNumber(table, record);
  UnloadCurrentRecord(table);
  return true;
}

// Whether data entry started the process's open transaction; a mark the process's own code made
// stale (it validated or cancelled that transaction) is dropped here.
bool ForgetStaleMark() {
  auto& marked = CurrentDataEntryState().automaticTransactions;
  const int16_t process = CurrentProcessNumber();
  if (marked.count(process) == 0) return false;
  if (ProcessInTransaction()) return true;
  marked.erase(process);
  return false;
}

int16_t EndPendingTransaction(RecordEntryContext& context, bool validate) {
  if (context.KeepsTransaction() || !ForgetStaleMark()) return 0;
  CurrentDataEntryState().automaticTransactions.erase(CurrentProcessNumber());
  const int16_t error = validate ? ValidateProcessTransaction() : CancelProcessTransaction();
  if (error != 0) ReportDatabaseError(kTransactionFailedMessage, error, context.EntryTable(), kNoRecord, false);
  return error;
}

}  // namespace

bool FinishEntryStep(RecordEntryContext& context) {
  if (!context.Done()) return false;
  const int16_t table = context.EntryTable();
  // A subrecord's entry leaves the parent record loaded: the subform keeps or drops the subrecord.
  if (context.SubrecordMode()) return context.Cancelled() || context.SaveEnteredRecord();
  if (context.Cancelled()) {
    const bool over = FinishCancelled(context, table);
    if (over) CancelChildTransaction(context);
    return over;
  }
  // The position in the selection before the save, which a new record's save replaces.
  const int32_t position = SelectionPositionOf(table);
  const int32_t size = SelectionSizeOf(table);
  if (!context.SaveEnteredRecord()) return false;
  EndChildTransaction(context);
  const int32_t target = MoveTarget(context.EndAction(), position, size);
  if (target < 0) return true;
  SetSelectionPosition(table, target);
  if (!context.MoveEntryToRecord(GetSelectionRecordNumber(target, table))) return true;
  context.Resume();
  return false;
}

bool AutomaticTransactionsOn() {
  const TbHandle properties = StructureProperties();
  if (!properties || TbGetHandleSize(properties) < kPropertiesFlagsAt + 2) return false;
  uint16_t flags = 0;
  std::memcpy(&flags, *properties + kPropertiesFlagsAt, sizeof flags);
  return (flags & kAutomaticTransactionsFlag) != 0;
}

bool StartAutomaticTransaction() {
  if (ProcessInTransaction()) return true;
  if (StartProcessTransaction() != 0) return false;
  CurrentDataEntryState().automaticTransactions.insert(CurrentProcessNumber());
  return true;
}

bool AutomaticTransactionPending() { return ForgetStaleMark(); }

int16_t EndChildTransaction(RecordEntryContext& context) { return EndPendingTransaction(context, true); }

int16_t CancelChildTransaction(RecordEntryContext& context) { return EndPendingTransaction(context, false); }
