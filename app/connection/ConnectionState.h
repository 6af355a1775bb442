// ConnectionState: the client connection's mutable state that outlives one request, gathered in
// named records and reached through CurrentConnectionState(); ResetConnectionState gives test
// fixtures one way back to the first values. The hook tables and the routines installed by the
// shell are wiring, not state, and are not part of it.
#pragma once

#include <cstdint>
#include <string>

#include "app/connection/ClientOpening.h"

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

struct ConnectionState {
  ClientRegistrationState registration;
  ClientSessionState session;
};

ConnectionState& CurrentConnectionState();

// Every record back to its first value.
void ResetConnectionState();
