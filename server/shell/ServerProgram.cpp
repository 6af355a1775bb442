#include "server/shell/ServerProgram.h"

#include "platform/display/DisplayNative.h"
#include "server/requests/ServerMain.h"
#include "server/shell/ServerShellHooks.h"
#include "toolbox/dialogs/Alerts.h"

int RunServerProgram() {
  InstallServerShellHooks();
  SetAlertsAllowed(DisplayScreenKind() == DisplayKind::kSdl);
  return RunServer();
}
