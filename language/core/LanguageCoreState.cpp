#include "language/core/LanguageCoreState.h"

#include "language/core/CommandDispatch.h"
#include "language/core/FieldReferences.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Constant-initialised, so that code run by other files' static initialisers finds it ready.
constinit LanguageCoreState gState{};

}  // namespace

LanguageCoreState& CurrentLanguageCoreState() { return gState; }

void ResetLanguageCoreState() {
  DisposeMemHandleRef(&gState.structureCache.tableWork);
  gState = LanguageCoreState{};
}

int16_t& CurrentCommandNumber = gState.command.CurrentCommandNumber;
LangValue*& CurrentCommandResult = gState.command.CurrentCommandResult;
FormatCharacters& gFormatCharacters = gState.settings.formatCharacters;
int16_t& gKeepKindFlag = gState.settings.keepKindFlag;
