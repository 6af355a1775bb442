// ServerWindowProcess: the window is a porting-layer window on the screen the program chose (the
// headless one unless a desktop is there), drawn by ServerWindowView and carrying the server's menu
// bar; it shows itself at the first asked refresh (the server serving). Where nobody can answer a
// question the quit goes without asking. The counts of connected users are the server's own user
// while the request handling serves no client.
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ServerShellState.h"

#include <cctype>
#include <string>
#include <vector>

#include "app/network/NetworkOptions.h"
#include "app/shell/ApplicationMenuCommands.h"
#include "app/shell/PreferencesDialog.h"
#include "platform/display/DisplayNative.h"
#include "platform/host/HostServiceManager.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "server/engine/EngineStatistics.h"
#include "server/engine/SegmentCreation.h"
#include "server/index/CacheWriter.h"
#include "server/index/Journal.h"
#include "server/requests/ClientConnections.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerMain.h"
#include "server/requests/VRequestLogger.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerBackupPage.h"
#include "server/shell/ServerBackupServices.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/NextDataFile.h"
#include "server/shell/ServerLog.h"
#include "server/shell/ServerMenus.h"
#include "server/shell/SegmentsDialog.h"
#include "server/shell/ServerQuit.h"
#include "server/shell/ServerWindowView.h"
#include "server/shell/ServiceMode.h"
#include "server/shell/ShellTexts.h"
#include "server/shell/ServerUsers.h"
#include "server/shell/StructureOpening.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/web/WebServer.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/system/DebuggerServices.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/PStrings.h"

ServerWindowState& gServerWindow = TheServerShellState().serverWindow;

namespace {

constexpr uint32_t kQuitMessage = TbFourCC("QUIT");
constexpr uint32_t kRefreshTicks = 600;
constexpr uint32_t kEventSleepTicks = 120;
constexpr uint32_t kTicksPerMinute = 3600;
constexpr int16_t kDebugSelectedProcessMode = 2;  // the debugger opened on a process the server window chose
constexpr uint32_t kShutDownDisplayTicks = 300;
constexpr uint32_t kClientNoticeTicks = 1200;
constexpr int16_t kListenerEntry = 2;
constexpr int16_t kCacheWriterEntry = 3;
constexpr int16_t kFirstClientEntry = 4;
constexpr int16_t kSystemProcesses = 3;
// How long the clients have to end by themselves, once woken, before the cache is written.
constexpr uint32_t kClientEndTicks = 60;
constexpr int16_t kServerWindowTexts = 213;
constexpr int16_t kLogActiveQuestion = 4, kLogInactiveQuestion = 5, kCacheWindowTitle = 8;
constexpr int16_t kServiceTexts = 214, kServiceFolderWarning = 5;
constexpr int32_t kLogSucceededRequests = 1;  // the requests log's mode: the requests that succeeded
constexpr uint32_t kCharacterOfMessage = 0xFF;
constexpr TbRect kWindowBounds{60, 40, int16_t(60 + kServerWindowHeight), int16_t(40 + kServerWindowWidth)};

// The service will not see this server's data folder (Install as Service...).
void ShowServiceFolderWarning() {
  unsigned char text[256];
  ToPString(ListText(kServiceTexts, kServiceFolderWarning), text);
  if (text[0] != 0) ShowAttentionAlert(text);
}

TbWindowPtr& Window() { return TheServerShellState().window; }
ServerWindowFigures& Figures() { return TheServerShellState().figures; }
TbWindowPtr& CacheWindow() { return TheServerShellState().cacheWindow; }
constexpr TbRect kCacheWindowBounds{int16_t(kWindowBounds.top + 40), int16_t(kWindowBounds.left + 60),
                                    int16_t(kWindowBounds.top + 40 + kCacheWindowHeight),
                                    int16_t(kWindowBounds.left + 60 + kCacheWindowWidth)};

std::vector<std::string> StateLines() {
  std::vector<std::string> lines;
  int64_t memory[kTbMemoryFigureCount];
  TbMemoryFigures(memory);
  const std::string memoryLine = "Memory: " + std::to_string(memory[0] / 1024) + " KB";
  if (!gDatabase.databaseOpen) {
    lines.push_back("No database is open.");
    lines.push_back(memoryLine);
    return lines;
  }
  lines.push_back("Database: " + TextOf(gDatabase.databaseName));
  lines.push_back("Structure: " + NativePathOf(gDatabase.structureSpec));
  lines.push_back("Data file: " + NativePathOf(gDatabase.dataFileSpec));
  if (gDatabase.damagedRecords.count > 0)
    lines.push_back("Damaged records (" + std::to_string(gDatabase.damagedRecords.count) + "): " + DamagedRecordsText());
  lines.push_back("Port: " + std::to_string(GetNetworkOption(kNetOptionPort)));
  lines.push_back(memoryLine);
  const ServerCounters counters = CurrentServerCounters();
  lines.push_back("Clients: " + std::to_string(counters.clients));
  lines.push_back("Processes: " + std::to_string(counters.processes));
  lines.push_back("Requests: " + std::to_string(counters.requests));
  lines.push_back("Cache: " + std::to_string(counters.cacheHits) + " hits, " + std::to_string(counters.cacheMisses) +
                  " misses");
  if (CacheFlushShown()) lines.push_back("Cache: writing to the data file");
  const ServerBackupPageState& backup = ServerBackupPage();
  const std::string status = Installed<ServerBackupServices>().backupStatus();
  if (backup.gaugeShown)
    lines.push_back("Backup: " + backup.message + " " + std::to_string(backup.gauge / 2) + " %");
  else if (!status.empty())
    lines.push_back("Backup: " + status);
  if (gServerWindow.quit.quitting) lines.push_back("Stopping");
  return lines;
}

void DrawWindow() {
  if (!Window()) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&Window()->port);
  DrawServerWindow(Figures(), gServerWindow.selectedUser, gServerWindow.selectedProcess);
  TbSetPort(saved);
}

void RefreshCacheWindow() {
  if (!CacheWindow()) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&CacheWindow()->port);
  DrawCacheWindow(TakeCacheWindowFigures());
  TbSetPort(saved);
}

// The backup's gauge while one runs, else the state of the last backup and the next.
void RefreshBackupStatus() {
  ShowBackupProgressOnPage(true, 0, 0, 0);
  const ServerBackupPageState& backup = ServerBackupPage();
  Figures().backupShown = backup.gaugeShown;
  Figures().backupPercent = backup.gauge / 2.0;
  Figures().backupText = backup.gaugeShown ? backup.message : Installed<ServerBackupServices>().backupStatus();
}

// The figures taken anew against the time since the previous refresh, then drawn.
void RefreshServerWindow(uint32_t now) {
  gServerWindow.lastRefreshTick = now;
  KeepCacheCountersInRange();
  Figures() = TakeServerWindowFigures(now - gServerWindow.previousRefreshTick, gServerWindow.collapsed);
  Figures().stopping = gServerWindow.quit.quitting;
  RefreshBackupStatus();
  gServerWindow.previousRefreshTick = now;
  DrawWindow();
  RefreshCacheWindow();
}

void OpenServerWindow() {
  unsigned char title[256];
  TbGetIndString(title, kServerProcessNameList, kServerWindowProcessName);
  Window() = TbNewCWindow(nullptr, &kWindowBounds, title, false, 0, kTbInFrontOfAll, true, 0);
  gServerWindow.windowShown = false;
  gServerWindow.shownOnce = false;
  gServerWindow.selectedUser = gServerWindow.selectedProcess = 0;
  if (Window()) SetUpServerMenuBar(TbGetWindowHWND(Window()));
}

// The server's own user (user 1) and one per connected user: a quit that waits for the clients
// waits until only the first is left.
int32_t ConnectedUsers() { return 1 + ConnectedClientUsers(); }

int32_t ClientProcessCount() {
  int32_t count = 0;
  for (int16_t n = 1; n <= ProcessCount(); ++n)
    if (LiveProcessEntry(n)) ++count;
  return count > kSystemProcesses ? count - kSystemProcesses : 0;
}

// A process that waits for an event with no delay left waits for the event alone: the shortest
// delay makes it run at the next pass.
void WakeServerWindow() {
  if (int16_t n = ServerWindowProcessNumber()) DelayProcess(n, 1);
}

uint32_t SecondsLeft(uint32_t now) {
  const uint32_t passed = now - gServerWindow.quit.startTick;
  return passed >= gServerWindow.quit.delayTicks ? 0 : (gServerWindow.quit.delayTicks - passed) / 60;
}

// Every 300 ticks while quitting: the shut-down window; every 1200 (the first at once) the timed
// quit's notice to the clients of the time they have left.
void UpdateQuitProgress(uint32_t now) {
  if (!gServerWindow.quit.quitting || now - gServerWindow.quit.lastDisplayTick <= kShutDownDisplayTicks) return;
  gServerWindow.quit.lastDisplayTick = now;
  const uint32_t seconds = SecondsLeft(now);
  if (gServerWindow.quit.timed && now - gServerWindow.quit.lastNoticeTick > kClientNoticeTicks) {
    gServerWindow.quit.lastNoticeTick = now;
    NotifyClientsOfQuit(int32_t(seconds));
  }
  UpdateShutDownWindow(gServerWindow.quit.timed, seconds, ConnectedUsers() - 1, ClientProcessCount());
}

// The quit with the preset taken: -2 asks (only where someone can answer), -1 waits for the
// clients, 0 or more quits after that many minutes, disconnecting those left. With no database
// open or no client connected there is nobody to warn or wait for: the quit goes at once.
void StartQuit() {
  if (!gDatabase.databaseOpen || ConnectedUsers() <= 1) gServerWindow.QuitPreset = 0;
  CloseShutDownWindow();
  int16_t preset = gServerWindow.QuitPreset;
  gServerWindow.QuitPreset = kQuitAskAdministrator;
  if (preset == kQuitAskAdministrator) {
    if (!CanShowDialogs()) {
      preset = 0;
    } else {
      int16_t minutes = 0;
      const QuitAnswer answer = AskHowToQuit(&minutes);
      if (answer == QuitAnswer::kCancelled) return;
      preset = answer == QuitAnswer::kWaitForClients ? kQuitWaitForClients : minutes;
    }
  }
  gServerWindow.quit.quitting = true;
  gServerWindow.quit.timed = preset >= 0;
  gServerWindow.quit.delayTicks = preset > 0 ? uint32_t(preset) * kTicksPerMinute : 0;
  gServerWindow.quit.startTick = TbTickCount();
  gServerWindow.quit.lastNoticeTick = preset > 0 ? gServerWindow.quit.startTick - kClientNoticeTicks - 1 : gServerWindow.quit.startTick;
  gServerWindow.quit.lastDisplayTick = gServerWindow.quit.startTick - kShutDownDisplayTicks - 1;
  RefuseNewConnections(true);
  if (ConnectedUsers() > 1 && CanShowDialogs()) OpenShutDownWindow(gServerWindow.quit.timed);
  if (ConnectedUsers() > 1) UpdateQuitProgress(gServerWindow.quit.startTick);
  LogServerLine(gServerWindow.quit.timed ? "stopping" : "stopping once every client has disconnected");
  NotifyServiceStopping();
  gServerWindow.refreshRequest = true;
}

// On a desktop the administrator (and the desktop tests) learn where the window's content lies.
void ShowServerWindow() {
  if (!Window()) return;
  TbShowWindow(Window());
  TbSelectWindow(Window());
  gServerWindow.windowShown = true;
  gServerWindow.refreshRequest = true;
  if (DisplayScreenKind() == DisplayKind::kSdl && !gServerWindow.shownOnce) {
    TbPort* saved = TbGetPort();
    TbSetPort(&Window()->port);
    TbPoint origin{0, 0};
    TbLocalToGlobal(&origin);
    TbSetPort(saved);
    LogServerLine("server window shown at " + std::to_string(origin.h) + " " + std::to_string(origin.v));
  }
}

void HandleCacheWindowMouseDown(const TbEventRecord& event, int16_t part) {
  if (part == kTbInGoAway) {
    if (TbTrackGoAway(CacheWindow(), event.where)) CloseCacheWindow();
  } else if (part == kTbInDrag) {
    TbDragWindow(CacheWindow(), event.where, nullptr);
  } else if (part == kTbInContent) {
    TbSelectWindow(CacheWindow());
  }
}

void HandleMouseDown(const TbEventRecord& event) {
  TbWindowPtr window = nullptr;
  const int16_t part = TbFindWindow(event.where, &window);
  if (CacheWindow() && window == CacheWindow()) return HandleCacheWindowMouseDown(event, part);
  if (!Window() || window != Window()) return;
  if (part == kTbInGoAway) {
    if (TbTrackGoAway(Window(), event.where)) ToggleServerWindow();
  } else if (part == kTbInDrag) {
    TbDragWindow(Window(), event.where, nullptr);
  } else if (part == kTbInContent) {
    TbPort* saved = TbGetPort();
    TbSetPort(&Window()->port);
    TbPoint local = event.where;
    TbGlobalToLocal(&local);
    TbSetPort(saved);
    if (ShowCacheAt(local)) return OpenCacheWindow((event.modifiers & kTbOptionKey) != 0);
    const ServerTaskLine* line = TaskLineAt(Figures(), local);
    gServerWindow.selectedUser = line ? line->user : 0;
    gServerWindow.selectedProcess = line ? line->process : 0;
    gServerWindow.refreshRequest = true;
  }
}

// Ctrl+Alt+L: the log of client requests closed or opened, once the administrator confirms it.
void AskToToggleRequestsLog() {
  if (!CanShowDialogs()) return;
  const bool open = VRequestLogger::Get().IsOpen();
  unsigned char question[256];
  SetPString(question, ListText(kServerWindowTexts, open ? kLogActiveQuestion : kLogInactiveQuestion));
  if (!ShowConfirmDialog(Window(), question)) return;
  SetRequestLogMode(open ? 0 : kLogSucceededRequests);
  LogServerLine(open ? "the requests log is closed" : "the requests log is " + VRequestLogger::Get().Path());
}

void HandleCommandKey(const TbEventRecord& event) {
  const char key = char(event.message & kCharacterOfMessage);
  if ((event.modifiers & kTbOptionKey) && std::tolower(uint8_t(key)) == 'l') AskToToggleRequestsLog();
  if (const int32_t item = ServerMenuItemForKey(key)) HandleServerMenuChoice(item);
}

void ServerWindowEvent(const TbEventRecord& event) {
  bool cancel = false;
  if (ShutdownDialogEvent(event, &cancel)) {
    if (cancel) CancelServerQuit();
  } else if (event.what == kEventProcessMessage && event.message == kQuitMessage) {
    gServerWindow.QuitPreset = int16_t(event.modifiers);
    StartQuit();
  } else if (event.what == kTbMouseDown) {
    HandleMouseDown(event);
  } else if ((event.what == kTbKeyDown || event.what == kTbAutoKey) && (event.modifiers & kTbCmdKey)) {
    HandleCommandKey(event);
  } else if (event.what == kTbUpdateEvt) {
    if (TbWindowPtr window = TbWindowFromMessage(event.message)) {
      BeginWindowUpdate(window);
      if (window == Window()) DrawWindow();
      if (window == CacheWindow()) RefreshCacheWindow();
      EndWindowUpdate(window);
    }
  }
}

void UpdateMenus() {
  const bool services = !IsRunningAsService() && !HostServiceUnitFolder().empty();
  UpdateServerMenus(ServerMenuState{gServerWindow.windowShown, gServerWindow.quit.quitting && gServerWindow.quit.timed,
                                    gServerWindow.selectedUser, gServerWindow.selectedProcess,
                                    CurrentJournalState().inUse, gDatabase.databaseOpen, services,
                                    gDatabase.databaseOpen && IsDatabaseInstalledAsService(gDatabase.structureSpec),
                                    OpenExplorer() != nullptr});
}

bool QuitDue() {
  if (!gServerWindow.quit.quitting) return false;
  if (gServerWindow.quit.timed && TbTickCount() - gServerWindow.quit.startTick >= gServerWindow.quit.delayTicks) return true;
  return ConnectedUsers() <= 1;
}

void EndClientProcessesFirst();

// The quit asked for another data file is over: the database opens again in this run, on the file
// kept for the next opening, and the server takes connections again.
void ReopenWithNextDataFile() {
  gServerWindow.reopenAsked = false;
  gServerWindow.quit.quitting = false;
  gServerWindow.quit.timed = false;
  CloseShutDownWindow();
  EndClientProcessesFirst();
  const TbFileSpec structure = gDatabase.structureSpec;
  ClearSpec(gNextOpening.pendingStructure);
  if (gDatabase.dataFileOpen) FlushCacheFully();
  CloseDatabase();
  OpenDatabase(structure);
  ReadOpenedDatabaseSettings();
  EnsureCacheWriterProcess();
  if (gDatabase.databaseOpen) LogOpenedDatabase("opened");
  RefuseNewConnections(false);
  gServerWindow.refreshRequest = true;
}

// One turn of the main loop; false when the loop ends, as it does when the process is asked to abort.
bool Turn() {
  if (gCurrentTaskUser && gCurrentTaskUser->fAbortRequested) return false;
  const uint32_t now = TbTickCount();
  UpdateQuitProgress(now);
  if (gServerWindow.refreshRequest || now - gServerWindow.previousRefreshTick > kRefreshTicks) {
    if (Window() && gServerWindow.refreshRequest && !gServerWindow.shownOnce && !gServerWindow.windowShown) {
      ShowServerWindow();
      gServerWindow.shownOnce = true;
      // The activity is measured from the first look on: the start's work before it (the
      // database opened, the listeners and the window made) is nobody's activity.
      DropProcessLoads();
      gServerWindow.previousRefreshTick = now;
    }
    gServerWindow.refreshRequest = false;
    RefreshServerWindow(now);
  }
  if (now - gServerWindow.lastBackupPassTick >= kRefreshTicks && !gServerWindow.quit.quitting) {
    gServerWindow.lastBackupPassTick = now;
    Installed<ServerBackupServices>().periodicPass();
  }
  if (PasswordResourceCheckAsked()) CheckPasswordResource();
  if (const int32_t choice = TakeServerMenuChoice()) HandleServerMenuChoice(choice);
  PollServiceRequest();
  if (gServerWindow.quitRequest) {
    gServerWindow.quitRequest = false;
    StartQuit();
  }
  if (ApplicationQuitRequested() && !(gServerWindow.quit.quitting && gServerWindow.quit.timed && gServerWindow.quit.delayTicks == 0)) {
    gServerWindow.QuitPreset = 0;
    StartQuit();
  }
  if (QuitDue() && gServerWindow.reopenAsked) ReopenWithNextDataFile();
  if (QuitDue()) return false;
  TbEventRecord event{};
  if (WaitNextProcessEvent(0xFFFF, &event, kEventSleepTicks)) {
    gServerRun.windowReady = 1;
    ServerWindowEvent(event);
  }
  UpdateMenus();
  return !QuitDue() && !gServerRun.quitFlag;
}

bool ClientProcessAlive() {
  for (int16_t n = kFirstClientEntry; n <= ProcessCount(); ++n)
    if (ProcessIsAlive(n)) return true;
  return false;
}

// Each client process is woken to see its end mark and ends from where it waits, before the
// database goes; those still busy after a moment are paused with the others.
void EndClientProcessesFirst() {
  for (int16_t n = kFirstClientEntry; n <= ProcessCount(); ++n)
    if (ProcessIsAlive(n)) AskProcessToEnd(n);
  const uint32_t start = TbTickCount();
  while (ClientProcessAlive() && TbTickCount() - start < kClientEndTicks) {
    DelayProcess(CurrentProcessNumber(), 1);
    YieldToScheduler();
  }
}

void PauseClientProcesses() {
  for (int16_t n = kFirstClientEntry; n <= ProcessCount(); ++n)
    if (ProcessIsAlive(n)) PauseProcess(n);
}

// The end: the other processes stopped, the cache written in this process, the database closed.
void EndServer() {
  // The web processes end first, from where they wait, and the web log is written out.
  StopWebServer();
  PauseProcess(kListenerEntry);
  EndClientProcessesFirst();
  PauseClientProcesses();
  const bool writer = ProcessIsAlive(kCacheWriterEntry);
  if (writer) PauseProcess(kCacheWriterEntry);
  const int16_t written = gDatabase.dataFileOpen ? FlushCacheFully() : 0;
  if (writer) ResumeProcess(kCacheWriterEntry);
  const bool wasOpen = gDatabase.databaseOpen;
  if (gDatabase.dataFileOpen) CloseDatabase();
  if (gDatabase.structureRef > 0) CloseStructure();
  CloseShutDownWindow();
  CloseCacheWindow();
  DisposeServerMenuBar();
  if (Window()) TbDisposeWindow(Window());
  Window() = nullptr;
  if (written != 0) {
    // The data file lacks what the cache held: the stop says so, and so does the exit status.
    LogServerLine("stopped; the cache could not be written (error " + std::to_string(written) +
                  "): the data file lacks the changes made since its last write; the database is closed");
    gServerRun.exitCode = kCacheNotWrittenExitCode;
  } else if (wasOpen) {
    LogServerLine("stopped; the cache is written and the database closed");
  }
  gServerRun.quitFlag = 1;
}

}  // namespace

ServerCounters CurrentServerCounters() {
  ServerCounters counters;
  const std::vector<int16_t> clients = ServerClientProcesses();
  counters.clients = int32_t(clients.size());
  for (int16_t n = kFirstClientEntry; n <= ProcessCount(); ++n)
    if (LiveProcessEntry(n)) ++counters.processes;
  for (int16_t n : clients)
    if (const ServerProcessRecord* p = ServerProcessOf(n)) counters.requests += p->requestCount;
  const EngineCacheCounters& cache = CacheCounters();
  counters.cacheHits = cache.hits[kCacheKindAll];
  counters.cacheMisses = int64_t(cache.lookUps[kCacheKindAll]) - cache.hits[kCacheKindAll];
  return counters;
}

std::vector<std::string> ServerWindowLines() { return StateLines(); }

void ToggleServerWindow() {
  if (!Window()) return;
  if (gServerWindow.windowShown) {
    TbHideWindow(Window());
    gServerWindow.windowShown = false;
  } else {
    ShowServerWindow();
  }
}

void OpenCacheWindow(bool resetCounters) {
  if (CacheWindow()) {
    TbSelectWindow(CacheWindow());
    return;
  }
  if (resetCounters) ResetCacheCounters();
  unsigned char title[256];
  SetPString(title, ListText(kServerWindowTexts, kCacheWindowTitle));
  CacheWindow() = TbNewCWindow(nullptr, &kCacheWindowBounds, title, true, 0, kTbInFrontOfAll, true, 0);
  RefreshCacheWindow();
}

void CloseCacheWindow() {
  if (CacheWindow()) TbDisposeWindow(CacheWindow());
  CacheWindow() = nullptr;
}

bool CacheWindowOpen() { return CacheWindow() != nullptr; }

void BeginServerQuit() {
  gServerWindow.QuitPreset = kQuitAskAdministrator;
  StartQuit();
}

// The chosen file opens after a restart in place: the clients leave as for a quit, which the
// administrator may still cancel.
void RestartWithAnotherDataFile(bool create) {
  if (gServerWindow.quit.quitting || !AskForNextDataFile(create)) return;
  BeginServerQuit();
  if (!gServerWindow.quit.quitting) {
    ForgetNextDataFile();
    return;
  }
  gServerWindow.reopenAsked = true;
  LogServerLine(create ? "reopening to make a new data file" : "reopening to open another data file");
}

void CancelServerQuit() {
  if (!gServerWindow.quit.quitting) return;
  if (gServerWindow.reopenAsked) ForgetNextDataFile();
  gServerWindow.reopenAsked = false;
  gServerWindow.quit.quitting = false;
  gServerWindow.quit.timed = false;
  CloseShutDownWindow();
  NotifyClientsOfQuit(-1);
  RefuseNewConnections(false);
  LogServerLine("the quit is cancelled");
  gServerWindow.refreshRequest = true;
}

// The selected user's processes, or the one selected, are asked to end; the server's own user
// (1) has none to abort.
void AbortSelection() {
  if (gServerWindow.selectedUser <= 1) return;
  for (const ServerTaskLine& line : Figures().tasks)
    if (line.user == gServerWindow.selectedUser && line.process > 0 &&
        (gServerWindow.selectedProcess == 0 || line.process == gServerWindow.selectedProcess))
      AskProcessToEnd(line.process);
  gServerWindow.selectedUser = gServerWindow.selectedProcess = 0;
  gServerWindow.refreshRequest = true;
}

void HandleServerMenuChoice(int32_t item) {
  UpdateMenus();
  if (!ServerMenuItemEnabled(item)) return;
  switch (item) {
    case ServerMenuItem(kServerFileMenu, kFileBackupItem):
      Installed<ServerBackupServices>().openBackupDialog();
      break;
    case ServerMenuItem(kServerFileMenu, kFileJournalBrowserItem):
      // Modal in this process; the clients' processes go on meanwhile.
      Installed<ServerBackupServices>().openJournalBrowser();
      gServerWindow.refreshRequest = true;
      break;
    case ServerMenuItem(kServerFileMenu, kFileQuitItem):
      BeginServerQuit();
      break;
    case ServerMenuItem(kServerFileMenu, kFileInstallServiceItem):
      // Said first, then installed all the same: the user may mean to move the folder after.
      if (!ServiceReadsDataFolderInUse()) ShowServiceFolderWarning();
      if (!InstallDatabaseAsService(gDatabase.structureSpec)) LogServerLine("the database cannot be installed as a service");
      break;
    case ServerMenuItem(kServerFileMenu, kFileRemoveServiceItem):
      if (!UninstallDatabaseService(gDatabase.structureSpec)) LogServerLine("the database's service cannot be removed");
      break;
    case ServerMenuItem(kServerFileMenu, kFileRemoveInactiveServicesItem):
      RemoveInactiveServerServices();
      break;
    case ServerMenuItem(kServerUsersMenu, kUsersAbortItem):
      AbortSelection();
      break;
    case ServerMenuItem(kServerUsersMenu, kUsersToggleWindowItem):
      ToggleServerWindow();
      break;
    case ServerMenuItem(kServerUsersMenu, kUsersRuntimeExplorerItem):
      // Brought forward when open, else opened in a process of its own.
      OpenRuntimeExplorer(1);
      break;
    case ServerMenuItem(kServerUsersMenu, kUsersDebugItem):
      if (gServerWindow.selectedUser > 1 && gServerWindow.selectedProcess > 0)
        DebugProcess(kDebugSelectedProcessMode, gServerWindow.selectedProcess);
      gServerWindow.selectedUser = gServerWindow.selectedProcess = 0;
      gServerWindow.refreshRequest = true;
      break;
    case ServerMenuItem(kServerEditMenu, kEditShowClipboardItem):
      DispatchMenuCommand((int32_t(kApplicationEditBar) << 16) | kApplicationShowClipboardItem, nullptr);
      break;
    case ServerMenuItem(kServerUsersMenu, kUsersExpandItem):
    case ServerMenuItem(kServerUsersMenu, kUsersCollapseItem):
      gServerWindow.collapsed = item == ServerMenuItem(kServerUsersMenu, kUsersCollapseItem);
      if (gServerWindow.collapsed) gServerWindow.selectedProcess = 0;
      gServerWindow.refreshRequest = true;
      break;
    case ServerMenuItem(kServerDataMenu, kDataSegmentsItem):
      // Modal in this process; the segments added are laid out and opened when it is accepted, and
      // the cache writer's next turn writes what the change left.
      if (RunSegmentsDialog(kSegmentsCreateFiles, false)) {
        CacheWriteSoon();
        LogServerLine("the data segments are changed");
      }
      gServerWindow.refreshRequest = true;
      break;
    case ServerMenuItem(kServerEditMenu, kEditUndoItem):
    case ServerMenuItem(kServerEditMenu, kEditCutItem):
    case ServerMenuItem(kServerEditMenu, kEditCopyItem):
    case ServerMenuItem(kServerEditMenu, kEditPasteItem):
    case ServerMenuItem(kServerEditMenu, kEditClearItem):
    case ServerMenuItem(kServerEditMenu, kEditSelectAllItem):
      DoServerEditCommand(int16_t(item & 0xFFFF));
      break;
    case ServerMenuItem(kServerEditMenu, kEditPreferencesItem):
      // Modal in this process, at the web page; the clients' processes go on meanwhile.
      ShowPreferences(0);
      gServerWindow.refreshRequest = true;
      break;
    case ServerMenuItem(kServerDataMenu, kDataOpenFileItem):
    case ServerMenuItem(kServerDataMenu, kDataNewFileItem):
      RestartWithAnotherDataFile(item == ServerMenuItem(kServerDataMenu, kDataNewFileItem));
      break;
    case ServerMenuItem(kServerWebMenu, kWebStartItem):
      StartWebServer(false);
      break;
    case ServerMenuItem(kServerWebMenu, kWebStopItem):
      StopWebServer();
      break;
    default:
      break;
  }
  UpdateMenus();
}

void RequestServerQuit(int16_t preset) {
  gServerWindow.QuitPreset = preset;
  gServerWindow.quitRequest = true;
  WakeServerWindow();
}

void RequestServerWindowRefresh() {
  gServerWindow.refreshRequest = true;
  WakeServerWindow();
}

void ServerWindowProcess() {
  if (gCurrentTaskUser) gCurrentTaskUser->fAbortRequested = 0;
  YieldToScheduler();
  YieldToScheduler();
  SetMenuBarOwner(CurrentProcessNumber());  // the default receiver of the program's messages
  OpenServerWindow();
  gServerWindow.lastRefreshTick = gServerWindow.previousRefreshTick = TbTickCount();
  if (!CanShowDialogs()) gServerRun.windowReady = 1;
  while (Turn()) {
  }
  if (!gServerRun.quitFlag) EndServer();
  gServerRun.quitFlag = 1;
}
