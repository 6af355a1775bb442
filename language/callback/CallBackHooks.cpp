/*
 * Connects the call-back layer to the hooks that lower layers call through, and registers two
 * commands, all in one pass.
 */
#include "language/callback/CallBackHooks.h"

#include "language/callback/CompiledCodeLoader.h"
#include "language/callback/ComponentCallCommand.h"
#include "language/callback/EngineCallBack.h"
#include "language/callback/ExternalWindowCommand.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "language/core/CompiledCodeServices.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/values/VEngine.h"

void InstallCallBackHooks() {
  VEngine::SetCallBack(DispatchEngineCallBack);
  // The type in angle brackets picks the hook that is filled, so each table must come from the
  // function that builds that same type.
  InstallHook<PluginServices>(PluginCommandServices());
  InstallHook<ProcessWindowRoutes>(PluginWindowRoutes());
  InstallHook<CompiledCodeServices>(CompiledCodeLoaderServices());
  InstallHook<AreaWindowServices>(ExternalAreaWindowServices());
  RegisterExternalWindowCommand();
  RegisterComponentCallCommand();
}
