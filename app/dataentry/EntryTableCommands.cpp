/*
 * Lets a menu command walk a table's selection while a record of that table is being entered.
 * EntryAllowsTableCommand comes before the command and may save the entry;
 * EntryResumesAfterTableCommand comes after it, finds the record's place again and reloads it.
 * EntryFollowsMenuCommand reaches that second step only when the command left another record
 * current, or none.
 */
#include "app/dataentry/EntryTableCommands.h"

#include <algorithm>
#include <cstring>

#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/views/FrameMessages.h"

namespace {

RecordEntryContext* EntryOnTable(int16_t table) {
  RecordEntryContext* entry = CurrentEntryContext();
  // An entry that is done or on a subrecord counts as none, so the command runs and nothing is
  // restored.
  if (!entry || entry->EntryTable() != table || entry->Done() || entry->SubrecordMode()) return nullptr;
  return entry;
}

void Redraw(RecordEntryContext& entry) {
  VFormWindow* window = entry.FindWindow();
  if (window && window->GetView()) window->GetView()->InvalidateRect(0, 0, window->GetWidth(), window->GetHeight(), kRedrawLater);
}

}  // namespace

bool SaveEntryIfAgreed(RecordEntryContext& entry, const std::string& doing, bool goOn) {
  // The text being typed is taken into the record first, so that the question knows of it.
  if (!ValidateFocusObject(entry)) {
    TellEntryNotice(entry.Notice());
    return false;
  }
  // With nothing to save the answer is true without a question, and the entry is not ended even
  // when goOn is false.
  if (!entry.Modifiable() || !HasRecordChanged(entry)) return true;
  const std::string text = "Save the changes to this record before " + doing + "?";
  unsigned char question[256];
  // The dialog takes a length byte followed by the text, cut at 255 to fit the buffer: "printing"
  // makes a question of 48 characters, so the first byte is 48.
  question[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(question + 1, text.data(), question[0]);
  TbWindowPtr window = entry.FindWindow() ? entry.FindWindow()->GetMacWindow() : nullptr;
  if (!ShowConfirmDialog(window, question, reinterpret_cast<const unsigned char*>("\x04Save"), nullptr)) return false;
  entry.EndWith(kEntryActionAccept);
  const bool saved = FinishEntryStep(entry);
  // A refused save resumes the entry whatever goOn says, since the user has to go on with it.
  if (!saved || goOn) entry.Resume();
  if (!saved) TellEntryNotice(entry.Notice());  // a refused save keeps what was typed
  return saved;
}

bool EntryAllowsTableCommand(int16_t table, const std::string& doing) {
  RecordEntryContext* entry = EntryOnTable(table);
  return !entry || SaveEntryIfAgreed(*entry, doing, true);
}

void EntryResumesAfterTableCommand(int16_t table) {
  RecordEntryContext* entry = EntryOnTable(table);
  if (!entry) return;
  const int32_t record = entry->RecordNumber();
  int32_t position = SelectionPositionOfRecord(table, record);
  // If record 12 has left a selection of five, position becomes 0 and the first selected record is
  // shown. With an empty selection position stays negative and the entry reloads its own record.
  if (position < 0 && record >= 0 && SelectionSizeOf(table) > 0) position = 0;
  const int32_t shown = position >= 0 ? GetSelectionRecordNumber(position, table) : record;
  if (position >= 0) SetSelectionPosition(table, position);
  // When the substitute cannot be shown the entry returns to its own record; if both are the same,
  // a second try is pointless.
  if (!entry->MoveEntryToRecord(shown) && shown != record) entry->MoveEntryToRecord(record);
  Redraw(*entry);
}

void EntryFollowsMenuCommand() {
  RecordEntryContext* entry = CurrentEntryContext();
  if (!entry || entry->Done() || entry->SubrecordMode()) return;
  // Only when the form is in front again: a command that took the user elsewhere (the design
  // environment) leaves the entry as it is.
  const VFormWindow* window = entry->FindWindow();
  if (!window || window->GetMacWindow() != TbFrontWindow()) return;
  const int16_t table = entry->EntryTable();
  if (HasCurrentRecord(table) && CurrentRecordOf(table) == entry->RecordNumber()) return;
  EntryResumesAfterTableCommand(table);
}
