#include "language/callback/CallBackHooks.h"

#include "language/callback/EngineCallBack.h"
#include "toolbox/values/VEngine.h"

void InstallCallBackHooks() { VEngine::SetCallBack(DispatchEngineCallBack); }
