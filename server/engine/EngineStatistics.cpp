#include "server/engine/EngineStatistics.h"

namespace {

int64_t gHits = 0;
int64_t gMisses = 0;

}  // namespace

void CountCacheHit() { ++gHits; }
void CountCacheMiss() { ++gMisses; }
int64_t EngineCacheHits() { return gHits; }
int64_t EngineCacheMisses() { return gMisses; }
