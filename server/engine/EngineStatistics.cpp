#include "server/engine/EngineStatistics.h"

namespace {

EngineCacheCounters gCounters;

}  // namespace

void CountCacheLookUp(EngineCacheKind kind, bool hit) {
  // Wrapping, not overflowing: the monitor resets a count that went negative.
  auto bump = [](int32_t& n) { n = int32_t(uint32_t(n) + 1u); };
  bump(gCounters.lookUps[kCacheKindAll]);
  bump(gCounters.lookUps[kind]);
  if (hit) {
    bump(gCounters.hits[kCacheKindAll]);
    bump(gCounters.hits[kind]);
  }
}

EngineCacheCounters& CacheCounters() { return gCounters; }

void ResetCacheCounters() { gCounters = EngineCacheCounters{}; }

void KeepCacheCountersInRange() {
  if (gCounters.lookUps[kCacheKindAll] < 0) return ResetCacheCounters();
  if (gCounters.lookUps[kCacheKindAll] <= kMostCacheLookUps) return;
  for (int16_t k = 0; k <= kCacheKinds; ++k) {
    gCounters.hits[k] /= 2;
    gCounters.lookUps[k] /= 2;
  }
}

double CacheHitPercent(EngineCacheKind kind) {
  const int32_t hits = gCounters.hits[kind] < 0 ? 0 : gCounters.hits[kind];
  const int32_t lookUps = gCounters.lookUps[kind] < 1 ? 1 : gCounters.lookUps[kind];
  return double(hits) * 100.0 / double(lookUps);
}
