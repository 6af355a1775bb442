#include "language/core/LowMemoryHandler.h"

#include <cstdio>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/SchedulerState.h"

namespace {

constexpr int32_t kPseudoResourceSlack = 2500;

// The reserve goes last: the step runs only for a request that may alert the user.
int32_t SpendReserve(bool enabledAtEntry) {
  if (!enabledAtEntry || EventFetchInProgress || !MemoryReserveBlock) return 0;
  int32_t freed = TbGetHandleSize(MemoryReserveBlock);
  TbDisposeHandle(MemoryReserveBlock);
  MemoryReserveBlock = nullptr;
  ShowOutOfMemoryAlert();
  LowMemoryWarningFlag = 1;
  return freed;
}

}  // namespace

int32_t LowMemoryHandler(int32_t bytesWanted) {
  if (LowMemoryState || bytesWanted <= 0) return 0;
  bool enabledAtEntry = LowMemoryHandlerEnabled != 0;
  LowMemoryState = 1;
  int32_t freed = 0;
  // Design resources nobody holds can be read again; a little more than wanted spares a second call.
  if (freed < bytesWanted) freed += PurgePseudoResources(bytesWanted - freed + kPseudoResourceSlack);
  if (freed < bytesWanted) freed += SpendReserve(enabledAtEntry);
  LowMemoryState = 0;
  return freed;
}

void InstallLowMemoryHandler() { TbSetLowMemoryProc(LowMemoryHandler); }

void ShowOutOfMemoryAlert() {
  std::fprintf(stderr, "Q9: memory is short; the emergency reserve has been released. Save your work.\n");
}
