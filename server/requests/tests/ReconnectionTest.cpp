// Opening a connection again after its server went away, against a real server stopped and started
// again on the same port: with the 'reco' option the next request finds the new server with the
// session it had (the notice shown while it tries), the tables' states are stale afterwards and an
// open transaction is reported lost; without the option, or when the server stays away for the
// time-out, the connection stays lost and every request answers -10002.
#include <chrono>
#include <memory>
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientReconnection.h"
#include "app/network/NetworkOptions.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ProcessTable.h"

namespace {

std::vector<ReconnectionEvent> gEvents;

std::vector<uint8_t> Bytes(const std::string& text) { return Fields().Packed(text).bytes; }

class Reconnection : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    InstallReconnectionNotices({[](ReconnectionEvent e) { gEvents.push_back(e); }});
    server = std::make_unique<TestServer>();
    ASSERT_TRUE(server->started);
  }
  void TearDown() override {
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    SetNetworkOption(kNetOptionReconnect, 0);
    SetServerTimeOut(0);
    InstallReconnectionNotices({});
  }
  // The server stopped, and one started afresh on its port.
  void RestartServer() {
    const uint16_t port = server->port;
    ASSERT_EQ(server->Stop(), 0);
    server.reset();
    TestServerSettings settings;
    settings.port = port;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    ASSERT_EQ(server->port, port);
  }

  std::unique_ptr<TestServer> server;
};

TEST_F(Reconnection, WithTheOptionTheNextRequestFindsTheNewServerWithItsSession) {
  SetNetworkOption(kNetOptionReconnect, 1);
  TestClient client;
  ASSERT_EQ(client.Open(*server), 0);
  ASSERT_EQ(client.Session("Designer"), 0);
  ASSERT_EQ(client.Create(1, "before"), 0);
  ASSERT_EQ(client.Create(1, "before too"), 1);
  RestartServer();
  EXPECT_EQ(client.Create(1, "after"), 0) << "a request of the session, on the new server's empty file";
  EXPECT_FALSE(client.connection.lost);
  EXPECT_EQ(gEvents, (std::vector<ReconnectionEvent>{ReconnectionEvent::kTrying, ReconnectionEvent::kReconnected}));
  EXPECT_EQ(client.Load(1, 0).Contents(), "after");
}

TEST_F(Reconnection, WithoutTheOptionTheConnectionStaysLost) {
  TestClient client;
  ASSERT_EQ(client.Open(*server), 0);
  ASSERT_EQ(client.Session("Designer"), 0);
  ASSERT_EQ(client.Create(1, "before"), 0);
  RestartServer();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(client.Create(1, "after"), kConnectionFailed) << i;
  EXPECT_TRUE(client.connection.lost);
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(Reconnection, AServerThatStaysAwayForTheTimeOutLeavesTheConnectionLost) {
  SetNetworkOption(kNetOptionReconnect, 1);
  SetServerTimeOut(1);
  TestClient client;
  ASSERT_EQ(client.Open(*server), 0);
  ASSERT_EQ(client.Session("Designer"), 0);
  ASSERT_EQ(server->Stop(), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Create(1, "after"), kConnectionFailed);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(900)) << "tried for the time-out";
  EXPECT_LT(waited, std::chrono::seconds(10));
  EXPECT_TRUE(client.connection.lost);
  EXPECT_EQ(gEvents, (std::vector<ReconnectionEvent>{ReconnectionEvent::kTrying, ReconnectionEvent::kFailed}));
  EXPECT_EQ(client.Create(1, "again"), kConnectionFailed) << "a lost connection stays lost";
}

TEST_F(Reconnection, AfterwardsTheTablesAreStaleAndAnOpenTransactionIsReportedLost) {
  SetNetworkOption(kNetOptionReconnect, 1);
  ASSERT_EQ(OpenProcessConnection(server->Address().c_str(), "Designer", ""), 0);
  for (const char* text : {"one", "two", "three"}) {
    ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
    ClientSetCurrentRecordContents(1, Bytes(text));
    ASSERT_EQ(ClientSaveCurrentRecord(1), 0);
    ClientUnloadCurrentRecord(1);
  }
  ASSERT_EQ(ClientSelectAllRecords(1), 3);
  ASSERT_TRUE(ClientGoToSelectedRecord(1, 1));
  ASSERT_EQ(ClientStartTransaction(false), 0);
  RestartServer();
  EXPECT_EQ(ClientRecordsInTable(1), 0) << "the new server's file is empty";
  EXPECT_EQ(gEvents, (std::vector<ReconnectionEvent>{ReconnectionEvent::kTrying, ReconnectionEvent::kReconnected,
                                                      ReconnectionEvent::kTransactionLost}));
  const ClientTableContext* t = ClientTable(1);
  EXPECT_EQ(t->shared.record, kNoRecordNumber) << "no current record";
  EXPECT_FALSE(t->loaded);
  EXPECT_TRUE(t->pages.empty()) << "no page of the old selection";
  EXPECT_EQ(t->shared.count, 0) << "the selection size asked again";
  ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
  ClientSetCurrentRecordContents(1, Bytes("new"));
  EXPECT_EQ(ClientSaveCurrentRecord(1), 0) << "the session goes on outside a transaction";
  EXPECT_EQ(ClientTable(1)->shared.record, 0);
}

}  // namespace
