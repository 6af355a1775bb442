#include "services/debugger/DebuggerHooks.h"

#include "language/core/MethodDebuggerServices.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebugRequests.h"
#include "toolbox/system/DebuggerServices.h"

void InstallDebuggerHooks() {
  InstallHook<DebuggerServices>(DebugRequestServices());
  InstallHook<MethodDebuggerServices>(DebuggerMethodServices());
}
