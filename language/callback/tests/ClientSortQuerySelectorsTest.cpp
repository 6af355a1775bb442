// The sort and query selectors in a client: the criteria are checked against the structure here and
// then go to the server through the client database access; without a connection they answer the
// lost-connection error and the engine of this program is not touched.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "server/records/QueryCriteria.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kLostConnection = -10002;

class ClientSortQuerySelectors : public TypedTableFixture {
 protected:
  void SetUp() override {
    TypedTableFixture::SetUp();
    AddRows(20, 3);
    SelectAllRecords(1);
    SetProgramIsServer(false);
  }
  void TearDown() override { TypedTableFixture::TearDown(); }
};

TEST_F(ClientSortQuerySelectors, CriteriaGoToTheServerAfterTheStructureIsChecked) {
  const int32_t value = 1;
  const struct {
    int16_t selector;
    int16_t table;
    int16_t field;
    int16_t count;
    int16_t error;
  } cases[] = {
      {kSelQueryByCriteria, 1, kNumber, 1, kLostConnection},
      {kSelOrderBy, 1, kPlain, 1, kLostConnection},
      {kSelQueryByCriteria, 9, kNumber, 1, kEngineBadTable},
      {kSelQueryByCriteria, 1, 99, 1, kEngineBadField},
      {kSelQueryByCriteria, 1, kNumber, 0, kEngineNotAvailable},
      {kSelOrderBy, 1, kNumber, 0, kEngineNotAvailable},
  };
  const int32_t selected = TableState(1)->selectionCount;
  for (const auto& c : cases) {
    struct {
      EngineBlock block;
      uint8_t area[2 + 50] = {};
    } b;
    b.block.table = c.table;
    if (c.count > 0) {
      std::memcpy(b.area, &c.count, 2);
      std::memcpy(b.area + 2 + 2, &c.field, 2);
      b.area[2 + 6] = kQueryEqual;
      std::memcpy(b.area + 2 + 8, &value, 4);
    }
    DispatchEngineCallBack(c.selector, &b.block);
    EXPECT_EQ(b.block.error, c.error) << c.selector << " " << c.table << "." << c.field << " " << c.count;
  }
  EXPECT_EQ(TableState(1)->selectionCount, selected) << "this program's engine kept its selection";
}

}  // namespace
