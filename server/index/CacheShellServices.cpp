// CacheShellServices: without a shell the writer is a bare process fiber of the scheduler.
#include "server/index/CacheShellServices.h"

#include "toolbox/system/ProcessTable.h"

namespace {

int16_t NewPlainProcess(CacheProcessStart start, uint32_t timeSlice, uint32_t stackSize, const unsigned char*) {
  return CreateProcessFiber(start, timeSlice, stackSize, true);
}

void ShowNoMessage(int16_t, int16_t, int16_t) {}

bool TakeSmallerCache(int64_t, int64_t) { return true; }

CacheShellServices gServices{NewPlainProcess, ShowNoMessage, TakeSmallerCache};

}  // namespace

void InstallCacheShellServices(const CacheShellServices& services) {
  gServices.newLanguageProcess = services.newLanguageProcess ? services.newLanguageProcess : NewPlainProcess;
  gServices.showErrorMessage = services.showErrorMessage ? services.showErrorMessage : ShowNoMessage;
  gServices.acceptSmallerCache = services.acceptSmallerCache ? services.acceptSmallerCache : TakeSmallerCache;
}

const CacheShellServices& GetCacheShellServices() { return gServices; }
