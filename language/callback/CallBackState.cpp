// CallBackState: the one record of the call-back's own program values.
#include "language/callback/CallBackState.h"

#include "platform/state/ProgramState.h"

namespace {
const bool kRegistered = RegisterStateReset("language/callback", ResetCallBackState);
}  // namespace

CallBackState& TheCallBackState() {
  static CallBackState state;
  return state;
}

void ResetCallBackState() {
  CallBackState& state = TheCallBackState();
  SelectorTables tables = state.selectorTables;
  state = CallBackState{};
  state.selectorTables = tables;
}
