// SubtableRows: the list context of a subform over a subtable field of the parent's record: its
// rows are the subrecords of the field in the parent's current record, drawn with a list form of
// the subtable. A row is modified on a working copy in the subtable's input form, which takes the
// subrecord's place in the chain only when accepted; a row is added as a new subrecord at the end
// of the chain, dropped again when its entry is cancelled; rows are deleted after the question.
// Every change marks the parent record changed: the subrecords are saved with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/SubformRecords.h"
#include "language/commands/SubrecordChains.h"

// The value typed into an object of a subtable's form written to the subrecord's field, converted
// to the field's type; false, with the reason when it was refused, when it is not written.
bool WriteEnteredSubfield(TbHandle subtable, TbHandle subrecord, const RuntimeObjectRecord& object,
                          const LangValue& value, std::string* reason);
// What the commands that enter a new or the current subrecord run (the form found among the
// subtable's forms by its name): 1 accepted, 0 cancelled, -1 when no such form may be shown.
int16_t EnterSubrecordWithNamedForm(int16_t table, TbHandle subtable, TbHandle subrecord, const std::string& formName);

class SubtableRows : public sousrec {
 public:
  // settings.table: the subtable field of the parent's table.
  SubtableRows(VFormContext& parent, const SubformSettings& settings);
  ~SubtableRows() override;

  // The list form loaded and its detail area found; false when it cannot be shown.
  bool LoadListForm();
  TbHandle Subtable() const { return fSubtable; }

  int32_t RowCount() const override;
  // The row's subrecord in the parent's current record; the row being added in place holds none yet.
  bool RowHoldsRecord(int32_t row) const override;
  bool ModifyRow(int32_t row) override;
  bool AddRow() override;
  int32_t DeleteRows(const std::vector<int32_t>& rows) override;
  void BeginRows(int32_t first, int32_t count) override;
  bool LoadRow(int32_t row) override;
  void EndRows() override;

  // The detail entry of a modified row ended: accepted, the working copy takes the place of the
  // subrecord it was copied from (freed when the parent's chain changed meanwhile); cancelled, the
  // copy is freed. Either way the subselection is refreshed and the copy forgotten.
  void CommitSubrecordEdit();
  void DiscardSubrecordEdit();

  // A row entered in place edits a working copy of its subrecord, which takes the subrecord's
  // place when the row is left validated and changed; a row added in place is a new subrecord at
  // the chain's end, taken out again when it is left without validation.
  bool EnterRowInPlace(int32_t row) override;
  bool LeaveEnteredRow(bool validate) override;
  // The typed value stored, and the row's subrecord kept: an added one marks the parent changed, a
  // changed copy takes its subrecord's place.
  bool ValidateEnteredRecord() override;
  bool AddRowInPlace() override;

  bool ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) override;
  bool WriteFieldValue(const RuntimeObjectRecord& object, const LangValue& value) override;
  bool LastWriteRefused() const override { return fValueRefused; }
  TbHandle GetFieldDescriptor(int16_t tableIndex) const override;

 private:
  // The field in the parent's current record; false when the parent has no record.
  bool Field(SubrecordField* f) const;
  std::vector<TbHandle> Chain() const;
  // The row's subrecord (null past the chain's end), walked to from the chain's head.
  TbHandle SubrecordAt(int32_t row) const;
  std::unique_ptr<FormRecord> DetailForm() const;
  // The subrecord edited in the detail form; true when the entry was accepted.
  bool EnterSubrecord(TbHandle subrecord);
  // The chain's links around `old` moved to `replacement` (null removes it from the chain).
  void Relink(const SubrecordField& f, TbHandle old, TbHandle replacement, bool markChanged);
  void ForgetSubrecordEdit();
  // A new subrecord linked at the chain's end and made the subselection's current one.
  TbHandle AppendSubrecord(const SubrecordField& f);
  // The row's objects shown on the subrecord, the focus on the first of them.
  bool StartEnteredRow(int32_t row, TbHandle subrecord);

  SubformSettings fSettings;
  int16_t fParentTable;
  TbHandle fSubtable = nullptr;
  TbHandle fDrawn = nullptr;  // the subrecord of the row being drawn
  // While a row is modified: the copy the detail form edits, the subrecord it was copied from and
  // the parent's chain as it was then.
  TbHandle fWorkingCopy = nullptr;
  TbHandle fEditedSubrecord = nullptr;
  std::vector<TbHandle> fEditedChain;
  int32_t fPassFirst = 0;
  std::vector<TbHandle> fPassRows;  // the subrecords of the drawing pass's rows, from fPassFirst
  // The subrecord the row entered in place edits (the working copy, or the one added in place).
  TbHandle fEntered = nullptr;
  bool fEnteredChanged = false;
  bool fAddedInPlace = false;
  bool fValueRefused = false;
};
