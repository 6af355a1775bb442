// A client's related selections over a long selection, against a real server whose every update of
// the gauge reaches the client: the call-back's selectors follow the server's work with the progress
// display of their text (22 along a field, 23 between tables) and the total of the source
// selection; a stop asked on the display ends the server's work with -1 and leaves the client's
// tables as they were.
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/ClientRecordServices.h"
#include "server/requests/ServerReplyProgress.h"
#include "server/requests/tests/RecordingProgressDisplay.h"
#include "server/requests/tests/RelatedTables.h"
#include "server/shell/tests/RelatedClientFixture.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

using namespace related_tables;

constexpr int32_t kLongSelection = 240000;

class RelatedSelectionProgressOnAClient : public RelatedClientFixture {
 protected:
  RelatedSelectionProgressOnAClient() : RelatedClientFixture({.prepare = EveryUpdate}) {}
  void TearDown() override {
    InstallServerProgressDisplay({});
    RelatedClientFixture::TearDown();
  }

  // The people's selection on the server made of every person again and again.
  static void SelectManyPeople() {
    std::vector<uint8_t> block(2 + kSelectionNameBytes + 2 + 4 + 4 * size_t(kLongSelection), 0);
    const int16_t table = kPeople;
    std::memcpy(block.data(), &table, 2);
    std::memcpy(block.data() + 2 + kSelectionNameBytes + 2, &kLongSelection, 4);
    for (int32_t i = 0; i < kLongSelection; ++i) {
      const int32_t person = i % kPersons;
      std::memcpy(block.data() + 2 + kSelectionNameBytes + 6 + 4 * size_t(i), &person, 4);
    }
    ASSERT_EQ(Installed<ClientRecordServices>().request(kRequestRecordNumbersToSelection, block.data(),
                                                        int32_t(block.size()), nullptr),
              0);
    ASSERT_TRUE(ClientRefreshSelectionInfo());
  }
  static EngineBlock Call(int16_t selector, int16_t table, int16_t second) {
    EngineBlock block;
    block.table = table;
    block.field = second;
    DispatchEngineCallBack(selector, &block);
    return block;
  }

  static void EveryUpdate() { SetNetworkGaugeInterval(0); }
};

TEST_F(RelatedSelectionProgressOnAClient, TheSelectorsShowTheServersProgressWithTheirTexts) {
  struct Case {
    const char* what;
    int16_t selector;
    int16_t second;
    int16_t message;
  };
  const Case cases[] = {
      {"along the city field", kSelRelateOneSelection, kCity, 22},
      {"people to cities", kSelRelateSelection, kCities, 23},
  };
  for (const Case& c : cases) {
    SelectManyPeople();
    InstallRecordingDisplay(false);
    const EngineBlock block = Call(c.selector, kPeople, c.second);
    EXPECT_EQ(block.error, 0) << c.what;
    EXPECT_EQ(Shown().messages, std::vector<int16_t>{c.message}) << c.what;
    EXPECT_EQ(Shown().totals, std::vector<int32_t>{kLongSelection}) << c.what;
    EXPECT_FALSE(Shown().positions.empty()) << c.what;
    EXPECT_EQ(ClientTable(kCities)->shared.count, kCityCount) << c.what << ": every city has its people";
  }
}

TEST_F(RelatedSelectionProgressOnAClient, AStopEndsTheServersWorkAndLeavesTheTables) {
  SelectManyPeople();
  const std::vector<int32_t> cities = {2};
  std::vector<uint8_t> block(2 + kSelectionNameBytes + 2 + 4 + 4, 0);
  const int16_t table = kCities;
  const int32_t one = 1;
  std::memcpy(block.data(), &table, 2);
  std::memcpy(block.data() + 2 + kSelectionNameBytes + 2, &one, 4);
  std::memcpy(block.data() + 2 + kSelectionNameBytes + 6, &cities[0], 4);
  ASSERT_EQ(Installed<ClientRecordServices>().request(kRequestRecordNumbersToSelection, block.data(),
                                                      int32_t(block.size()), nullptr),
            0);
  ASSERT_TRUE(ClientRefreshSelectionInfo());
  InstallRecordingDisplay(true);
  const EngineBlock stopped = Call(kSelRelateSelection, kPeople, kCities);
  EXPECT_EQ(stopped.error, kOperationStopped);
  EXPECT_EQ(stopped.flag, 0) << "the operation did not complete";
  EXPECT_EQ(ClientTable(kCities)->shared.count, 1);
  EXPECT_EQ(ClientSelectionRecordNumber(0, kCities), 2) << "the server's selection is left too";
}

}  // namespace
