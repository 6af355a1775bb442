#include "language/core/LanguageCoreState.h"

#include "language/core/CommandDispatch.h"
#include "language/core/FieldReferences.h"
#include "platform/state/ProgramState.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Constant-initialised, so that code run by other files' static initialisers finds it ready.
constinit LanguageCoreState gState{};

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("language/core", ResetLanguageCoreState);

}  // namespace

LanguageCoreState& CurrentLanguageCoreState() { return gState; }

// The descriptor change count goes on from where it was: a layout computed before the reset is
// never taken for one computed after it.
void ResetLanguageCoreState() {
  DisposeMemHandleRef(&gState.structureCache.tableWork);
  DisposeMemHandleRef(&gState.sharedLocks.queue);
  const LanguageStartedState started = gState.started;
  const uint32_t descriptorChanges = gState.descriptorChanges;
  const uint32_t shortageReady = gState.memoryShortage.ready;
  const int32_t shortageMinimum = gState.memoryShortage.minimum;
  gState = LanguageCoreState{};
  gState.started = started;
  gState.memoryShortage.ready = shortageReady;
  gState.memoryShortage.minimum = shortageMinimum;
  gState.descriptorChanges = descriptorChanges + 1;
}

int16_t& CurrentCommandNumber = gState.command.CurrentCommandNumber;
LangValue*& CurrentCommandResult = gState.command.CurrentCommandResult;
FormatCharacters& gFormatCharacters = gState.settings.formatCharacters;
int16_t& gKeepKindFlag = gState.settings.keepKindFlag;
