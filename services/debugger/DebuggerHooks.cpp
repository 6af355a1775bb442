#include "services/debugger/DebuggerHooks.h"

#include "services/debugger/DebugRequests.h"
#include "toolbox/system/DebuggerServices.h"

void InstallDebuggerHooks() { InstallHook<DebuggerServices>(DebugRequestServices()); }
