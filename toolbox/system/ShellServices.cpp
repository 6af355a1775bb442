#include "toolbox/system/ShellServices.h"

#include "toolbox/system/Scheduler.h"

namespace {

// Without a shell: nothing to mark, nothing to close but the scheduler's tables, no event noticed.
void NothingToMark() {}
void DisposeScheduler() { DisposeSchedulerTables(); }
void EventUnnoticed(const TbEventRecord*) {}
void ActivationUnnoticed(bool) {}
void NothingToSuspend() {}

}  // namespace

template <>
const ShellServices ServiceHook<ShellServices>::kStandard = {NothingToMark, DisposeScheduler, EventUnnoticed,
                                                             ActivationUnnoticed, NothingToSuspend};
