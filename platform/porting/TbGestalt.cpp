/*
 * Answers system queries by four-character selector, from the running kernel's release, sysconf
 * and /proc/meminfo. TbGestalt picks the source, and TbSystemVersionOfRelease packs a release
 * string into one number by reading it piece by piece with NextNumber.
 */
#include "platform/porting/TbGestalt.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/porting/TbTypes.h"

namespace {

constexpr uint32_t kSystemVersion = TbFourCC("sysv");
constexpr uint32_t kPortingVersion = TbFourCC("dllv");
constexpr uint32_t kPhysicalMemory = TbFourCC("ram ");
constexpr uint32_t kVirtualMemory = TbFourCC("vm  ");

int32_t PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Computed in floating point so that the product cannot overflow; 2 GB or more is reported as
  // 2147483647.
  const long double bytes = static_cast<long double>(pages) * pageSize;
  return bytes >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}

// Swap is on when /proc/meminfo gives a swap total above zero.
bool SwapConfigured() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line))
    if (line.rfind("SwapTotal:", 0) == 0) return std::strtoll(line.c_str() + 10, nullptr, 10) > 0;
  return false;
}

// The next run of digits from *text on, as a number at most limit; -1 when there is none.
int32_t NextNumber(const char*& text, int32_t limit) {
  if (!text || *text < '0' || *text > '9') return -1;
  int64_t value = 0;
  // Limiting at each step prevents overflow, yet all digits are consumed, leaving text at the
  // character after them.
  for (; *text >= '0' && *text <= '9'; ++text) value = std::min<int64_t>(value * 10 + (*text - '0'), limit);
  return int32_t(value);
}

}  // namespace

// Packs the major number above two four-bit parts: "5.15.0" gives 0x5F0, and "6.1.90" gives 0x61F
// because 90 is held to 15. Missing parts count as 0, and so does a release without a leading
// digit.
int32_t TbSystemVersionOfRelease(const char* release) {
  const char* p = release;
  const int32_t major = NextNumber(p, 255);
  if (major < 0) return 0;
  int32_t parts[2] = {0, 0};
  for (int32_t& part : parts) {
    if (!p || *p != '.') break;
    ++p;
    const int32_t value = NextNumber(p, 15);
    if (value < 0) break;
    part = value;
  }
  return major << 8 | parts[0] << 4 | parts[1];
}

int16_t TbGestalt(uint32_t selector, int32_t* response) {
  int32_t answer = 0;
  switch (selector) {
    case kSystemVersion: {
      utsname name{};
      if (uname(&name) == 0) answer = TbSystemVersionOfRelease(name.release);
      break;
    }
    case kPortingVersion: answer = kTbPortingLayerVersion; break;
    case kPhysicalMemory: answer = PhysicalMemory(); break;
    case kVirtualMemory: answer = SwapConfigured() ? 1 : 0; break;
    // An unknown selector leaves *response untouched.
    default: return kTbGestaltUnknownSelector;
  }
  if (response) *response = answer;
  return 0;
}
