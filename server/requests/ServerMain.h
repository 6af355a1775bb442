// ServerMain: the server's main loop. RunServer runs ServerMain again while a restart in place is
// asked (another database to open). ServerMain creates the system processes: entry 1 the server
// window process (kind -8), entry 2 the listener (kind -10); the cache writer (kind -4), entry 3,
// is made by the opening of the database, whether it succeeds or not. It runs the scheduler until
// the server window process sets the quit flag, then ends the client processes that remain: each is
// woken to see its end mark, those still there after 600 ticks of grace meet the shell's forced end.
#pragma once

#include <cstdint>

constexpr int16_t kServerWindowProcessKind = -8;
constexpr int16_t kListenerProcessKind = -10;
constexpr int16_t kServerProcessNameList = 204;
enum : int16_t {
  kServerWindowProcessName = 1,
  kListenerProcessName = 2,
};
constexpr int16_t kFirstClientProcess = 4;
constexpr uint32_t kClientGraceTicks = 600;
constexpr uint32_t kSystemProcessSlice = 4;
constexpr uint32_t kSystemProcessStack = 0x80000;

// The server's run: what the main loop, its processes and the shell read and write.
struct ServerRunState {
  uint8_t quitFlag = 0;         // set by the server window process: the main loop stops
  uint8_t restartRequest = 0;   // a database is to be reopened: ServerMain runs again
  uint8_t windowReady = 0;      // the server window process has received its first event
  uint8_t startupFinished = 0;  // the start-up method ran, or there was none
  uint8_t published = 0;        // the listener published the server on the network components
  int16_t exitCode = 0;         // the program's exit status when the server stops
};

extern ServerRunState& gServerRun;  // a member of the request handling's state record

// The whole server after the application's start-up: its exit status.
int RunServer();
void ServerMain();

// The process is asked to end and woken from any wait it sleeps in, so that it sees the request.
void AskProcessToEnd(int16_t process);
// Runs the scheduler, asleep between passes, until `done` answers true or the ticks pass.
bool RunSchedulerUntil(bool (*done)(), uint32_t ticks);

int16_t ServerWindowProcessNumber();  // 0 while there is none
int16_t ListenerProcessNumber();
