#include "language/core/LanguageCoreState.h"

#include <utility>

#include "language/core/CommandDispatch.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/VQ9Variables.h"
#include "platform/state/ProgramState.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Constant-initialised, so that code run by other files' static initialisers finds it ready.
constinit LanguageCoreState gState{};

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("language/core", ResetLanguageCoreState);

}  // namespace

// Bound to the record's constant address, so that static initialisers find it bound.
LanguageCoreState& gLanguageCoreState = gState;

// The descriptor change count goes on from where it was: a layout computed before the reset is
// never taken for one computed after it.
void ResetLanguageCoreState() {
  DisposeMemHandleRef(&gState.structureCache.tableWork);
  DisposeMemHandleRef(&gState.sharedLocks.queue);
  DisposeMemHandleRef(&gState.spareTextBlock);
  for (KeptBlocks& kept : gState.callPools.blocks)
    while (kept.count > 0) DisposeMemHandle(kept.blocks[--kept.count]);
  CallPoolState& pools = gState.callPools;
  while (pools.localTableCount > 0) pools.localTables[--pools.localTableCount]->Release();
  LanguageStartedState started = std::move(gState.started);
  const uint32_t descriptorChanges = gState.descriptorChanges;
  const uint64_t variableGenerations = gState.variableGenerations;
  const uint32_t shortageReady = gState.memoryShortage.ready;
  const int32_t shortageMinimum = gState.memoryShortage.minimum;
  gState = LanguageCoreState{};
  gState.started = std::move(started);
  gState.memoryShortage.ready = shortageReady;
  gState.memoryShortage.minimum = shortageMinimum;
  gState.descriptorChanges = descriptorChanges + 1;
  gState.variableGenerations = variableGenerations;
}

int16_t& CurrentCommandNumber = gState.command.CurrentCommandNumber;
LangValue*& CurrentCommandResult = gState.command.CurrentCommandResult;
FormatCharacters& gFormatCharacters = gState.settings.formatCharacters;
int16_t& gKeepKindFlag = gState.settings.keepKindFlag;
LastLentCode& gLastLentCode = gState.lastLentCode;
