// CacheWriterServices: the defaults are those of a server without a data engine.
#include "server/index/CacheWriterServices.h"

namespace {

int16_t NothingToWrite() { return 0; }
bool NothingChanged() { return false; }
int64_t NothingToFree(int64_t) { return 0; }

CacheWriterServices gServices{NothingToWrite, NothingChanged, NothingToFree};

}  // namespace

void InstallCacheWriterServices(const CacheWriterServices& services) {
  gServices.writeChangedData = services.writeChangedData ? services.writeChangedData : NothingToWrite;
  gServices.hasChangedData = services.hasChangedData ? services.hasChangedData : NothingChanged;
  gServices.freeMemory = services.freeMemory ? services.freeMemory : NothingToFree;
}

const CacheWriterServices& GetCacheWriterServices() { return gServices; }
