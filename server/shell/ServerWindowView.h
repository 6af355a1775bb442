// ServerWindowView: what the server window shows and how it is drawn. The figures are taken at a
// refresh (the connected users and their processes, the activity and cache gauges, the database's
// files); the drawing lays them out in a porting-layer window: the information lines, the counters,
// the two gauges as bars with their percentages, then one line per user and per process of the
// task list. A click on a task line selects it (for the menu's abort).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/engine/EngineStatistics.h"

struct ServerTaskLine {
  int16_t user = 0;         // 1 the server's own user, then one per connected user and station
  int16_t process = 0;      // the process number; 0 on a user's line
  std::string text;
  uint32_t load = 0;        // ticks used since the previous refresh, clipped to the elapsed time
};

struct ServerWindowFigures {
  bool databaseOpen = false;
  std::string database, dataFile, journal;
  int32_t port = 0;
  int64_t cacheKilobytes = 0;
  bool cacheFlushShown = false;  // the cache is being written, and the structure wants it shown
  int64_t memoryKilobytes = 0;  // what the server holds in memory; shown with or without a database
  int32_t countUser = 0;    // connected users besides the server itself (a user on a station: its connections)
  int32_t countTask = 0;    // existing processes
  uint64_t requests = 0;
  double activity = 0;      // percent of the elapsed time the processes used
  double cacheHit = 0;      // percent of the cache look-ups that hit
  std::vector<ServerTaskLine> tasks;
  bool stopping = false;
  bool backupShown = false;  // a backup runs: its gauge in place of the last backup's line
  double backupPercent = 0;
  std::string backupText;
};

// The server's information: its memory figure and, with a database open, the database's files (a
// bare name for one in the structure's folder), its port and its cache's size, and whether the cache
// is being written (shown unless Database Properties turned it off, 'WFSH' -1); emptied without one.
void RefreshServerInformation(ServerWindowFigures& figures);
// A client opens one connection for each of its processes: the connections of one user on one
// station, from one address, are that user's processes, listed under one line.
struct ClientUser {
  uint32_t peer;
  std::string station, name;
  std::vector<int16_t> processes;
};
std::vector<ClientUser> ClientUsers(const std::vector<int16_t>& clientProcesses);
int32_t ConnectedClientUsers();
// The figures now; `elapsed` is the time since the previous refresh (1 when 0). The processes'
// time counters are taken (read and cleared) for the activity. Collapsed, the task list holds the
// users' lines alone.
ServerWindowFigures TakeServerWindowFigures(uint32_t elapsed, bool collapsed = false);
// Every process's time counter taken and dropped: the next figures' activity counts from now.
void DropProcessLoads();
// The path shown for a file: its name alone when it lies in the structure's folder.
std::string ShownPath(const std::string& path, const std::string& structureFolder);
bool CacheFlushShown();

constexpr int16_t kServerWindowWidth = 640;
constexpr int16_t kServerWindowHeight = 380;

// Draws the figures into the port of the window; the selected line (user, process) highlighted.
void DrawServerWindow(const ServerWindowFigures& figures, int16_t selectedUser, int16_t selectedProcess);
// The task line under a point of the window's content; null over anything else.
const ServerTaskLine* TaskLineAt(const ServerWindowFigures& figures, TbPoint local);
// Where things lie, for the tests that read the window's pixels.
TbRect CountersRect();
TbRect GaugeRect(int index);  // 0 activity, 1 cache hits, 2 backup
TbRect TaskLineRect(size_t index);
// The button beside the cache gauge that opens the cache window ("showcache").
TbRect ShowCacheRect();
bool ShowCacheAt(TbPoint local);

// The cache window: for each kind of block the cache holds (records, index pages, address tables,
// index address tables, bit tables) the percent of its look-ups that hit.
struct CacheWindowFigures {
  double cacheHit[kCacheKinds] = {};
};
CacheWindowFigures TakeCacheWindowFigures();
constexpr int16_t kCacheWindowWidth = 500;
constexpr int16_t kCacheWindowHeight = 132;
void DrawCacheWindow(const CacheWindowFigures& figures);
TbRect CacheGaugeRect(int kind);  // kind 1 to 5
