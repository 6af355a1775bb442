// SubformRecords: the list context of a subform during data entry: the rows are the records of a
// related table, its selection in the process, made the records that point to the parent's record
// when the table has a relation to the parent's table. A row is drawn by loading its record
// read-only and drawing the list form's detail objects; a row is modified or added in the table's
// input form (a new one given the parent's key in its relation field), deleted after the question.
// A row whose record another client deleted meanwhile is dropped from the rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/VDBPrefetcher.h"
#include "forms/runtime/FormEntry.h"
#include "forms/runtime/VFormListContext.h"
#include "toolbox/values/LangValue.h"

// sousrec, the subform context: what both kinds of subform rows are as the entry context of their
// list form: its events go to its objects' and form's methods, and it is always in entry.
class sousrec : public VFormListContext, public FormEntryCells {
 public:
  explicit sousrec(VFormContext* parent) : VFormListContext(parent) {}
  FormEntry* GetEntryContext() override { return this; }
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t mode) override;
  bool InEntry() const override { return true; }
  void RequestEnd(int16_t) override {}

 protected:
  // The row entered in place: selected, in view, its objects loaded, the focus on the first of them.
  void ShowEnteredRow(int32_t row);
  // The first step of leaving the entered row: validated when asked (false: refused, the row stays
  // entered), else what was typed in it dropped.
  bool ValidateOrDropEnteredRow(bool validate);
};

class SubformRecords : public sousrec {
 public:
  // settings.table: minus the related table.
  SubformRecords(VFormContext& parent, const SubformSettings& settings);
  ~SubformRecords() override;

  // The list form loaded and its detail area found; false when it cannot be shown.
  bool LoadListForm();

  // The related table, whose fields the rows read.
  int16_t RowTable() const { return fRowTable; }
  // The field of the related table that points to the parent's table (0 none).
  int16_t LinkField() const { return fLinkField; }

  int32_t RowCount() const override;
  bool ModifyRow(int32_t row) override;
  bool AddRow() override;
  int32_t DeleteRows(const std::vector<int32_t>& rows) override;
  void BeginRows(int32_t first, int32_t count) override;
  bool LoadRow(int32_t row) override;
  void EndRows() override;
  // The rows taken again: the related records of the parent's record selected afresh.
  void ReloadRows() override;
  // The row's record loaded for modification and its objects shown in the row, the focus on the
  // first of them; refused for a record another process holds. Leaving it saves a changed record
  // when validating; a refused save keeps the row entered.
  bool EnterRowInPlace(int32_t row) override;
  bool LeaveEnteredRow(bool validate) override;
  // The typed value stored, the mandatory fields filled and a new or changed record saved.
  bool ValidateEnteredRecord() override;
  // A new record given the parent's key, entered in a row after the last; saved when the row is
  // left validated (the rows then taken again), dropped otherwise.
  bool AddRowInPlace() override;

  // The entered row's fields read and write its record; the other rows show the prefetched values.
  bool ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) override;
  bool WriteFieldValue(const RuntimeObjectRecord& object, const LangValue& value) override;

 private:
  bool TableInEntry() const;
  std::unique_ptr<FormRecord> DetailForm() const;
  // The parent's key that the link field holds in the rows; false when the parent has no record.
  bool ParentKey(LangValue* key) const;
  // The new record of the related table given the many-to-one value of its relation to the parent:
  // the parent's key in its link field, the record marked changed.
  void ApplyRelatedValues();

  VFormContext& fParent;
  SubformSettings fSettings;
  int16_t fParentTable;
  int16_t fRowTable = 0;
  int16_t fLinkField = 0;
  int16_t fParentKeyField = 0;
  int16_t fListFormNumber = 0;  // names the rows' learned layout
  // The rows selected while the parent's form opened: that opening's number (0 none), the key (tag
  // and payload), the selection's stamp and the count of subforms' selections then. The loading of
  // the values that follows in the same opening takes them as they are.
  std::string fOpenedKey;
  int32_t fOpenedStamp = 0;
  uint64_t fOpenedAfter = 0;
  uint32_t fOpenedIn = 0;
  bool fNewRow = false;         // the row entered in place is a new record, after the selection's rows
  // One per drawing pass: the rows' records installed from one request.
  std::unique_ptr<VDBPrefetcher> fPrefetcher;
  std::unique_ptr<CurrentPrefetcherScope> fScope;
};

// The rows of a subform's list form: as high as its objects reach and a margin; a subform inside
// the rows emptied, since subforms do not nest.
void SetUpSubformRows(VFormListContext& rows);
// What the subform objects of the forms runtime ask for (SubformServices).
VFormListContext* CreateSubformContext(VFormContext& parent, RuntimeObjectRecord& record);
// The list of the subform that holds the focus: the focus object's own list when it is a subform, else
// the subform list whose row holds the focus object; null otherwise.
VFormListContext* FocusSubformList(VFormContext& entry);
// The list that holds the entry's focus: the subform's (FocusSubformList), else the entry's own
// when it is a list form; null for none.
VFormListContext* EntryCurrentChild(VFormContext& entry);
// An entry action on that list (open, delete, add through the input form or in place, enter the
// current row in place); false when there is no such list or the action did nothing.
bool RunFocusListAction(VFormContext& entry, int16_t action);
