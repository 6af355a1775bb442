// The network gauge on its process's record: raised hold count while it lives, the yield flag set
// by its fairness step after a long run, both put back when the gauge ends.
#include <gtest/gtest.h>

#include "server/index/tests/ServerProcesses.h"
#include "server/requests/ServerReplyProgress.h"
#include "toolbox/system/ProcessTable.h"

namespace {

struct Seen {
  int32_t holdBefore = -1;
  int32_t holdDuring = -1;
  bool yieldAfterUpdate = false;
  int32_t holdAfter = -1;
  bool yieldAfter = true;
  bool go = false;
  bool done = false;
};
Seen gSeen;

TEST(NetworkGaugeProcess, AGaugeHoldsItsProcessAndClearsItsYieldFlagAtItsEnd) {
  ServerProcesses processes;
  SetNetworkGaugeInterval(0);
  gSeen = Seen{};
  const int16_t process = ServerProcesses::Spawn([] {
    const int16_t self = CurrentProcessNumber();
    gSeen.holdBefore = ProcessHoldCount(self);
    {
      ACadran_Reseau gauge;
      gSeen.holdDuring = ProcessHoldCount(self);
      while (!gSeen.go) YieldToScheduler();
      gauge.Progress(1, 10);  // long past the last yield: the fairness step marks the process
      gSeen.yieldAfterUpdate = ProcessYieldFlag(self);
    }
    gSeen.holdAfter = ProcessHoldCount(self);
    gSeen.yieldAfter = ProcessYieldFlag(self);
    gSeen.done = true;
  });
  ASSERT_GT(process, 0);
  ASSERT_TRUE(ServerProcesses::PassUntil([] { return gSeen.holdDuring >= 0; }));
  ServerProcesses::AdvanceTicks(70);
  gSeen.go = true;
  ASSERT_TRUE(ServerProcesses::PassUntil([] { return gSeen.done; }));
  SetNetworkGaugeInterval(ACadran_Reseau::kDefaultNetworkUpdateTicks);
  EXPECT_EQ(gSeen.holdDuring, gSeen.holdBefore + 1);
  EXPECT_TRUE(gSeen.yieldAfterUpdate);
  EXPECT_EQ(gSeen.holdAfter, gSeen.holdBefore);
  EXPECT_FALSE(gSeen.yieldAfter);
}

TEST(NetworkGaugeProcess, TheYieldFlagStoresOnlyZeroOrOne) {
  ServerProcesses processes;
  const int16_t process = ServerProcesses::Spawn([] { for (;;) YieldToScheduler(); });
  ASSERT_GT(process, 0);
  const struct { int32_t given; bool stored; } cases[] = {{5, true}, {0, false}, {1, true}, {-3, false}};
  for (const auto& c : cases) {
    SetProcessYieldFlag(process, c.given);
    EXPECT_EQ(ProcessYieldFlag(process), c.stored) << c.given;
  }
  const int32_t global = ProcessHoldCount(0);
  ChangeProcessHoldCount(0, false);
  EXPECT_EQ(ProcessHoldCount(0), global + 1) << "number 0 counts program-wide";
  ChangeProcessHoldCount(0, true);
  EXPECT_EQ(ProcessHoldCount(0), global);
  KillProcess(process);
}

}  // namespace
