#include "server/shell/ServerShellHooks.h"

#include <string>

#include "app/connection/NetworkOptions.h"
#include "server/engine/EngineMessageServices.h"
#include "server/index/CacheShellServices.h"
#include "server/requests/ServerShellServices.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/ServerLog.h"
#include "server/shell/ServerWindowProcess.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/system/LanguageProcesses.h"

namespace {

// The network components take the port when they open; the publication is the moment the server
// is there for its clients.
void PublishServer() {
  LogServerLine("serving on port " + std::to_string(GetNetworkOption(kNetOptionPort)) +
                " (SIGINT or SIGTERM stops the server)");
  RequestServerWindowRefresh();
}

void ShowCacheMessage(int16_t list, int16_t item, int16_t code) {
  if (list == kErrorMessageList) {
    ShowErrorMessage(item, code);
  } else {
    ShowListMessage(list, item);
  }
}

}  // namespace

void InstallServerShellHooks() {
  InstallServerShellServices(ServerShellServices{ServerWindowProcess, ChooseAndOpenDatabase, RunServerStartupMethod,
                                                 PublishServer, RequestServerQuit, nullptr});
  InstallCacheShellServices(CacheShellServices{NewLanguageProcess, ShowCacheMessage, nullptr});
  EngineMessageServices messages{};
  messages.showEngineError = ShowErrorMessage;
  messages.showAttentionAlert = ShowAttentionAlert;
  InstallEngineMessageServices(messages);
}
