#include "toolbox/system/ShellServices.h"

#include "toolbox/system/Scheduler.h"

namespace {

// Without a shell: nothing to mark, nothing to close but the scheduler's tables, no event noticed.
void NothingToMark() {}
void DisposeScheduler() { DisposeSchedulerTables(); }
void EventUnnoticed(const TbEventRecord*) {}
void ActivationUnnoticed(bool) {}
void NothingToSuspend() {}

ShellServices gServices{NothingToMark, DisposeScheduler, EventUnnoticed, ActivationUnnoticed, NothingToSuspend};

}  // namespace

void InstallShellServices(const ShellServices& services) { gServices = services; }

const ShellServices& InstalledShellServices() { return gServices; }
