/*
 * Works out the cache size from stored preferences, each replaced by its default when it cannot be
 * read. A zero adaptive setting selects the fixed size; otherwise physical memory is measured and
 * passed through the percentage rule and its limits.
 */
#include "toolbox/system/CachePreferences.h"

#include <algorithm>
#include <cstring>

#include "platform/host/HostMemoryStatus.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// The stored preferences: their numbers (the structure's pseudo-resources) and defaults.
struct MemoryPreference {
  int16_t number;
  int32_t byDefault;
};

constexpr MemoryPreference kAdaptive{-8, 1};
constexpr MemoryPreference kFixedSize{-7, 16777216};
constexpr MemoryPreference kMaximum{-2, 104857600};
constexpr MemoryPreference kMinimum{-3, 16777216};
constexpr MemoryPreference kSystemReserve{-5, 134217728};
constexpr MemoryPreference kPercentage{-6, 50};

int32_t Stored(const MemoryPreference& preference) {
  TbHandle value = GetPseudoResource(kTypeMemoryPreferences, preference.number, false);
  // A missing, empty or too short value counts as not set; a stored zero is kept as a real value.
  if (!value || !*value || TbGetHandleSize(value) < 4) return preference.byDefault;
  int32_t number;
  std::memcpy(&number, *value, 4);
  return number;
}

}  // namespace

int64_t GetPhysicalMemory() {
  MEMORYSTATUS status;
  GlobalMemoryStatus(&status);
  return std::min<int64_t>(int64_t(status.dwTotalPhys), kPhysicalMemoryLimit);
}

int32_t CacheSizeForMemory(int64_t physicalMemory, int32_t maximum, int32_t minimum, int32_t reserve,
                           int32_t percentage) {
  if (maximum == minimum) return minimum;
  const int64_t memory = std::min(physicalMemory, kPhysicalMemoryLimit);
  // With the defaults and 268435456 bytes of memory: 134217728 / 100 = 1342177, times 50 =
  // 67108850, which lies within both limits. The 64-bit arithmetic keeps the product from
  // overflowing before it is limited.
  const int64_t size = memory > reserve ? percentage * ((memory - reserve) / 100) : minimum;
  // The minimum is applied last, so it wins if it exceeds the maximum.
  return int32_t(std::max<int64_t>(std::min<int64_t>(size, maximum), minimum));
}

int32_t ComputeCacheSize(int32_t maximum, int32_t minimum, int32_t reserve, int32_t percentage) {
  return CacheSizeForMemory(GetPhysicalMemory(), maximum, minimum, reserve, percentage);
}

int32_t GetConfiguredCacheSize() {
  if (Stored(kAdaptive) == 0) return Stored(kFixedSize);
  return ComputeCacheSize(Stored(kMaximum), Stored(kMinimum), Stored(kSystemReserve), Stored(kPercentage));
}
