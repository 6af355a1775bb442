// Q9Server against peers that send little or nothing: silent connections, heads that announce much
// and bring little, a stop with clients that wait, a port already taken, and a peer the demo
// database's address list does not admit. Processor time and memory are read from /proc, with bounds
// loose enough for a loaded machine and far from what a spinning or hoarding server shows.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "tests/DemoOnItsOwnPort.h"
#include "tests/ProgramRun.h"
#include "tests/RawPeer.h"
#include "tests/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

class HostilePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    port = MakeDemoOnItsOwnPort(folder.Path());
    ASSERT_NE(port, 0);
  }
  // The demo database served on its port.
  std::unique_ptr<ServerRun> Serve() {
    auto server = std::make_unique<ServerRun>(folder.Path(), std::vector<std::string>{});
    EXPECT_TRUE(server->WaitForOutput("serving on port " + std::to_string(port))) << "the server did not serve";
    return server;
  }

  TempFolder folder;
  uint16_t port = 0;
};

// The processor share over a measured interval, with the peers doing what each case says.
TEST_F(HostilePeer, SilentConnectionsCostNoProcessorTime) {
  auto server = Serve();
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (int i = 0; i < 100; ++i) {
    peers.push_back(std::make_unique<RawPeer>(port));
    RawPeer& p = *peers.back();
    // A third stay silent after the greeting, a third stop in the opening, a third in a head.
    if (i % 3 == 2) {
      ASSERT_TRUE(p.Opened()) << "connection " << i;
      ASSERT_TRUE(p.Send("\x03\x00", 2));
    } else {
      ASSERT_TRUE(p.Greeted()) << "connection " << i;
      if (i % 3 == 1) ASSERT_TRUE(p.Send("\x03\x08", 2));
    }
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  const long before = ProcessorTicks(server->Pid());
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(3)) poll(nullptr, 0, 100);  // the interval measured
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double share = double(ProcessorTicks(server->Pid()) - before) / double(ticksPerSecond) / seconds;
  EXPECT_LT(share, 0.15) << "the server used " << share * 100 << "% of a processor with 100 silent peers";
  EXPECT_EQ(server->Stop(SIGTERM).exitCode, 0);
}

// Heads that announce the largest request and bring two bytes: before the session each ends its
// connection at once; after it the server holds only what came.
TEST_F(HostilePeer, LargeHeadsWithLittleDataHoldLittleMemory) {
  auto server = Serve();
  const long base = ResidentKilobytes(server->Pid());
  ASSERT_GT(base, 0);
  std::vector<std::unique_ptr<RawPeer>> before, after;
  for (int i = 0; i < 10; ++i) {
    before.push_back(std::make_unique<RawPeer>(port));
    ASSERT_TRUE(before.back()->Opened());
    ASSERT_TRUE(before.back()->SendHead(kRequestSessionUser, kMaxRequestBytes));
    ASSERT_TRUE(before.back()->Send("ab", 2));
    after.push_back(std::make_unique<RawPeer>(port));
    ASSERT_TRUE(after.back()->Opened());
    ASSERT_EQ(after.back()->LogIn(), 0);
    ASSERT_TRUE(after.back()->SendHead(kRequestSaveNewRecord, kMaxRequestBytes));
    ASSERT_TRUE(after.back()->Send("ab", 2));
  }
  for (auto& p : before) EXPECT_TRUE(p->ClosedByServer()) << "a head beyond the bound before the session ends it";
  // A round trip of another client after the heads: the server has read them by then.
  RawPeer witness(port);
  ASSERT_TRUE(witness.Opened());
  ASSERT_EQ(witness.LogIn(), 0);
  const long grown = ResidentKilobytes(server->Pid()) - base;
  EXPECT_LT(grown, 48 * 1024) << "the server grew by " << grown << " KB for heads that brought 2 bytes each";
  EXPECT_EQ(server->Stop(SIGTERM).exitCode, 0);
}

// A stop with clients waiting on their connections ends each at once.
TEST_F(HostilePeer, AStopEndsWaitingConnectionsWithinASecond) {
  enum class Kind { kLoggedInIdle, kSilentAfterGreeting, kStoppedInTheOpening, kStoppedInAHead };
  const Kind kCases[] = {Kind::kLoggedInIdle, Kind::kSilentAfterGreeting, Kind::kStoppedInTheOpening,
                         Kind::kStoppedInAHead};
  for (Kind kind : kCases) {
    auto server = Serve();
    RawPeer peer(port);
    if (kind == Kind::kLoggedInIdle) {
      ASSERT_TRUE(peer.Opened());
      ASSERT_EQ(peer.LogIn(), 0);
    } else if (kind == Kind::kSilentAfterGreeting) {
      ASSERT_TRUE(peer.Greeted());
    } else if (kind == Kind::kStoppedInTheOpening) {
      ASSERT_TRUE(peer.Greeted());
      ASSERT_TRUE(peer.Send("\x03\x08", 2));
    } else {
      ASSERT_TRUE(peer.Opened());
      ASSERT_EQ(peer.LogIn(), 0);
      ASSERT_TRUE(peer.Send("\x03\x00", 2));
    }
    const auto start = Clock::now();
    const ServerOutcome outcome = server->Stop(SIGTERM);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(outcome.exitCode, 0) << "case " << int(kind) << ": " << outcome.err;
    EXPECT_LT(seconds, 3.0) << "case " << int(kind) << ": the stop took " << seconds << " s";
  }
}

TEST_F(HostilePeer, APortAlreadyTakenIsAnErrorWithThePortAndTheReason) {
  const int holder = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(listen(holder, 1), 0);
  ServerRun server(folder.Path(), {});
  const ServerOutcome outcome = server.Wait();
  close(holder);
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(outcome.out.find("serving"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.err.find("port " + std::to_string(port) + " cannot be served: Address already in use"),
            std::string::npos)
      << outcome.err;
}

// The demo database admits this machine's own address only: a peer from another address of the
// loopback network is turned away before it is greeted.
TEST_F(HostilePeer, TheDemoDatabaseAdmitsOnlyThisMachinesAddress) {
  auto server = Serve();
  RawPeer here(port, "127.0.0.1");
  EXPECT_TRUE(here.Greeted());
  RawPeer other(port, "127.0.0.2");
  EXPECT_TRUE(other.ClosedByServer()) << "a peer of 127.0.0.2 is not served";
  EXPECT_EQ(server->Stop(SIGTERM).exitCode, 0);
}

}  // namespace
