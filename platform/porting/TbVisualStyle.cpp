/*
 * Decides from the host's version query, taking a failed query or a platform other than NT as
 * false.
 */
#include "platform/porting/TbVisualStyle.h"

#include "platform/host/HostVersion.h"

bool TbIsXPVisualStyleInEffect() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  return version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
}
