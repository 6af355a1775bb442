// EngineCallBack: what the entry does around every selector: the debug log's line for a plug-in's
// call, the block's marker and error cleared, the engine's busy count, the low-memory handler's
// switch and the profiling category kept, and afterwards the log line closed, the engine's last
// error cleared and the kept values put back, whatever the service did with them.
#include "language/callback/EngineCallBack.h"

#include "language/callback/SelectorTable.h"
#include "server/engine/EngineProcess.h"
#include "toolbox/system/DebugLog.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kCallBackCategory = 2;  // the profiling category the entry suspends

}  // namespace

void DispatchEngineCallBack(int16_t selector, EngineBlock* block) {
  DebugLogExternCall(selector);
  const int16_t number = selector < 0 ? int16_t(-int32_t(selector)) : selector;
  block->formMarker = 1;
  block->error = 0;
  const int16_t savedBusyCount = EngineBusyCount;
  const uint8_t savedLowMemory = LowMemoryHandlerEnabled;
  const bool suspended = CurrentSchedulerCategory() == kCallBackCategory;
  if (suspended) EndSchedulerCategory();
  const bool server = ProgramIsServer();
  if (SelectorService service = FindSelectorService(number, server)) service(number, *block);
  else block->error = kEngineNotAvailable;
  if (suspended) BeginSchedulerCategory(kCallBackCategory);
  DebugLogEndCall();
  if (server) SetPendingEngineError(0);
  LowMemoryHandlerEnabled = savedLowMemory;
  EngineBusyCount = savedBusyCount;
}

void CallEngineFromComponent(int16_t selector, void* block) {
  DispatchEngineCallBack(selector > 0 ? int16_t(-selector) : selector, static_cast<EngineBlock*>(block));
}
