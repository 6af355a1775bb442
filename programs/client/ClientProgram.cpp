#include "programs/client/ClientProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "app/connection/ClientOpening.h"
#include "app/connection/ClientRegistration.h"
#include "app/connection/ConnectionDialog.h"
#include "app/connection/LostConnectionAlert.h"
#include "app/connection/ServerProgressWindow.h"
#include "app/connection/ServerRequestSender.h"
#include "app/connection/ServerWaitDialog.h"
#include "app/shell/AnotherDatabase.h"
#include "app/shell/ApplicationFolders.h"
#include "app/shell/ApplicationQuit.h"
#include "app/shell/ClientUpgrade.h"
#include "app/shell/CompilerCommands.h"
#include "design/structure/DesignCommands.h"
#include "app/shell/InputFormWindow.h"
#include "app/shell/UserModeWindow.h"
#include "app/shell/CommandSyntaxFile.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ProgramInstance.h"
#include "app/shell/SealedServerFile.h"
#include "app/shell/SplashWindow.h"
#include "app/connection/ClientReconnection.h"
#include "app/connection/ShutDownNotice.h"
#include "app/shell/StartupConstants.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "platform/display/DisplayNative.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "services/debugger/ABreakManager.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/text/SpellingBinding.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/DocumentTypes.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int32_t kStartupMethodAt = 2;  // the start-up method's number in the database methods
constexpr int32_t kStartupSlice = 1;  // positive: the start waits until the process runs
constexpr int16_t kStartupStackKind = 3;
constexpr int32_t kCreationModeMost = -10;
constexpr char kClientFolder[] = "Client";
constexpr TbTypeCode kAutomaticRegistrationType = TbFourCC("creg");
constexpr char kInstanceName[] = "Q9Client";

std::string gServerArgument;
// The server the design environment chose to open next.
std::string gNextServer;

struct StartupRun {
  int16_t method = 0;
  bool finished = false;
  int16_t error = 0;
  bool interface = false;  // the client shows its windows on a screen
};
StartupRun gStartup;

void Line(const std::string& text) {
  std::printf("Q9Client: %s\n", text.c_str());
  std::fflush(stdout);
}

int16_t StartupMethodNumber() {
  TbHandle methods = GetPseudoResource(kDatabaseMethodType, 0, false);
  int16_t method = 0;
  if (methods && *methods && TbGetHandleSize(methods) >= kStartupMethodAt + 2)
    std::memcpy(&method, *methods + kStartupMethodAt, 2);
  return method > 0 ? method : 0;
}

void RunStartupMethod() {
  LanguageProcessStarted();
  CloseSplash();  // the application's first process has started
  LanguageTaskScope scope;
  // On a screen someone looks at, the start-up method may show forms and dialogs.
  CurrentLanguageTask()->interfaceFlag = gStartup.interface ? 1 : 0;
  SetDelimiterVariables(9, 13);
  if (RunProjectMethod(gStartup.method, 0, nullptr))
    gStartup.error = PendingRuntimeError();
  else
    gStartup.error = PseudoResError ? PseudoResError : int16_t(-1);
  gStartup.finished = true;
}

std::string Name(const unsigned char* name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }

// A database set to register its clients has each client registered under its machine owner's name.
void RegisterWhenTheDatabaseAsks() {
  if (ReadPseudoResourceLong(kAutomaticRegistrationType, -1, 0) == 0) return;
  unsigned char owner[32];
  MachineOwnerName(owner);
  if (StartClientRegistration(nullptr, false))
    Line("registered for calls as " + Name(ClientRegistrationName()));
  else
    Line("the database registers its clients, but this one could not register (owner \"" + Name(owner) + "\")");
}

std::string TableLine(int16_t table) {
  unsigned char name[32] = {};
  StructureTableName(table, name);
  const std::string text = name[0] ? std::string(reinterpret_cast<const char*>(name + 1), name[0])
                                   : std::to_string(table);
  return "table " + text + ": " + std::to_string(StructureFieldCount(table)) + " fields";
}

// The server named on the command line, else the one a built client is sealed to.
std::string NamedServer() {
  if (!gServerArgument.empty()) return gServerArgument;
  std::string address;
  return GetSealedServerAddress(&address) == 0 ? address : std::string();
}

struct Opening {
  std::string root;
  ServerChoice choice;
  ClientDatabase database;
  int16_t chooseError = 0;  // the argument is a file that is no connection file
};

// The database opened through the server an argument names: 0, or the error.
int16_t OpenThrough(const std::string& argument, void* context) {
  Opening& o = *static_cast<Opening*>(context);
  o.chooseError = ChooseServer(argument, &o.choice);
  if (o.chooseError != 0) return o.chooseError;
  const int16_t err = OpenClientDatabase(o.choice, o.root, &o.database);
  if (err == 0) {
    const std::string failure = StartCompiledCodeIfAsked();
    if (!failure.empty()) Line("compiled code: " + failure);
  }
  return err;
}

// What a later copy hands over: the running copy comes to the front and keeps the database it has open.
void TakeHandedDocument(const std::string& document) {
  BringFrameToFront();
  Line(document.empty() ? "another copy was started and ended" : "another copy was started with " + document +
                                                                     ": this copy keeps its database");
}

// A file dropped on the frame: the client comes to the front and keeps the database it has open.
void TakeDroppedDocument(const std::string& document) {
  BringFrameToFront();
  Line(document + " was dropped on the frame: this copy keeps its database");
}

// The argument as a later copy hands it over: a file named relative to where it started, made whole.
std::string HandedArgument() {
  std::error_code ignored;
  if (gServerArgument.empty() || !std::filesystem::exists(gServerArgument, ignored)) return gServerArgument;
  return std::filesystem::absolute(gServerArgument, ignored).string();
}

// On a desktop one copy runs per program folder, in its frame window; both go at the end.
class DesktopSession {
 public:
  // False when another copy runs and took the argument: this one ends.
  bool Open() {
    std::string failure;
    if (ActivateRunningInstance(kInstanceName, HandedArgument(), TakeHandedDocument, &failure)) {
      Line(failure.empty() ? "another copy runs in this folder and took the argument"
                           : "another copy runs in this folder: " + failure);
      return false;
    }
    if (!failure.empty()) Line(failure);
    fOpen = true;
    // Shown until the first process starts or something asks the user, whichever comes first.
    if (ShowSplash(GetModuleHandleA(nullptr))) Line("the splash is shown");
    RegisterDocumentTypes("Q9Client");
    if (StartFrameAndLayer(GetModuleHandleA(nullptr))) {
      SetFrameDocumentHandler(TakeDroppedDocument);
      const DisplayRect r = DisplayGetWindowBounds(gShellFrame.frameWindow);
      Line("frame window at " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
           " " + std::to_string(r.bottom));
    }
    return true;
  }
  ~DesktopSession() {
    if (!fOpen) return;
    CloseSplash();
    CloseFrameAndLayer();
    ReleaseProgramInstance();
  }

 private:
  bool fOpen = false;
};

}  // namespace

void SetClientServerArgument(const std::string& argument) { gServerArgument = argument; }

int RunClientProgram() {
  // Only a screen someone looks at asks the user: the headless client reports and ends instead.
  const bool screen = DisplayScreenKind() == DisplayKind::kSdl;
  DesktopSession desktop;
  if (screen && !desktop.Open()) return 0;
  SetAlertsAllowed(screen);
  if (screen) {
    InstallServerWaitDialog();
    // The wait dialog comes where the splash lies, in front of everything.
    SetServerWaitPrompt(
        [](uint32_t waited) {
          CloseSplash();
          return AskServerWaitDialog(waited);
        },
        CloseServerWaitDialog);
    InstallServerProgressWindow();
    InstallReconnectionNotices({.show = ShowReconnectionOnDesktop});
    InstallShutDownNotices({.show = ShowShutDownOnDesktop});
  }
  // Before the opening: a login that asks for a password runs its form in a process of its own.
  InitSchedulerSettings();
  Opening opening;
  opening.root = DataFolderPath() + kClientFolder;
  const std::string named = NamedServer();
  const bool sealed = gServerArgument.empty() && !named.empty();
  if (BuiltClientVersion() != 0)
    Line("the application " + BuiltApplicationName() + ", version " + std::to_string(BuiltClientVersion()) +
         (sealed ? ", built for the server " + named : std::string()));
  int16_t error = named.empty() ? int16_t(-1) : OpenThrough(named, &opening);
  // The server a built client is sealed to is gone: said, and (on a desktop) another one offered.
  const std::string unreachable = sealed && error != 0 && opening.chooseError == 0
                                      ? "the server this application is built for, " + named + ", cannot be reached (" +
                                            std::to_string(error) + ")"
                                      : std::string();
  if (!unreachable.empty()) {
    Line(unreachable + (screen ? ": choose another server" : ""));
    if (screen) {
      const std::string text = "The server this application is built for, " + named + ", cannot be reached. Choose another server.";
      unsigned char message[256];
      message[0] = uint8_t(std::min<size_t>(text.size(), 255));
      std::memcpy(message + 1, text.data(), message[0]);
      ShowAlertWithoutForm(message);
    }
  }
  if (error != 0 && !screen) {
    if (named.empty()) {
      std::fprintf(stderr, "Q9Client: name the server: an address (host,port), a named server or a connection file\n");
      return 2;
    }
    if (opening.chooseError != 0) {
      std::fprintf(stderr, "Q9Client: this is no connection file: %s (%d)\n", named.c_str(), opening.chooseError);
      return 1;
    }
    std::fprintf(stderr, "Q9Client: the database on %s cannot be opened: %s (%d)\n", opening.choice.address.c_str(),
                 opening.database.failedStep ? opening.database.failedStep : "unknown step", error);
    return 1;
  }
  if (error != 0) {
    CloseSplash();
    std::string select;
    if (GetSealedServerSelectName(&select) != 0) select = named;
    ServerConnectionAnswer answer;
    if (!RunServerConnectionDialog(select, OpenThrough, &opening, &answer)) {
      Line("no server was chosen");
      return 0;
    }
  }
  const ServerChoice& choice = opening.choice;
  ClientDatabase& database = opening.database;
  Line("connected to " + choice.address);
  TheBreakManager().DatabaseOpened();
  LoadConstantsResources();  // the plug-ins loaded with the database add theirs
  if (const std::string upgrade = PrepareClientUpgrade(); !upgrade.empty())
    Line("a newer client of this server is ready, not started, in " + upgrade);
  // Read without the edit lock: a client that kept it would leave every other client without them.
  if (!ReadStructureProperties()) Line("the structure's properties cannot be read: its tables are listed by number");
  for (int16_t t = 1; t <= database.tables; ++t) Line(TableLine(t));
  if (database.compiledCode == kCompiledCodeMissing)
    Line("the database's compiled code is missing: its methods run interpreted");
  RegisterWhenTheDatabaseAsks();
  if (!EnsureCommandSyntax()) Line("the commands' syntax cannot be read: the commands of methods are not available");
  gStartup.method = StartupMethodNumber();
  gStartup.interface = screen;
  if (gStartup.method) {
    static const unsigned char kName[] = "\x08" "Start-up";
    // The application's first process; the scheduler and the security manager know it by its kind.
    const int16_t slot = NewLanguageProcess(RunStartupMethod, kStartupSlice, int32_t(GetProcessStackSize(kStartupStackKind)),
                                            kName, 0, kCreationModeMost);
    if (slot > 0) {
      SetProcessRecordValue(slot, kProcessKindSystemA);
    } else {
      gStartup.error = -108;
      gStartup.finished = true;
    }
    while (!gStartup.finished && !ApplicationQuitRequested()) RunSchedulerPass(true);
    Line(gStartup.error == 0 ? "the start-up method ran"
                             : "the start-up method stopped with error " + std::to_string(gStartup.error));
  }
  CloseSplash();  // the end of the start: what the application shows comes next
  // User mode runs behind the forms when the structure defines menu bars.
  if (screen && StartUserMode()) Line("user mode shows the structure's menu bar 1");
  if (screen) {
    InputFormShown shown;
    std::string failure;
    if (OpenInputFormWindow(1, &shown, &failure)) {
      // The windows the command file opens come over the form, not under it as it turns up later.
      WaitForInputFormShown();
      Line("form " + shown.name + " shown at " + std::to_string(shown.x) + " " + std::to_string(shown.y));
    } else
      Line("no form is shown: " + failure);
    const std::string structure = ClientServerFolder(opening.root, choice.address) + "/" + ClientStructureFileName();
    for (const WindowSetEntry& opened : RunCommandFile(structure))
      Line((opened.kind == kSetMethodEditor ? "method " : "form ") + std::to_string(opened.number) +
           (opened.kind == kSetMethodEditor ? " opens in the method editor" : " opens in the form editor"));
  }
  Line("ready (SIGINT or SIGTERM stops the client)");
  auto lost = [] { return CurrentServerConnection() && CurrentServerConnection()->lost; };
  // An idle client still polls its server, which is also how it learns that the connection is gone.
  while (!ApplicationQuitRequested() && !lost()) {
    RunSchedulerPass(true);
    PollPseudoResServer(false);
  }
  if (lost()) {
    if (screen) ShowLostConnectionAlert();
    Line("the connection to the server was lost");
  }
  // The exit method runs, the other processes (the form's among them, its entry cancelled) stop,
  // and only then do the structure, the plug-ins and the connections close.
  if (CloseDatabaseOrQuit(true)) {
    ShutDownSpelling();
    TheBreakManager().DatabaseClosing();
    CloseClientDatabase(database);
  } else {
    Line("a process did not stop in time and was ended");
    CloseAllServerConnections();
  }
  Line("stopped");
  gNextServer = TakeAnotherDatabase();
  if (!gNextServer.empty()) Line("starting over with the server " + gNextServer);
  return 0;
}

std::string TakeNextServer() { return std::exchange(gNextServer, std::string()); }
