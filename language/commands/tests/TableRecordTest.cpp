// A table's current record replaced by another one of its selection, or by none, over a real data
// file: the position follows the record only when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "language/commands/DatabaseAccess.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/system/ProgramKind.h"

namespace {

class TableRecord : public TypedTableFixture {
 protected:
  void SetUp() override {
    SetProgramIsServer(true);
    TypedTableFixture::SetUp();
    AddRows(12, 5);
    SelectAllRecords(1);
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) order.push_back(SelectionGetRecord(p, 1));
    std::reverse(order.begin(), order.end());
    ArrayToSelection(1, P(""), 0, int32_t(order.size()), order.data());
  }
  void TearDown() override {
    UnloadCurrentRecord(1);
    TypedTableFixture::TearDown();
    SetProgramIsServer(false);
  }
  std::vector<int32_t> order;  // the selection: the records in reverse order
};

TEST_F(TableRecord, ReplacesTheCurrentRecordAndMovesThePositionOnlyWhenAsked) {
  struct Case {
    int position;  // of the record asked for in the selection; -1 none
    bool refresh;
    int32_t positionAfter;  // -2: the position before the call is kept
  };
  const Case cases[] = {
      {4, false, -2}, {4, true, 4}, {0, true, 0}, {11, true, 11}, {-1, false, -2}, {-1, true, -1},
  };
  for (const Case& c : cases) {
    SetSelectionPosition(1, 7);
    ASSERT_TRUE(LoadCurrentRecord(order[7], 1));
    const int32_t record = c.position < 0 ? -1 : order[size_t(c.position)];
    EXPECT_TRUE(LoadTableRecord(record, 1, c.refresh)) << c.position;
    EXPECT_EQ(CurrentRecordOf(1), c.position < 0 ? kNoRecord : record) << c.position;
    EXPECT_EQ(SelectionPositionOf(1), c.positionAfter == -2 ? 7 : c.positionAfter) << c.position << c.refresh;
  }
}

TEST_F(TableRecord, ARecordOutsideTheSelectionLoadsWithThePositionBeforeTheFirst) {
  const int32_t outside = order.back();
  ArrayToSelection(1, P(""), 0, int32_t(order.size() - 1), order.data());
  SetSelectionPosition(1, 2);
  EXPECT_TRUE(LoadTableRecord(outside, 1, true));
  EXPECT_EQ(CurrentRecordOf(1), outside);
  EXPECT_EQ(SelectionPositionOf(1), -1);
}

TEST_F(TableRecord, ARecordThatCannotLoadLeavesNoneCurrent) {
  ASSERT_TRUE(LoadCurrentRecord(order[0], 1));
  EXPECT_FALSE(LoadTableRecord(RecordNumberBound(1) + 5, 1, false));
  EXPECT_EQ(CurrentRecordOf(1), kNoRecord);
}

}  // namespace
