// A selection's fields read into arrays through the dispatcher, as the toolbox's request asks for
// them, over a real data file: the whole selection, a range, a range beyond the selection, and the
// table and field errors; a field's relation; and the named-set requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VSelectionToArrayRequest.h"

namespace {

// Runs on the typed table in server mode, where the selection can be read directly. Longs and
// Texts unpack one column of an answer and check its element type on the way.
class SelectionToArray : public TypedTableFixture {
 protected:
  void SetUp() override {
    TypedTableFixture::SetUp();
    SetProgramIsServer(true);
  }
  void TearDown() override {
    SetProgramIsServer(false);
    TypedTableFixture::TearDown();
  }
  // The elements of a column of an answer, from element 1.
  static std::vector<int32_t> Longs(TbHandle answer, int16_t column) {
    int16_t tag = 0;
    LangArrayPayload a{};
    EXPECT_TRUE(VSelectionToArrayRequest::GetColumn(answer, column, &tag, &a));
    EXPECT_TRUE(tag == kLangLongArray) << "tag " << tag;
    std::vector<int32_t> out;
    // Element 0 of the array is not part of the result and the count leaves it out, so reading
    // runs from 1 up to and including the count.
    for (int32_t n = 1; n <= a.count; ++n) out.push_back(reinterpret_cast<const int32_t*>(*a.handle)[n]);
    return out;
  }
  static std::vector<std::string> Texts(TbHandle answer, int16_t column) {
    int16_t tag = 0;
    LangArrayPayload a{};
    EXPECT_TRUE(VSelectionToArrayRequest::GetColumn(answer, column, &tag, &a));
    EXPECT_TRUE(tag == kLangTextArray) << "tag " << tag;
    std::vector<std::string> out;
    for (int32_t n = 1; n <= a.count; ++n) {
      // The element is copied out before its text is read. An element without a text handle stands
      // for an empty string.
      const LangTextElement e = reinterpret_cast<const LangTextElement*>(*a.handle)[n];
      out.push_back(e.text ? std::string(*e.text, size_t(e.length)) : std::string());
    }
    return out;
  }
};

TEST_F(SelectionToArray, RangesOfTheSelectionComeBackInSelectionOrder) {
  AddRows(60, 7);
  SelectAllRecords(1);
  std::vector<int32_t> order;
  for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) order.push_back(SelectionGetRecord(p, 1));
  // The selection is reversed so that its order differs from the order of the records. An answer
  // read in record order would then fail.
  std::reverse(order.begin(), order.end());
  ArrayToSelection(1, P(""), 0, int32_t(order.size()), order.data());

  VSelectionToArrayRequest request(1);
  // Field 0 asks for the record numbers. They form the first column, which the checks below use to
  // find the row each other element must match.
  ASSERT_TRUE(request.AddColumn(1, 0));
  ASSERT_TRUE(request.AddColumn(1, kNumber));
  ASSERT_TRUE(request.AddColumn(1, kName));
  // The first position counts from 1, while from and to count from 0. A request for 3 from 5 reads
  // positions 5 to 7, which is from 4 up to but not including 7. A request for 10 from 58 finds
  // only three, 57 to 59. A count of 0 reads everything only when first is 0 too; from position 3
  // it gives an empty answer.
  struct Case {
    int32_t first, count;
    size_t from, to;  // positions from 0 expected, to excluded
  } cases[] = {
      {0, 0, 0, 60},     // 0 reads the whole selection, whatever the count
      {0, 5, 0, 60},
      {1, 60, 0, 60},
      {5, 3, 4, 7},
      {58, 10, 57, 60},  // clipped to the selection
      {61, 4, 60, 60},   // beyond it: empty
      {3, 0, 2, 2},
  };
  for (const Case& c : cases) {
    TbHandle answer = request.Execute(c.first, c.count);
    ASSERT_NE(answer, nullptr) << c.first << " " << c.count;
    EXPECT_EQ(CountResultColumns(answer), 3);
    const std::vector<int32_t> records = Longs(answer, 1);
    const std::vector<int32_t> numbers = Longs(answer, 2);
    const std::vector<std::string> names = Texts(answer, 3);
    ASSERT_EQ(records.size(), c.to - c.from) << c.first << " " << c.count;
    for (size_t n = 0; n < records.size(); ++n) {
      // Row and name are looked up by record number, so this also checks that the three columns
      // stay in step.
      EXPECT_EQ(records[n], order[c.from + n]) << "element " << n + 1;
      EXPECT_EQ(numbers[n], rows[records[n]].number) << "element " << n + 1;
      EXPECT_EQ(names[n], rows[records[n]].name) << "element " << n + 1;
    }
    // The answer belongs to the caller and is disposed in each round, the empty answers included.
    VSelectionToArrayRequest::DisposeResult(answer);
  }
}

TEST_F(SelectionToArray, ABadTableOrFieldAnswersNullAndItsError) {
  AddRows(5, 3);
  SelectAllRecords(1);
  // The main table and the table of a column are checked separately, and each has a bad number
  // here. Fields are bad just past the last one and below 0; 0 itself is valid, as the record
  // number column.
  struct Case {
    int16_t main, table, field, error;
  } cases[] = {
      {9, 1, kNumber, kEngineBadTable},
      {0, 1, kNumber, kEngineBadTable},
      {1, 7, kNumber, kEngineBadTable},
      {1, 1, kFieldCount + 1, kEngineBadField},
      {1, 1, -1, kEngineBadField},
  };
  for (const Case& c : cases) {
    // The request is put together by hand so that bad numbers reach the selector itself: a header
    // whose last value is the number of columns, followed directly by the columns.
    SelectionRequestHeader header{0, 0, c.main, 1};
    SelectionRequestColumn column{c.table, c.field};
    uint8_t request[sizeof header + sizeof column];
    std::memcpy(request, &header, sizeof header);
    std::memcpy(request + sizeof header, &column, sizeof column);
    EngineBlock block;
    // The same slot carries the request in and the answer out. On an error it must come back as 0,
    // so that a caller does not take its own request for a result.
    block.handle = reinterpret_cast<intptr_t>(request);
    VEngine::GetCallBack()(kSelSelectionToArray, &block);
    EXPECT_EQ(block.error, c.error) << c.main << " " << c.table << " " << c.field;
    EXPECT_EQ(block.handle, 0);
  }
  // Table 1 is valid here, yet a request without columns is answered with the error for a bad
  // table.
  SelectionRequestHeader none{0, 0, 1, 0};
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(&none);
  VEngine::GetCallBack()(kSelSelectionToArray, &block);
  EXPECT_EQ(block.error, kEngineBadTable) << "no column";
}

TEST_F(SelectionToArray, AClientWithoutItsConnectionHasNoSelectionToRead) {
  AddRows(5, 3);
  SelectAllRecords(1);
  // The records and the selection are made in server mode first. Only the program kind changes
  // after that, so the null answer comes from being a client and not from an empty table.
  SetProgramIsServer(false);
  VSelectionToArrayRequest request(1);
  ASSERT_TRUE(request.AddColumn(1, kNumber));
  EXPECT_EQ(request.Execute(0, 0), nullptr);
}

TEST_F(SelectionToArray, AFieldAnswersItsRelationAndASubtableFieldNone) {
  TbHandle d = GetTableDescriptor(1);
  // The plain field is related to field 3 of table 2. kNumber is left without a relation and has
  // to answer 0 for both.
  SetFieldWord(d, kPlain, kFieldEntryRelatedTable, 2);
  SetFieldWord(d, kPlain, kFieldEntryRelatedField, 3);
  TbHandle other = GetTableDescriptor(2);
  SetFieldType(other, 4, kFieldSubtable);
  // A descriptor can be given by its table number or, with table 0, by its handle. Table 0 without
  // a handle is an error. The 9s in the error cases are the values set before the call, which have
  // to stay as they were.
  struct Case {
    int16_t table, field;
    intptr_t handle;
    int16_t error;
    intptr_t relatedTable, relatedField;
  } cases[] = {
      {1, kPlain, 0, 0, 2, 3},
      {1, kNumber, 0, 0, 0, 0},
      {0, kPlain, reinterpret_cast<intptr_t>(d), 0, 2, 3},
      {2, 4, 0, 0, 0, 0},
      {0, 1, 0, kEngineBadTable, 9, 9},
      {4, 1, 0, kEngineBadTable, 9, 9},
      {1, kFieldCount + 1, 0, kEngineBadField, 9, 9},
  };
  for (const Case& c : cases) {
    EngineBlock block;
    block.table = c.table;
    block.field = c.field;
    block.handle = c.handle;
    block.first = block.second = block.third = 9;
    VEngine::GetCallBack()(kSelFieldRelationOf, &block);
    EXPECT_EQ(block.error, c.error) << c.table << " " << c.field;
    EXPECT_EQ(block.first, c.relatedTable) << c.table << " " << c.field;
    EXPECT_EQ(block.second, c.relatedField) << c.table << " " << c.field;
    // The third slot is cleared only along with a successful answer, so the error cases do not
    // look at it.
    if (c.error == 0) {
      EXPECT_EQ(block.third, 0);
    }
  }
}

TEST_F(SelectionToArray, ASetIsMadeOfTheSelectionAndMadeTheSelectionAgain) {
  AddRows(30, 5);
  SelectAllRecords(1);
  // Twelve of the thirty records stay selected, so the set can be told apart from the whole table.
  ReduceSelection(1, 12);
  std::vector<int32_t> chosen;
  for (int32_t p = 0; p < 12; ++p) chosen.push_back(SelectionGetRecord(p, 1));
  // Both lists are sorted before they are compared, so the test asks for the same records and not
  // for the same order.
  std::sort(chosen.begin(), chosen.end());

  // One selector does both jobs: a flag of 1 makes the named set from the table's selection, and 0
  // makes the set the selection again.
  auto request = [](int16_t table, uint8_t create, const std::string& name) {
    EngineBlock block;
    block.table = table;
    block.flag = create;
    block.text[0] = uint8_t(name.size());
    std::memcpy(block.text + 1, name.data(), name.size());
    VEngine::GetCallBack()(kSelNamedSetRequest, &block);
    return block.error;
  };
  EXPECT_EQ(request(1, 1, "Chosen"), 0);
  EXPECT_EQ(CountRecordsInSet(P("Chosen")), 12);
  // The selection is widened to all 30 records first, so going back to 12 can only come from the
  // set.
  SelectAllRecords(1);
  ASSERT_EQ(TableState(1)->selectionCount, 30);
  EXPECT_EQ(request(1, 0, "Chosen"), 0);
  std::vector<int32_t> used;
  for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) used.push_back(SelectionGetRecord(p, 1));
  std::sort(used.begin(), used.end());
  EXPECT_EQ(used, chosen) << "the set became the selection";
  EXPECT_EQ(TableState(1)->currentRecord, SelectionGetRecord(TableState(1)->position, 1)) << "its record loaded";

  // The set is asked for under 90 characters and found under the first 80. It holds 12 records
  // because the selection was brought back to those just before.
  const std::string longName(90, 'n');
  EXPECT_EQ(request(1, 1, longName), 0);
  EXPECT_EQ(CountRecordsInSet(P(std::string(80, 'n').c_str())), 12) << "the name is cut to 80 characters";
  for (int16_t bad : {int16_t(0), int16_t(9)}) EXPECT_EQ(request(bad, 1, "Other"), kEngineBadTable) << bad;
  // The table is refused before a set is made, so the name must not exist afterwards.
  EXPECT_EQ(FindNamedSet(P("Other")), nullptr) << "no set made for a bad table";
}

TEST_F(SelectionToArray, WithoutAVirtualStructureTheNumbersStayAsTheyAre) {
  for (int16_t selector : {kSelVirtualToRealTable, kSelVirtualToRealField, kSelRealToVirtualTable,
                           kSelRealToVirtualField}) {
    // 513 does not fit into one byte: cut to its low byte it would come back as 1. The two field
    // numbers thus show that small and large values both pass through whole.
    for (int16_t field : {int16_t(2), int16_t(513)}) {
      EngineBlock block;
      block.table = 1;
      block.field = field;
      VEngine::GetCallBack()(selector, &block);
      EXPECT_EQ(block.error, 0) << selector;
      EXPECT_EQ(block.table, 1) << selector;
      EXPECT_EQ(block.field, field) << selector;
    }
  }
}

}  // namespace
