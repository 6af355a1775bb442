/*
 * Housekeeping answers 2 while network activity is recent and 1 otherwise, tried on a manual
 * clock. A registered component stands for the network, NoteNetworkActivity records the current
 * tick's activity, and the clock is then moved to let it age. The activity table is global, so it
 * is zeroed before the first count is taken.
 */
#include "toolbox/system/tests/SchedulerFixture.h"

#include "app/network/NetworkComponents.h"
#include "toolbox/system/NetworkState.h"
#include "platform/porting/TbTime.h"

namespace {

using SchedulerPass = SchedulerFixture;

uint64_t TicksToNs(uint32_t ticks) { return HostNanosecondsUntilTicksPass(ticks); }

int gIdleCalls = 0;
void CountIdle(int32_t) { ++gIdleCalls; }
const NetworkComponent kComponent{CountIdle, nullptr, nullptr};

TEST_F(SchedulerPass, RecentNetworkActivityKeepsTheProgramAwake) {
  RegisterNetworkComponent(&kComponent);
  for (uint32_t& slot : NetworkActivityTable) slot = 0;
  EXPECT_EQ(SchedulerHousekeeping(), 1);
  NoteNetworkActivity();
  EXPECT_EQ(SchedulerHousekeeping(), 2);
  uint64_t before = HostNanoseconds();
  RunSchedulerPass(true);
  EXPECT_EQ(HostNanoseconds(), before) << "no sleep while the network is active";
  HostClockAdvance(TicksToNs(5));
  EXPECT_EQ(SchedulerHousekeeping(), 1) << "activity older than 4 ticks does not count";
  EXPECT_GT(gIdleCalls, 0);
  UnregisterNetworkComponent(&kComponent);
  EXPECT_EQ(SchedulerHousekeeping(), 1);
}

TEST_F(SchedulerPass, NetworkActivityCountsInTheLastTicksBeforeTheTickWrap) {
  RegisterNetworkComponent(&kComponent);
  const uint32_t kCases[] = {0xFFFFFFF0u, 0xFFFFFDA8u, 0xFFFFFFFEu};  // within 600 ticks of the wrap
  for (uint32_t tick : kCases) {
    for (uint32_t& slot : NetworkActivityTable) slot = 0;
    // Rounded up, since the tick count rounds down at 60 ticks a second: tick 1 needs 16666667 ns,
    // and 16666666 would still read as tick 0.
    HostClockSet((uint64_t(tick) * 1000000000ull + 59) / 60);
    ASSERT_EQ(TbTickCount(), tick);
    EXPECT_EQ(SchedulerHousekeeping(), 1) << "tick " << tick;
    NoteNetworkActivity();
    EXPECT_EQ(SchedulerHousekeeping(), 2) << "activity of this very tick, at tick " << tick;
    // Even from 0xFFFFFFFE this reaches only 0xFFFFFFFF, so the count itself does not wrap here.
    HostClockAdvance(TicksToNs(1));
    EXPECT_EQ(SchedulerHousekeeping(), 2) << "activity of the tick before, at tick " << tick + 1;
  }
  UnregisterNetworkComponent(&kComponent);
}

}  // namespace
