// ConnectionState: the client connection's mutable state that outlives one request, gathered in
// named records and reached through CurrentConnectionState(); ResetConnectionState gives test
// fixtures one way back to the first values, except the open server connections, which processes
// may be waiting on: CloseAllServerConnections is the way to empty them. The hook tables and the routines installed by the
// shell are wiring, not state, and are not part of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/connection/ClientOpening.h"
#include "app/connection/RecordLayout.h"
#include "app/connection/ServerRequestSender.h"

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

struct ConnectionState {
  ClientRegistrationState registration;
  ClientSessionState session;
  ServerRequestState requests;
  ServerConnectionsState connections;
  RecordLayoutsState recordLayouts;
};

ConnectionState& CurrentConnectionState();

// Every record back to its first value but the open connections.
void ResetConnectionState();
