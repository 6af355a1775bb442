// ConnectionState: the client connection's mutable state that outlives one request, gathered in
// named records and reached through CurrentConnectionState(); ResetConnectionState, registered with
// the program's state resets, gives test fixtures one way back to the first values, except the open
// server connections, which processes may be waiting on (CloseAllServerConnections is the way to
// empty them), and the routines the program's start chose for the notices, the progress of the
// server's work and the wait for a busy server. The hook tables are wiring, not state.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientLocalSets.h"
#include "app/connection/ClientOpening.h"
#include "app/connection/RecordLayout.h"
#include "app/connection/RequestCounters.h"
#include "app/connection/ClientReconnection.h"
#include "app/connection/ServerProgress.h"
#include "app/connection/ServerRequestSender.h"
#include "app/connection/ShutDownNotice.h"
#include "platform/porting/TbDialogs.h"
#include "toolbox/views/ACadran.h"

struct ConnectionDialogRun;

// The registration process of a client registered for the server's calls.
struct ClientRegistrationState {
  int16_t registeredProcess = 0;
  unsigned char registrationName[32] = {0};
  uint32_t pollDelay = 120;           // ticks between two polls of the server
  bool sharedFlag = false;
  bool stopFlag = false;
  // The process being created, until it has started serving or given up, and whether the server
  // took its registration.
  int16_t startingProcess = 0;
  bool registrationAccepted = false;
};

// How the database was opened, the local folder of its client plug-ins and the lost-connection alert.
struct ClientSessionState {
  int16_t openMode = kOpenApplication;
  std::string localFolder;            // where the client keeps the server's plug-ins
  std::string localServer;            // the server they came from
  bool lostConnectionShown = false;   // the alert of a lost connection is up
  uint32_t openingPassTick = 0;       // when the opening last let the other processes run
};

// The requests' time-out and the outcome of the last one.
struct ServerRequestState {
  static constexpr int32_t kDefaultTimeOutSeconds = 120;
  int16_t lastRequestError = 0;
  int32_t timeOutSeconds = kDefaultTimeOutSeconds;
};

// The address and login of the first process connection, with which processes that open their own
// connection later open it.
struct ServerLogin {
  std::string address;
  std::string user;
  std::string password;
  bool encrypted = false;
};

// Each process's connection to the server, and the first one opened.
struct ServerConnectionsState {
  std::map<int16_t, std::unique_ptr<ServerConnection>> byProcess;
  ServerConnection* first = nullptr;
  ServerLogin firstLogin;
};

// What each process's record access keeps on the client: its tables' contexts and whether its
// transaction on the server is open.
struct ClientAccessState {
  std::map<int16_t, std::map<int16_t, ClientTableContext>> tables;  // by process, then table
  std::set<int16_t> inTransaction;                                  // processes
};

// The sets kept on the client: each process's own and the shared ones.
struct ClientSetsState {
  std::map<int16_t, std::vector<SetRecord>> byProcess;
  std::vector<SetRecord> shared;
};

// The query settings last sent for each process: the destination and its name, the limit.
struct QueryDestination {
  int16_t destination = 0;
  std::string name;
  int32_t limit = 0;
};

// What the searches keep: each process's destination and table masks, and the serials of the
// selections and sets they keep aside under names of their own.
struct ClientSearchState {
  std::map<int16_t, QueryDestination> destinations;
  std::map<int16_t, std::array<uint8_t, 32>> tableMasks;
  int32_t keptSelections = 0;
  int32_t foundAsides = 0;
};

// The windows the connection shows: the connection dialog's run, each process's progress gauge
// (one process may start a long request while another waits) and the wait dialog.
struct ConnectionWindowsState {
  ConnectionDialogRun* connectionDialog = nullptr;
  std::map<int16_t, std::unique_ptr<ACadran_Ecran>> gauges;
  TbDialogPtr waitDialog = nullptr;
};

// The routines the program's start chose; a null slot is the headless form. The reset keeps them.
struct ConnectionStartedState {
  ReconnectionNotices notices;
  ShutDownNotices shutDownNotices;
  ServerProgressDisplay progressDisplay;
  ServerWaitPrompt waitPrompt = nullptr;
  void (*waitEnded)() = nullptr;  // told once a request that asked the prompt is over
};

// The request sender's counters (RequestCounters).
struct RequestCountersState {
  uint64_t total = 0;
  std::map<int16_t, uint64_t> byProcess;
  bool windowOpen = false;
  uint32_t windowStart = 0;
  RequestWindow window;
  RequestWindow published;
};

struct ConnectionState {
  ConnectionStartedState started;
  ClientRegistrationState registration;
  ClientSessionState session;
  ServerRequestState requests;
  ServerConnectionsState connections;
  RecordLayoutsState recordLayouts;
  ServerNotices notices;  // ReceivedServerNotices()
  ClientAccessState access;
  ClientSetsState sets;
  ClientSearchState search;
  ConnectionWindowsState windows;
  RequestCountersState counters;
};

ConnectionState& CurrentConnectionState();

// Every record back to its first value but the open connections and the started part.
void ResetConnectionState();
