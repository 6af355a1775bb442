/*
 * Takes the server from waiting for its window to serving clients: it yields until the window is
 * ready, opens the database, runs the start-up method, takes the port and reports the outcome to
 * the shell. Each of the two failures sets the exit code before asking for the quit, then sleeps
 * in WaitForQuit until the quit flag is up.
 */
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
  // The loop above also ends on a quit that came first; nothing is opened then.
  if (gServerRun.quitFlag) return;
  const ServerShellServices& shell = Installed<ServerShellServices>();
  if (!shell.chooseAndOpenDatabase()) {
    gServerRun.exitCode = kNoDatabaseExitCode;
    shell.requestServerQuit(kQuitAtOnce);
    WaitForQuit();
    return;
  }
  shell.runServerStartupMethod();
  // The clients are served on the port the shell set; a port that cannot be taken stops the server.
  const uint16_t port = uint16_t(GetNetworkOption(kNetOptionPort));
  int32_t reason = 0;
  if (PublishServerConnections(port, &reason) != 0) {
    // A failure without a reason is passed as -1, since 0 in this argument reports success.
    shell.publishServer(port, reason != 0 ? reason : -1);
    gServerRun.exitCode = kNoPortExitCode;
    shell.requestServerQuit(kQuitAtOnce);
    WaitForQuit();
    return;
  }
  shell.publishServer(port, 0);
  gServerRun.published = 1;
  ServeClientConnections(&gServerRun.quitFlag);
}
