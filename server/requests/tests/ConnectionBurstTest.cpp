// Many clients connecting at once: every one is greeted and served, and once they are idle the
// server's one thread sleeps. Processor time is read from /proc with a bound far from what a server
// that polls its idle connections shows, and loose enough for a loaded machine.
#include "server/requests/tests/TestServer.h"

#include <fcntl.h>

#include <chrono>

#include "tests/RawPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBurst = 300;
constexpr int kIdle = 100;
constexpr int kBoundSeconds = 60;

// A raw client: connected without waiting, then each step sent to all and read from all.
struct Peer {
  int fd = -1;
  bool Send(const void* data, size_t length) const { return send(fd, data, length, MSG_NOSIGNAL) == ssize_t(length); }
  bool Receive(void* data, size_t length) const { return ReceiveWithin(fd, data, length, kBoundSeconds); }
  bool SendRequest(int16_t code, const std::vector<uint8_t>& data) const {
    uint8_t head[kHeadBytes];
    const int32_t length = int32_t(data.size());
    std::memcpy(head, &code, 2);
    std::memcpy(head + 2, &length, 4);
    return Send(head, sizeof head) && (data.empty() || Send(data.data(), data.size()));
  }
  int16_t FinalStatus() const { return FinalReplyStatus(fd, kBoundSeconds); }
};

// Begins every connection before any is greeted; false when one cannot be begun.
bool ConnectAll(uint16_t port, std::vector<Peer>& peers) {
  for (Peer& p : peers) {
    p.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (p.fd < 0 || (connect(p.fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS))
      return false;
  }
  for (Peer& p : peers) fcntl(p.fd, F_SETFL, fcntl(p.fd, F_GETFL) & ~O_NONBLOCK);
  return true;
}

std::vector<uint8_t> SessionBlock() {
  std::vector<uint8_t> block(kSessionBlockBytes, 0);
  block[kSessionUserName] = 5;
  std::memcpy(block.data() + kSessionUserName + 1, "burst", 5);
  return block;
}

TEST(ConnectionBurst, ThreeHundredClientsConnectingAtOnceAreAllGreetedAndServedAndIdleOnesCostNothing) {
  TestServer server;
  ASSERT_TRUE(server.started);
  std::vector<Peer> peers(kBurst);
  ASSERT_TRUE(ConnectAll(server.port, peers));
  int notGreeted = 0;
  for (const Peer& p : peers) {
    int16_t greeting = 0;
    notGreeted += !(p.Receive(&greeting, 2) && greeting == kGreetingAccepted);
  }
  ASSERT_EQ(notGreeted, 0) << "of " << kBurst << " clients connecting at once";

  uint8_t opening[kOpeningBytes] = {};
  const uint32_t stamp = kConnectionStamp;
  std::memcpy(opening, &stamp, 4);
  int notOpened = 0;
  for (const Peer& p : peers) notOpened += !p.Send(opening, sizeof opening);
  for (const Peer& p : peers) {
    uint8_t answer[kOpeningBytes];
    notOpened += !p.Receive(answer, sizeof answer);
  }
  ASSERT_EQ(notOpened, 0) << "byte order agreed with every client";
  int notServed = 0;
  for (const Peer& p : peers) notServed += !p.SendRequest(kRequestSessionUser, SessionBlock());
  for (const Peer& p : peers) notServed += p.FinalStatus() != 0;
  const std::vector<uint8_t> table = {1, 0};
  for (const Peer& p : peers) notServed += !p.SendRequest(kRequestRecordCount, table);
  for (const Peer& p : peers) notServed += p.FinalStatus() != 0;
  ASSERT_EQ(notServed, 0) << "each opened its session and had a request answered";

  // The others leave; a round trip of each one staying shows the server caught up with them.
  for (size_t i = kIdle; i < peers.size(); ++i) close(peers[i].fd);
  peers.resize(kIdle);
  for (const Peer& p : peers) ASSERT_TRUE(p.SendRequest(kRequestRecordCount, table));
  for (const Peer& p : peers) ASSERT_EQ(p.FinalStatus(), 0);

  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  const long before = ProcessorTicks(server.pid);
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(3)) poll(nullptr, 0, 100);  // the interval measured
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double share = double(ProcessorTicks(server.pid) - before) / double(ticksPerSecond) / seconds;
  EXPECT_LT(share, 0.05) << "the server used " << share * 100 << "% of a processor with " << kIdle
                         << " idle clients";
  for (const Peer& p : peers) close(p.fd);
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
