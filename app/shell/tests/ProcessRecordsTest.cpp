/*
 * Two tasks that end only after their abort flag is raised run beside a third that quits the
 * application; by the time that call returns, both must have added their letter, in spawn order.
 */
#include "toolbox/system/tests/SchedulerFixture.h"

#include "app/shell/ApplicationQuit.h"
#include "toolbox/system/Scheduler.h"

namespace {

using ProcessRecords = SchedulerFixture;

TEST_F(ProcessRecords, QuittingAsksEveryOtherProcessToEndAndWaitsForThem) {
  std::string order;
  for (char c : {'a', 'b'}) {
    SpawnLanguage([c, &order] {
      while (!gCurrentTaskUser->fAbortRequested) YieldToScheduler();
      order += c;
      EndWithSmallRecord();
    });
  }
  bool quitDone = false;
  SpawnLanguage([&] {
    QuitApplication();
    quitDone = true;
    for (;;) YieldToScheduler();
  });
  ASSERT_TRUE(PassUntil([&] { return quitDone; }, 10));
  EXPECT_EQ(order, "ab");
  EXPECT_TRUE(SchedulerQuitFlag());
}

}  // namespace
