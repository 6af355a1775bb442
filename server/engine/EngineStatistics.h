// EngineStatistics: the counts that the server's monitors show of the engine's caches: hits and
// look-ups of all the cache's look-ups together and of each kind of block. Plain 32-bit counters
// bumped on the one engine thread; the monitor halves them before they could overflow.
#pragma once

#include <cstdint>

enum EngineCacheKind : int16_t {
  kCacheKindAll = 0,
  kCacheKindRecords = 1,
  kCacheKindIndexPages = 2,
  kCacheKindAddressTables = 3,
  kCacheKindIndexAddressTables = 4,
  kCacheKindBitTables = 5,
};
constexpr int16_t kCacheKinds = 5;

struct EngineCacheCounters {
  int32_t hits[kCacheKinds + 1] = {};
  int32_t lookUps[kCacheKinds + 1] = {};
};

// One look-up of a block of the kind in the cache; counted in the kind's and in the overall pair.
void CountCacheLookUp(EngineCacheKind kind, bool hit);
// Many look-ups at once, as a walk over many records counts them.
void CountCacheLookUps(EngineCacheKind kind, int32_t lookUps, int32_t hits);
EngineCacheCounters& CacheCounters();
void ResetCacheCounters();
// Above this many overall look-ups every counter is halved; a negative count (wrapped) resets them.
constexpr int32_t kMostCacheLookUps = 0x40000000;
void KeepCacheCountersInRange();
// Percent of the kind's look-ups that hit; a kind looked up no time counts one look-up.
double CacheHitPercent(EngineCacheKind kind);
