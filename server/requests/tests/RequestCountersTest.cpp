// The request sender's counters against a real server: every request counted in the total and in
// the process's count, and with the detailed counters the requests and bytes of a window published
// once the window has lasted 181 ticks.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/RequestCounters.h"
#include "app/network/NetworkCounters.h"
#include "language/core/ClientRecords.h"
#include "platform/porting/TbTime.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ProcessTable.h"

namespace {

class SenderCounters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  }
  void TearDown() override {
    SetDetailedCounters(false);
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }
  TestServer server;
};

TEST_F(SenderCounters, EveryRequestCountsAndTheDetailedWindowIsPublished) {
  const uint64_t total = TotalRequestCount();
  const uint64_t own = ProcessRequestCount(CurrentProcessNumber());
  ASSERT_GT(total, 0u) << "opening the connection took requests";
  EXPECT_EQ(ClientRecordsInTable(1), 0);
  EXPECT_EQ(TotalRequestCount(), total + 1);
  EXPECT_EQ(ProcessRequestCount(CurrentProcessNumber()), own + 1);
  EXPECT_EQ(LastRequestWindow().requests, 0u) << "no window while the detailed counters are off";

  SetDetailedCounters(true);
  const uint32_t start = TbTickCount();
  uint64_t sent = 0;
  while (TbTickCount() - start < kCounterWindowTicks + 2) {
    ASSERT_EQ(ClientRecordsInTable(1), 0);
    ++sent;
    usleep(5000);
  }
  const RequestWindow& window = LastRequestWindow();
  EXPECT_GT(window.requests, 0u);
  EXPECT_LE(window.requests, sent);
  EXPECT_GE(window.received, window.requests) << "every reply has bytes";
  EXPECT_GE(window.sent, window.requests) << "every request has bytes";
  EXPECT_EQ(TotalRequestCount(), total + 1 + sent);
}

}  // namespace
