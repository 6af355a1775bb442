#include "language/core/LanguageCoreState.h"

#include "language/core/CommandDispatch.h"
#include "language/core/FieldReferences.h"
#include "platform/state/ProgramState.h"
#include "toolbox/values/MemoryHandles.h"

constinit LanguageCoreState gLanguageCoreState{};

namespace {
const bool kRegistered = RegisterStateReset("language/core", ResetLanguageCoreState);
}  // namespace

void ResetLanguageCoreState() {
  DisposeMemHandleRef(&gLanguageCoreState.structureCache.tableWork);
  const uint32_t descriptorChanges = gLanguageCoreState.descriptorChanges;
  gLanguageCoreState = LanguageCoreState{};
  gLanguageCoreState.descriptorChanges = descriptorChanges + 1;
}

int16_t& CurrentCommandNumber = gLanguageCoreState.command.CurrentCommandNumber;
LangValue*& CurrentCommandResult = gLanguageCoreState.command.CurrentCommandResult;
FormatCharacters& gFormatCharacters = gLanguageCoreState.settings.formatCharacters;
int16_t& gKeepKindFlag = gLanguageCoreState.settings.keepKindFlag;
