// EngineStatistics: the counts that the server's monitors show of the engine's caches.
#pragma once

#include <cstdint>

void CountCacheHit();
void CountCacheMiss();
int64_t EngineCacheHits();
int64_t EngineCacheMisses();
