// HostVersion: what the Windows version query answers here: the Windows NT family (version 5.1),
// the system kind the toolbox runs as, so that the NT paths of the callers are taken.
#pragma once

#include <cstdint>

struct OSVERSIONINFOA {
  uint32_t dwOSVersionInfoSize;  // 148, set by the caller
  uint32_t dwMajorVersion;
  uint32_t dwMinorVersion;
  uint32_t dwBuildNumber;
  uint32_t dwPlatformId;
  char szCSDVersion[128];
};

static_assert(sizeof(OSVERSIONINFOA) == 148);

enum : uint32_t { VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2 };

bool GetVersionExA(OSVERSIONINFOA* info);  // false when the size field is not 148
