#include "toolbox/system/ShellServices.h"

#include "toolbox/system/Scheduler.h"

namespace {

// Without a shell: nothing to mark, nothing to close but the scheduler's tables, no event noticed,
// no menu choice taken and no menus of a process to show.
void NothingToMark() {}
void DisposeScheduler() { DisposeSchedulerTables(); }
void EventUnnoticed(const TbEventRecord*) {}
void ActivationUnnoticed(bool) {}
void NothingToSuspend() {}
bool ChoiceNotTaken(int32_t) { return false; }
void MenusUnchanged(int16_t) {}

}  // namespace

template <>
const ShellServices ServiceHook<ShellServices>::kStandard = {
    .preQuit = NothingToMark,
    .cleanUp = DisposeScheduler,
    .idleEvent = EventUnnoticed,
    .setApplicationActive = ActivationUnnoticed,
    .suspend = NothingToSuspend,
    .menuChoice = ChoiceNotTaken,
    .showProcessMenus = MenusUnchanged,
};
