/*
 * The one state is made on first use; its reset, registered at start-up, assigns a fresh default.
 */
#include "design/formobjects/FormObjectsState.h"

#include "platform/state/ProgramState.h"

namespace {
const bool kRegistered = RegisterStateReset("design/formobjects", ResetFormObjectsState);
}  // namespace

FormObjectsState& TheFormObjectsState() {
  static FormObjectsState state;
  return state;
}

void ResetFormObjectsState() { TheFormObjectsState() = FormObjectsState(); }
