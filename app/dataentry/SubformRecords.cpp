// SubformRecords: the rows follow the parent's record through the relation (the related records
// whose link field holds the parent's key are selected each time the rows are taken again), and a
// record that is entered in this process is never loaded by the drawing, which would replace the
// record the entry edits. The row height is the list form's detail area: its objects' extent.
#include "app/dataentry/SubformRecords.h"

#include <algorithm>
#include <string>

#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/MandatoryFields.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/dataentry/SubtableRows.h"
#include "app/dataentry/TableGroups.h"
#include "app/dataentry/VDBTableContext.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Subform.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandCall.h"
#include "language/core/FieldReferences.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RelationLinks.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int16_t kRowMargin = 2;

// A key's tag and payload as bytes, for the kinds of value a relation links by; false for others.
bool KeyImage(const LangValue& key, std::string* image) {
  image->assign(1, char(key.tag));
  double number = 0;
  const uint8_t* text = nullptr;
  int32_t length = 0;
  if (LangValueNumber(key, &number)) image->append(reinterpret_cast<const char*>(&number), sizeof number);
  else if (LangValueText(key, &text, &length)) {
    if (length > 0) image->append(reinterpret_cast<const char*>(text), size_t(length));
  }
  else if (key.tag == kLangDate) image->append(reinterpret_cast<const char*>(&key.date), sizeof key.date);
  else return false;
  return true;
}

}  // namespace

SubformRecords::SubformRecords(VFormContext& parent, const SubformSettings& settings)
    : sousrec(&parent), fParent(parent), fSettings(settings), fParentTable(parent.GetTable()),
      fRowTable(int16_t(-settings.table)) {
  fLinkField = LinkFieldTo(fRowTable, fParentTable, &fParentKeyField);
  SetFormLook(parent.GetFormLook());
}

SubformRecords::~SubformRecords() = default;

bool SubformRecords::LoadListForm() {
  int16_t error = 0;
  const std::vector<TableFormEntry> forms = TableForms(fRowTable);
  std::string name = fSettings.listForm;
  bool loaded = !name.empty() && LoadFormObjects(fRowTable, name, &error);
  if (!loaded && !forms.empty()) {
    name = forms.front().name;
    loaded = LoadFormObjects(fRowTable, name, &error);
  }
  if (!loaded || !GetForm()) return false;
  for (const TableFormEntry& entry : forms)
    if (entry.name == name) fListFormNumber = entry.formNumber;
  SetUpSubformRows(*this);
  return true;
}

void SetUpSubformRows(VFormListContext& rows) {
  int16_t bottom = 0;
  for (VFormObject* o : rows.AllObjects()) bottom = std::max(bottom, o->GetRecord()->rect.bottom);
  rows.SetDetailArea(0, int16_t(bottom + kRowMargin));
  // Subforms do not nest: one inside the rows shows nothing.
  for (VFormObject* o : rows.AllObjects())
    if (o->GetRecord()->type == kRecordSubform) o->GetRecord()->subform.table = 0;
}

bool SubformRecords::TableInEntry() const { return ProcessEntersTable(CurrentProcessNumber(), fRowTable); }

bool SubformRecords::ParentKey(LangValue* key) const {
  if (fParentKeyField <= 0 || !HasCurrentRecord(fParentTable)) return false;
  return ReadCurrentField(fParentTable, fParentKeyField, *key);
}

void SubformRecords::ApplyRelatedValues() {
  LangValue key;
  if (fLinkField == 0 || CurrentRecordOf(fRowTable) != kNewRecord || !ParentKey(&key)) return;
  if (WriteCurrentField(fRowTable, fLinkField, key)) MarkCurrentRecordChanged(fRowTable);
  DisposeValue(key);
}

void SubformRecords::ReloadRows() {
  LangValue key;
  if (fLinkField == 0 || TableInEntry() || !ParentKey(&key)) return;
  std::string image;
  const bool imaged = KeyImage(key, &image);
  const uint32_t opening = fParent.FormOpening();
  // Opening, the form selects the rows as the subform opens and again as its values load: the
  // second takes the first's in the same opening while the key and the selection stand.
  uint64_t& selections = CurrentDataEntryState().subformSelections;
  if (opening != 0 && imaged && opening == fOpenedIn && image == fOpenedKey && selections == fOpenedAfter &&
      SelectionStampOf(fRowTable) == fOpenedStamp) {
    fOpenedIn = 0;
    DisposeValue(key);
    return;
  }
  SelectRecordsWithValue(fRowTable, fLinkField, key);
  DisposeValue(key);
  fOpenedAfter = ++selections;
  fOpenedIn = imaged ? opening : 0;
  if (fOpenedIn != 0) {
    fOpenedKey = std::move(image);
    fOpenedStamp = SelectionStampOf(fRowTable);
  }
}

int32_t SubformRecords::RowCount() const { return std::max(SelectionSizeOf(fRowTable), 0) + (fNewRow ? 1 : 0); }

void SubformRecords::BeginRows(int32_t first, int32_t count) {
  fScope.reset();
  fPrefetcher = std::make_unique<VDBPrefetcher>(fListFormNumber, fRowTable);
  fScope = std::make_unique<CurrentPrefetcherScope>(fPrefetcher.get());
  // The parent's record, and any other an entry of the process holds, is never replaced by a row's,
  // nor is the record of the row entered in place.
  TableSet256 kept = TablesInEntry(CurrentProcessNumber());
  if (EnteredRow() >= 0 && fRowTable > 0 && fRowTable < 256) kept.set(size_t(fRowTable));
  fPrefetcher->ExcludeTablesInEntry(kept);
  // The new row entered in place has no place in the selection to fetch.
  if (fNewRow) count = std::min(count, std::max(RowCount() - 1 - first, 0));
  if (!TableInEntry() && count > 0) fPrefetcher->Fetch(first, count);
}

bool SubformRecords::LoadRow(int32_t row) {
  if (TableInEntry()) return false;
  if (EnteredRow() >= 0) return row == EnteredRow() || (fPrefetcher && fPrefetcher->UseRow(row));
  if (fPrefetcher && fPrefetcher->UseRow(row)) {
    if (FormWantsEvent(kEventDisplayDetail)) RunFormMethodForEvent(kEventDisplayDetail);
    return true;
  }
  VDBTableContext* rows = NewTableContext(fRowTable);
  const bool loaded = rows && rows->GoToIndex(row, true);
  if (rows) rows->Release();
  if (loaded && FormWantsEvent(kEventDisplayDetail)) RunFormMethodForEvent(kEventDisplayDetail);
  return loaded;
}

void SubformRecords::EndRows() {
  fScope.reset();
  fPrefetcher.reset();
  if (TableInEntry() || EnteredRow() >= 0) return;
  if (VDBTableContext* rows = NewTableContext(fRowTable)) {
    rows->UnloadCurrent(false);
    rows->Release();
  }
}

std::unique_ptr<FormRecord> SubformRecords::DetailForm() const {
  std::unique_ptr<FormRecord> form;
  if (!fSettings.detailForm.empty() && LoadTableForm(fRowTable, fSettings.detailForm, &form) == 0 && form) return form;
  const std::vector<TableFormEntry> forms = TableForms(fRowTable);
  for (const TableFormEntry& entry : forms)
    if (entry.name != fSettings.listForm && LoadTableForm(fRowTable, entry.name, &form) == 0 && form) return form;
  return nullptr;
}

bool SubformRecords::ModifyRow(int32_t row) {
  if (!LeaveEnteredRow(true)) return false;
  if (row < 0 || row >= RowCount()) return false;
  const int32_t record = GetSelectionRecordNumber(row, fRowTable);
  std::unique_ptr<FormRecord> form = DetailForm();
  if (!form || record < 0) return false;
  EndRows();
  const bool accepted = EnterRecordWithForm(std::move(form), fRowTable, record, true);
  // Taken again whatever the entry did: the record may be gone (another client deleted it), or moved.
  ResetRows();
  SelectRow(std::min(row, RowCount() - 1));
  return accepted;
}

bool SubformRecords::AddRow() {
  if (!LeaveEnteredRow(true)) return false;
  std::unique_ptr<FormRecord> form = DetailForm();
  if (!form) return false;
  EndRows();
  const bool accepted = EnterRecordWithForm(std::move(form), fRowTable, kNewRecord, true, [this] { ApplyRelatedValues(); });
  ResetRows();
  return accepted;
}

int32_t SubformRecords::DeleteRows(const std::vector<int32_t>& rows) {
  if (!LeaveEnteredRow(true)) return 0;
  if (!UserMayDeleteFromTable(fRowTable)) return 0;
  std::vector<int32_t> records;
  for (int32_t row : rows)
    if (row >= 0 && row < RowCount()) records.push_back(GetSelectionRecordNumber(row, fRowTable));
  EndRows();
  VDBTableContext_Table rowTable(fRowTable);
  int32_t deleted = 0;
  rowTable.DeleteRecordsOfSet(records, &deleted);
  return deleted;
}

void sousrec::ShowEnteredRow(int32_t row) {
  SetEnteredRow(row);
  SelectRow(row);
  SetContentHeight(RowCount() * RowHeight());
  ScrollRowIntoView(row);
  for (VFormObject* o : DetailObjects()) o->LoadValue(false);
  const std::vector<VFormObject*> objects = RowFocusObjects();
  if (!objects.empty()) SetFocusObject(objects.front(), kFocusByTab);
  InvalidateRows();
}

bool sousrec::ValidateOrDropEnteredRow(bool validate) {
  if (validate) return ValidateEnteredRecord();
  // What was typed is dropped, not stored: a refused value is told no more.
  if (VFormObject* focus = GetFocusObject()) focus->LoadValue(false);
  return true;
}

int32_t sousrec::SendFormEvent(VFormObject* object, int16_t event, int16_t) {
  return object ? DeliverObjectEvent(object, event) : RunFormMethodForEvent(event);
}

bool SubformRecords::EnterRowInPlace(int32_t row) {
  if (!Enterable() || TableInEntry() || !UserMayChangeTable(fRowTable) || row < 0 || row >= RowCount()) return false;
  if (!LeaveEnteredRow(true)) return false;
  EndRows();
  const int32_t record = GetSelectionRecordNumber(row, fRowTable);
  if (record < 0 || !LoadCurrentRecord(record, fRowTable)) return false;
  if (CurrentRecordReadOnly(fRowTable)) {
    UnloadCurrentRecord(fRowTable);
    return false;
  }
  SetSelectionPosition(fRowTable, row);
  ShowEnteredRow(row);
  return true;
}

// A record already saved is not new any more: validating twice saves once.
bool SubformRecords::ValidateEnteredRecord() {
  if (EnteredRow() < 0) return true;
  auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject());
  if (control && !control->CommitEntry(true)) return false;
  if (CurrentRecordOf(fRowTable) != kNewRecord && !CurrentRecordModified(fRowTable)) return true;
  std::string refusal;
  if (CheckMandatoryFields(fRowTable, fRowTable, &refusal)) {
    TellEntryNotice(refusal);
    return false;
  }
  const int16_t error = SaveRecord(fRowTable);
  if (error == 0 && CurrentRecordOf(fRowTable) != kNewRecord) return true;
  unsigned char text[256];
  const int16_t why = error != 0 ? error : PendingRuntimeError();
  RuntimeErrorMessage(why, fRowTable, nullptr, 0, text);
  refusal.assign(reinterpret_cast<const char*>(text + 1), text[0]);
  TellEntryNotice(refusal.empty() ? "Error " + std::to_string(why) : refusal);
  return false;
}

bool SubformRecords::LeaveEnteredRow(bool validate) {
  if (EnteredRow() < 0) return true;
  if (!ValidateOrDropEnteredRow(validate)) return false;
  SetFocusObject(nullptr, kFocusByCode);
  UnloadCurrentRecord(fRowTable);
  SetEnteredRow(-1);
  if (fNewRow) {
    fNewRow = false;
    // A saved record joins the rows that point to the parent; a dropped one leaves nothing.
    ReloadRows();
    SetContentHeight(RowCount() * RowHeight());
  }
  InvalidateRows();
  return true;
}

bool SubformRecords::AddRowInPlace() {
  if (!AllowsEntryInPlace() || TableInEntry() || !UserMayAddToTable(fRowTable) || !LeaveEnteredRow(true)) return false;
  EndRows();
  MakeNewRecord(fRowTable);
  if (CurrentRecordOf(fRowTable) != kNewRecord) return false;
  ApplyRelatedValues();
  const int32_t row = RowCount();
  fNewRow = true;
  ShowEnteredRow(row);
  return true;
}

bool SubformRecords::ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) {
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = object.fieldNumber;
  field.field.table = object.tableIndex != 0 ? object.tableIndex : fRowTable;
  // While a row is entered the others are drawn from the prefetched rows: its record stays current.
  if (EnteredRow() >= 0 && DrawingRow() >= 0 && DrawingRow() != EnteredRow()) {
    if (!fPrefetcher) return false;
    fPrefetcher->AddField(field.field.table, field.field.field);
    return fPrefetcher->GetValue(field.field.table, field.field.field, DrawingRow(), &value);
  }
  return GetFieldReferenceValue(field, value) == 0 && value.tag != kLangUndefined;
}

bool SubformRecords::WriteFieldValue(const RuntimeObjectRecord& object, const LangValue& value) {
  if (EnteredRow() < 0) return false;
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = object.fieldNumber;
  field.field.table = object.tableIndex != 0 ? object.tableIndex : fRowTable;
  return SetFieldReferenceValue(field, value) == 0;
}

namespace {

// A subform over a subtable field of the parent's table; none in a search form, whose record has
// no subrecords to show. Its rows are entered only when the parent's entry may change the record.
VFormListContext* CreateSubtableContext(VFormContext& parent, RuntimeObjectRecord& record) {
  const int16_t field = record.subform.table;
  if (FieldType(GetTableDescriptor(parent.GetTable()), field) != kFieldSubtable) return nullptr;
  auto* entry = dynamic_cast<RecordEntryContext*>(&parent);
  if (entry && entry->QueryMode()) return nullptr;
  auto context = std::make_unique<SubtableRows>(parent, record.subform);
  if (!context->LoadListForm()) return nullptr;
  if (entry && !entry->Modifiable()) context->SetEnterable(false);
  return context.release();
}

}  // namespace

VFormListContext* CreateSubformContext(VFormContext& parent, RuntimeObjectRecord& record) {
  const int16_t table = record.subform.table;
  if (record.type == kRecordSubform && table > 0) return CreateSubtableContext(parent, record);
  if (record.type != kRecordSubform || table >= 0 || !IsValidTable(int16_t(-table))) return nullptr;
  if (ProcessEntersTable(CurrentProcessNumber(), int16_t(-table))) return nullptr;
  // A related table the user may not read shows no subform; one the user may neither change nor
  // add to shows its rows without entering them.
  const int16_t related = int16_t(-table);
  if (!UserMayReadTable(related)) return nullptr;
  auto context = std::make_unique<SubformRecords>(parent, record.subform);
  if (!context->LoadListForm()) return nullptr;
  if (!UserMayChangeTable(related) && !UserMayAddToTable(related)) context->SetEnterable(false);
  return context.release();
}

VFormListContext* FocusSubformList(VFormContext& entry) {
  VFormObject* focus = entry.GetFocusObject();
  if (auto* subform = dynamic_cast<VFormObject_Subform*>(focus)) return subform->GetSubformContext();
  return focus ? dynamic_cast<VFormListContext*>(focus->GetContext()) : nullptr;
}

VFormListContext* EntryCurrentChild(VFormContext& entry) {
  if (VFormListContext* rows = FocusSubformList(entry)) return rows;
  return dynamic_cast<VFormListContext*>(&entry);
}

bool RunFocusListAction(VFormContext& entry, int16_t action) {
  VFormListContext* rows = EntryCurrentChild(entry);
  if (!rows || !rows->Enterable()) return false;
  const int32_t row = rows->EnteredRow() >= 0 ? rows->EnteredRow() : rows->SelectedRow();
  switch (action) {
    case kRowOpensToModify: return row >= 0 && rows->ModifyRow(row);
    case kListActionDeleteRow:
      // The subform's own delete: the selected rows, after the question.
      return rows->LeaveEnteredRow(true) && static_cast<VFormObject_Subform*>(entry.GetFocusObject())->EditClear() > 0;
    case kListActionAddRow: return rows->AllowsEntryInPlace() ? rows->AddRowInPlace() : rows->AddRow();
    case kListActionAddRecord: return rows->AddRow();
    case kListActionEnterRowInPlace: return row >= 0 && rows->EnterRowInPlace(row);
    case kListActionAddRowInPlace: return rows->AddRowInPlace();
    default: return false;
  }
}
