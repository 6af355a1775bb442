/*
 * Counts cache look-ups and hits per kind and overall in the shared call state, and derives
 * percentages from them. Counting does not check the range, so KeepCacheCountersInRange has to be
 * called between counts.
 */
#include "server/engine/EngineStatistics.h"
#include "server/engine/EngineState.h"

void CountCacheLookUp(EngineCacheKind kind, bool hit) { CountCacheLookUps(kind, 1, hit ? 1 : 0); }

void CountCacheLookUps(EngineCacheKind kind, int32_t lookUps, int32_t hits) {
  // Wrapping, not overflowing: the monitor resets a count that went negative.
  auto bump = [](int32_t& n, int32_t by) { n = int32_t(uint32_t(n) + uint32_t(by)); };
  bump(gEngineCalls.counters.lookUps[kCacheKindAll], lookUps);
  // The kind must not be kCacheKindAll, or the overall pair would be bumped twice.
  bump(gEngineCalls.counters.lookUps[kind], lookUps);
  bump(gEngineCalls.counters.hits[kCacheKindAll], hits);
  bump(gEngineCalls.counters.hits[kind], hits);
}

EngineCacheCounters& CacheCounters() { return gEngineCalls.counters; }

void ResetCacheCounters() { gEngineCalls.counters = EngineCacheCounters{}; }

void KeepCacheCountersInRange() {
  if (gEngineCalls.counters.lookUps[kCacheKindAll] < 0) return ResetCacheCounters();
  if (gEngineCalls.counters.lookUps[kCacheKindAll] <= kMostCacheLookUps) return;
  // Both counts of a pair are halved together, which keeps the percentage: 600 of 800 becomes 300
  // of 400.
  for (int16_t k = 0; k <= kCacheKinds; ++k) {
    gEngineCalls.counters.hits[k] /= 2;
    gEngineCalls.counters.lookUps[k] /= 2;
  }
}

double CacheHitPercent(EngineCacheKind kind) {
  const int32_t hits = gEngineCalls.counters.hits[kind] < 0 ? 0 : gEngineCalls.counters.hits[kind];
  // At least 1, so that an unused kind does not divide by zero.
  const int32_t lookUps = gEngineCalls.counters.lookUps[kind] < 1 ? 1 : gEngineCalls.counters.lookUps[kind];
  return double(hits) * 100.0 / double(lookUps);
}
