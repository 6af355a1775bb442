/*
 * Runs the server program from start to exit status: it installs the shell's hooks, settles
 * alerts, time-out and command syntax, and brackets the main loop between the start and end of
 * service mode. The database choice is only a flag left in the shared opening settings.
 */
#include "server/shell/ServerProgram.h"

#include <cstdio>
#include <cstring>

#include "app/network/NetworkOptions.h"
#include "app/shell/CommandSyntaxFile.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/requests/ServerMain.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerShellHooks.h"
#include "server/shell/ServiceMode.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/DocumentTypes.h"

namespace {

constexpr TbTypeCode kTypeTimeOut = TbFourCC("tim!");
constexpr int32_t kDefaultTimeOutMinutes = 2;
constexpr int32_t kSecondsPerMinute = 60;

}  // namespace

void SetNetworkTimeOut() {
  int32_t minutes = kDefaultTimeOutMinutes;
  TbHandle h = TbGetResource(kTypeTimeOut, 0);
  // A missing, empty or too short resource leaves the default, 2 minutes or 120 seconds; a stored
  // 5 gives 300.
  if (h && *h && TbGetHandleSize(h) >= int32_t(sizeof minutes)) std::memcpy(&minutes, *h, sizeof minutes);
  SetNetworkOption(kNetOptionTimeOut, minutes * kSecondsPerMinute);
}

void ChooseDatabaseWithDialog() { gNextOpening.chooseWithDialog = 1; }

int RunServerProgram() {
  InstallServerShellHooks();
  SetAlertsAllowed(DisplayScreenKind() == DisplayKind::kSdl);
  if (DisplayScreenKind() == DisplayKind::kSdl) RegisterDocumentTypes("Q9Server");
  SetNetworkTimeOut();
  // A failure here is only reported, and the server still starts.
  if (!EnsureCommandSyntax())
    std::fprintf(stderr, "Q9Server: the commands' syntax cannot be read: the commands of methods are not available\n");
  StartServiceMode(gServiceMode.switchStructure);
  const int exitCode = RunServer();
  EndServiceMode();
  return exitCode;
}
