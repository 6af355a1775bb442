// Peers that connect and never log in, and peers that stall in the middle of a request, cannot shut
// a real client out: the server raises its descriptor limit, keeps a reserve, makes the longest
// waiting connection without a session give way, closes silent ones after the login's idle time,
// cuts off a request body that stops coming, and counts its request buffers per connection.
#include "server/requests/tests/TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "server/requests/ClientAdmission.h"
#include "tests/RawPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A socket connected without waiting from the local address given, never read from.
int SilentPeer(uint16_t port, const std::string& from) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

// The server starts with a soft limit of 64 descriptors and a hard one of 256.
constexpr int kServerHardLimit = 256;
void LowDescriptorLimit() {
  rlimit low{64, kServerHardLimit};
  setrlimit(RLIMIT_NOFILE, &low);
}

// The descriptors the process has open now.
int OpenDescriptors(pid_t pid) {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator i("/proc/" + std::to_string(pid) + "/fd", error), end; !error && i != end;
       i.increment(error))
    ++count;
  return count;
}

// Whether the server has closed the connection by now (its greeting read past).
bool ClosedAlready(int fd) {
  uint8_t scrap[256];
  for (;;) {
    const ssize_t n = recv(fd, scrap, sizeof scrap, MSG_DONTWAIT);
    if (n == 0) return true;
    if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

TEST(ClientAdmission, ARealClientLogsInPastMoreSilentPeersThanTheServerHasDescriptors) {
  constexpr int kAddresses = 30, kPerAddress = 20;  // under the cap of each address: 600 in all
  ASSERT_GT(RaiseDescriptorLimit(), kAddresses * kPerAddress + 100) << "this test's own peers need descriptors";
  TestServerSettings settings;
  settings.prepare = LowDescriptorLimit;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  std::vector<int> silent;
  int most = 0;  // descriptors the server held at once, as far as seen
  for (int a = 0; a < kAddresses; ++a) {
    for (int k = 0; k < kPerAddress; ++k) {
      const int fd = SilentPeer(server.port, "127.0.1." + std::to_string(a + 1));
      ASSERT_GE(fd, 0) << "silent peer " << silent.size();
      silent.push_back(fd);
    }
    most = std::max(most, OpenDescriptors(server.pid));
  }
  for (const auto end = Clock::now() + std::chrono::milliseconds(500); Clock::now() < end;)
    most = std::max(most, OpenDescriptors(server.pid));
  EXPECT_LT(most, kServerHardLimit - kReservedDescriptors / 2) << "the descriptors kept for the files stay free";
  const auto start = Clock::now();
  RawPeer client(server.port);
  ASSERT_TRUE(client.Opened()) << "greeted behind " << silent.size() << " silent peers";
  EXPECT_EQ(client.LogIn(), 0);
  EXPECT_EQ(client.Request(kRequestRecordCount, {1, 0}), 0) << "and served";
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_LT(seconds, 10.0) << "the login took " << seconds << " s";
  int closed = 0;
  for (int fd : silent) closed += ClosedAlready(fd) ? 1 : 0;
  EXPECT_GT(closed, 0) << "the oldest silent peers made room";
  for (int fd : silent) close(fd);
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ClientAdmission, FromOneAddressOnlySoManyConnectionsWaitForTheirLogin) {
  constexpr int kPeers = kMostConnectionsBeforeLoginPerAddress + 16;
  ASSERT_GT(RaiseDescriptorLimit(), kPeers + 100) << "this test's own peers need descriptors";
  TestServer server;
  ASSERT_TRUE(server.started);
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (int i = 0; i < kPeers; ++i) {
    peers.push_back(std::make_unique<RawPeer>(server.port, "127.0.0.3"));
    ASSERT_TRUE(peers.back()->Greeted()) << "peer " << i;
  }
  int closed = 0;
  for (int i = 0; i < kPeers - kMostConnectionsBeforeLoginPerAddress; ++i) closed += peers[size_t(i)]->ClosedByServer(10);
  EXPECT_EQ(closed, kPeers - kMostConnectionsBeforeLoginPerAddress) << "the oldest gave way to the newest";
  RawPeer other(server.port, "127.0.0.4");
  ASSERT_TRUE(other.Opened()) << "another address is not held back";
  EXPECT_EQ(other.LogIn(), 0);
  EXPECT_EQ(server.Stop(), 0);
}

void ShortLimits() { SetConnectionTimeLimits(300, 300); }

TEST(ClientAdmission, ASilentConnectionIsClosedBeforeItsLoginButNotAfter) {
  TestServerSettings settings;
  settings.prepare = ShortLimits;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  RawPeer greetedOnly(server.port), opened(server.port), loggedIn(server.port);
  ASSERT_TRUE(greetedOnly.Greeted());
  ASSERT_TRUE(opened.Opened());
  ASSERT_TRUE(loggedIn.Opened());
  ASSERT_EQ(loggedIn.LogIn(), 0);
  EXPECT_TRUE(greetedOnly.ClosedByServer(10)) << "a peer that never sends its opening";
  EXPECT_TRUE(opened.ClosedByServer(10)) << "a peer that opened and never logs in";
  EXPECT_FALSE(loggedIn.ClosedByServer(1)) << "a client with its session stays idle as long as it likes";
  EXPECT_EQ(loggedIn.Request(kRequestRecordCount, {1, 0}), 0);
  EXPECT_EQ(server.Stop(), 0);
}

// A logged-in peer that announces a request of the largest size and sends `sent` bytes of it.
std::unique_ptr<RawPeer> StalledPeer(uint16_t port, size_t sent) {
  auto peer = std::make_unique<RawPeer>(port);
  if (!peer->Opened() || peer->LogIn() != 0 || !peer->SendHead(kRequestRecordCount, kMaxRequestBytes)) return nullptr;
  const std::vector<uint8_t> piece(1 << 20, 0);
  for (size_t at = 0; at < sent; at += piece.size())
    if (!peer->Send(piece.data(), piece.size())) return nullptr;
  return peer;
}

TEST(ClientAdmission, PeersStallingInLargeRequestsLeaveOtherLoginsAnswered) {
  TestServer server;
  ASSERT_TRUE(server.started);
  auto first = StalledPeer(server.port, 40u << 20);
  auto second = StalledPeer(server.port, 40u << 20);
  ASSERT_TRUE(first && second);
  // A round trip on another connection shows the server took what the two sent.
  RawPeer witness(server.port);
  ASSERT_TRUE(witness.Opened());
  ASSERT_EQ(witness.LogIn(), 0);
  for (int i = 0; i < 5; ++i) {
    RawPeer client(server.port);
    ASSERT_TRUE(client.Opened());
    EXPECT_EQ(client.LogIn(), 0) << "login " << i << " while two requests of 64 MB stall";
    EXPECT_EQ(client.Request(kRequestRecordCount, {1, 0}), 0);
  }
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ClientAdmission, ARequestWhoseBytesStopComingEndsItsConnection) {
  TestServerSettings settings;
  settings.prepare = ShortLimits;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  auto stalled = StalledPeer(server.port, 1u << 20);
  ASSERT_TRUE(stalled);
  EXPECT_TRUE(stalled->ClosedByServer(10)) << "its buffer given back with the connection";
  RawPeer headOnly(server.port);
  ASSERT_TRUE(headOnly.Opened());
  ASSERT_EQ(headOnly.LogIn(), 0);
  ASSERT_TRUE(headOnly.Send("\x01\x00", 2)) << "two bytes of a head";
  EXPECT_TRUE(headOnly.ClosedByServer(10));
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
