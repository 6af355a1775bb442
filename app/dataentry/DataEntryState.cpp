/*
 * Creates the single state record on first use and registers, during static initialization, the
 * reset that replaces it.
 */
#include "app/dataentry/DataEntryState.h"

#include "platform/state/ProgramState.h"

DataEntryState& CurrentDataEntryState() {
  static DataEntryState state;
  return state;
}

void ResetDataEntryState() { CurrentDataEntryState() = DataEntryState{}; }

namespace {
const bool kResetRegistered = RegisterStateReset("app/dataentry", ResetDataEntryState);
}  // namespace
