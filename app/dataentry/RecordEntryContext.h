// RecordEntryContext: the entry context of a form shown on one record of one table, for entry or
// display. Field objects read and write the table's current record; the end of the entry (accept,
// cancel, accept and move, delete) is noted here and acted on by the entry loop. A record that
// another process holds opens read-only with the record-in-use message; a save the server refuses
// leaves the record as typed, with the reason in Notice().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/ANavigator.h"
#include "app/dataentry/ChoiceObjects.h"
#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/FormMenuBar.h"
#include "app/dataentry/QueryLines.h"
#include "app/dataentry/SplitterSlides.h"
#include "app/dataentry/VDBPrefetcher.h"
#include "app/dataentry/VDBTableContext.h"
#include "forms/runtime/FormEntry.h"
#include "forms/runtime/VFormContext.h"

// The end actions that buttons, keys and the palette carry.
enum : int16_t {
  kEntryActionCancel = 1,
  kEntryActionAccept = 2,
  kEntryActionAcceptNext = 3,
  kEntryActionAcceptPrevious = 4,
  kEntryActionAcceptFirst = 5,
  kEntryActionAcceptLast = 6,
  kEntryActionDelete = 7,
};

class RecordEntryContext;
class VFormObject_Control;
// The entry the process runs now (the innermost when entries nest), null when it runs none.
RecordEntryContext* RunningEntryOfProcess(int16_t process);
// The entry given, else the one the running process is in now (null when it runs none).
RecordEntryContext* CurrentEntryContext(RecordEntryContext* context = nullptr);
// The process's running entry shown in that window, null when none is.
RecordEntryContext* EntryShownInWindow(int16_t process, TbWindowPtr window);
// What a method asks of it: the spelling of the area being typed in checked now.
bool SpellCheckRunningEntryArea();
// Whether one of the process's running entries is on a record of the table.
bool ProcessEntersTable(int16_t process, int16_t table);
// The tables whose records the process's running entries hold.
TableSet256 TablesInEntry(int16_t process);

// The focus object gives up its data (its typed text stored, checked when validate asks), then the
// row of its subform list is left the same way; false when one of them refuses.
bool LeaveCurrentObject(VFormContext& context, bool validate);
// The focus object's typed value checked and stored without leaving it; true without a focus object.
bool ValidateFocusObject(VFormContext& context);
// The entry's record changed since it was loaded or saved.
bool HasRecordChanged(RecordEntryContext& context);
// Before another entry takes over the screen from this one (an input form for a missing related
// record): a print job the current process opened during the event is closed, so that the printer
// is not held while the user types; one held since before the event stays.
void ReleasePrinterForEntry(const RecordEntryContext& context);
// The marks the modified test reads cleared on the record given, on the record the entry edits
// (its subrecord in subrecord mode) and on the current record of each table related to it, before
// an event that reports what the user changes next (a new record keeps its own mark). The save
// follows marks of its own, which this leaves.
void ClearModifiedMarks(int16_t table, TbHandle record, RecordEntryContext* context);

class RecordEntryContext : public VFormContext, public FormEntryCells {
 public:
  // record: a number of the table, or kNewRecord for a new one.
  RecordEntryContext(int16_t table, int32_t record, bool modifiable);
  ~RecordEntryContext() override;

  FormEntry* GetEntryContext() override { return this; }
  void DrawContent(VPainter& painter) override;
  void Click(int16_t v, int16_t h, int32_t clickCount) override;
  // The content follows its window's size once the window has given it one.
  ObjectRect GetContentRect() const override;
  EntryContentSize& ContentSize() { return fContentSize; }
  // Form event 29 left for the end of the current event.
  bool& ResizePending() { return fResizePending; }
  // The splitter moves the methods of the current event asked for.
  ASlidesArray& Slides() { return fSlides; }
  // Gives the entry its navigation palette, before its window is made: none when the form has a
  // subform, a list box or buttons of its own; in dialog mode OK and Cancel.
  void ShowNavigator();
  // Dialog mode: a form run as a dialog on the current record.
  // Whether the process held the printer as the current event began: a job it opened before is its
  // own to close, one opened during the event is the entry's.
  void SetHeldPrinter(bool held) { fHeldPrinter = held; }
  bool HeldPrinter() const { return fHeldPrinter; }
  void SetDialogMode() { fDialogMode = true; }
  bool DialogMode() const { return fDialogMode; }
  ANavigator* Navigator() const { return fNavigator.get(); }
  // What a palette button does: cancel, accept (the focus let go first), the moves, delete, pages.
  bool RunPaletteAction(int16_t action);

  // FormEntry.
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t mode) override;
  bool InEntry() const override { return !fDone; }
  void RequestEnd(int16_t mode) override;
  bool RunEntryAction(int16_t action) override;
  // The command states computed and applied to the form's buttons.
  void UpdateCommandStates();
  // The entry window activated or deactivated (real: the toolbox's activation of the window in
  // front, else the window layer's notice). As the state changes: every object is told, the bar's
  // items follow the entry's states or are disabled, and the form method gets event 11 or 12. A real
  // activation also refreshes the palette and, outside dialogs, clears the modified marks.
  void ActivateEntry(bool active, bool real);
  // The form's menu bar (outside dialogs) shown while the entry's window is in front, and taken away
  // when the entry goes behind or ends; nothing in the server program.
  void EnterEntryContext();
  void LeaveEntryContext();
  // An edit item (FormEditCommands.h) carried out by the focus object; false when it could not act.
  bool DoEntryEditCommand(int16_t item);
  bool ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) override;
  bool WriteFieldValue(const RuntimeObjectRecord& object, const LangValue& value) override;
  bool LastWriteRefused() const override { return fValueRefused; }
  // Values refused with a reason so far: the same reason given twice is told twice.
  int32_t Refusals() const { return fRefusals; }
  // The text typed into a field's area converted to the field's type, checked against the area's
  // entry settings and (unless quiet) the field's unique index for the record being edited, and
  // stored; false when refused (the reason in Notice() unless quiet) or not a value of the type.
  bool CheckAndStoreEntry(const RuntimeObjectRecord& object, bool quiet, int32_t record, const std::string& text);
  // The related record loaded, or a missing one offered for creation (RelatedValues).
  bool AcceptLeftFieldValue(const RuntimeObjectRecord& object) override;
  // The focus request a method made, kept (the reference retained, the one before released) until
  // the entry applies it (ApplyFocusRequest); TakeFocusRequest hands it over (null for a request
  // that names no object: the focus object is only to move on when it can no longer keep it).
  bool RequestFocusAt(VFormObjectRef* reference, int32_t element) override;
  // A table whose record a field of the entry loaded as its related one.
  void NoteRelatedTable(int16_t table) { if (table > 0 && table < 256) fRelatedTables.set(size_t(table)); }
  const TableSet256& RelatedTables() const { return fRelatedTables; }
  // Nothing in query mode; an accept the event's method asked for waits for the mandatory values; a
  // push-like object answers whether the entry ended, and one that did not end it and carries no
  // action of its own is set back to 0.
  bool RaiseObjectEvent(VFormObject* object, int16_t event) override;
  bool DeferEntrySelection(int32_t start, int32_t end) override;
  void SaveUndoText(const std::string* text) override;
  bool TakeUndoText(std::string* text = nullptr) override;
  bool HoldsUndoText() const override { return fHasUndoText; }
  VFormObjectRef* TakeFocusRequest(int32_t* element);
  // The selection set while the request waited (false without one), handed over once.
  bool TakeDeferredSelection(int32_t* start, int32_t* end);
  bool HasFocusRequest() const { return fFocusRequested; }
  // While a form event is delivered or the focus moves, a pending request waits.
  bool DeliveringFormEvent() const { return fFormEventDepth != 0; }
  int32_t& FocusChangeDepth() { return fFocusChangeDepth; }

  // Loads the record (a new one made for kNewRecord) and opens the form; false when it cannot be
  // shown (the record is gone).
  bool Open();
  // Run on the loaded record before the form opens (a new related record given its link).
  void SetRecordPreparation(std::function<void()> prepare) { fPrepare = std::move(prepare); }
  // A chain of new records in one window: each new record accepted is handed over (its number,
  // once it is no longer current), and the entry goes on at once on the next new record.
  void SetNewRecordChain(std::function<void(int32_t record)> joined) { fChain = std::move(joined); }
  // After an accepted step: the next new record of the chain loaded, prepared and shown; false when
  // the entry is no chain, did not end by a plain accept, or no new record can be made.
  bool NextNewRecordOfChain();
  // Ends the entry with an action (the loop then acts on it).
  void EndWith(int16_t action);
  // The accept step: the typed text of the focus object stored, then the record saved when it
  // changed; false (the entry goes on, the record as typed) when the save was refused.
  bool SaveEnteredRecord();
  // Puts another record into the running entry; false when it is held elsewhere in a modifiable
  // entry (the entry stays on the record shown).
  bool MoveEntryToRecord(int32_t record);
  // The objects but the focus read the table's current record again and the window is drawn anew, after
  // something run inside the entry put the entry's record back.
  void ShowRecordAgain();

  // Begun while an automatic transaction was pending: the entry around it ends that transaction.
  bool KeepsTransaction() const { return fKeepsTransaction; }

  // Query mode: the form takes search values instead of a record's: a field keeps what is typed
  // into it as typed (an operator prefix and a value), a Boolean field the choice made; nothing is
  // saved, no mandatory value asked, no related record looked for and no method runs.
  void SetQueryMode() { fQueryMode = true; }
  bool QueryMode() const { return fQueryMode; }
  // The search values given, by field of the entry's table.
  const std::map<int16_t, FormSearchValue>& SearchValues() const { return fSearchValues; }

  // Subrecord mode: the form edits one subrecord buffer of a subtable of the entry's table (a
  // working copy or a new one) that the subform puts in the parent record; nothing is loaded or
  // saved here, and there is no record to move to or delete.
  // The entry's table context becomes the subtable's.
  void SetSubrecord(TbHandle subtable, TbHandle subrecord);
  bool SubrecordMode() const { return fSubrecord != nullptr; }
  TbHandle EditedSubrecord() const { return fSubrecord; }
  TbHandle GetFieldDescriptor(int16_t tableIndex) const override;

  bool Done() const { return fDone; }
  bool Cancelled() const { return fCancelled; }
  void Resume() { fDone = fCancelled = false; }
  int16_t EndAction() const { return fEndAction; }
  bool Modifiable() const { return fModifiable && !fReadOnly; }
  bool ReadOnly() const { return fReadOnly; }
  int32_t RecordNumber() const { return fRecord; }
  int16_t EntryTable() const { return fEntryTable; }
  int16_t Process() const { return fProcess; }
  VDBTableContext* TableContext() const { return fTableContext; }
  // Why the record was opened read-only or the save refused; empty when all went well.
  const std::string& Notice() const { return fNotice; }

 private:
  bool LoadRecord(int32_t record);
  // A value another record than the one edited holds in a unique index is refused.
  bool CheckUniqueValue(int16_t table, int16_t field, const LangValue& value, int32_t record, std::string* reason);
  // False, with the message in Notice(), when a mandatory field or object is left empty.
  bool CheckMandatory();
  int16_t FieldTable(const RuntimeObjectRecord& object) const;
  bool WriteSubfieldValue(const RuntimeObjectRecord& object, const LangValue& value);
  // The marks of the record the form edits cleared (mode 1 of an object's event).
  void ClearOwnMarks();
  // The bar's items bound to the entry's actions: its states while its window is in front; its
  // moves, delete and page steps disabled when it goes behind (unless another entry's window took
  // the front, whose states they are now).
  void ApplyMenuBarStates(bool active);
  void RefreshNavigator();
  // A record held elsewhere takes no typing: its field areas are closed while it is shown, and
  // those closed here open again on a record the entry may change.
  void ApplyRecordAccess();

  int16_t fEntryTable;
  int32_t fRecord;
  bool fModifiable;
  bool fReadOnly = false;
  bool fDone = false;
  bool fCancelled = false;
  bool fValueRefused = false;
  int32_t fRefusals = 0;
  int16_t fEndAction = 0;
  VDBTableContext* fTableContext;
  int16_t fProcess;  // the process the entry runs in
  std::unique_ptr<ANavigator> fNavigator;
  bool fDialogMode = false;
  bool fHeldPrinter = false;
  std::string fNotice;
  std::function<void()> fPrepare;
  std::function<void(int32_t)> fChain;
  EntryContentSize fContentSize;
  bool fResizePending = false;
  ASlidesArray fSlides;
  bool fQueryMode = false;
  std::map<int16_t, FormSearchValue> fSearchValues;
  TbHandle fSubtable = nullptr;
  TbHandle fSubrecord = nullptr;
  ObjectHierLists fObjectLists;  // the list objects' lists loaded from their choice lists
  bool fKeepsTransaction;
  VFormObjectRef* fFocusRequest = nullptr;
  bool fFocusRequested = false;
  int32_t fFocusElement = -1;
  bool fDeferredSelection = false;
  int32_t fSelectionStart = 0, fSelectionEnd = 0;
  int32_t fFormEventDepth = 0;
  int32_t fFocusChangeDepth = 0;
  TableSet256 fRelatedTables;
  bool fHasUndoText = false;
  int8_t fWindowActive = -1;  // the state the form method was last told, -1 none yet
  FormMenuBar fFormBar;
  std::string fUndoText;  // empty with the mark alone
  std::vector<VFormObject_Control*> fClosedFields;
};
