// SetRecordDeletion: deleting the records of a set that are in the current selection, walking the
// selection from its last position so that removing a position leaves the ones still to visit in
// place.
#include <vector>

#include "platform/porting/TbResources.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/Selections.h"
#include "server/engine/VUserSet.h"
#include "server/index/CachePool.h"

namespace {

// Removes single positions from a selection and deletes the records it shares with a set.
// DeleteSetRecordsFromSelection calls DeleteRecord for each match and RemoveSelectionPosition when
// that succeeds; it goes on after a failure, and at the end it clears the set and puts the
// position at 0.
constexpr int16_t kDeletionMessageList = 154;
constexpr int16_t kProgressDeleting = 1;

}  // namespace

void RemoveSelectionPosition(int16_t table, int32_t position) {
  TableSelectionState* s = TableState(table);
  if (!s || position < 0 || position >= s->selectionCount) return;
  if (s->bitmap) {
    const int32_t record = SelectionGetRecord(position, table);
    ClearBit(reinterpret_cast<uint8_t*>(*s->selection), record);
    // The bit just cleared ends any leading run, so scanning record + 1 bits is enough: with 0 to
    // 9 set, removing 4 gives 4.
    s->leadingFullBits = LeadingFullBits(reinterpret_cast<const uint8_t*>(*s->selection), record + 1);
    --s->selectionCount;
    ++s->changeCounter;
    s->bitmapCursorPosition = -1;
    return;
  }
  // The numbers move down before the count shrinks, because SelectionGetRecord refuses positions
  // at or past the count.
  for (int32_t q = position + 1; q < s->selectionCount; ++q)
    SelectionSetRecord(q - 1, table, SelectionGetRecord(q, table));
  SelectionSetCount(table, s->selectionCount - 1);
}

bool DeleteSetRecordsFromSelection(int16_t table, VUserSet& set) {
  if (!Installed<EngineSecurityServices>().tableAvailable(table)) {
    ReportEngineError(kPlaceDeleteSetRecords, kEngineTableNotAvailable);
    return false;
  }
  TableSelectionState* s = TableState(table);
  if (!s) return false;
  EngineProcess& p = CurrentEngineProcess();
  const EngineMessageServices& show = Installed<EngineMessageServices>();
  const bool display = p.errorDisplay;
  bool failed = false;
  bool memory = true;
  show.progressOpen(kProgressDeleting);
  const int32_t total = s->selectionCount;
  // total is fixed before the loop, as each removal lowers selectionCount.
  for (int32_t position = total - 1; position >= 0; --position) {
    const int32_t record = SelectionGetRecord(position, table);
    if (record < 0 || record >= kTransactionRecordBase || !set.Contains(record)) continue;
    if (!DeleteRecord(table, record, true, false)) {
      failed = true;
      // After the first failure further errors are not displayed, and the old setting comes back
      // after the loop. Once the loop has run, the answer is false only for a memory failure.
      p.errorDisplay = false;
      if (PendingEngineError() == kEngineNoMemory) memory = false;
      continue;
    }
    RemoveSelectionPosition(table, position);
    show.progressSet(total - position, total);
  }
  show.progressClose();
  p.errorDisplay = display;
  if (failed && set.Count() > 1) {
    unsigned char text[256];
    TbGetIndString(text, kDeletionMessageList, 1);
    show.showAttentionAlert(text);
  }
  s->position = 0;
  set.Clear();
  return memory;
}
