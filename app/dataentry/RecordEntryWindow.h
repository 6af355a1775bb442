// RecordEntryWindow: an entry on one record run in a window of its own until it ends: the form is
// shown on the record, the process's events are waited for and given to the form (keys to the
// focus object, clicks to the objects under them, Escape to a cancel button), and each end of the
// entry is acted on by the entry loop, a refused save or a move keeping the window open. The
// commands that enter a new record or change the current one reach it through their hook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/QueryLines.h"
#include "language/commands/FormReference.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

class RecordEntryContext;

// Runs the form on the record (kNewRecord for a new one) of the table; true when the entry ended
// accepted. A record that cannot be shown ends it at once, not accepted.
// prepare: run on the loaded record before the form opens. chain (a new record only): each new
// record accepted is handed to it, and the same window goes on at once on the next new record.
bool EnterRecordWithForm(std::unique_ptr<FormRecord> form, int16_t table, int32_t record, bool modifiable,
                         std::function<void()> prepare = nullptr, std::function<void(int32_t)> chain = nullptr);
// The form run on one subrecord buffer of a subtable of the table's current record (the subform's
// working copy or new subrecord), which it edits in place; true when the entry ended accepted.
bool EnterSubrecordWithForm(std::unique_ptr<FormRecord> form, int16_t table, TbHandle subtable, TbHandle subrecord,
                            bool modifiable);
// The form shown to query by form on the table: its fields take search values as typed, and
// nothing is saved. True when it was accepted, the values typed then in *values.
bool EnterSearchValuesWithForm(std::unique_ptr<FormRecord> form, int16_t table, std::vector<FormSearchValue>* values);
// The window the process shows its entries in: the one it opened last (its current window), moved
// back when parked out of sight and shown when hidden; null when it has none or an entry shows
// there already, the entry then opening a window of its own.
TbWindowPtr FindEntryWindow();
// The table's current forms: the input form records are entered in, the output form lists show.
enum class TableFormRole { kInput, kOutput };
// The 1-based place in its table's form list of the form the reference holds by number; 0 when the
// list has no such form or the reference no table.
int16_t FormIndexOf(const FormReference& reference);
// The name of the table's current form in that role: the one the process chose (as the list names
// it now), else the one its form list names, else its first; empty when it has no form.
std::string TableChosenFormName(int16_t table, TableFormRole role);
std::string TableInputFormName(int16_t table);
// That form loaded; the user form variant the process chose with it is read in its place while the
// variant is current. 0 and the form, or the loading's error (kFormNotFound without a form).
int16_t LoadTableChosenForm(int16_t table, TableFormRole role, std::unique_ptr<FormRecord>* form);
int16_t LoadTableInputForm(int16_t table, std::unique_ptr<FormRecord>* form);
// A form run as a dialog on the record, which it does not save: without buttons of its own it has
// OK and Cancel in its palette.
bool EnterRecordAsDialog(std::unique_ptr<FormRecord> form, int16_t table, int32_t record);
// The same on the table's input form: the one the process chose, else the one its form list names,
// else its first: 1 accepted, 0 not, -1 when the table has no form that loads.
int16_t EnterRecordWithInputForm(int16_t table, int32_t record, bool modifiable);
// Says an entry's notice (a refused value or save, a record in use) in an alert, when alerts are
// allowed; nothing for an empty one.
void TellEntryNotice(const std::string& notice);
// One event of the process given to the running entry (keys, presses, menu choices, updates, the
// wheel); false when the entry has no window or the event is none of its kinds.
bool DispatchEntryEvent(RecordEntryContext& context, TbEventRecord& event);
// The idle step of the process's top entry, outside dialogs: a redraw a method asked for (the
// process's redraw bit) clears the modified marks and redraws the form, and the bit is cleared.
void EntryIdleStep(RecordEntryContext& context);
// A key that presses an object, the database's shortcut keys (EntryShortcutKeys) first: the cancel
// key the cancelling button (unless a subform's row is entered in place), the add-subrecord key a row
// added to the subform holding the focus, the accept key and Return without command, shift or option
// the focused push button, else the default button, which takes the focus first (so the area left
// stores what was typed). Return stays in a text area, both keys in a plug-in area, an open choice
// list and a row entered in place. True when the key was taken.
bool PressShortcutObject(RecordEntryContext& context, const TbEventRecord& event);
// Whether the key is the help key: the function-key character with the key code of F1 (the
// character alone is any other function key).
bool IsHelpKey(uint8_t character, int16_t keyCode);
// The help key in an entry opens the database's help; a form run as a dialog leaves it to the
// dialog. Whether the key was taken.
bool HandleHelpKey(RecordEntryContext& context, uint8_t character, int16_t keyCode);
// A press in the menu bar: true, and the chosen item in *choice (0 none), when the press was there.
bool SelectMenuFromEvent(const TbEventRecord& event, int32_t* choice);
// A menu choice (menu << 16 | item) made in the entry: the program's menu handler runs it; false
// when nothing took it.
bool HandleEntryMenu(RecordEntryContext& context, const TbEventRecord& event, int32_t choice);
// The update of a window the entry's loop does not draw, answered by the window's own handler.
void UpdateOtherWindow(TbWindowPtr window);
