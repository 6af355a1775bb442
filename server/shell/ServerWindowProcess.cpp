// ServerWindowProcess: the window is a plain window of the porting layer with the server's state
// drawn as lines of text; it lies on the screen the program chose (the headless one unless a display
// is there). Where nobody can answer a question the quit goes without asking. The counts of
// connected users are the server's own user while the request handling serves no client.
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ServiceNotices.h"

#include <string>
#include <vector>

#include "app/network/NetworkOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "server/engine/EngineStatistics.h"
#include "server/index/CacheWriter.h"
#include "server/requests/ClientConnections.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerMain.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerBackupServices.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/ServerLog.h"
#include "services/web/WebServer.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/UpdateRecords.h"

ServerWindowState gServerWindow;

namespace {

constexpr uint32_t kQuitMessage = TbFourCC("QUIT");
constexpr uint32_t kRefreshTicks = 600;
constexpr uint32_t kEventSleepTicks = 120;
constexpr uint32_t kTicksPerMinute = 3600;
constexpr int16_t kListenerEntry = 2;
constexpr int16_t kCacheWriterEntry = 3;
constexpr int16_t kFirstClientEntry = 4;
// How long the clients have to end by themselves, once woken, before the cache is written.
constexpr uint32_t kClientEndTicks = 60;
constexpr int16_t kLineHeight = 16;
constexpr TbRect kWindowBounds{60, 40, 200, 640};

TbWindowPtr gWindow = nullptr;

std::vector<std::string> StateLines() {
  std::vector<std::string> lines;
  if (!gDatabase.databaseOpen) {
    lines.push_back("No database is open.");
    return lines;
  }
  lines.push_back("Database: " + TextOf(gDatabase.databaseName));
  lines.push_back("Structure: " + NativePathOf(gDatabase.structureSpec));
  lines.push_back("Data file: " + NativePathOf(gDatabase.dataFileSpec));
  lines.push_back("Port: " + std::to_string(GetNetworkOption(kNetOptionPort)));
  const ServerCounters counters = CurrentServerCounters();
  lines.push_back("Clients: " + std::to_string(counters.clients));
  lines.push_back("Processes: " + std::to_string(counters.processes));
  lines.push_back("Requests: " + std::to_string(counters.requests));
  lines.push_back("Cache: " + std::to_string(counters.cacheHits) + " hits, " + std::to_string(counters.cacheMisses) +
                  " misses");
  if (gServerWindow.quitting) lines.push_back("Stopping");
  return lines;
}

void DrawWindow() {
  if (!gWindow) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&gWindow->port);
  TbEraseRect(&gWindow->port.portRect);
  int16_t v = kLineHeight;
  for (const std::string& line : StateLines()) {
    unsigned char text[256];
    SetPString(text, line);
    TbMoveTo(10, v);
    TbDrawString(text);
    v = int16_t(v + kLineHeight);
  }
  TbSetPort(saved);
}

void OpenServerWindow() {
  unsigned char title[256];
  TbGetIndString(title, kServerProcessNameList, kServerWindowProcessName);
  gWindow = TbNewCWindow(nullptr, &kWindowBounds, title, false, 0, kTbInFrontOfAll, true, 0);
}

// The server's own user and one per connected client: a quit that waits for the clients waits
// until only the first is left.
int32_t ConnectedUsers() { return 1 + ConnectedClientCount(); }

// A process that waits for an event with no delay left waits for the event alone: the shortest
// delay makes it run at the next pass.
void WakeServerWindow() {
  if (int16_t n = ServerWindowProcessNumber()) DelayProcess(n, 1);
}

void BeginServerQuit() {
  if (!gDatabase.databaseOpen || !CanShowDialogs()) gServerWindow.quitPreset = 0;
  if (gServerWindow.quitPreset == kQuitAskAdministrator) gServerWindow.quitPreset = 0;
  gServerWindow.quitting = true;
  gServerWindow.timed = gServerWindow.quitPreset >= 0;
  gServerWindow.delayTicks = gServerWindow.quitPreset > 0 ? uint32_t(gServerWindow.quitPreset) * kTicksPerMinute : 0;
  gServerWindow.startTick = TbTickCount();
  gServerWindow.quitPreset = kQuitAskAdministrator;
  LogServerLine("stopping");
  NotifyServiceStopping();
}

void HandleEvent(const TbEventRecord& event) {
  if (event.what == kEventProcessMessage && event.message == kQuitMessage) {
    gServerWindow.quitPreset = int16_t(event.modifiers);
    BeginServerQuit();
  } else if (event.what == kTbUpdateEvt) {
    if (TbWindowPtr window = TbWindowFromMessage(event.message)) {
      BeginWindowUpdate(window);
      if (window == gWindow) DrawWindow();
      EndWindowUpdate(window);
    }
  }
}

bool QuitDue() {
  if (!gServerWindow.quitting) return false;
  if (gServerWindow.timed && TbTickCount() - gServerWindow.startTick >= gServerWindow.delayTicks) return true;
  return ConnectedUsers() <= 1;
}

// One turn of the main loop; false when the loop ends.
bool Turn() {
  const uint32_t now = TbTickCount();
  if (gServerWindow.refreshRequest || now - gServerWindow.lastRefreshTick > kRefreshTicks) {
    if (gWindow && gServerWindow.refreshRequest) TbShowWindow(gWindow);
    gServerWindow.lastRefreshTick = now;
    gServerWindow.refreshRequest = false;
    DrawWindow();
  }
  if (now - gServerWindow.lastBackupPassTick >= kRefreshTicks && !gServerWindow.quitting) {
    gServerWindow.lastBackupPassTick = now;
    Installed<ServerBackupServices>().periodicPass();
  }
  if (gServerWindow.quitRequest) {
    gServerWindow.quitRequest = false;
    BeginServerQuit();
  }
  if (ApplicationQuitRequested() && !gServerWindow.quitting) {
    gServerWindow.quitPreset = 0;
    BeginServerQuit();
  }
  if (QuitDue()) return false;
  TbEventRecord event{};
  if (WaitNextProcessEvent(0xFFFF, &event, kEventSleepTicks)) {
    gServerRun.windowReady = 1;
    HandleEvent(event);
  }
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
  if (gDatabase.dataFileOpen) FlushCacheFully();
  if (writer) ResumeProcess(kCacheWriterEntry);
  const bool wasOpen = gDatabase.databaseOpen;
  if (gDatabase.dataFileOpen) CloseDatabase();
  if (gDatabase.structureRef > 0) CloseStructure();
  if (gWindow) TbDisposeWindow(gWindow);
  gWindow = nullptr;
  if (wasOpen) LogServerLine("stopped; the cache is written and the database closed");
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
  counters.cacheHits = EngineCacheHits();
  counters.cacheMisses = EngineCacheMisses();
  return counters;
}

std::vector<std::string> ServerWindowLines() { return StateLines(); }

void RequestServerQuit(int16_t preset) {
  gServerWindow.quitPreset = preset;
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
  gServerWindow.lastRefreshTick = TbTickCount();
  if (!CanShowDialogs()) gServerRun.windowReady = 1;
  while (Turn()) {
  }
  if (!gServerRun.quitFlag) EndServer();
  gServerRun.quitFlag = 1;
  for (;;) YieldToScheduler();
}
