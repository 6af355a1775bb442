// CachePreferences: how much memory the database cache takes: a fixed size, or a share of the
// machine's physical memory above what is kept for the system, between a minimum and a maximum.
// The values are the structure's 'mem!' preferences.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kTypeMemoryPreferences = TbFourCC("mem!");
constexpr int64_t kPhysicalMemoryLimit = 2097152000;  // what the rule counts at most

// The machine's physical memory, at most kPhysicalMemoryLimit.
int64_t GetPhysicalMemory();
// The minimum when maximum and minimum are equal; otherwise percentage x ((memory - reserve) / 100)
// (the minimum when the memory does not exceed the reserve), held between minimum and maximum.
int32_t CacheSizeForMemory(int64_t physicalMemory, int32_t maximum, int32_t minimum, int32_t reserve,
                           int32_t percentage);
int32_t ComputeCacheSize(int32_t maximum, int32_t minimum, int32_t reserve, int32_t percentage);
// The fixed size when the cache is not adaptive, else the rule over the stored values.
int32_t GetConfiguredCacheSize();
