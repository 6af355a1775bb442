// ServerRequestsState: the request handling's mutable state in one record: the run of the server's
// main loop (gServerRun under its own name), its system processes, the connections waiting for
// their processes, the port being served, the server processes' records and the processes started
// by request, the network gauges, the request log, the handlers the program registered, the limits
// on connections without their session, the login checks' turns and the work under way off the
// serving thread. One accessor, one reset for the test fixtures.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "platform/porting/TbTypes.h"
#include "server/engine/EngineMessageServices.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerMain.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ClientAdmission.h"
#include "server/requests/ServerReplyProgress.h"
#include "server/requests/ServingThreadWork.h"
#include "server/requests/VRequestLogger.h"

// Who asked for a process started by request.
struct ServerProcessStarter {
  int16_t user = -1;
  std::string station;
};

// What a process started by request runs, until it takes it.
struct PendingServerStart {
  int16_t method = 0;
  int16_t count = -1;
  TbHandle params = nullptr;
};

// The logins under way from one address: one being checked, the others waiting behind it.
struct AddressLogins {
  bool checking = false;
  int32_t waiting = 0;
};

struct LoginTurnsState {
  std::map<uint32_t, AddressLogins> addresses;
  int32_t waiting = 0;
  std::vector<int16_t*> waiters;  // the words of the processes waiting for a turn to end
};

struct ServingThreadState {
  std::vector<std::shared_ptr<OffThreadJob>> jobs;
  std::vector<int16_t*> threadWaiters;  // the words of the processes waiting for a free thread
};

struct ServerRequestsState {
  // Registered by the program's start: kept by the reset.
  std::array<ServerRequestHandler, kLastRequestCode + 1> handlers{};
  EngineMessageServices ownDisplay{};  // the progress display the gauges stand in front of
  // The main loop and its processes.
  ServerRunState serverRun;
  int16_t windowProcess = 0;
  int16_t listenerProcess = 0;
  bool quitAsked = false;
  // Connections handed to processes that have not started yet, by process number.
  std::map<int16_t, int32_t> waitingConnections;
  uint64_t connectionsAccepted = 0;  // numbers the connections in the order they came
  uint16_t servedPort = 0;
  const volatile uint8_t* serveStop = nullptr;
  void (*published)(bool) = nullptr;
  std::map<int16_t, std::unique_ptr<ServerProcessRecord>> processRecords;
  std::map<int16_t, ServerProcessStarter> starters;
  std::map<int16_t, PendingServerStart> pendingStarts;
  std::map<int16_t, ACadran_Reseau*> gauges;
  uint32_t gaugeUpdateTicks = ACadran_Reseau::kDefaultNetworkUpdateTicks;
  VRequestLogger requestLog;
  // The connections' limits, the login checks' turns and the work done off the serving thread.
  uint32_t loginIdleMilliseconds = kLoginIdleMilliseconds;
  uint32_t requestStallMilliseconds = kRequestStallMilliseconds;
  LoginTurnsState loginTurns;
  ServingThreadState servingThreads;
};

ServerRequestsState& TheServerRequestsState();
// Back to the started server: the log closed, the pending starts' parameters disposed of, every
// record and setting forgotten; the handlers and the display behind the gauges stay.
void ResetServerRequestsState();
