#include "design/toolkit/DesignToolkitState.h"

#include "platform/state/ProgramState.h"

namespace {

const bool kRegistered = RegisterStateReset("design/toolkit", ResetDesignToolkitState);

}  // namespace

// Built on first use: the folders' static initialisers may reach it in any order.
DesignToolkitState& TheDesignToolkitState() {
  static DesignToolkitState state;
  return state;
}

void ResetDesignToolkitState() { TheDesignToolkitState() = DesignToolkitState{}; }
