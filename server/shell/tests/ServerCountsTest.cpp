// The counts the server shell gives the language's counting commands: no client is connected in a
// server without a listener, and every live process from the fourth on is counted.
#include <gtest/gtest.h>

#include <vector>

#include "language/commands/ServerCountServices.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/Scheduler.h"

namespace {

uint8_t gStop = 0;

void Idle() {
  while (!gStop) YieldToScheduler();
}

class ServerCountsTest : public ServerShellFixture {};

TEST_F(ServerCountsTest, ProcessesBesidesTheSystemProcessesAndNoClients) {
  const ServerCountServices& counts = Installed<ServerCountServices>();
  EXPECT_EQ(counts.connectedClients(), 0);
  const auto* name = reinterpret_cast<const unsigned char*>("\x04idle");
  gStop = 0;
  std::vector<int16_t> started;
  for (int i = 0; i < 5; ++i) started.push_back(NewLanguageProcess(Idle, 4, 0x40000, name));
  int16_t expected = 0;
  for (int16_t n : started) {
    ASSERT_GT(n, 0);
    if (n >= 4) ++expected;
  }
  EXPECT_GE(expected, 2) << "five processes reach beyond the first three entries";
  EXPECT_EQ(counts.serverProcesses(), expected);
  gStop = 1;
  for (int pass = 0; pass < 50; ++pass) RunSchedulerPass(false);
  EXPECT_EQ(counts.serverProcesses(), 0) << "none is left once they ended";
}

}  // namespace
