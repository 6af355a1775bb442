#include "app/shell/ApplicationQuit.h"

#include <cstdio>

#include "app/connection/ClientRegistration.h"
#include "platform/porting/TbMemory.h"

#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WebListenerState.h"

namespace {

bool OtherProcessAlive() {
  int16_t self = CurrentProcessNumber();
  for (int32_t n = 1; n <= ProcessCount(); ++n)
    if (n != self && ProcessTableEntry(n)->alive) return true;
  return false;
}

constexpr uint32_t kQuitMessage = TbFourCC("QUIT");
constexpr int16_t kQuitNoticeRequest = 41;
constexpr int16_t kWordTemplate = 39;

}  // namespace

int16_t PostQuitRequest() {
  if (CurrentProcessNumber() != 0) {
    const int16_t one = 1;
    if (TbHandle reply = SendServerRequest(kQuitNoticeRequest, &one, 2, kWordTemplate, 0)) TbDisposeHandle(reply);
  }
  PostProcessMessage(0, kQuitMessage, 0);
  return 0;
}

void PrepareShellQuit() { gShellOptions.quitting = 1; }

void CleanUpShell() {
  DisposeSchedulerTables();
  std::fflush(nullptr);
}

void StopClientServicesAtQuit() {
  const int16_t registration = RegisteredClientProcess();
  if (registration == 0) return;
  StopClientRegistration(true);
  // At quit the process is not woken by the request to stop: its poll wait ends now.
  DelayProcess(registration, 0);
  while (RegisteredClientProcess() == registration && ProcessIsAlive(registration)) {
    if (InsideProcess()) YieldToScheduler();
    else RunSchedulerPass(true);
  }
}

void QuitApplication() {
  while (gWebListener.process != 0 && ProcessIsAlive(gWebListener.process) &&
         gWebListener.process != CurrentProcessNumber()) {
    gWebListener.stopFlag = 1;
    YieldToScheduler();
  }
  SetSchedulerQuitFlag(true);
  TaskUserBasic* self = gCurrentTaskUser;
  for (int32_t i = 1; i <= TaskUserListCount(); ++i) {
    TaskUserBasic* r = TaskUserListAt(i);
    if (r && r != self && !r->fInactive) r->fAbortRequested = 1;
  }
  while (OtherProcessAlive()) YieldToScheduler();
}
