/*
 * Gives the hooks declared by the lower folders their implementations from the system, so that
 * those folders can call it without depending on it.
 */
#include "toolbox/system/SystemHooks.h"

#include "toolbox/streams/FileTypeServices.h"
#include "toolbox/streams/PseudoResWaitServices.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IntlManagerServices.h"
#include "toolbox/system/ProcessWaits.h"
#include "toolbox/system/SharedMemoryBlock.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystemFileTypeServices.h"
#include "toolbox/system/VSystemTexts.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/SystemTextServices.h"

// The type in angle brackets names the hook being filled, here with the answer of the function
// beside it.
void InstallSystemHooks() {
  InstallHook<IntlServices>(IntlServicesOfManagers());
  InstallHook<SystemTextServices>(VSystemTextServices());
  InstallHook<FileTypeServices>(VSystemFileTypeServices());
  InstallHook<PseudoResWaitServices>(SchedulerPseudoResWaitServices());
  InstallHook<SharedBlockServices>(SystemSharedBlockServices());
  // The purge is a plain function, handed over through its own setter.
  SetPseudoResourcePurge(UpdateWrittenPseudoResFiles);
}
