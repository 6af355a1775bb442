// The sorts of a table's selection in a client program against a real server, the call-back's and
// the language's: the criteria reach the server's sort, a Text field sorting as a number field does,
// and a field that holds nothing to compare is refused with the selection left as it was.
#include <cstring>

#include "language/callback/EngineCallBack.h"
#include "language/commands/ClientSearchAccess.h"
#include "language/commands/DatabaseAccess.h"
#include "server/shell/tests/ClientOfTestServer.h"
#include "server/shell/tests/RankedNames.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kTable = 1;
constexpr uint8_t kDescending = 5;

TestServerSettings TextAndNumber() {
  TestServerSettings s;
  s.fieldTypes = {kFieldText, kFieldLong, kFieldPicture};
  return s;
}

class ClientCallBackSort : public ClientOfTestServer {
 protected:
  ClientCallBackSort() : ClientOfTestServer(TextAndNumber()) {}

  void SetUp() override {
    ClientOfTestServer::SetUp();
    MakeRankedNames(kTable);
  }

  // The selection sorted by the call-back on the fields (a negative number: descending); the
  // block's error.
  int16_t SortBy(const std::vector<int16_t>& fields) {
    struct {
      EngineBlock block;
      uint8_t area[2 + 50 * 4] = {};
    } b;
    b.block.table = kTable;
    const int16_t count = int16_t(fields.size());
    std::memcpy(b.area, &count, 2);
    for (size_t i = 0; i < fields.size(); ++i) {
      uint8_t* e = b.area + 2 + 50 * i;
      const int16_t field = int16_t(fields[i] < 0 ? -fields[i] : fields[i]);
      std::memcpy(e + 2, &field, 2);
      e[6] = fields[i] < 0 ? kDescending : 0;
    }
    DispatchEngineCallBack(kSelOrderBy, &b.block);
    return b.block.error;
  }

  // The names of the selection's records in its order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t p = 0; p < SelectionSizeOf(kTable); ++p) {
      const int32_t record = GetSelectionRecordNumber(p, kTable);
      for (size_t r = 0; r < std::size(kRankedNames); ++r)
        if (record == int32_t(r)) names.push_back(kRankedNames[r].name);
    }
    return names;
  }
};

TEST_F(ClientCallBackSort, TheSelectionComesInTheOrderOfTheCriteria) {
  ASSERT_TRUE(RecordsOnClient());
  const std::vector<std::string> byName = {"Atelier Nord", "Hopper Instruments", "Mercier & Fils"};
  const std::vector<std::string> byNameDown = {"Mercier & Fils", "Hopper Instruments", "Atelier Nord"};
  const struct {
    const char* what;
    std::vector<int16_t> fields;
    std::vector<std::string> names;
  } cases[] = {
      {"the text field up", {1}, byName},
      {"the text field down", {-1}, byNameDown},
      {"the number up", {2}, byName},
      {"the number down", {-2}, byNameDown},
      {"the text field, then the number", {1, -2}, byName},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortBy({-2}), 0) << "the order before";
    EXPECT_EQ(SortBy(c.fields), 0) << c.what;
    EXPECT_EQ(Names(), c.names) << c.what;
    // The language's sort of a client takes the same road.
    std::vector<ClientSortKey> keys;
    for (int16_t f : c.fields) keys.push_back({int16_t(f < 0 ? -f : f), kTable, f > 0});
    EXPECT_EQ(SortBy({-2}), 0);
    EXPECT_EQ(ClientSortOnFields(kTable, keys), 0) << c.what << " by the language";
    EXPECT_EQ(Names(), c.names) << c.what << " by the language";
  }
  EXPECT_EQ(SortBy({1}), 0);
  EXPECT_NE(SortBy({3}), 0) << "a picture holds nothing to compare";
  EXPECT_NE(SortBy({2, 3}), 0);
  EXPECT_EQ(Names(), byName) << "the selection as it was";
  EXPECT_EQ(SortBy({-2}), 0) << "the next sort starts afresh";
  EXPECT_EQ(Names(), byNameDown);
}

}  // namespace
