/*
 * Defines the special members where ABreakManager and AStack are complete, as unique_ptr needs to
 * delete them, and holds the one shared state.
 */
#include "services/debugger/DebuggerState.h"

#include "platform/state/ProgramState.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/AStack.h"

ProcessDebugState::~ProcessDebugState() = default;
ProcessDebugState::ProcessDebugState(ProcessDebugState&&) noexcept = default;
ProcessDebugState& ProcessDebugState::operator=(ProcessDebugState&&) noexcept = default;

DebuggerState::DebuggerState() = default;
DebuggerState::~DebuggerState() = default;
DebuggerState& DebuggerState::operator=(DebuggerState&&) noexcept = default;

DebuggerState& CurrentDebuggerState() {
  static DebuggerState state;
  return state;
}

void ResetDebuggerState() {
  // Assigning a fresh state destroys the old contents in place, so references to the state itself
  // stay good.
  CurrentDebuggerState() = DebuggerState{};
}

namespace {
const bool kResetRegistered = RegisterStateReset("services/debugger", ResetDebuggerState);
}  // namespace
