// A quit that gives the connected clients time (a service manager's stop) waits without using the
// processor, and a client that sends nothing meanwhile is told how long it has.
#include <chrono>
#include <cstring>

#include "server/shell/ServiceMode.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "tests/RawPeer.h"

namespace {

using Clock = std::chrono::steady_clock;
class DelayedQuit : public ShellServerFixture {
 protected:
  // Whether the server writes a line holding the text within the bound (its lines kept in output).
  bool LineComes(const std::string& text, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (output.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      pollfd p{serverLines, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, int(left)) != 1) return false;
      char buffer[4096];
      const ssize_t n = read(serverLines, buffer, sizeof buffer);
      if (n <= 0) return false;
      output.append(buffer, size_t(n));
    }
    return true;
  }
};

// The server runs as the service manager's: its stop gives the clients a minute.
void AsAService() { ServiceMainEntry("Base.Q9B"); }

TEST_F(DelayedQuit, TheServerSleepsWhileItWaitsAndAnIdleClientIsToldHowLongItHas) {
  MakeItemsDatabase();
  inServer = AsAService;
  StartServer();
  RawPeer client(port);
  ASSERT_TRUE(client.Opened());
  ASSERT_EQ(client.LogIn(), 0);
  kill(server, SIGTERM);
  ASSERT_TRUE(LineComes("stopping", 10)) << output;

  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  const long before = ProcessorTicks(server);
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(3)) poll(nullptr, 0, 100);  // the interval measured
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double share = double(ProcessorTicks(server) - before) / double(ticksPerSecond) / elapsed;
  EXPECT_LT(share, 0.05) << "the waiting server used " << share * 100 << "% of a processor";

  // The notice came to the idle client without a request of its own.
  uint8_t head[kHeadBytes];
  ASSERT_TRUE(client.Receive(head, sizeof head, 10)) << "the client is told of the quit";
  int16_t status = 0;
  int32_t length = 0;
  std::memcpy(&status, head, 2);
  std::memcpy(&length, head + 2, 4);
  ASSERT_EQ(status, kReplyShutDownNotice);
  ASSERT_EQ(length, 4);
  int32_t seconds = 0;
  ASSERT_TRUE(client.Receive(&seconds, 4, 10));
  EXPECT_GT(seconds, 40);
  EXPECT_LE(seconds, 60);
  EXPECT_EQ(client.Request(kRequestRecordCount, {1, 0}), 0) << "the client is served while the quit waits";
}

}  // namespace
