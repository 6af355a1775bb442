// Q9Server's database clients beside a flood of web requests: 256 keep-alive connections asking for
// a small file as fast as the server answers must not keep a client's request or a new client's
// login waiting. Bounds are loose enough for a loaded machine and far from the seconds a starved
// client waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "tests/DemoOnItsOwnPort.h"
#include "tests/ProgramRun.h"
#include "tests/RawPeer.h"
#include "tests/TempFolder.h"
#include "tests/WebFlood.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

class WebFloodBesideClients : public ::testing::Test {
 protected:
  void SetUp() override {
    port = MakeDemoOnItsOwnPort(folder.Path(), &webPort);
    ASSERT_NE(port, 0);
    server = std::make_unique<ServerRun>(folder.Path(), std::vector<std::string>{});
    ASSERT_TRUE(server->WaitForOutput("serving on port " + std::to_string(port)));
    ASSERT_TRUE(server->WaitForOutput("web server on port " + std::to_string(webPort)));
  }
  void TearDown() override {
    if (!server) return;
    const ServerOutcome outcome = server->Stop(SIGTERM);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  }
  // The slowest of the record counts asked one after the other, in seconds; -1 when one failed.
  static double SlowestRecordCount(RawPeer& client, int requests) {
    std::vector<double> times;
    // Head and data in one piece: two would wait for the first's acknowledgement.
    uint8_t request[kHeadBytes + 2] = {};
    const int16_t code = kRequestRecordCount;
    const int32_t length = 2;
    std::memcpy(request, &code, 2);
    std::memcpy(request + 2, &length, 4);
    request[kHeadBytes] = 1;
    for (int i = 0; i < requests; ++i) {
      const auto start = Clock::now();
      if (!client.Send(request, sizeof request) || client.FinalStatus() != 0) return -1;
      times.push_back(Seconds(start));
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.5f p90 %.5f max %.5f\n", times[times.size() / 2], times[times.size() * 9 / 10], times.back());
    return times.back();
  }

  TempFolder folder;
  uint16_t port = 0, webPort = 0;
  std::unique_ptr<ServerRun> server;
};

TEST_F(WebFloodBesideClients, AClientsRequestsAndANewLoginAreAnsweredDuringTheFlood) {
  RawPeer client(port);
  ASSERT_TRUE(client.Opened());
  ASSERT_EQ(client.LogIn(), 0);
  const double idle = SlowestRecordCount(client, 20);
  ASSERT_GE(idle, 0);

  WebFlood flood(webPort, 256, "/hello.txt");
  const auto start = Clock::now();
  while (flood.Replies() < 2000 && Seconds(start) < 30) poll(nullptr, 0, 20);
  ASSERT_GE(flood.Replies(), 2000) << "the flood is not served";

  const int64_t startReplies = flood.Replies();
  const auto floodStart = Clock::now();
  const double flooded = SlowestRecordCount(client, 20000);
  std::printf("flood during counts: %.0f replies/s over %.2f s\n", double(flood.Replies() - startReplies) / Seconds(floodStart), Seconds(floodStart));
  ASSERT_GE(flooded, 0) << "a record count failed during the flood";
  const auto login = Clock::now();
  RawPeer fresh(port);
  ASSERT_TRUE(fresh.Opened());
  ASSERT_EQ(fresh.LogIn(), 0);
  const double loginSeconds = Seconds(login);
  const int64_t before = flood.Replies();
  EXPECT_LT(flooded, 0.5) << "the slowest record count took " << flooded << " s during the flood (" << idle
                          << " s idle)";
  EXPECT_LT(loginSeconds, 1.0) << "a new client became ready after " << loginSeconds << " s";
  const auto later = Clock::now();
  while (flood.Replies() == before && Seconds(later) < 5) poll(nullptr, 0, 20);
  EXPECT_GT(flood.Replies(), before) << "the flood is still served";
  std::printf("record count: slowest %.4f s idle, %.4f s flooded; login %.4f s; %lld web replies\n", idle, flooded,
              loginSeconds, static_cast<long long>(flood.Replies()));
}

}  // namespace
