#include "services/debugger/DebuggerState.h"

#include "platform/state/ProgramState.h"

DebuggerState& CurrentDebuggerState() {
  static DebuggerState state;
  return state;
}

void ResetDebuggerState() { CurrentDebuggerState() = DebuggerState{}; }

namespace {
const bool kResetRegistered = RegisterStateReset("services/debugger", ResetDebuggerState);
}  // namespace
