#include "language/core/LowMemoryHandler.h"

#include <cstdio>

#include "language/core/MemoryShortage.h"
#include "platform/porting/TbMemory.h"

// The steps and the reserve are MemoryShortage's; the alert until the dialogs can show it is ours,
// installed by InstallLanguageCoreHooks.
int32_t LowMemoryHandler(int32_t bytesWanted) { return FreeMemoryForShortage(bytesWanted); }

void InstallLowMemoryHandler() {
  SetMemoryShortageReady(true);
  TbSetLowMemoryProc(LowMemoryHandler);
}

void ShowOutOfMemoryAlert() {
  std::fprintf(stderr, "Q9: memory is short; the emergency reserve has been released. Save your work.\n");
}
