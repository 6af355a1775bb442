#include "server/requests/ServerListener.h"

#include "app/network/NetworkOptions.h"
#include "server/requests/ClientConnections.h"
#include "server/requests/ServerMain.h"
#include "server/requests/ServerShellServices.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kWaitTicks = 60;
constexpr int16_t kQuitAtOnce = 0;

void WaitForQuit() {
  while (!gServerRun.quitFlag) {
    DelayProcess(CurrentProcessNumber(), kWaitTicks);
    YieldToScheduler();
  }
}

}  // namespace

void ServerListenerProcess() {
  while (!gServerRun.windowReady && !gServerRun.quitFlag) YieldToScheduler();
  if (gServerRun.quitFlag) return;
  const ServerShellServices& shell = Installed<ServerShellServices>();
  if (!shell.chooseAndOpenDatabase()) {
    gServerRun.exitCode = kNoDatabaseExitCode;
    shell.requestServerQuit(kQuitAtOnce);
    WaitForQuit();
    return;
  }
  shell.runServerStartupMethod();
  shell.publishServer();
  gServerRun.published = 1;
  // The clients are served on the port the shell set; a port that cannot be taken leaves the
  // server published with no client served.
  if (PublishServerConnections(uint16_t(GetNetworkOption(kNetOptionPort))) == 0) {
    ServeClientConnections(&gServerRun.quitFlag);
    return;
  }
  WaitForQuit();
}
