#include "language/commands/CommandsHooks.h"

#include "language/commands/CommandDispatcher.h"
#include "language/core/CommandDispatch.h"

void InstallCommandsHooks() { InstallCommandServices(CommandServices{DispatchLanguageCommand}); }
