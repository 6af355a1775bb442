/*
 * Waits by delaying and yielding inside a process, and by sleeping the thread elsewhere, with 60
 * ticks to the second.
 */
#include "server/engine/EngineWaits.h"

#include <time.h>

#include "platform/porting/TbTime.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

void WaitTicks(uint32_t ticks) {
  const uint32_t start = TbTickCount();
  if (InsideProcess()) {
    // The loop after the delay covers an early wake-up; its unsigned difference stays right when
    // the tick count wraps.
    DelayProcess(CurrentProcessNumber(), ticks);
    while (TbTickCount() - start < ticks) YieldToScheduler();
    return;
  }
  const uint64_t nanoseconds = uint64_t(ticks) * 1000000000ull / 60;
  timespec pause{time_t(nanoseconds / 1000000000ull), long(nanoseconds % 1000000000ull)};
  nanosleep(&pause, nullptr);
}
