#include "language/commands/CommandsHooks.h"

#include "language/commands/BuiltInCommands.h"
#include "language/commands/CommandDispatcher.h"
#include "language/commands/EngineLanguage.h"
#include "language/commands/ServerFieldAccess.h"
#include "language/core/CommandDispatch.h"

void InstallCommandsHooks() {
  InstallCommandServices(CommandServices{DispatchLanguageCommand});
  RegisterBuiltInCommands();
  // The fields of the engine's current records; a client has no engine records, and its field
  // references then find no field, as without this access.
  InstallServerFieldAccess();
  // Triggers and sort formulas the engine runs in the calling process.
  InstallEngineLanguage();
}
