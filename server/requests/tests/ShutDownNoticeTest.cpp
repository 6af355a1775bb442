// The notice that the server will quit reaches a client that asks nothing at once, and a client that
// opens its connection again when it finds it lost takes the notice for what it is: its connection
// stays, with the notice kept for its reader.
#include <chrono>
#include <vector>

#include "app/connection/ClientReconnection.h"
#include "app/network/NetworkOptions.h"
#include "platform/host/HostWaitPoint.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/requests/tests/TestServer.h"
#include "tests/RawPeer.h"

namespace {

std::vector<ReconnectionEvent> gEvents;

// A code no request uses: every client but the asking one is told it has 45 seconds.
constexpr int16_t kAnnounceCode = 63;
void Announce(const uint8_t*, int32_t) {
  QueueNoticeForClients(kReplyShutDownNotice, {45, 0, 0, 0}, CurrentProcessNumber());
  ServerReplyStatus(0);
}
void InstallAnnounce() { SetServerRequestHandler(kAnnounceCode, Announce); }

class ShutDownNotice : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.started); }
  void TearDown() override {
    SetNetworkOption(kNetOptionReconnect, 0);
    EXPECT_EQ(server.Stop(), 0);
  }
  TestServer server{{.prepare = InstallAnnounce}};
};

TEST_F(ShutDownNotice, AnIdleClientIsToldAtOnce) {
  RawPeer idle(server.port), asking(server.port);
  ASSERT_TRUE(idle.Opened() && asking.Opened());
  ASSERT_EQ(idle.LogIn(), 0);
  ASSERT_EQ(asking.LogIn(), 0);
  ASSERT_EQ(asking.Request(kAnnounceCode, {}), 0);
  uint8_t frame[kHeadBytes + 4];
  ASSERT_TRUE(idle.Receive(frame, sizeof frame, 10)) << "without a request of its own";
  int16_t status = 0;
  int32_t length = 0, seconds = 0;
  std::memcpy(&status, frame, 2);
  std::memcpy(&length, frame + 2, 4);
  std::memcpy(&seconds, frame + kHeadBytes, 4);
  EXPECT_EQ(status, kReplyShutDownNotice);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(seconds, 45);
  EXPECT_EQ(idle.Request(kRequestRecordCount, {1, 0}), 0) << "and it is served on";
}

TEST_F(ShutDownNotice, AClientThatReconnectsKeepsItsConnectionAndTheNotice) {
  SetNetworkOption(kNetOptionReconnect, 1);
  gEvents.clear();
  InstallReconnectionNotices({[](ReconnectionEvent e) { gEvents.push_back(e); }});
  TestClient idle, asking;
  ASSERT_EQ(idle.Open(server), 0);
  ASSERT_EQ(asking.Open(server), 0);
  ASSERT_EQ(idle.Session("idle"), 0);
  ASSERT_EQ(asking.Session("asking"), 0);
  ReceivedServerNotices() = {};
  ASSERT_EQ(asking.Send(kAnnounceCode).status, 0);
  // The notice waits on the idle client's connection before its next request goes out.
  int32_t noData = 1;
  ASSERT_EQ(NetWatchConnection(idle.connection.component, idle.connection.connection, &noData), 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (noData != 0 && std::chrono::steady_clock::now() < end) HostWaitForDescriptors(100000000);
  ASSERT_EQ(noData, 0) << "the notice came";
  EXPECT_EQ(idle.Send(kRequestServerClock).status, 0);
  EXPECT_TRUE(gEvents.empty()) << "the connection was not taken for lost";
  EXPECT_TRUE(ReceivedServerNotices().shutDownAnnounced);
  EXPECT_EQ(ReceivedServerNotices().shutDownSeconds, 45);
  EXPECT_EQ(idle.Send(kRequestServerClock).status, 0);
  EXPECT_FALSE(idle.connection.lost);
  InstallReconnectionNotices({});
}

}  // namespace
