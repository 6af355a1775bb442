// ServerWindowProcess: the administrator's side of the server, entry 1 of the process table. It
// shows the server window (the database, its files, the counters, the gauges, the users and their
// processes) with the server's menus, carries out the menus' commands, and it alone ends the
// server: on a quit request (the quit command, the 'QUIT' message that the system's close request
// posts, or the listener left without a database) it asks how to quit when someone can answer,
// tells the clients how long they have and waits for them or for the delay, then stops the other
// processes, writes the cache and closes the database, and sets the server's quit flag, on which
// the main loop stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int16_t kQuitAskAdministrator = -2;
constexpr int16_t kQuitWaitForClients = -1;
constexpr int kCacheNotWrittenExitCode = 4;  // the stop could not write the cache to the data file

// A quit under way, from its confirmation until the server ends or the quit is cancelled.
struct ServerQuitState {
  bool quitting = false;         // the quit was confirmed
  bool timed = false;            // the clients are disconnected once the delay has run out
  uint32_t delayTicks = 0;       // 0: no delay
  uint32_t startTick = 0;        // of the confirmation
  uint32_t lastNoticeTick = 0;   // of the last notice of a timed quit sent to the clients
  uint32_t lastDisplayTick = 0;  // of the last update of the shut-down window
};

struct ServerWindowState {
  int16_t QuitPreset = kQuitAskAdministrator;  // -2 ask, -1 wait for the clients, n: a delay of n minutes
  bool quitRequest = false;
  ServerQuitState quit;
  bool reopenAsked = false;      // the quit under way ends by opening the database on the next data file
  bool refreshRequest = false;
  uint32_t lastRefreshTick = 0;
  uint32_t lastBackupPassTick = 0;
  uint32_t previousRefreshTick = 0;
  bool windowShown = false;
  bool shownOnce = false;        // the first asked refresh shows the window, once per run
  bool collapsed = false;        // the task list shows the users' lines alone
  int16_t selectedUser = 0;      // of the selected task line; 0 when none
  int16_t selectedProcess = 0;
};

extern ServerWindowState& gServerWindow;  // a member of the server shell's state record

void ServerWindowProcess();
// The quit asked with a preset, as the 'QUIT' message does; the process is woken.
void RequestServerQuit(int16_t preset);
void RequestServerWindowRefresh();

// What the window counts: the connected clients, the processes besides the three system processes,
// the requests the clients' processes served, and the engine cache's hits and misses.
struct ServerCounters {
  int32_t clients = 0;
  int32_t processes = 0;
  uint64_t requests = 0;
  int64_t cacheHits = 0;
  int64_t cacheMisses = 0;
};
ServerCounters CurrentServerCounters();
// The lines the window shows.
std::vector<std::string> ServerWindowLines();
// Hides the window when it is shown, otherwise shows it in front.
void ToggleServerWindow();
// Carries out a menu command (an item word of ServerMenus.h); a disabled item does nothing.
void HandleServerMenuChoice(int32_t item);
// The quit as the menu's command asks it: with the question when someone can answer.
void BeginServerQuit();
// Another data file (or a new one, create) named in a file dialog, then a quit whose end opens the
// database again on it in this run; nothing is kept when the file is refused or the quit is cancelled.
void RestartWithAnotherDataFile(bool create);
// Ends a quit under way: the clients are told it is off and new connections are accepted again.
void CancelServerQuit();
// The cache window (the hits of each kind of block), brought forward when it is open; with
// `resetCounters` (the Option key held on its button) every cache counter starts again from 0.
void OpenCacheWindow(bool resetCounters);
void CloseCacheWindow();
bool CacheWindowOpen();
