#include "server/engine/EngineStatistics.h"

namespace {

EngineCacheCounters gCounters;

}  // namespace

void CountCacheLookUp(EngineCacheKind kind, bool hit) { CountCacheLookUps(kind, 1, hit ? 1 : 0); }

void CountCacheLookUps(EngineCacheKind kind, int32_t lookUps, int32_t hits) {
  // Wrapping, not overflowing: the monitor resets a count that went negative.
  auto bump = [](int32_t& n, int32_t by) { n = int32_t(uint32_t(n) + uint32_t(by)); };
  bump(gCounters.lookUps[kCacheKindAll], lookUps);
  bump(gCounters.lookUps[kind], lookUps);
  bump(gCounters.hits[kCacheKindAll], hits);
  bump(gCounters.hits[kind], hits);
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
