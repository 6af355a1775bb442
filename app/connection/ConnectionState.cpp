#include "app/connection/ConnectionState.h"

#include <utility>

#include "platform/state/ProgramState.h"

// Made on first use: it holds strings, and a routine called from another file's static initialiser
// must find it made.
ConnectionState& CurrentConnectionState() {
  static ConnectionState state;
  return state;
}

void ResetConnectionState() {
  ConnectionState& state = CurrentConnectionState();
  ServerConnectionsState connections = std::move(state.connections);
  const ConnectionStartedState started = state.started;
  state = ConnectionState{};
  state.connections = std::move(connections);
  state.started = started;
}

namespace {
const bool kResetRegistered = RegisterStateReset("app/connection", ResetConnectionState);
}  // namespace
