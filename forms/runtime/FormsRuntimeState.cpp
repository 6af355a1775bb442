/*
 * Keeps the forms runtime's single state in a function-local static, built at its first use, and
 * registers the reset that assigns a fresh state over it.
 */
#include "forms/runtime/FormsRuntimeState.h"

#include "forms/runtime/VFormObjectRef.h"
#include "platform/state/ProgramState.h"

void FormObjectRefRelease::operator()(VFormObjectRef* reference) const {
  if (reference) reference->Release();
}

FormsRuntimeState& CurrentFormsRuntimeState() {
  static FormsRuntimeState state;
  return state;
}

void ResetFormsRuntimeState() { CurrentFormsRuntimeState() = FormsRuntimeState{}; }

namespace {
const bool kResetRegistered = RegisterStateReset("forms/runtime", ResetFormsRuntimeState);
}  // namespace
