/*
 * Stands in for the server shell: the quit request raises quitAsked, which the window process's
 * loop watches and passes on as gServerRun.quitFlag.
 */
#include "server/requests/ServerShellServices.h"

#include "server/requests/ClientConnections.h"
#include "server/requests/ServerMain.h"
#include "server/requests/ServerRequestsState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kIdleTicks = 60;

void DefaultWindowProcess() {
  gServerRun.windowReady = 1;
  // Either flag ends the loop; when one is already up, the process returns without sleeping.
  while (!TheServerRequestsState().quitAsked && !gServerRun.quitFlag) {
    DelayProcess(CurrentProcessNumber(), kIdleTicks);
    YieldToScheduler();
  }
  gServerRun.quitFlag = 1;
}

bool NoDatabase() { return false; }

void StartupFinished() { gServerRun.startupFinished = 1; }

void PublishNothing(uint16_t, int32_t) {}

void AskQuit(int16_t) {
  // Raised before the wake-up, so the resumed loop finds it set; the preset is ignored, so -2 and
  // -1 act alike.
  TheServerRequestsState().quitAsked = true;
  if (int16_t window = ServerWindowProcessNumber()) ResumeProcess(window);
}

}  // namespace

template <>
const ServerShellServices ServiceHook<ServerShellServices>::kStandard = {
    .serverWindowProcess = DefaultWindowProcess,
    .chooseAndOpenDatabase = NoDatabase,
    .runServerStartupMethod = StartupFinished,
    .publishServer = PublishNothing,
    .requestServerQuit = AskQuit,
    .forceEndClientProcess = ForceEndClientProcess,
};
