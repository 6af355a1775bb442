/*
 * Connects the server shell to the layers below it by filling their tables of function pointers,
 * so that the engine, the request handling, the cache and the language can call the shell through
 * hooks. RunServerProgram installs them all in one call before the main loop starts. The local
 * functions adapt shell calls to the signatures and error codes those tables expect.
 */
#include "server/shell/ServerShellHooks.h"

#include <errno.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/network/NetworkOptions.h"
#include "app/shell/PublicationSettings.h"
#include "language/callback/JournalSelectorServices.h"
#include "language/callback/PluginCalls.h"
#include "language/commands/ServerCountServices.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/EngineHooks.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineShellServices.h"
#include "server/index/CacheShellServices.h"
#include "server/index/Journal.h"
#include "server/requests/ClientConnections.h"
#include "server/requests/ServerFilePaths.h"
#include "server/requests/ServerMain.h"
#include "server/requests/ServerPluginServices.h"
#include "server/requests/ServerShellServices.h"
#include "server/shell/ClientPluginLists.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/JournalOpening.h"
#include "server/shell/DatabaseTemporaryFolder.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/ServerLog.h"
#include "server/shell/SegmentsDialog.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ServiceMode.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/TableAccess.h"
#include "server/shell/UserRequests.h"
#include "services/web/WebServer.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// Told once the port listens, the moment the server is there for its clients; a port that cannot
// be taken is an error, with the system's reason.
void PublishServer(uint16_t port, int32_t reason) {
  // A positive reason is a system error number that strerror can name; a negative one comes from
  // the network component. Either way the early return skips the service's ready notice and the
  // web server's start.
  if (reason != 0) {
    std::fprintf(stderr, "%s: port %u cannot be served: %s\n", program_invocation_short_name, unsigned(port),
                 reason > 0 ? std::strerror(reason) : "the network component refused it");
    return;
  }
  LogServerLine("serving on port " + std::to_string(port) + " (SIGINT or SIGTERM stops the server)");
  NotifyServiceReady(port);
  RequestServerWindowRefresh();
  StartWebServer(true);
}

void LogWriteFailure(const char* what, int16_t code) {
  LogServerLine(std::string(what) + " (error " + std::to_string(code) + ")");
}

void ShowCacheMessage(int16_t list, int16_t item, int16_t code) {
  // Only the error message list shows the code along with the text; for any other list the code is
  // dropped.
  if (list == kErrorMessageList) {
    ShowErrorMessage(item, code);
  } else {
    ShowListMessage(list, item);
  }
}

bool OpenJournalPath(std::string* path) {
  const JournalState journal = CurrentJournalState();
  // On false the caller's path is left untouched, so it must look at the result first.
  if (!journal.inUse || journal.path.empty()) return false;
  *path = journal.path;
  return true;
}

// Only a plain file of the database's folder: an existing one to open, a new one to make.
int16_t OpenJournalNamed(const std::string& name, bool create) {
  // Without an open data file no name is looked up, and the caller gets file not found.
  if (!gDatabase.dataFileOpen) return kTbFnfErr;
  const ServerFilePlace place = PlaceServerFile(name, true);
  if (place.status != 0) return place.status;
  // One comparison covers both misuses: making a journal that exists gives the duplicate-name
  // error, and opening one that does not exist gives file not found.
  if (place.exists == create) return create ? kTbDupFNErr : kTbFnfErr;
  TbFileSpec spec{};
  const TbOSErr made = TbPathToFileSpec(place.path.c_str(), &spec);
  // File not found is let through because a journal about to be made has no file yet; any other
  // error stops here.
  if (made != 0 && made != kTbFnfErr) return made;
  return OpenJournal(&spec);
}

// The live processes other than the server window, the listener and the cache writer.
int16_t ServerProcessesBesidesSystem() {
  int16_t count = 0;
  // Counting begins at the first client process, which leaves the system's own processes out, and
  // runs up to and including ProcessCount(). Numbers without a live entry are skipped, so the
  // result can be smaller than the range.
  for (int16_t n = kFirstClientProcess; n <= ProcessCount(); ++n)
    if (LiveProcessEntry(n)) ++count;
  return count;
}

}  // namespace

// Members not named in a table's initialiser keep their defaults, so a new service has to be added
// here by name before the layer below can reach it.
void InstallServerShellHooks() {
  InstallHook<ServerErrorServices>(ServerErrorServices{.addDataSegment = AddSegmentAfterFullDataFile});
  InstallEngineHooks();
  InstallHook<ServerShellServices>(ServerShellServices{
      .serverWindowProcess = ServerWindowProcess,
      .chooseAndOpenDatabase = ChooseAndOpenDatabase,
      .runServerStartupMethod = RunServerStartupMethod,
      .publishServer = PublishServer,
      .requestServerQuit = RequestServerQuit,
  });
  InstallHook<EngineShellServices>(EngineShellServices{.temporaryFolder = DatabaseTemporaryFolder});
  InstallHook<JournalSelectorServices>(
      JournalSelectorServices{.journalPath = OpenJournalPath,
                              .openJournalNamed = OpenJournalNamed,
                              .logOperation = JournalWrite,
                              .holdDataChanges = SetJournalHold});
  InstallHook<CacheShellServices>(CacheShellServices{
      .newLanguageProcess = NewLanguageProcess,
      .showErrorMessage = ShowCacheMessage,
      .recordJournal = RecordJournalInDataFile,
      .reportWriteFailure = LogWriteFailure,
  });
  // This table is read back, changed in two members and installed again, so whatever was put in
  // its other members earlier survives. Installing a fresh table would reset them.
  EngineMessageServices messages = Installed<EngineMessageServices>();
  messages.showEngineError = ShowErrorMessage;
  messages.showAttentionAlert = ShowAttentionAlert;
  InstallHook<EngineMessageServices>(messages);
  InstallHook<ServerCountServices>(ServerCountServices{
      .connectedClients = ConnectedClientCount,
      .serverProcesses = ServerProcessesBesidesSystem,
  });
  // Publication settings stored from the settings dialog reach the network at once.
  InstallHook<PublicationServices>(PublicationServices{.publish = [] {
    // With no database open nothing is published.
    if (gDatabase.databaseOpen) PublishDatabaseOptions();
  }});
  InstallHook<ServerPluginServices>(
      ServerPluginServices{.callPlugin = [](int16_t plugin, int32_t selector, void* parameters, void* result) {
        // The hook's signature has four arguments; the lambda supplies the fixed fifth one that
        // CallPluginEntry takes.
        return CallPluginEntry(plugin, selector, parameters, result, true);
      }});
  InstallClientPluginListHandlers();
  InstallUserRequestHandlers();
  // The last three tables come ready filled from the functions called here, so their members are
  // changed there and not in this list.
  InstallHook<ServerSessionServices>(ServerUsersSession());
  InstallHook<SecurityProviderServices>(ServerUsersProvider());
  InstallHook<EngineSecurityServices>(ServerTableAccess());
}
