/*
 * Makes a wait for the pseudo-resource code from two scheduler calls: first the current process's
 * delay is set, then control is yielded.
 */
#include "toolbox/system/ProcessWaits.h"

#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

void DelayAndYield(uint32_t ticks) {
  DelayProcess(CurrentProcessNumber(), ticks);
  YieldToScheduler();
}

}  // namespace

PseudoResWaitServices SchedulerPseudoResWaitServices() { return {.delayAndYield = DelayAndYield}; }
