// CacheAllocation: the pool takes its blocks from the heap as they are asked for, so what can be
// "obtained" is bounded by the heap's budget when one is set (Q9_MEMORY_BUDGET), else by nothing.
#include "server/index/CacheAllocation.h"

#include <algorithm>

#include "platform/porting/TbMemory.h"
#include "server/index/CachePool.h"
#include "server/index/CacheShellServices.h"
#include "server/index/IndexState.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

int32_t Setting(int16_t number, int32_t defaultValue) {
  return ReadPseudoResourceLong(kCacheSettingsType, number, defaultValue);
}

}  // namespace

CacheSettings ReadCacheSettings() {
  CacheSettings s;
  s.adaptive = Setting(kCacheSettingAdaptive, 1) != 0;
  s.fixedSize = Setting(kCacheSettingFixedSize, kDefaultCacheSize);
  s.maximum = Setting(kCacheSettingMaximum, 104857600);
  s.minimum = Setting(kCacheSettingMinimum, kDefaultCacheSize);
  s.systemReserve = Setting(kCacheSettingSystemReserve, 134217728);
  s.percentage = Setting(kCacheSettingPercentage, 50);
  s.keptInMemory = ReadPseudoResourceByte(kCacheLockSetting, -1, 0) != 0;
  return s;
}

// Answers from the pool's flag, not the settings, so it is false again after ReleaseCache.
bool CacheKeptInMemory() { return gCachePool.keptInMemory; }

bool AllocateCache(bool fixed, int64_t size) {
  if (size <= 0) return false;
  int64_t obtained = size;
  // A budget of 20000000 with 8000000 in use cuts a request for 16777216 to 12000000; use beyond
  // the budget makes this negative, which the next test refuses.
  if (const int64_t budget = TbGetMemoryBudget(); budget > 0)
    obtained = std::min(obtained, budget - TbMemoryInUse());
  if (obtained <= 0) return false;
  // Only sets the limit blocks are counted against; their memory is taken later, one by one.
  SetCachePoolSize(obtained);
  gCachePool.fixed = fixed;
  return true;
}

// With size 0 the pool frees its spare blocks and takes no new ones with data; live blocks stay
// valid until disposed.
void ReleaseCache() {
  SetCachePoolSize(0);
  gCachePool.fixed = false;
  gCachePool.keptInMemory = false;
}

bool CacheIsFixed() { return gCachePool.fixed; }

bool AllocateDatabaseCache() {
  const CacheSettings s = ReadCacheSettings();
  const int64_t wanted = s.adaptive ? s.minimum : s.fixedSize;
  const CacheShellServices& shell = Installed<CacheShellServices>();
  // Set before the pool has a size, because pages are locked only as a block gets its data.
  gCachePool.keptInMemory = s.keptInMemory;
  if (!AllocateCache(!s.adaptive, wanted)) {
    ReleaseCache();
    shell.showErrorMessage(kCacheMessageList, kCacheNotAllocatedMessage, -108);
    return false;
  }
  // The shell is asked only about a shortfall; its refusal undoes the allocation.
  if (CachePoolSize() < wanted && !shell.acceptSmallerCache(CachePoolSize(), wanted)) {
    ReleaseCache();
    return false;
  }
  return true;
}
