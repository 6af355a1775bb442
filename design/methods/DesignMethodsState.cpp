#include "design/methods/DesignMethodsState.h"

#include "platform/state/ProgramState.h"

namespace {

const bool kRegistered = RegisterStateReset("design/methods", ResetDesignMethodsState);

}  // namespace

// Built on first use: the folders' static initialisers may reach it in any order.
DesignMethodsState& TheDesignMethodsState() {
  static DesignMethodsState state;
  return state;
}

void ResetDesignMethodsState() { TheDesignMethodsState() = DesignMethodsState{}; }
