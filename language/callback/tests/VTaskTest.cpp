/*
 * Runs a bound process under manual host time, checking that a delay and an abort made through the
 * task reach that process's table entry.
 */
#include <gtest/gtest.h>

#include "platform/host/HostClock.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "language/callback/VTask.h"

namespace {

// Never returns, so the process can end only by being aborted; yielding on each pass lets other
// processes run.
void Forever() {
  for (;;) YieldToScheduler();
}

TEST(VTask, TheBoundProcessIsDelayedAndEndedThroughTheTask) {
  HostClockUseManualTime(true, 1000000000ull);
  InitSchedulerSettings();
  int16_t n = CreateProcessFiber(Forever, 4, 64 * 1024, true);
  VTask task(nullptr, 7, n);
  task.DelayMilliseconds(1000);
  EXPECT_EQ(ProcessTableEntry(n)->delay, 60u) << "1000 ms are 60 ticks";
  task.Abort();
  EXPECT_EQ(task.GetState(), kTaskStateAborted);
  EXPECT_FALSE(ProcessIsAlive(n));
  DisposeSchedulerTables();
  HostClockUseManualTime(false);
}

}  // namespace
