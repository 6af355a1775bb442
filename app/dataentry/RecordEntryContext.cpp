#include "app/dataentry/RecordEntryContext.h"

#include <utility>

#include "app/dataentry/ChoiceObjects.h"
#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/EntryActions.h"
#include "app/dataentry/EntryShellServices.h"
#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/VFormObjectRef.h"
#include "forms/runtime/VFormObject_Control.h"
#include "app/dataentry/EntryValueChecks.h"
#include "forms/runtime/FormSplitters.h"
#include "app/dataentry/MandatoryFields.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "app/dataentry/RelatedValues.h"
#include "app/dataentry/SubformRecords.h"
#include "app/dataentry/SubtableRows.h"
#include "app/dataentry/TableGroups.h"
#include "language/core/TableDescriptors.h"
#include "server/records/RecordFormServices.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/ObjectCommandSteps.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/QuitCommand.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandCall.h"
#include "language/core/FieldReferences.h"
#include "language/core/RealTextConversion.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"

namespace {

// The failure message of a record that could not be loaded.
constexpr int16_t kRecordLoadMessage = 22;

// The record-in-use texts of the language's record access; item 3 names a record another holds.
constexpr int16_t kRecordInUseStrings = 176;
constexpr int16_t kRecordHeldElsewhere = 3;
// The entry's questions: item 11 asks whether to delete the record.
constexpr int16_t kEntryQuestionStrings = 27;
constexpr int16_t kDeleteOneRecord = 11;
constexpr int16_t kQuitQuestion = 12;

std::string FromPascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

}  // namespace

namespace {

std::vector<RecordEntryContext*>& RunningEntries() { return CurrentDataEntryState().runningEntries; }

}  // namespace

RecordEntryContext* RunningEntryOfProcess(int16_t process) {
  const auto& entries = RunningEntries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if ((*it)->Process() == process) return *it;
  return nullptr;
}

bool ProcessEntersTable(int16_t process, int16_t table) {
  for (const RecordEntryContext* entry : RunningEntries())
    if (entry->Process() == process && entry->EntryTable() == table && !entry->Done()) return true;
  return false;
}

TableSet256 TablesInEntry(int16_t process) {
  TableSet256 tables;
  for (const RecordEntryContext* entry : RunningEntries())
    if (entry->Process() == process && !entry->Done() && entry->EntryTable() > 0 && entry->EntryTable() < 256)
      tables.set(size_t(entry->EntryTable()));
  return tables;
}

RecordEntryContext* EntryShownInWindow(int16_t process, TbWindowPtr window) {
  if (!window) return nullptr;
  for (RecordEntryContext* entry : RunningEntries()) {
    const VFormWindow* shown = entry->Process() == process ? entry->FindWindow() : nullptr;
    if (shown && shown->GetMacWindow() == window) return entry;
  }
  return nullptr;
}

RecordEntryContext* CurrentEntryContext(RecordEntryContext* context) {
  return context ? context : RunningEntryOfProcess(CurrentProcessNumber());
}

namespace {

// Raises the entry's focus-change depth while it lives.
class FocusChange {
 public:
  explicit FocusChange(VFormContext& context) : fEntry(dynamic_cast<RecordEntryContext*>(&context)) {
    if (fEntry) ++fEntry->FocusChangeDepth();
  }
  ~FocusChange() {
    if (fEntry) --fEntry->FocusChangeDepth();
  }
  FocusChange(const FocusChange&) = delete;
  FocusChange& operator=(const FocusChange&) = delete;

 private:
  RecordEntryContext* fEntry;
};

}  // namespace

bool LeaveCurrentObject(VFormContext& context, bool validate) {
  VFormObject* focus = context.GetFocusObject();
  if (!focus) return true;
  VFormListContext* rows = FocusSubformList(context);
  FocusChange change(context);
  // Leaving with validation is leaving the focus, which checks what was typed; without it the
  // object only hands its text over.
  if (validate ? !context.SetFocusObject(nullptr, kFocusByCode) : !focus->DoLoseFocus(false)) return false;
  return !rows || rows->LeaveEnteredRow(validate);
}

bool ValidateFocusObject(VFormContext& context) {
  auto* control = dynamic_cast<VFormObject_Control*>(context.GetFocusObject());
  return !control || control->CommitEntry(true);
}

// A subtable's rows mark their parent changed themselves, and a related table's rows are saved as
// each is left, so the record's own mark says it all.
bool HasRecordChanged(RecordEntryContext& context) { return CurrentRecordModified(context.EntryTable()); }

void ReleasePrinterForEntry(const RecordEntryContext& context) {
  const EntryShellServices& shell = Installed<EntryShellServices>();
  if (!context.HeldPrinter() && shell.holdsPrinter()) shell.closePrintJob();
}

void ClearModifiedMarks(int16_t table, TbHandle record, RecordEntryContext* context) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  if (!form.clearFieldMarks) return;
  const auto clear = [&](TbHandle descriptor, TbHandle buffer) {
    if (descriptor && buffer) form.clearFieldMarks(descriptor, buffer);
  };
  if (table > 0) clear(GetTableDescriptor(table), record);
  if (!context) return;
  const int16_t own = context->EntryTable();
  if (context->SubrecordMode()) clear(context->GetFieldDescriptor(0), context->EditedSubrecord());
  else clear(GetTableDescriptor(own), CurrentRecordBuffer(own));
  const TableSet256& related = context->RelatedTables();
  for (int16_t t = 1; t < 256; ++t)
    if (related.test(size_t(t)) && t != own) clear(GetTableDescriptor(t), CurrentRecordBuffer(t));
}

bool SpellCheckRunningEntryArea() {
  RecordEntryContext* entry = CurrentEntryContext();
  VFormObject* focus = entry ? entry->GetFocusObject() : nullptr;
  int32_t checked = 0;
  if (focus) SpellCheckObjectStep(*focus, nullptr, false, &checked);
  return checked != 0;
}

RecordEntryContext::RecordEntryContext(int16_t table, int32_t record, bool modifiable)
    : fEntryTable(table), fRecord(record), fModifiable(modifiable), fTableContext(NewTableContext(table)),
      fProcess(CurrentProcessNumber()), fKeepsTransaction(AutomaticTransactionPending()) {
  RunningEntries().push_back(this);
}

RecordEntryContext::~RecordEntryContext() {
  LeaveEntryContext();
  auto& entries = RunningEntries();
  entries.erase(std::remove(entries.begin(), entries.end(), this), entries.end());
  if (fTableContext) fTableContext->Release();
  if (fFocusRequest) fFocusRequest->Release();
}

void RecordEntryContext::SetSubrecord(TbHandle subtable, TbHandle subrecord) {
  fSubtable = subtable;
  fSubrecord = subrecord;
  if (VDBTableContext* rows = NewTableContext(fEntryTable, subtable)) {
    if (fTableContext) fTableContext->Release();
    fTableContext = rows;
  }
}

int32_t RecordEntryContext::SendFormEvent(VFormObject* object, int16_t event, int16_t mode) {
  if (fQueryMode) return 0;
  // Mode 1 clears the marks of the form table's record, mode 2 those of the object's table too
  // and of the related tables, so that the event's method reads what changed since.
  if (mode == 1 || mode == 2) {
    const int16_t table = mode == 2 && object ? FieldTable(*object->GetRecord()) : 0;
    if (mode == 1) ClearOwnMarks();
    else ClearModifiedMarks(table, table > 0 ? CurrentRecordBuffer(table) : nullptr, this);
  }
  ++fFormEventDepth;
  const int32_t result = object ? DeliverObjectEvent(object, event) : RunFormMethodForEvent(event);
  --fFormEventDepth;
  // A method that hid, disabled or made unenterable the object holding the focus asks, by a request
  // naming no object, that the focus move on once the events are over.
  if (fFormEventDepth == 0 && !fFocusRequested)
    if (VFormObject* focus = GetFocusObject(); focus && !focus->CanTakeFocus(kFocusByCode) &&
                                               !focus->CanTakeFocus(kFocusByClick) && !focus->CanTakeFocus(kFocusByTab))
      RequestFocusAt(nullptr, -1);
  return result;
}

bool RecordEntryContext::RaiseObjectEvent(VFormObject* object, int16_t event) {
  if (fQueryMode) return false;
  const bool wasDone = fDone;
  if (!fDialogMode) ClearModifiedMarks(0, nullptr, this);
  SendFormEvent(object, event, 0);
  if (!wasDone && fDone && !fCancelled && fEndAction == kEntryActionAccept && Modifiable() && !SubrecordMode() &&
      !CheckMandatory())
    Resume();
  if (!IsPushLikeObject(*object)) return false;
  if (fDone) return true;
  // The action that follows (accept among them) reads the button as pressed.
  if (object->GetRecord()->action == 0) object->SetLongValue(0);
  return false;
}

bool RecordEntryContext::RequestFocusAt(VFormObjectRef* reference, int32_t element) {
  if (reference) reference->Retain();
  if (fFocusRequest) fFocusRequest->Release();
  fFocusRequest = reference;
  fFocusRequested = true;
  fFocusElement = element;
  fDeferredSelection = false;  // a selection set before belonged to the move it replaces
  return true;
}

void RecordEntryContext::SaveUndoText(const std::string* text) {
  fHasUndoText = true;
  fUndoText = text ? *text : std::string();
}

bool RecordEntryContext::TakeUndoText(std::string* text) {
  const bool had = std::exchange(fHasUndoText, false);
  if (text) *text = std::move(fUndoText);
  fUndoText.clear();
  return had;
}

bool RecordEntryContext::DeferEntrySelection(int32_t start, int32_t end) {
  if (!fFocusRequest) return false;
  fDeferredSelection = true;
  fSelectionStart = start;
  fSelectionEnd = end;
  return true;
}

bool RecordEntryContext::TakeDeferredSelection(int32_t* start, int32_t* end) {
  if (!std::exchange(fDeferredSelection, false)) return false;
  *start = fSelectionStart;
  *end = fSelectionEnd;
  return true;
}

VFormObjectRef* RecordEntryContext::TakeFocusRequest(int32_t* element) {
  *element = fFocusElement;
  fFocusElement = -1;
  fFocusRequested = false;
  return std::exchange(fFocusRequest, nullptr);
}

void RecordEntryContext::RequestEnd(int16_t mode) { EndWith(mode == kActionAccept ? kEntryActionAccept : kEntryActionCancel); }

// The moves need the mandatory values; delete asks first; pages step when the focus lets go.
bool RecordEntryContext::RunEntryAction(int16_t action) {
  // Edit commands act on the focus object in every mode, search values too.
  if (const int16_t item = EntryEditItemOfAction(action)) return DoEntryEditCommand(item);
  // Leaving for the design environment touches no record; the shell decides whether it may.
  if (action == kEntryActionOpenDesign) return Installed<EntryShellServices>().openDesign();
  if (action == kEntryActionLeaveApplication) {
    if (!Installed<EntryShellServices>().mayLeaveApplication()) return false;
    Installed<EntryShellServices>().leaveApplication();
    return true;
  }
  // The list actions work on the subform that holds the focus.
  if (ActsOnFocusList(action)) return !fQueryMode && RunFocusListAction(*this, action);
  // Search values have no record to move from or to delete.
  if ((fQueryMode || SubrecordMode()) && action != kEntryActionNextPage && action != kEntryActionPreviousPage &&
      action != kEntryActionFirstPage && action != kEntryActionLastPage)
    return false;
  switch (action) {
    case kEntryActionAcceptNext: case kEntryActionAcceptPrevious: case kEntryActionAcceptFirst:
    case kEntryActionAcceptLast:
      if (Modifiable() && !CheckMandatory()) return false;
      EndWith(action);
      return true;
    case kEntryActionDelete: {
      unsigned char question[256];
      GetIndexedString(question, kEntryQuestionStrings, kDeleteOneRecord);
      if (!ShowConfirmDialog(nullptr, question, nullptr, nullptr)) return false;
      EndWith(action);
      return true;
    }
    case kEntryActionQuit: {
      // The entry goes on: the quit stops its process, which cancels it, once the exit method ran.
      unsigned char question[256];
      GetIndexedString(question, kEntryQuestionStrings, kQuitQuestion);
      if (!ShowConfirmDialog(nullptr, question, nullptr, nullptr)) return false;
      RequestProgramQuit();
      return true;
    }
    case kEntryActionNextPage: case kEntryActionPreviousPage: case kEntryActionFirstPage: case kEntryActionLastPage:
      return StepPage(action, *this);
    case kEntryActionPreferences:
      Installed<EntryShellServices>().showPreferences();
      return true;
    default: return false;
  }
}

void RecordEntryContext::UpdateCommandStates() {
  uint8_t states[kCommandStates];
  ComputeCommandStates(*this, states);
  ApplyActionStates(*this, states);
  if (EntryWindowInFront(*this)) Installed<EntryShellServices>().applyMenuStates(states, kCommandStates);
  RefreshNavigator();
}

void RecordEntryContext::ActivateEntry(bool active, bool real) {
  // The window's two notices of one change (the toolbox's and the window layer's) tell it once.
  const bool changed = fWindowActive != int8_t(active);
  fWindowActive = int8_t(active);
  if (changed) {
    for (VFormObject* object : CurrentObjects()) object->DoActivate(active, real);
    if (active) EnterEntryContext();
    else LeaveEntryContext();
    ApplyMenuBarStates(active);
  }
  if (active && real) {
    RefreshNavigator();
    if (!fDialogMode) ClearModifiedMarks(0, nullptr, this);
  }
  if (changed) SendFormEvent(nullptr, active ? kEventActivate : kEventDeactivate, 0);
}

void RecordEntryContext::EnterEntryContext() { fFormBar.Enter(*this, fDialogMode); }

void RecordEntryContext::LeaveEntryContext() { fFormBar.Leave(); }

void RecordEntryContext::ApplyMenuBarStates(bool active) {
  uint8_t states[kCommandStates];
  ComputeCommandStates(*this, states);
  if (active) {
    if (!EntryWindowInFront(*this)) return;
  } else {
    for (const RecordEntryContext* other : RunningEntries())
      if (other != this && EntryWindowInFront(*other)) return;
    // Only what acts on this entry's record and pages goes; the rest is not the entry's to take.
    for (int16_t action = 0; action < kCommandStates; ++action)
      states[action] = action >= kEntryActionAcceptNext && action <= kEntryActionLastPage ? 0 : kStateNotConcerned;
  }
  Installed<EntryShellServices>().applyMenuStates(states, kCommandStates);
}

void RecordEntryContext::RefreshNavigator() {
  if (!fNavigator || !fNavigator->UpdateNavigator()) return;
  if (VFormWindow* window = FindWindow()) {
    int16_t width = 0, height = 0;
    GetFormSize(&width, &height);
    window->InvalidateFormRect(ObjectRect{0, 0, height, fNavigator->Width()});
  }
}

bool RecordEntryContext::DoEntryEditCommand(int16_t item) {
  const bool done = DoFormEditCommand(*this, item);
  UpdateCommandStates();
  return done;
}

void RecordEntryContext::ShowNavigator() {
  if (fNavigator || !GetForm() || !FormTakesNavigator(*GetForm())) return;
  const NavigatorKind kind =
      fQueryMode ? NavigatorKind::kSearch : fDialogMode ? NavigatorKind::kDialog : NavigatorKind::kPage;
  fNavigator = CreateNavigator(this, kind);
}

void RecordEntryContext::DrawContent(VPainter& painter) {
  if (fNavigator) {
    int16_t width = 0, height = 0;
    GetFormSize(&width, &height);
    fNavigator->UpdateNavigator();
    fNavigator->DrawNavigator(painter, height);
  }
  VFormContext::DrawContent(painter);
}

ObjectRect RecordEntryContext::GetContentRect() const {
  if (fContentSize.width <= 0 && fContentSize.height <= 0) return VFormContext::GetContentRect();
  return ObjectRect{0, 0, fContentSize.height, fContentSize.width};
}

void RecordEntryContext::Click(int16_t v, int16_t h, int32_t clickCount) {
  if (!fNavigator || h >= fNavigator->Width()) {
    // A splitter follows the mouse rather than taking the click.
    if (VFormObject* object = ObjectAtPoint(v, h, true); object && object->IsSplitter(nullptr)) {
      if (DragSplitter(*this, *object)) fSlides.NoteValue(object->GetRecord(), object->GetLongValue());
      return;
    }
    VFormContext::Click(v, h, clickCount);
    return;
  }
  if (const int16_t action = fNavigator->ClickNavigator(v, h)) RunPaletteAction(action);
}

bool RecordEntryContext::RunPaletteAction(int16_t action) {
  if (action == kEntryActionCancel) {
    EndWith(kEntryActionCancel);
    return true;
  }
  if (action == kEntryActionAccept) {
    if (!LeaveCurrentObject(*this, true)) return false;
    EndWith(kEntryActionAccept);
    return true;
  }
  return RunEntryAction(action);
}

void RecordEntryContext::EndWith(int16_t action) {
  fEndAction = action;
  fDone = true;
  fCancelled = action == kEntryActionCancel || action == kEntryActionDelete;
}

void RecordEntryContext::ClearOwnMarks() {
  const RecordFormServices& form = Installed<RecordFormServices>();
  if (!form.clearFieldMarks) return;
  TbHandle descriptor = GetFieldDescriptor(0);
  TbHandle buffer = SubrecordMode() ? fSubrecord : CurrentRecordBuffer(fEntryTable);
  if (descriptor && buffer) form.clearFieldMarks(descriptor, buffer);
}

TbHandle RecordEntryContext::GetFieldDescriptor(int16_t tableIndex) const {
  if (SubrecordMode() && (tableIndex == 0 || tableIndex == fEntryTable)) return fSubtable;
  return VFormContext::GetFieldDescriptor(tableIndex);
}

int16_t RecordEntryContext::FieldTable(const RuntimeObjectRecord& object) const {
  return object.tableIndex != 0 ? object.tableIndex : fEntryTable;
}

bool RecordEntryContext::ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) {
  if (fQueryMode) {
    const auto found = FieldTable(object) == fEntryTable ? fSearchValues.find(object.fieldNumber) : fSearchValues.end();
    if (found == fSearchValues.end()) return false;
    value = LangValue();
    if (found->second.isBoolean) {
      value.tag = kLangBoolean;
      value.boolean = found->second.boolean;
      return true;
    }
    const std::string& text = found->second.text;
    value.tag = kLangShortString;
    value.string[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(value.string + 1, text.data(), value.string[0]);
    return true;
  }
  if (SubrecordMode()) return ReadFieldOf(fSubtable, fSubrecord, object.fieldNumber, value);
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = object.fieldNumber;
  field.field.table = FieldTable(object);
  return GetFieldReferenceValue(field, value) == 0 && value.tag != kLangUndefined;
}

// A subfield takes the text typed as the value of its own type; the subtable has no indexes.
bool RecordEntryContext::WriteSubfieldValue(const RuntimeObjectRecord& object, const LangValue& value) {
  std::string reason;
  if (WriteEnteredSubfield(fSubtable, fSubrecord, object, value, &reason)) return true;
  if (!reason.empty()) {
    fNotice = reason;
    fValueRefused = true;
    ++fRefusals;
  }
  return false;
}

bool RecordEntryContext::WriteFieldValue(const RuntimeObjectRecord& object, const LangValue& value) {
  fValueRefused = false;
  if (!Modifiable()) return false;
  if (fQueryMode) {
    // Only the entry's own table is searched; a text is kept as typed, read when the query is made.
    if (FieldTable(object) != fEntryTable || object.fieldNumber <= 0) return false;
    FormSearchValue search;
    search.field = object.fieldNumber;
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    double number = 0;
    if (FieldType(GetTableDescriptor(fEntryTable), object.fieldNumber) == kFieldBoolean) {
      search.isBoolean = true;
      search.boolean = value.tag == kLangBoolean ? value.boolean : LangValueNumber(value, &number) && number != 0;
    } else if (LangValueText(value, &chars, &length)) {
      search.text.assign(reinterpret_cast<const char*>(chars), size_t(std::clamp(length, 0, 255)));
    } else {
      return false;
    }
    if (!search.isBoolean && search.text.empty()) fSearchValues.erase(search.field);
    else fSearchValues[search.field] = search;
    return true;
  }
  if (SubrecordMode()) return WriteSubfieldValue(object, value);
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = object.fieldNumber;
  field.field.table = FieldTable(object);
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (LangValueText(value, &chars, &length)) {
    const std::string text(reinterpret_cast<const char*>(chars), size_t(length));
    if (CheckAndStoreEntry(object, false, CurrentRecordOf(field.field.table), text)) return true;
    if (fValueRefused) return false;
  }
  return SetFieldReferenceValue(field, value) == 0;
}

// The text typed into an area is stored as the value of the field's type, when it reads as one and
// passes the area's entry settings and, unless quiet, the field's uniqueness.
bool RecordEntryContext::CheckAndStoreEntry(const RuntimeObjectRecord& object, bool quiet, int32_t record,
                                            const std::string& text) {
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = object.fieldNumber;
  field.field.table = FieldTable(object);
  const uint8_t type = FieldType(GetTableDescriptor(field.field.table), field.field.field);
  LangValue converted;
  std::string reason;
  const EntryControls* controls = object.entry ? &*object.entry : nullptr;
  if (ConvertEntryText(text, type, controls, &converted, &reason) &&
      (quiet || CheckUniqueValue(field.field.table, field.field.field, converted, record, &reason)))
    return SetFieldReferenceValue(field, converted) == 0;
  if (!reason.empty() && !quiet) {
    fNotice = reason;
    fValueRefused = true;
    ++fRefusals;
  }
  return false;
}

bool RecordEntryContext::AcceptLeftFieldValue(const RuntimeObjectRecord& object) {
  if (!Modifiable() || fQueryMode || SubrecordMode()) return true;
  return RelateOneOnLeave(*this, object) && CreateMissingRelatedRecord(*this, object);
}

// A unique indexed field refuses a value another record holds, asked of the server through the
// field's index; a failed request counts as no record found.
bool RecordEntryContext::CheckUniqueValue(int16_t table, int16_t field, const LangValue& value, int32_t record,
                                          std::string* reason) {
  TbHandle descriptor = GetTableDescriptor(table);
  const uint16_t flags = uint16_t(FieldWord(descriptor, field, kFieldEntryFlags));
  if ((flags & kFieldFlagIndexed) == 0 || (flags & kFieldFlagUnique) == 0) return true;
  const LangValue key = KeyInFieldType(value, FieldType(descriptor, field));
  const int16_t pending = PendingRuntimeError();
  const int32_t found = FindKeyRecord(table, field, key);
  PendingRuntimeError() = pending;
  if (found < 0 || found == record) return true;
  unsigned char text[256], name[256] = {0};
  GetIndexedString(text, kUniqueValueStrings, kValueTaken);
  DescriptorFieldName(descriptor, field, name);
  *reason = FromPascal(text);
  const size_t mark = reason->find('^');
  if (mark != std::string::npos) reason->replace(mark, 1, FromPascal(name));
  return false;
}

bool RecordEntryContext::LoadRecord(int32_t record) {
  fReadOnly = false;
  if (SubrecordMode()) return true;  // the subform holds the buffer
  if (!LoadCurrentRecord(record, fEntryTable, true, !fModifiable)) return false;
  if (record == kNewRecord) return true;
  if (fModifiable && CurrentRecordLockedElsewhere(fEntryTable)) {
    fReadOnly = true;
    unsigned char text[256];
    GetIndexedString(text, kRecordInUseStrings, kRecordHeldElsewhere);
    fNotice = FromPascal(text);
  }
  return true;
}

bool RecordEntryContext::Open() {
  fNotice.clear();
  if (!fQueryMode && !UserMayReadTable(fEntryTable)) {
    // A table outside the user's reach opens no input form; its list form may still show.
    ReportDatabaseError(kRecordLoadMessage, kErrorRefusedAccess, fEntryTable, fRecord, false);
    EndWith(kEntryActionCancel);
    return false;
  }
  if (!fQueryMode && fRecord == kNewRecord && fModifiable && !UserMayAddToTable(fEntryTable)) {
    TellEntryAccessRefused(kAddingRefused);
    EndWith(kEntryActionCancel);
    return false;
  }
  if (!LoadRecord(fRecord)) {
    EndWith(kEntryActionCancel);
    return false;
  }
  // A form changed since it was read is read again before its objects are prepared.
  ReloadChangedForm();
  if (fPrepare) fPrepare();
  LoadFormChoiceLists(*this, fObjectLists);
  OpenForm();
  ApplyRecordAccess();
  // An object a loading method sent the focus to takes it from the first one.
  if (HasFocusRequest()) FocusFirstObject(*this, GetFocusObject());
  UpdateCommandStates();
  return true;
}

bool RecordEntryContext::SaveEnteredRecord() {
  fValueRefused = false;
  if (!ValidateFocusObject(*this)) {
    // A typed value the field does not take keeps the entry open on it, with the reason.
    Resume();
    return false;
  }
  // The validating method reads as modified only what it changes itself; the save's own marks
  // still hold every field the entry changed.
  if (!fQueryMode && !fDialogMode) ClearModifiedMarks(0, nullptr, this);
  SendFormEvent(nullptr, kEventValidate, 0);
  if (!Modifiable() || fQueryMode || SubrecordMode()) return true;
  if (!CheckMandatory()) {
    Resume();
    return false;
  }
  const bool isNew = CurrentRecordOf(fEntryTable) == kNewRecord;
  if (!isNew && !HasRecordChanged(*this)) return true;
  fNotice.clear();
  const int16_t error = SaveRecord(fEntryTable);
  if (error != 0 || CurrentRecordOf(fEntryTable) == kNewRecord) {
    unsigned char text[256];
    const int16_t why = error != 0 ? error : PendingRuntimeError();
    RuntimeErrorMessage(why, fEntryTable, nullptr, 0, text);
    fNotice = FromPascal(text);
    // A code without a text of its own is still said.
    if (fNotice.empty()) fNotice = "Error " + std::to_string(why);
    Resume();
    return false;
  }
  fRecord = CurrentRecordOf(fEntryTable);
  return true;
}

bool RecordEntryContext::CheckMandatory() {
  if (fQueryMode) return true;
  std::string missing;
  if (!CheckMandatoryFields(fEntryTable, fEntryTable, &missing) &&
      !(GetForm() && CheckMandatoryObjects(*GetForm(), fEntryTable, &missing)))
    return true;
  fNotice = missing;
  return false;
}

bool RecordEntryContext::NextNewRecordOfChain() {
  if (!fChain || fEndAction != kEntryActionAccept || fQueryMode || SubrecordMode() || fRecord < 0) return false;
  const int32_t saved = fRecord;
  UnloadCurrentRecord(fEntryTable);
  fChain(saved);
  fRecord = kNewRecord;
  Resume();
  fEndAction = 0;
  TakeUndoText();
  if (!UserMayAddToTable(fEntryTable) || !LoadRecord(kNewRecord)) return false;
  if (fPrepare) fPrepare();
  if (GetCurrentPage() != 1 && GetForm() && GetForm()->pageCount >= 1) SetCurrentPage(1);
  for (VFormObject* object : CurrentObjects()) object->LoadValue(false);
  SendFormEvent(nullptr, kEventLoad, 0);
  FocusFirstObject(*this, nullptr);
  UpdateCommandStates();
  return true;
}

void RecordEntryContext::ApplyRecordAccess() {
  for (VFormObject_Control* field : fClosedFields) field->SetEnterable(true);
  fClosedFields.clear();
  if (!fReadOnly) return;
  for (VFormObject* object : CurrentObjects()) {
    auto* field = dynamic_cast<VFormObject_Control*>(object);
    if (!field || !field->IsFieldEnterableNow()) continue;
    if (GetFocusObject() == field) SetFocusObject(nullptr, kFocusByCode);
    field->SetEnterable(false);
    fClosedFields.push_back(field);
  }
}

void RecordEntryContext::ShowRecordAgain() {
  // The focus object keeps the text being typed into it, which the record gets as it is left.
  for (VFormObject* object : CurrentObjects())
    if (object != GetFocusObject()) object->LoadValue(false);
  if (VFormWindow* window = FindWindow()) RedrawWindowContent(window->GetMacWindow());
}

bool RecordEntryContext::MoveEntryToRecord(int32_t record) {
  const int32_t shown = fRecord;
  UnloadCurrentRecord(fEntryTable);
  if (!LoadRecord(record) || fReadOnly) {
    const std::string notice = fNotice;
    UnloadCurrentRecord(fEntryTable);
    LoadRecord(shown);
    fNotice = notice;
    return false;
  }
  fRecord = record;
  TakeUndoText();
  ApplyRecordAccess();
  for (VFormObject* object : CurrentObjects()) object->LoadValue(false);
  SendFormEvent(nullptr, kEventLoad, 0);
  // Each record is entered from the first enterable object: after a move by a button the focus is
  // not left on the button.
  if (GetPendingPage() == 0) FocusFirstObject(*this, nullptr);
  UpdateCommandStates();
  return true;
}
