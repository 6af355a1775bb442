// CacheAllocation: the size of the server's cache. A database's settings are longs kept in the
// structure as pseudo-resources 'mem!' with negative numbers; AllocateDatabaseCache sizes the pool
// from them when the database opens.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kCacheSettingsType = TbFourCC("mem!");
constexpr TbTypeCode kCacheLockSetting = TbFourCC("LCKM");
enum : int16_t {
  kCacheSettingMaximum = -2,
  kCacheSettingMinimum = -3,
  kCacheSettingSystemReserve = -5,
  kCacheSettingPercentage = -6,
  kCacheSettingFixedSize = -7,
  kCacheSettingAdaptive = -8,
};
constexpr int32_t kNewDatabaseCacheSize = 4194304;
constexpr int32_t kDefaultCacheSize = 16777216;
constexpr int16_t kCacheMessageList = 91;
constexpr int16_t kCacheNotAllocatedMessage = 123;

struct CacheSettings {
  bool adaptive;            // a share of the physical memory between the minimum and the maximum
  int32_t fixedSize;        // bytes, when not adaptive
  int32_t maximum;
  int32_t minimum;
  int32_t systemReserve;    // bytes left to the system
  int32_t percentage;
  bool keptInMemory;        // 'LCKM' -1
};
CacheSettings ReadCacheSettings();
// Whether the structure asks for the cache locked in physical memory ('LCKM' -1).
bool CacheKeptInMemory();

// Gives the pool its size; false when nothing could be had. A fixed cache keeps its size; another
// may be resized later.
bool AllocateCache(bool fixed, int64_t size);
void ReleaseCache();
bool CacheIsFixed();
// From the settings ('mem!' -3, or -7 when -8 is 0); message 123 of list 91 when nothing could be
// allocated, and the shell's alert decides when less than wanted was obtained.
bool AllocateDatabaseCache();
