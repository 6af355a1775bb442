#include "server/shell/ServerShellState.h"

#include "platform/state/ProgramState.h"
#include "server/shell/VPrefsXMLData.h"

namespace {

const bool kRegistered = RegisterStateReset("server/shell", ResetServerShellState);

}  // namespace

// Built on first use: the folders' static initialisers may reach it in any order.
ServerShellState& TheServerShellState() {
  static ServerShellState state;
  return state;
}

void ResetServerShellState() {
  ServerShellState& s = TheServerShellState();
  delete s.prefs;
  s = ServerShellState{};
}
