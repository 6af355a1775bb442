/*
 * Checks TbIsXPVisualStyleInEffect against the version Windows reports, folded into one number:
 * 5.0 gives 50, below the bound, 5.1 gives 51 and 6.0 gives 60.
 */
#include <gtest/gtest.h>

#include "platform/host/HostVersion.h"
#include "platform/porting/TbVisualStyle.h"

namespace {

TEST(TbVisualStyle, TheXPStyleIsInEffectOnWindowsXPAndLater) {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionExA(&version));
  EXPECT_EQ(TbIsXPVisualStyleInEffect(), version.dwMajorVersion * 10 + version.dwMinorVersion >= 51)
      << "the system answers version " << version.dwMajorVersion << "." << version.dwMinorVersion;
}

}  // namespace
