// Commands 260 and 368 over a real data file: every selected record or a range of positions into
// one array per field, in selection order; an inverted range gives empty arrays; a subtable field
// stops the command with nothing filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/commands/DatabaseAccess.h"
#include "language/commands/RecordSavers.h"
#include "language/commands/SelectionArrayCommands.h"
#include "language/core/ArrayValues.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/system/ProgramKind.h"

namespace {

LangValue Array(uint8_t tag) {
  LangValue v;
  v.tag = tag;
  v.array = LangArrayPayload{0, nullptr, 0};
  return v;
}

class SelectionArrayCommands : public TypedTableFixture {
 protected:
  // The engine's road: the commands run as in the server program.
  void SetUp() override {
    SetProgramIsServer(true);
    TypedTableFixture::SetUp();
    AddRows(40, 11);
    SelectAllRecords(1);
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) order.push_back(SelectionGetRecord(p, 1));
    std::reverse(order.begin(), order.end());
    ArrayToSelection(1, P(""), 0, int32_t(order.size()), order.data());
  }
  void TearDown() override {
    for (LangValue* v : {&numbers, &names}) DisposeValue(*v);
    TypedTableFixture::TearDown();
    SetProgramIsServer(false);
  }
  std::vector<FieldArrayPair> Pairs() {
    return {FieldArrayPair{1, kNumber, false, &numbers}, FieldArrayPair{1, kName, false, &names}};
  }
  // The arrays hold positions from to to (from 0, to excluded) of the selection.
  void ExpectPositions(size_t from, size_t to) {
    ASSERT_EQ(+numbers.array.count, int32_t(to - from));
    ASSERT_EQ(+names.array.count, int32_t(to - from));
    for (size_t n = 1; n <= to - from; ++n) {
      const TypedRow& row = rows[order[from + n - 1]];
      EXPECT_EQ(reinterpret_cast<const int32_t*>(*numbers.array.handle)[n], row.number) << "element " << n;
      const LangTextElement e = reinterpret_cast<const LangTextElement*>(*names.array.handle)[n];
      EXPECT_EQ(e.text ? std::string(*e.text, size_t(e.length)) : std::string(), row.name) << "element " << n;
    }
  }

  std::vector<int32_t> order;
  LangValue numbers = Array(kLangLongArray);
  LangValue names = Array(kLangTextArray);
};

TEST_F(SelectionArrayCommands, EverySelectedRecordFillsTheArrays) {
  CritArrayReport report;
  EXPECT_EQ(CmdSelectionToArrays(Pairs(), &report), 0);
  EXPECT_EQ(report.message, 0);
  ExpectPositions(0, 40);
}

TEST_F(SelectionArrayCommands, ARangeOfPositionsFillsTheArrays) {
  struct Case {
    int32_t first, last;
    size_t from, to;
  } cases[] = {{1, 40, 0, 40}, {5, 9, 4, 9}, {5, 5, 4, 5}, {5, 3, 0, 0}, {38, 99, 37, 40}, {0, 2, 0, 2}, {41, 50, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.last));
    CritArrayReport report;
    EXPECT_EQ(CmdSelectionRangeToArrays(c.first, c.last, Pairs(), &report), 0);
    ExpectPositions(c.from, c.to);
  }
}

TEST_F(SelectionArrayCommands, ASubtableFieldOrAReferenceIntoOneStopsTheCommandWithNothingFilled) {
  ASSERT_EQ(CmdSelectionRangeToArrays(1, 3, Pairs(), nullptr), 0);
  SetFieldType(GetTableDescriptor(1), kPlain, kFieldSubtable);
  LangValue plain = Array(kLangLongArray);
  const std::vector<FieldArrayPair> subtable = {FieldArrayPair{1, kNumber, false, &numbers},
                                                FieldArrayPair{1, kPlain, false, &plain}};
  const std::vector<FieldArrayPair> inside = {FieldArrayPair{1, kNumber, false, &numbers},
                                              FieldArrayPair{2, 1, true, &plain}};
  for (const auto* pairs : {&subtable, &inside}) {
    EXPECT_EQ(CmdSelectionToArrays(*pairs, nullptr), kSelectionArraysBadField);
    EXPECT_EQ(CmdSelectionRangeToArrays(1, 10, *pairs, nullptr), kSelectionArraysBadField);
    ExpectPositions(0, 3);
  }
  DisposeValue(plain);
}

TEST_F(SelectionArrayCommands, TheCriteriaArrayKeepsOneLinePerPair) {
  ACVCritArray lines;
  LangValue fixed;
  ASSERT_TRUE(DeclareArray(fixed, kLangStringArray, 2, true, 15, true));
  lines.AddValueLineByNumber(&numbers, 1, kNumber);
  lines.AddValueLineByNumber(&fixed, 1, kCode);
  ASSERT_EQ(lines.CountLines(), 2);
  EXPECT_EQ(lines.Line(0).arrayKind, kLangLongArray);
  EXPECT_EQ(lines.Line(0).stringWidth, 0);
  EXPECT_EQ(lines.Line(1).field, kCode);
  EXPECT_EQ(lines.Line(1).arrayKind, kLangStringArray);
  EXPECT_EQ(lines.Line(1).stringWidth, 15);
  ACVCritArray quietLines(1);
  quietLines.AddValueLineByNumber(&numbers, 0, kNumber);
  EXPECT_EQ(quietLines.Line(0).table, 1) << "a line naming no table takes the owner table";
  EXPECT_EQ(quietLines.TransferTable(), 1);
  EXPECT_FALSE(quietLines.CopyRangeToArrays(9, 0, 5, true));
  EXPECT_EQ(quietLines.Report().message, 0);
  EXPECT_FALSE(lines.CopyRangeToArrays(9, 0, 5, false));
  EXPECT_EQ(lines.Report().message, 87) << "a fetch error is reported with message 87";
  DisposeValue(fixed);
}

}  // namespace

namespace {

// In the server program the record a method is editing is set aside while the transfer loads the
// selection's records: afterwards it is the current record again, with what was typed into it and
// its lock, and the transfer's arrays are those of the stored records.
TEST_F(SelectionArrayCommands, TheRecordBeingEditedIsSetAsideForTheTransferAndIsCurrentAfterIt) {
  const int32_t edited = order[3];
  ASSERT_TRUE(LoadCurrentRecord(edited, 1));
  LangValue typed;
  typed.tag = kLangLong;
  typed.longValue = 987654;
  ASSERT_TRUE(WriteCurrentField(1, kNumber, typed));
  MarkCurrentRecordChanged(1);
  CritArrayReport report;
  EXPECT_EQ(CmdSelectionToArrays(Pairs(), &report), 0);
  ExpectPositions(0, 40);
  EXPECT_EQ(CurrentRecordOf(1), edited);
  EXPECT_TRUE(CurrentRecordModified(1));
  EXPECT_FALSE(CurrentRecordReadOnly(1)) << "its lock is the process's again";
  LangValue now;
  ASSERT_TRUE(ReadCurrentField(1, kNumber, now));
  EXPECT_EQ(+now.longValue, 987654) << "what was typed is kept";
  UnloadCurrentRecord(1);
  EXPECT_EQ(CurrentRecordOf(1), kNoRecord);
  // Without a current record there is nothing to set aside, and none is current after.
  EXPECT_EQ(CmdSelectionToArrays(Pairs(), &report), 0);
  EXPECT_EQ(CurrentRecordOf(1), kNoRecord);
}

// The current subrecord of a subtable field of the record set aside is the field's again after
// other records were loaded and made their own subrecord states.
TEST_F(SelectionArrayCommands, TheSetAsideRecordKeepsTheCurrentSubrecordOfItsSubtableField) {
  ASSERT_TRUE(LoadCurrentRecord(order[0], 1));
  TbHandle buffer = CurrentRecordBuffer(1);
  ASSERT_NE(buffer, nullptr);
  TbHandle descriptor = GetTableDescriptor(1);
  const uint8_t plainType = FieldType(descriptor, kPlain);
  SetFieldType(descriptor, kPlain, kFieldSubtable);
  TbHandle subtable = NewTableDescriptor(0, 1);
  SetDescriptorSubtable(descriptor, kPlain, subtable);
  TbHandle subrecord = TbNewHandle(4);
  const std::pair<intptr_t, int16_t> key{1, kPlain};
  SubrecordState& state = CommandState().subrecords[key];
  state.owner = buffer;
  state.current = subrecord;
  state.subselection = subrecord;
  {
    EditedRecordSaver saver(1);
    ASSERT_TRUE(saver.HoldsRecord());
    EXPECT_EQ(CurrentRecordOf(1), kNoRecord) << "set aside";
    EXPECT_EQ(CommandState().subrecords[key].current, nullptr) << "its subrecord taken out";
    // Another record's state takes the field's place meanwhile.
    CommandState().subrecords[key] = SubrecordState{};
    saver.Restore();
  }
  const SubrecordState& back = CommandState().subrecords[key];
  EXPECT_EQ(back.owner, buffer);
  EXPECT_EQ(back.current, subrecord);
  EXPECT_EQ(CurrentRecordOf(1), order[0]);
  SetDescriptorSubtable(descriptor, kPlain, nullptr);
  TbDisposeHandle(subtable);
  SetFieldType(descriptor, kPlain, plainType);
  CommandState().subrecords.clear();
  TbDisposeHandle(subrecord);
  UnloadCurrentRecord(1);
}

}  // namespace
