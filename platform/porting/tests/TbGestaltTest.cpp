// The system's answers read back against what Linux itself reports.
#include "platform/porting/TbGestalt.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "platform/porting/TbTypes.h"

namespace {

TEST(TbGestalt, TheKernelReleaseIsEncodedInNibblesAndClipped) {
  struct Case {
    const char* release;
    int32_t version;
  } const kCases[] = {
      {"6.8.0-45-generic", 0x0680}, {"6.8.12", 0x068C}, {"5.15.167.4-microsoft", 0x05FF}, {"4.19", 0x04F0},
      {"3", 0x0300},                {"300.1.1", 0xFF11}, {"6.x", 0x0600},                 {"linux", 0},
      {"", 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(TbSystemVersionOfRelease(c.release), c.version) << c.release;
}

TEST(TbGestalt, TheAnswersAreWhatLinuxReports) {
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  int32_t value = -7;
  ASSERT_EQ(TbGestalt(TbFourCC("sysv"), &value), 0);
  EXPECT_EQ(value, TbSystemVersionOfRelease(name.release));
  EXPECT_GT(value, 0);

  const long double bytes = static_cast<long double>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  ASSERT_EQ(TbGestalt(TbFourCC("ram "), &value), 0);
  // At 2 GiB or more of memory the product no longer fits the signed 32-bit answer, so INT32_MAX
  // is expected. The product is formed as a long double so that the test itself cannot overflow.
  EXPECT_EQ(value, bytes >= INT32_MAX ? INT32_MAX : int32_t(bytes));

  bool swap = false;
  std::ifstream meminfo("/proc/meminfo");
  // The label with its colon is ten characters long, so substr(10) starts at the padding before
  // the number. stoll skips that padding and stops at the unit that follows. Without such a line
  // swap stays false.
  for (std::string line; std::getline(meminfo, line);)
    if (line.rfind("SwapTotal:", 0) == 0) swap = std::stoll(line.substr(10)) > 0;
  ASSERT_EQ(TbGestalt(TbFourCC("vm  "), &value), 0);
  EXPECT_EQ(value, swap ? 1 : 0);

  ASSERT_EQ(TbGestalt(TbFourCC("dllv"), &value), 0);
  EXPECT_EQ(value, kTbPortingLayerVersion);

  // The sentinel replaces the version left by the query above, so an untouched answer can be told
  // from a written one.
  value = -7;
  EXPECT_EQ(TbGestalt(TbFourCC("qtim"), &value), kTbGestaltUnknownSelector);
  EXPECT_EQ(value, -7) << "a refused selector leaves the answer alone";
}

}  // namespace
