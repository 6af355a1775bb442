/*
 * Owns the single host record and hooks its reset into the program's state resets.
 */
#include "platform/host/HostState.h"

#include <unicode/ucol.h>

#include "platform/state/ProgramState.h"

namespace {

// The flag exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("platform/host", ResetHostState);

}  // namespace

void HostCollatorCloser::operator()(UCollator* collator) const { ucol_close(collator); }

HostState& CurrentHostState() {
  static HostState* const state = new HostState;
  return *state;
}

void ResetHostState() { CurrentHostState().settings = HostSettingsState{}; }
