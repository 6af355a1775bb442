#include "language/commands/LanguageCommandsState.h"

#include "language/commands/DispatcherServices.h"
#include "language/commands/DisplayLists.h"
#include "language/core/MethodRunner.h"
#include "platform/state/ProgramState.h"

namespace {

constinit LanguageCommandsState gState{};

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("language/commands", ResetLanguageCommandsState);

}  // namespace

LanguageCommandsState& CurrentLanguageCommandsState() { return gState; }

// The cursor resource is only forgotten: its file may have gone, and with it the handle.
void ResetLanguageCommandsState() {
  DisposeDisplayLists();
  DisposeParameterBlock(gState.processStart.params, gState.processStart.paramCount);
  gState = LanguageCommandsState{};
}

int16_t& CommandCallStatus = gState.CommandCallStatus;
CompiledCodeGlobals& gCompiledCodeGlobals = gState.compiledCodeGlobals;
uint8_t& gListFormsSwitch = gState.listFormsSwitch;
