// SubtableRows: the chain is read afresh from the parent's buffer each time, since the buffer
// changes whenever the parent's record is loaded again. The language's current subrecord follows
// the row being drawn and the row entered, so that methods of the rows read that subrecord; after
// a change the subselection becomes the whole chain again.
#include "app/dataentry/SubtableRows.h"

#include <algorithm>
#include <cstring>

#include "app/dataentry/SubrecordLookup.h"
#include "app/dataentry/EntryValueChecks.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/dataentry/TableGroups.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/CommandCall.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ApplicationServices.h"
#include "toolbox/system/NameComparison.h"

namespace {

// Shows, edits, adds and deletes the subrecords of one subtable field, with rows numbered by their
// place in the chain. Each operation first finds the field in the parent's current record and
// gives up when there is none. An edit works on an unlinked copy that Relink puts in the
// original's place, while an added subrecord is linked before it is entered and unlinked again if
// refused. Drawing, dialog entry and entry in place share the handles in the members, so a handle
// must be dropped before the subrecord behind it is freed, and the entered row is left before
// another change starts.
constexpr size_t kChainLimit = 1 << 20;

// The listed form loaded with its method.
std::unique_ptr<FormRecord> LoadListedForm(const TableFormEntry& entry, int16_t table) {
  std::unique_ptr<FormRecord> form;
  if (LoadForm(entry.formNumber, table, &form) != 0 || !form) return nullptr;
  form->methodNumber = entry.methodNumber;
  return form;
}

// The form of the subtable's list named so, else its first; access refused outside its group.
std::unique_ptr<FormRecord> SubtableForm(TbHandle subtable, int16_t table, const std::string& name,
                                         const std::string& passOver) {
  const std::vector<TableFormEntry> forms = DescriptorForms(subtable);
  const TableFormEntry* chosen = nullptr;
  for (const TableFormEntry& entry : forms)
    if (!name.empty() && entry.name == name) chosen = &entry;
  for (const TableFormEntry& entry : forms)
    if (!chosen && !entry.InTrash() && entry.name != passOver) chosen = &entry;
  if (!chosen) return nullptr;
  if (chosen->accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(chosen->accessGroup)) return nullptr;
  return LoadListedForm(*chosen, table);
}

void ToPascal(const std::string& text, unsigned char* out) {
  // The length byte holds at most 255, so longer names are cut there; out must have room for 256
  // bytes.
  out[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

// The first form of the subtable's list with that name (compared as names are); null when there is
// none, or when its access group refuses the user, who is told.
std::unique_ptr<FormRecord> NamedSubtableForm(TbHandle subtable, int16_t table, const std::string& name) {
  unsigned char wanted[256];
  ToPascal(name, wanted);
  for (const TableFormEntry& entry : DescriptorForms(subtable)) {
    unsigned char named[256];
    ToPascal(entry.name, named);
    // Forms in the trash are passed over, so a live form of the same name further down the list
    // can still be found. The first live match decides: if its group refuses the user, no later
    // form is tried.
    if (entry.InTrash() || CompareNames(named, wanted) != 0) continue;
    if (entry.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(entry.accessGroup)) {
      Installed<ApplicationServices>().showAccessDeniedAlert();
      return nullptr;
    }
    return LoadListedForm(entry, table);
  }
  return nullptr;
}

}  // namespace

bool WriteEnteredSubfield(TbHandle subtable, TbHandle subrecord, const RuntimeObjectRecord& object,
                          const LangValue& value, std::string* reason) {
  // The reason is emptied first because WriteFieldValue tells a refused value from a write that
  // simply failed by whether it holds text.
  reason->clear();
  if (object.fieldNumber <= 0 || object.fieldNumber > DescriptorFieldCount(subtable)) return false;
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  // A value that is not text needs no conversion and is written as it is; text goes through the
  // object's entry controls first.
  if (!LangValueText(value, &chars, &length)) return WriteFieldOf(subtable, subrecord, object.fieldNumber, value);
  LangValue converted;
  const EntryControls* controls = object.entry ? &*object.entry : nullptr;
  if (!ConvertEntryText(std::string(reinterpret_cast<const char*>(chars), size_t(length)),
                        FieldType(subtable, object.fieldNumber), controls, &converted, reason))
    return false;
  const bool written = WriteFieldOf(subtable, subrecord, object.fieldNumber, converted);
  // The converted value belongs to this function and is disposed of whether or not the write
  // succeeded.
  DisposeValue(converted);
  return written;
}

int16_t EnterSubrecordWithNamedForm(int16_t table, TbHandle subtable, TbHandle subrecord, const std::string& formName) {
  std::unique_ptr<FormRecord> form = NamedSubtableForm(subtable, table, formName);
  if (!form) return -1;
  return EnterSubrecordWithForm(std::move(form), table, subtable, subrecord, true) ? 1 : 0;
}

SubtableRows::SubtableRows(VFormContext& parent, const SubformSettings& settings)
    : sousrec(&parent), fSettings(settings), fParentTable(parent.GetTable()) {
  fSubtable = DescriptorSubtable(GetTableDescriptor(fParentTable), settings.table);
  SetFormLook(parent.GetFormLook());
}

SubtableRows::~SubtableRows() {
  // A working copy still held here is not linked in the chain, so nothing in the parent's record
  // would free it. After a commit the member is null, and the copy that joined the chain is left
  // alone.
  if (fWorkingCopy) DisposeSubrecordOf(fSubtable, fWorkingCopy);
}

bool SubtableRows::LoadListForm() {
  if (!fSubtable) return false;
  std::unique_ptr<FormRecord> form = SubtableForm(fSubtable, fParentTable, fSettings.listForm, std::string());
  if (!form) return false;
  SetForm(std::move(form), fParentTable);
  // The row height comes from the objects of the list form, so the form has to be set before this
  // call.
  SetUpSubformRows(*this);
  return true;
}

bool SubtableRows::Field(SubrecordField* f) const {
  if (!HasCurrentRecord(fParentTable)) return false;
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.table = fParentTable;
  reference.field.field = fSettings.table;
  int16_t subfield = 0;
  return ResolveSubtableField(reference, fParentTable, f, &subfield) && subfield == 0;
}

std::vector<TbHandle> SubtableRows::Chain() const {
  std::vector<TbHandle> chain;
  SubrecordField f;
  if (!Field(&f)) return chain;
  // The limit ends the walk after 1,048,576 subrecords, so a chain whose links ran in a circle
  // could not hold it forever.
  for (TbHandle s = AllSubrecordsHead(f); s && chain.size() < kChainLimit; s = SubrecordLink(s, kLinkAll))
    chain.push_back(s);
  return chain;
}

TbHandle SubtableRows::SubrecordAt(int32_t row) const {
  SubrecordField f;
  if (row < 0 || !Field(&f)) return nullptr;
  TbHandle s = AllSubrecordsHead(f);
  for (int32_t n = 0; s && n < row && size_t(n) < kChainLimit; ++n) s = SubrecordLink(s, kLinkAll);
  return s;
}

bool SubtableRows::RowHoldsRecord(int32_t row) const {
  return (fEntered && row == EnteredRow()) || GetNthSubrecord(GetParent(), row, fSettings.table) != nullptr;
}

int32_t SubtableRows::RowCount() const {
  SubrecordField f;
  if (!Field(&f)) return 0;
  int32_t count = 0;
  // A subrecord being added in place is already linked and is counted; a working copy is not
  // linked and does not add a row.
  for (TbHandle s = AllSubrecordsHead(f); s && size_t(count) < kChainLimit; s = SubrecordLink(s, kLinkAll)) ++count;
  return count;
}

// The pass's rows are walked to once: each row drawn is then found without walking the chain again.
// A form method run for each row may change the chain, so with one each row is walked to afresh.
void SubtableRows::BeginRows(int32_t first, int32_t count) {
  fPassFirst = first;
  fPassRows.clear();
  if (FormWantsEvent(kEventDisplayDetail)) return;
  // With first = 10 and count = 5 the list holds rows 10 to 14, or fewer when the chain ends
  // sooner; LoadRow(12) then takes index 2.
  for (TbHandle s = SubrecordAt(first); s && int32_t(fPassRows.size()) < count; s = SubrecordLink(s, kLinkAll))
    fPassRows.push_back(s);
}

bool SubtableRows::LoadRow(int32_t row) {
  const int32_t inPass = row - fPassFirst;
  // The entered row shows the subrecord being edited, since the chain may still hold the unedited
  // original at that place.
  if (row == EnteredRow() && fEntered) fDrawn = fEntered;
  else fDrawn = inPass >= 0 && size_t(inPass) < fPassRows.size() ? fPassRows[size_t(inPass)] : SubrecordAt(row);
  if (!fDrawn) return false;
  SubrecordField f;
  // The subrecord is made current before the form method runs, so that the method reads this row
  // and not the one drawn before.
  if (Field(&f)) MakeCurrentSubrecord(f, fDrawn);
  if (FormWantsEvent(kEventDisplayDetail)) RunFormMethodForEvent(kEventDisplayDetail);
  return true;
}

void SubtableRows::EndRows() {
  fDrawn = nullptr;
  fPassRows.clear();
}

bool SubtableRows::ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) {
  // The row being drawn comes first, then the entered one, then the selected one. A handle left in
  // fDrawn would therefore hide the entered subrecord, which is why EndRows clears it.
  TbHandle shown = fDrawn ? fDrawn : (fEntered ? fEntered : SubrecordAt(SelectedRow()));
  return shown && ReadFieldOf(fSubtable, shown, object.fieldNumber, value) && value.tag != kLangUndefined;
}

bool SubtableRows::WriteFieldValue(const RuntimeObjectRecord& object, const LangValue& value) {
  fValueRefused = false;
  if (EnteredRow() < 0 || !fEntered) return false;
  std::string reason;
  if (!WriteEnteredSubfield(fSubtable, fEntered, object, value, &reason)) {
    fValueRefused = !reason.empty();
    TellEntryNotice(reason);
    return false;
  }
  fEnteredChanged = true;
  return true;
}

TbHandle SubtableRows::GetFieldDescriptor(int16_t tableIndex) const {
  // The field numbers of the rows' objects count within the subtable, so both 0 and the parent's
  // table number lead to the subtable's descriptor.
  if (tableIndex == 0 || tableIndex == fParentTable) return fSubtable;
  return sousrec::GetFieldDescriptor(tableIndex);
}

std::unique_ptr<FormRecord> SubtableRows::DetailForm() const {
  // Without a named detail form the list form is passed over: with forms List and Input, and List
  // drawing the rows, Input is chosen. When that lookup yields nothing, as when List is the only
  // form, the second one passes over no name.
  const std::string passOver = fSettings.detailForm.empty() ? fSettings.listForm : std::string();
  std::unique_ptr<FormRecord> form = SubtableForm(fSubtable, fParentTable, fSettings.detailForm, passOver);
  return form ? std::move(form) : SubtableForm(fSubtable, fParentTable, std::string(), std::string());
}

bool SubtableRows::EnterSubrecord(TbHandle subrecord) {
  std::unique_ptr<FormRecord> form = DetailForm();
  if (!form) return false;
  SubrecordField f;
  if (Field(&f)) MakeCurrentSubrecord(f, subrecord);
  // The handles kept for drawing are dropped before the entry, which may replace or remove the
  // subrecords they stand for.
  EndRows();
  return EnterSubrecordWithForm(std::move(form), fParentTable, fSubtable, subrecord, true);
}

// In a chain A, B, C, replacing B by X links X to C and A to X; removing B links A to C, and
// removing A makes B the head. When old is not in the chain nothing is touched or marked. Old is
// not freed here: callers do that afterwards, because its link is still read.
void SubtableRows::Relink(const SubrecordField& f, TbHandle old, TbHandle replacement, bool markChanged) {
  const std::vector<TbHandle> chain = Chain();
  const auto at = std::find(chain.begin(), chain.end(), old);
  if (at == chain.end()) return;
  TbHandle next = SubrecordLink(old, kLinkAll);
  TbHandle follow = next;
  if (replacement) {
    SetSubrecordLink(replacement, kLinkAll, next);
    follow = replacement;
  }
  if (at == chain.begin()) SetAllSubrecordsHead(f, follow);
  else SetSubrecordLink(*(at - 1), kLinkAll, follow);
  if (markChanged) MarkCurrentRecordChanged(fParentTable);
  RefreshSubselection(f, replacement ? replacement : next);
}

bool SubtableRows::ModifyRow(int32_t row) {
  // Leaving the entered row may change the chain and uses the same working copy members, so it
  // comes before the chain is read and the copy made.
  if (!LeaveEnteredRow(true)) return false;
  const std::vector<TbHandle> chain = Chain();
  if (row < 0 || size_t(row) >= chain.size() || !Enterable()) return false;
  TbHandle original = chain[size_t(row)];
  fWorkingCopy = CopySubrecord(fSubtable, original);
  if (!fWorkingCopy) return false;
  fEditedSubrecord = original;
  fEditedChain = chain;
  const bool accepted = EnterSubrecord(fWorkingCopy);
  if (accepted) CommitSubrecordEdit();
  else DiscardSubrecordEdit();
  ResetRows();
  // The chain may be shorter after the entry: with row 4 edited and 3 rows left, row 2 is
  // selected, and with none left, -1.
  SelectRow(std::min(row, RowCount() - 1));
  return accepted;
}

// The chains are compared handle by handle in order, so one subrecord added or removed since the
// copy was made prevents the replacement. After a replacement the chain owns the copy and the
// original is freed; forgetting the edit keeps the destructor from freeing that copy.
void SubtableRows::CommitSubrecordEdit() {
  if (!fWorkingCopy) return;
  SubrecordField f;
  // The parent's record may have gone meanwhile: the copy then has no chain to join.
  if (Field(&f) && Chain() == fEditedChain) {
    Relink(f, fEditedSubrecord, fWorkingCopy, true);
    DisposeSubrecordOf(fSubtable, fEditedSubrecord);
  } else {
    DisposeSubrecordOf(fSubtable, fWorkingCopy);
    if (Field(&f)) RefreshSubselection(f, nullptr);
  }
  ForgetSubrecordEdit();
}

void SubtableRows::DiscardSubrecordEdit() {
  if (!fWorkingCopy) return;
  DisposeSubrecordOf(fSubtable, fWorkingCopy);
  SubrecordField f;
  // The copy was the current subrecord during the entry, so the original is made current again, or
  // none when the chain has changed.
  if (Field(&f)) RefreshSubselection(f, Chain() == fEditedChain ? fEditedSubrecord : nullptr);
  ForgetSubrecordEdit();
}

void SubtableRows::ForgetSubrecordEdit() {
  fWorkingCopy = fEditedSubrecord = nullptr;
  fEditedChain.clear();
}

// The parent is not marked changed here, since the new subrecord may still be taken out; callers
// mark it once the entry is accepted.
TbHandle SubtableRows::AppendSubrecord(const SubrecordField& f) {
  TbHandle made = NewSubrecordOf(fSubtable);
  if (!made) return nullptr;
  const std::vector<TbHandle> chain = Chain();
  if (chain.empty()) SetAllSubrecordsHead(f, made);
  else SetSubrecordLink(chain.back(), kLinkAll, made);
  RefreshSubselection(f, made);
  return made;
}

bool SubtableRows::AddRow() {
  SubrecordField f;
  if (!LeaveEnteredRow(true) || !Enterable() || !Field(&f)) return false;
  TbHandle made = AppendSubrecord(f);
  if (!made) return false;
  const bool accepted = EnterSubrecord(made);
  if (accepted) {
    MarkCurrentRecordChanged(fParentTable);
  } else if (Field(&f)) {
    Relink(f, made, nullptr, false);  // nothing was added after all
    DisposeSubrecordOf(fSubtable, made);
  }
  ResetRows();
  if (accepted) SelectRow(RowCount() - 1);
  return accepted;
}

int32_t SubtableRows::DeleteRows(const std::vector<int32_t>& rows) {
  if (!LeaveEnteredRow(true)) return 0;
  const std::vector<TbHandle> chain = Chain();
  std::vector<TbHandle> doomed;
  // Row numbers are turned into handles before the first deletion, since each removal shifts the
  // rows after it: once row 1 of A, B, C is gone, C is row 1 and no longer row 2. Numbers outside
  // the chain are skipped.
  for (int32_t row : rows)
    if (row >= 0 && size_t(row) < chain.size()) doomed.push_back(chain[size_t(row)]);
  EndRows();
  SubrecordField f;
  int32_t deleted = 0;
  for (TbHandle s : doomed) {
    if (!Field(&f)) break;
    Relink(f, s, nullptr, true);
    DisposeSubrecordOf(fSubtable, s);
    ++deleted;
  }
  return deleted;
}

bool SubtableRows::StartEnteredRow(int32_t row, TbHandle subrecord) {
  // Order matters: ShowEnteredRow loads the objects through ReadFieldValue, which must find fDrawn
  // cleared and fEntered set to show this subrecord.
  EndRows();
  fEntered = subrecord;
  fEnteredChanged = false;
  SubrecordField f;
  if (Field(&f)) MakeCurrentSubrecord(f, subrecord);
  ShowEnteredRow(row);
  return true;
}

bool SubtableRows::EnterRowInPlace(int32_t row) {
  if (!AllowsEntryInPlace() || !LeaveEnteredRow(true)) return false;
  const std::vector<TbHandle> chain = Chain();
  if (row < 0 || size_t(row) >= chain.size()) return false;
  fWorkingCopy = CopySubrecord(fSubtable, chain[size_t(row)]);
  if (!fWorkingCopy) return false;
  fEditedSubrecord = chain[size_t(row)];
  fEditedChain = chain;
  return StartEnteredRow(row, fWorkingCopy);
}

bool SubtableRows::AddRowInPlace() {
  SubrecordField f;
  if (!AllowsEntryInPlace() || !LeaveEnteredRow(true) || !Field(&f)) return false;
  TbHandle made = AppendSubrecord(f);
  if (!made) return false;
  // No working copy exists for an added row; this flag tells LeaveEnteredRow to unlink the
  // subrecord itself.
  fAddedInPlace = true;
  return StartEnteredRow(RowCount() - 1, made);
}

// A kept row is no longer one added or changed: what ends it afterwards drops nothing.
bool SubtableRows::ValidateEnteredRecord() {
  if (EnteredRow() < 0) return true;
  auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject());
  // A value still being typed is committed first, so that a change it writes is counted in the
  // test of fEnteredChanged below.
  if (control && !control->CommitEntry(true)) return false;
  if (fAddedInPlace) {
    MarkCurrentRecordChanged(fParentTable);
    fAddedInPlace = false;
  } else if (fEnteredChanged) {
    // The working copy takes its subrecord's place; the row goes on showing it.
    const bool kept = Chain() == fEditedChain;
    // The comparison is made before this call, which relinks the chain and clears fEditedChain.
    CommitSubrecordEdit();
    // When the chain had changed, the commit freed the copy, and fEntered would point to a freed
    // subrecord.
    if (!kept) fEntered = nullptr;
    fEnteredChanged = false;
  }
  return true;
}

bool SubtableRows::LeaveEnteredRow(bool validate) {
  if (EnteredRow() < 0) return true;
  if (!ValidateOrDropEnteredRow(validate)) return false;
  // The focus leaves the row's objects while the subrecord they write is still there.
  SetFocusObject(nullptr, kFocusByCode);
  SubrecordField f;
  // ValidateEnteredRecord clears the flag, so it is still set here only for an added row that was
  // not kept.
  if (fAddedInPlace) {
    if (Field(&f)) {
      Relink(f, fEntered, nullptr, false);  // nothing was added after all
      DisposeSubrecordOf(fSubtable, fEntered);
    }
  } else {
    // Frees a copy that was never changed or was dropped; after a commit there is no copy left and
    // the call returns at once.
    DiscardSubrecordEdit();
  }
  fEntered = nullptr;
  fEnteredChanged = fAddedInPlace = false;
  SetEnteredRow(-1);
  // The rows are counted again because an added one may just have been taken out; 4 rows of height
  // 20 give 80.
  SetContentHeight(RowCount() * RowHeight());
  InvalidateRows();
  return true;
}
