/*
 * Answers the same navigation questions for two kinds of record list: a table's selection, through
 * the database access calls, and the chain of subrecords in a field of the current record. The
 * table side keeps no state of its own. The subtable side looks its field up again in every call
 * that needs it and walks the chain from the head, so an index there costs a walk and means
 * nothing without a current parent record. Both kinds are handed out by factories and share one
 * way of numbering the current record.
 */
#include "app/dataentry/VDBTableContext.h"

#include <new>

#include "app/dataentry/TableGroups.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/TableDescriptors.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kDeleteMessage = 65;
constexpr int16_t kDeletionTexts = 154, kSomeNotDeleted = 1;
constexpr int32_t kChainLimit = 1000000;  // a damaged chain that loops ends here

// The subtable field of the table's current record, afresh: false without a current record.
bool SubtableField(int16_t table, int16_t field, SubrecordField* f) {
  if (!HasCurrentRecord(table)) return false;
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.table = table;
  reference.field.field = field;
  int16_t subfield = 0;
  // A subfield other than 0 would mean the reference led to something inside the subtable and not
  // to the field itself.
  return ResolveSubtableField(reference, table, f, &subfield) && subfield == 0;
}

// Index 0 is the head and index 2 follows two links; an index past the chain's end gives null.
TbHandle SubrecordAt(const SubrecordField& f, int32_t index) {
  if (index < 0) return nullptr;
  TbHandle s = AllSubrecordsHead(f);
  for (int32_t n = 0; s && n < index && n < kChainLimit; ++n) s = SubrecordLink(s, kLinkAll);
  return s;
}

// Compares handles, not contents; a null or unchained subrecord gives -1.
int32_t IndexInChain(const SubrecordField& f, TbHandle subrecord) {
  if (!subrecord) return -1;
  int32_t n = 0;
  for (TbHandle s = AllSubrecordsHead(f); s && n < kChainLimit; s = SubrecordLink(s, kLinkAll), ++n)
    if (s == subrecord) return n;
  return -1;
}

}  // namespace

int32_t VDBTableContext_Table::GetRecordCount() const { return SelectionSizeOf(GetTable()); }

int32_t VDBTableContext_Table::GetSelectionStamp() const { return SelectionStampOf(GetTable()); }

TbHandle VDBTableContext_Table::GetCurrentRecord() const { return CurrentRecordBuffer(GetTable()); }

// A position outside the selection reads as none: with 5 records, position 5 gives -1.
int32_t VDBTableContext_Table::GetCurrentIndex() const {
  const int32_t position = SelectionPositionOf(GetTable());
  return position >= 0 && position < GetRecordCount() ? position : -1;
}

// Unloading resets the position to -1, and the new one is taken only if no record is left loaded
// and the index is in range. An index out of range therefore ends with no position.
void VDBTableContext_Table::SetCurrentIndex(int32_t index) {
  if (index == GetCurrentIndex()) return;
  UnloadCurrent(false);
  if (!HasCurrentRecord(GetTable()) && index >= 0 && index < GetRecordCount()) SetSelectionPosition(GetTable(), index);
}

bool VDBTableContext_Table::GoToIndex(int32_t index, bool readOnly) {
  if (index < 0 || index >= GetRecordCount()) return false;
  const int16_t table = GetTable();
  const int32_t record = GetSelectionRecordNumber(index, table);
  // All three must agree: the same index may hold another record after the selection changed, and
  // the position can be set with nothing loaded.
  if (index == GetCurrentIndex() && CurrentRecordOf(table) == record && HasCurrentRecord(table)) return true;
  UnloadCurrentRecord(table);
  const bool loaded = LoadCurrentRecord(record, table, true, readOnly);
  // The position moves even when loading failed, so after a false answer for a valid index the
  // context stands on it without a record.
  SetSelectionPosition(table, index);
  return loaded;
}

// Without keepPosition the selection stays but no index is current.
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

// A record that can't be deleted doesn't stop the others, and the answer is still true. If one of
// three fails, *deleted is 2 and the alert shows; if the only one fails, there is no alert and
// *deleted stays 0.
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
  // Without the test for -1, having no position would count as standing before record 0 and give
  // true.
  return position != -1 && position + 1 < GetRecordCount();
}

int32_t VDBTableContext_SubTable::GetRecordCount() const {
  SubrecordField f;
  return SubtableField(GetTable(), fField, &f) ? CountSubrecords(f) : 0;
}

int32_t VDBTableContext_SubTable::GetSelectionStamp() const {
  SubrecordField f;
  return SubtableField(GetTable(), fField, &f) ? f.state->subselectionCounter : 0;
}

TbHandle VDBTableContext_SubTable::GetCurrentRecord() const {
  SubrecordField f;
  return SubtableField(GetTable(), fField, &f) ? f.state->current : nullptr;
}

int32_t VDBTableContext_SubTable::GetCurrentIndex() const {
  SubrecordField f;
  return SubtableField(GetTable(), fField, &f) ? IndexInChain(f, f.state->current) : -1;
}

// The field is looked up after the unload, so its state is read as the unload left it. An index
// outside the chain finds no target and leaves no subrecord current.
void VDBTableContext_SubTable::SetCurrentIndex(int32_t index) {
  if (index == GetCurrentIndex()) return;
  UnloadCurrent(false);
  SubrecordField f;
  if (!SubtableField(GetTable(), fField, &f)) return;
  TbHandle target = SubrecordAt(f, index);
  if (target != f.state->current) MakeCurrentSubrecord(f, target);
}

// The read-only flag is ignored, since going to a subrecord only makes it current.
bool VDBTableContext_SubTable::GoToIndex(int32_t index, bool) {
  SubrecordField f;
  if (!SubtableField(GetTable(), fField, &f)) return false;
  TbHandle target = SubrecordAt(f, index);
  if (!target) return false;
  if (target != f.state->current) MakeCurrentSubrecord(f, target);
  return true;
}

// The current subrecord is itself the position, so keeping the position means doing nothing.
bool VDBTableContext_SubTable::UnloadCurrent(bool keepPosition) {
  SubrecordField f;
  if (!keepPosition && SubtableField(GetTable(), fField, &f) && f.state->current) MakeCurrentSubrecord(f, nullptr);
  return true;
}

bool VDBTableContext_SubTable::DeleteAt(int32_t index) {
  SubrecordField f;
  if (!SubtableField(GetTable(), fField, &f)) return false;
  TbHandle target = SubrecordAt(f, index);
  if (!target) return true;
  // The next link is read before anything changes. Deleting index 1 of A, B, C links A to C, then
  // clears B's link so that B no longer leads into the kept chain when it is disposed of.
  TbHandle next = SubrecordLink(target, kLinkAll);
  if (index == 0) SetAllSubrecordsHead(f, next);
  else SetSubrecordLink(SubrecordAt(f, index - 1), kLinkAll, next);
  SetSubrecordLink(target, kLinkAll, nullptr);
  DisposeSubrecordOf(f.subtable, target);
  // The subselection is every subrecord again, none current: the deleted one is gone.
  RefreshSubselection(f, nullptr);
  // The subrecords belong to the parent record, so the parent is what has changed.
  MarkCurrentRecordChanged(GetTable());
  return true;
}

bool VDBTableContext_SubTable::HasPrevious() const { return GetCurrentIndex() > 0; }

bool VDBTableContext_SubTable::HasNext() const {
  SubrecordField f;
  // Finding the current subrecord in the chain comes first: it also rules out a null handle before
  // its link is read.
  return SubtableField(GetTable(), fField, &f) && IndexInChain(f, f.state->current) >= 0 &&
         SubrecordLink(f.state->current, kLinkAll) != nullptr;
}

// Answers true even when no record is current, with a null state; GetCurrentRecordSerial then
// gives 0 and does not take the holding table's serial.
bool VDBTableContext_SubTable::GetSubtableLink(SubrecordState** state, int16_t* field) const {
  SubrecordField f;
  *state = SubtableField(GetTable(), fField, &f) ? f.state : nullptr;
  *field = fField;
  return true;
}

// Needs a current record in the holding table. With 3 subrecords the new one is linked after index
// 2; with none it becomes the head.
bool VDBTableContext_SubTable::CreateRecord() {
  SubrecordField f;
  if (!SubtableField(GetTable(), fField, &f)) return false;
  TbHandle made = NewSubrecordOf(f.subtable);
  if (!made) return false;
  const int32_t count = CountSubrecords(f);
  if (count == 0) SetAllSubrecordsHead(f, made);
  else SetSubrecordLink(SubrecordAt(f, count - 1), kLinkAll, made);
  RefreshSubselection(f, made);
  MarkCurrentRecordChanged(GetTable());
  return true;
}

// The caller gets the first reference and ends it with Release. Null can also mean that memory is
// lacking.
VDBTableContext* NewTableContext(int16_t table) {
  if (!IsValidTable(table)) return nullptr;
  return new (std::nothrow) VDBTableContext_Table(table);
}

VDBTableContext* NewTableContext(int16_t table, TbHandle subtable) {
  // Without a descriptor the field count is 0, so the search below never touches it.
  TbHandle descriptor = IsValidTable(table) && subtable ? GetTableDescriptor(table) : nullptr;
  const int16_t fields = descriptor ? DescriptorFieldCount(descriptor) : 0;
  for (int16_t field = 1; field <= fields; ++field)
    if (FieldType(descriptor, field) == kFieldSubtable && DescriptorSubtable(descriptor, field) == subtable)
      return new (std::nothrow) VDBTableContext_SubTable(table, field);
  return nullptr;
}

// A subtable's context answers from its own counter, a table's from its record buffer or record
// number, so serials are only comparable within one context.
int32_t GetCurrentRecordSerial(const VDBTableContext* context) {
  if (!context) return 0;
  SubrecordState* state = nullptr;
  int16_t field = 0;
  if (context->GetSubtableLink(&state, &field)) return state && state->current ? state->currentCounter : 0;
  const int16_t table = context->GetTable();
  if (!HasCurrentRecord(table)) return 0;
  // Record numbers from -3 (a new record) up: 1 and more.
  return RecordsOnClient() ? RecordBufferStamp(table) : CurrentRecordOf(table) + 4;
}
