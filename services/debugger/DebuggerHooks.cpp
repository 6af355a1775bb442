#include "services/debugger/DebuggerHooks.h"

#include "language/core/MemoryShortage.h"
#include "language/core/MethodDebuggerServices.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebugRequests.h"
#include "toolbox/system/DebuggerServices.h"

void InstallDebuggerHooks() {
  InstallHook<DebuggerServices>(DebugRequestServices());
  InstallHook<MethodDebuggerServices>(DebuggerMethodServices());
  // Each shortage is counted for the runtime explorer; the debugger frees nothing.
  MemoryShortageServices shortage = Installed<MemoryShortageServices>();
  shortage.debuggerCaches = [] { return TheBreakManager().CountMemoryShortage(); };
  InstallHook<MemoryShortageServices>(shortage);
}
