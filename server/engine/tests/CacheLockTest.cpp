// The structure's switch that keeps the server's cache in physical memory.
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "platform/porting/TbMemory.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/index/CacheAllocation.h"
#include "server/index/CachePool.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

class CacheLockTest : public EngineFixture {};

// The address sanitizer makes mlock do nothing: there no page is seen locked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMlockIsReal = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMlockIsReal = false;
#else
constexpr bool kMlockIsReal = true;
#endif
#else
constexpr bool kMlockIsReal = true;
#endif

// The kilobytes of this program locked in physical memory.
long LockedKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmLck:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST_F(CacheLockTest, TheStructuresSwitchLocksTheCacheBlocksAsTheyCome) {
  InitPseudoResources();
  const TbFileSpec structure = SpecOf("Locked.Q9B");
  const int16_t file = CreatePseudoResFile(&structure, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
  ASSERT_NE(file, 0);
  EXPECT_FALSE(ReadCacheSettings().keptInMemory) << "off by default";
  TbHandle on = TbNewHandle(1);
  **on = 1;
  ASSERT_TRUE(AddPseudoResource(on, kCacheLockSetting, -1));
  ASSERT_TRUE(ReadCacheSettings().keptInMemory);
  ReleaseCache();
  const long before = LockedKilobytes();
  ASSERT_TRUE(AllocateDatabaseCache());
  EXPECT_TRUE(CacheKeptInMemory());
  TbHandle h = CacheNewHandle(1 << 16, kCacheBlockTable);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(IsCacheHandle(h));
  rlimit limit{};
  getrlimit(RLIMIT_MEMLOCK, &limit);
  // Where the system allows that much, the block's pages are locked; elsewhere the cache still works.
  if (kMlockIsReal && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= (1u << 20)))
    EXPECT_GE(LockedKilobytes() - before, 60);
  (*h)[(1 << 16) - 1] = 7;
  EXPECT_EQ((*h)[(1 << 16) - 1], 7);
  CacheDisposeHandle(h);
  ReleaseCache();
  EXPECT_FALSE(CacheKeptInMemory());
  ClosePseudoResFile(file, false);
}

}  // namespace
