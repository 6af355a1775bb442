// CacheWriterServices: the defaults are those of a server without a data engine.
#include "server/index/CacheWriterServices.h"

#include "server/index/ServiceSlots.h"

namespace {

int16_t NothingToWrite() { return 0; }
bool NothingChanged() { return false; }
int64_t NothingToFree(int64_t) { return 0; }

CacheWriterServices gServices{NothingToWrite, NothingChanged, NothingToFree};

}  // namespace

void InstallCacheWriterServices(const CacheWriterServices& services) {
  TakeService(gServices.writeChangedData, services.writeChangedData, NothingToWrite);
  TakeService(gServices.hasChangedData, services.hasChangedData, NothingChanged);
  TakeService(gServices.freeMemory, services.freeMemory, NothingToFree);
}

const CacheWriterServices& GetCacheWriterServices() { return gServices; }
