// CacheWriterServices: the defaults are those of a server without a data engine.
#include "server/index/CacheWriterServices.h"

namespace {

int16_t NothingToWrite() { return 0; }
bool NothingChanged() { return false; }
int64_t NothingToFree(int64_t) { return 0; }

}  // namespace

template <>
const CacheWriterServices ServiceHook<CacheWriterServices>::kStandard = {
    .writeChangedData = NothingToWrite,
    .hasChangedData = NothingChanged,
    .freeMemory = NothingToFree,
};
