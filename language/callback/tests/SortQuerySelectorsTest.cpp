// The sort and query selectors in the server, over a table of typed fields whose records the
// engine writes to a real data file: the criteria after the block in, the selection out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "server/records/QueryCriteria.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// The block with room for its criteria.
struct CriteriaBlock {
  EngineBlock block;
  uint8_t area[2 + 50 * 4] = {};
  void Add(uint8_t lineOperator, int16_t field, uint8_t comparison, const void* value, size_t size) {
    int16_t count;
    std::memcpy(&count, area, 2);
    uint8_t* e = area + 2 + 50 * count;
    e[0] = lineOperator;
    std::memcpy(e + 2, &field, 2);
    e[6] = comparison;
    std::memcpy(e + 8, value, size);
    ++count;
    std::memcpy(area, &count, 2);
  }
};

class SortQuerySelectors : public TypedTableFixture {
 protected:
  void SetUp() override {
    TypedTableFixture::SetUp();
    SetProgramIsServer(true);
    AddRows(60, 7);
    SelectAllRecords(1);
  }
  void TearDown() override {
    SetProgramIsServer(false);
    TypedTableFixture::TearDown();
  }
  std::vector<int32_t> Selected() {
    std::vector<int32_t> records;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) records.push_back(SelectionGetRecord(p, 1));
    return records;
  }
};

TEST_F(SortQuerySelectors, AQueryLeavesTheRecordsThatHoldItsLines) {
  const int32_t number = rows.begin()->second.number;
  const int32_t plain = 500;
  CriteriaBlock query;
  query.block.table = 1;
  query.Add(0, kNumber, kQueryEqual, &number, 4);
  query.Add(kConjunctionOr, kPlain, kQueryGreater, &plain, 4);
  DispatchEngineCallBack(kSelQueryByCriteria, &query.block);
  EXPECT_EQ(query.block.error, 0);
  std::vector<int32_t> expected;
  for (const auto& [record, r] : rows)
    if (r.number == number || r.plain > plain) expected.push_back(record);
  std::vector<int32_t> found = Selected();
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

TEST_F(SortQuerySelectors, AnOrderSortsTheSelectionByItsFieldsAndDirections) {
  CriteriaBlock order;
  order.block.table = 1;
  const uint8_t none[8] = {};
  order.Add(0, kPlain, 5, none, 0);  // 5: descending
  DispatchEngineCallBack(kSelOrderBy, &order.block);
  EXPECT_EQ(order.block.error, 0);
  const std::vector<int32_t> sorted = Selected();
  ASSERT_EQ(sorted.size(), rows.size());
  for (size_t i = 1; i < sorted.size(); ++i)
    EXPECT_GE(rows[sorted[i - 1]].plain, rows[sorted[i]].plain) << "position " << i;
}

TEST_F(SortQuerySelectors, BadCriteriaAreAnsweredAndChangeNothing) {
  const int32_t value = 1;
  const struct {
    int16_t selector;
    int16_t table;
    int16_t field;
    int16_t count;  // entries given; -1 a negative count
    int16_t error;
  } cases[] = {
      {kSelQueryByCriteria, 9, kNumber, 1, kEngineBadTable},
      {kSelQueryByCriteria, 1, 99, 1, kEngineBadField},
      {kSelQueryByCriteria, 1, kNumber, 0, kEngineNotAvailable},
      {kSelOrderBy, 1, kNumber, -1, 0},                     // a negative count does nothing
      {kSelOrderBy, 1, kNumber, 0, kEngineNotAvailable},    // nobody to ask for criteria
  };
  const std::vector<int32_t> before = Selected();
  for (const auto& c : cases) {
    CriteriaBlock block;
    block.block.table = c.table;
    if (c.count > 0) block.Add(0, c.field, kQueryEqual, &value, 4);
    if (c.count < 0) {
      const int16_t negative = -1;
      std::memcpy(block.area, &negative, 2);
    }
    DispatchEngineCallBack(c.selector, &block.block);
    EXPECT_EQ(block.block.error, c.error) << c.selector << " " << c.table << "." << c.field << " " << c.count;
    EXPECT_EQ(Selected(), before) << c.selector;
  }
}

// A client sends its sort and query to the server, once the table is one of its structure's.
TEST(SortQuerySelectorsInAClient, AClientWithoutAStructureRefusesTheTable) {
  for (int16_t selector : {kSelOrderBy, kSelQueryByCriteria}) {
    EngineBlock block;
    block.table = 1;
    DispatchEngineCallBack(selector, &block);
    EXPECT_EQ(block.error, kEngineBadTable) << selector;
  }
}

}  // namespace
