// The opening's progress function: a long file step that calls it lets the other processes run
// once its time slice is over, and keeps running within the slice.
#include "toolbox/system/tests/SchedulerFixture.h"

#include "app/connection/ClientOpening.h"
#include "platform/porting/TbTime.h"

namespace {

using OpeningYield = SchedulerFixture;

TEST_F(OpeningYield, TheProgressFunctionLetsOthersRunOnceTheSliceIsOver) {
  int otherRuns = 0;
  int runsWithinSlice = -1;
  int runsAfterSlice = -1;
  const int16_t step = Spawn([&] {
    int start = otherRuns;
    EXPECT_EQ(YieldCallback(1, 10, nullptr), 0);
    runsWithinSlice = otherRuns - start;
    HostClockAdvance(HostNanosecondsUntilTicksPass(kSlice + 1));
    start = otherRuns;
    EXPECT_EQ(YieldCallback(2, 10, nullptr), 0) << "it never cancels";
    runsAfterSlice = otherRuns - start;
  });
  const int16_t other = Spawn([&] {
    for (int i = 0; i < 100; ++i) {
      ++otherRuns;
      SwitchToSchedulerFiber();
    }
  });
  ASSERT_GT(step, 0);
  ASSERT_GT(other, 0);
  ASSERT_TRUE(PassUntil([&] { return !ProcessIsAlive(step); }));
  EXPECT_EQ(runsWithinSlice, 0) << "within its slice the step goes on";
  EXPECT_GT(runsAfterSlice, 0) << "after the slice the other process ran";
  ASSERT_TRUE(PassUntil([&] { return !ProcessIsAlive(other); }));
}

}  // namespace
