#include "app/dataentry/RecordEntryLoop.h"

#include "language/commands/DatabaseAccess.h"

namespace {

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
    ReleaseRecord(table);
    return true;
  }
  if (!context.Modifiable()) {
    context.Resume();
    return false;
  }
  const int32_t record = CurrentRecordOf(table);
  if (record >= 0) DeleteRecordNumber(table, record);
  ReleaseRecord(table);
  return true;
}

}  // namespace

bool FinishEntryStep(RecordEntryContext& context) {
  if (!context.Done()) return false;
  const int16_t table = context.EntryTable();
  // A subrecord's entry leaves the parent record loaded: the subform keeps or drops the subrecord.
  if (context.SubrecordMode()) return context.Cancelled() || context.SaveEnteredRecord();
  if (context.Cancelled()) return FinishCancelled(context, table);
  // The position in the selection before the save, which a new record's save replaces.
  const int32_t position = SelectionPositionOf(table);
  const int32_t size = SelectionSizeOf(table);
  if (!context.SaveEnteredRecord()) return false;
  const int32_t target = MoveTarget(context.EndAction(), position, size);
  if (target < 0) return true;
  SetSelectionPosition(table, target);
  if (!context.MoveEntryToRecord(SelectionRecordAt(table, target))) return true;
  context.Resume();
  return false;
}
