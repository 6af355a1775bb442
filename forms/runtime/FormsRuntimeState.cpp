#include "forms/runtime/FormsRuntimeState.h"

#include "platform/state/ProgramState.h"

FormsRuntimeState& CurrentFormsRuntimeState() {
  static FormsRuntimeState state;
  return state;
}

void ResetFormsRuntimeState() { CurrentFormsRuntimeState() = FormsRuntimeState{}; }

namespace {
const bool kResetRegistered = RegisterStateReset("forms/runtime", ResetFormsRuntimeState);
}  // namespace
