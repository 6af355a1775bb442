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

// The opening compares its cache on the scheduler fiber itself: once per cached entry the others
// get their turn, at most once a tick, and the fiber never waits for input there.
TEST_F(OpeningYield, OnTheSchedulerFiberTheOthersRunWithoutAWaitForInput) {
  struct Case {
    const char* what;
    bool otherProcess;
  } cases[] = {{"no other process", false}, {"another process", true}};
  for (const Case& c : cases) {
    int otherRuns = 0;
    bool stop = false;
    int16_t other = 0;
    if (c.otherProcess) {
      other = Spawn([&] {
        while (!stop) {
          ++otherRuns;
          SwitchToSchedulerFiber();
        }
      });
      ASSERT_GT(other, 0) << c.what;
      ASSERT_TRUE(PassUntil([&] { return otherRuns > 0; })) << c.what << ": started";
      otherRuns = 0;
    }
    HostClockAdvance(HostNanosecondsUntilTicksPass(1));  // a tick of its own for each case
    const uint64_t start = HostNanoseconds();
    for (int32_t entry = 1; entry <= 60; ++entry) EXPECT_EQ(YieldCallback(entry, 120, nullptr), 0) << c.what;
    EXPECT_EQ(HostNanoseconds(), start) << c.what << ": 60 entries compared without a wait";
    EXPECT_EQ(otherRuns, c.otherProcess ? 1 : 0) << c.what << ": once within the tick";
    for (int32_t entry = 61; entry <= 120; ++entry) {
      HostClockAdvance(HostNanosecondsUntilTicksPass(1));
      EXPECT_EQ(YieldCallback(entry, 120, nullptr), 0) << c.what;
    }
    EXPECT_EQ(otherRuns, c.otherProcess ? 61 : 0) << c.what << ": once in every later tick";
    stop = true;
    if (other) ASSERT_TRUE(PassUntil([&] { return !ProcessIsAlive(other); })) << c.what;
  }
}

}  // namespace
