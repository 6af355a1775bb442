#include "language/commands/CommandsHooks.h"

#include "language/commands/BuiltInCommands.h"
#include "language/commands/CommandDispatcher.h"
#include "language/commands/EngineLanguage.h"
#include "language/commands/FormulaSelectionAccess.h"
#include "language/commands/ServerFieldAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/CommandDispatch.h"
#include "language/core/ProcessEndServices.h"
#include "server/engine/EngineProcess.h"

namespace {

void ReleaseProcessDatabaseState(int16_t process) {
  ReleaseEngineProcess(process);
  ReleaseAllSubtableContexts(process);
}

}  // namespace

void InstallCommandsHooks() {
  InstallHook<CommandServices>(CommandServices{.dispatchCommand = DispatchLanguageCommand});
  RegisterBuiltInCommands();
  // The fields of the engine's current records; a client has no engine records, and its field
  // references then find no field, as without this access.
  InstallHook<RecordAccessServices>(ServerFieldAccessServices());
  // Triggers and sort formulas the engine runs in the calling process, and the engine's state of a
  // language process released when the process ends.
  InstallHook<EngineLanguageServices>(LanguageServicesForEngine());
  ProcessEndServices ends = Installed<ProcessEndServices>();
  ends.releaseEngineProcess = ReleaseProcessDatabaseState;
  InstallHook<ProcessEndServices>(ends);
  // A formula applied to a selection, from the formula menus and the commands.
  InstallHook<FormulaSelectionServices>(FormulaSelectionServicesOfCommands());
}
