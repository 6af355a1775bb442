#include "app/connection/ConnectionState.h"

// Made on first use: it holds strings, and a routine called from another file's static initialiser
// must find it made.
ConnectionState& CurrentConnectionState() {
  static ConnectionState state;
  return state;
}

void ResetConnectionState() { CurrentConnectionState() = ConnectionState{}; }
