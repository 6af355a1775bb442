/*
 * Checks busy bits under the scheduler fixture: a spawned process waits for a bit another holds,
 * whereas the scheduler's own fiber goes straight on.
 */
#include "toolbox/system/BusyBits.h"
#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

using BusyBits = SchedulerFixture;

TEST_F(BusyBits, ASecondProcessWaitsUntilTheHolderClearsTheBit) {
  static uint32_t bits[2] = {};
  bool holding = true;
  Spawn([&] {
    WaitAndSetBusyBit(bits, 33);
    trace += "a";
    while (holding) YieldToScheduler();
    ClearBusyBit(bits, 33);
  });
  Spawn([&] {
    WaitAndSetBusyBit(bits, 33);
    trace += "b";
    ClearBusyBit(bits, 33);
  });
  Passes(3);
  EXPECT_EQ(trace, "a") << "b waits, yielding";
  EXPECT_TRUE(IsBusyBitSet(bits, 33));
  EXPECT_FALSE(IsBusyBitSet(bits, 32));
  holding = false;
  EXPECT_TRUE(PassUntil([] { return trace == "ab"; }));
  EXPECT_FALSE(IsBusyBitSet(bits, 33));
}

TEST_F(BusyBits, TheSchedulersOwnFiberNeverWaits) {
  uint32_t bits[1] = {1u << 5};
  // Bit 5 is already set and no process exists to clear it, so a wait here would never end.
  WaitAndSetBusyBit(bits, 5);
  EXPECT_TRUE(IsBusyBitSet(bits, 5));
  BusyBitHolder holder(bits, 6);
  EXPECT_TRUE(IsBusyBitSet(bits, 6));
}

}  // namespace
