// ServerWindowProcess: the administrator's side of the server, entry 1 of the process table. It
// shows the server window (the database, its files, the port, the processes), and it alone ends the
// server: on a quit request (the 'QUIT' message that the system's close request posts, or the
// listener left without a database) it stops the other processes, writes the cache and closes the
// database, then sets the server's quit flag, on which the main loop stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int16_t kQuitAskAdministrator = -2;
constexpr int16_t kQuitWaitForClients = -1;

struct ServerWindowState {
  int16_t quitPreset = kQuitAskAdministrator;  // -2 ask, -1 wait for the clients, n: a delay of n minutes
  bool quitRequest = false;
  bool quitting = false;
  bool timed = false;
  uint32_t delayTicks = 0;
  uint32_t startTick = 0;
  bool refreshRequest = false;
  uint32_t lastRefreshTick = 0;
  uint32_t lastBackupPassTick = 0;
};

extern ServerWindowState gServerWindow;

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
