// PlatformCommands: the system's version value keeps the layout methods test (major version in the
// low byte, minor in the next, the build in the high word), made from the kernel's release; the
// processor type is the number the system reports for the machine's architecture.
#include "language/commands/PlatformCommands.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "language/core/StoredResources.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VIntlMgr.h"

namespace {

constexpr int16_t kCmdGetPlatformProperties = 365;
constexpr int16_t kCmdSetPlatformLook = 367;
constexpr int32_t kStructureFormatByte = 5;
constexpr uint8_t kNewestLookFormat = 14;
constexpr int32_t kPlatformNumber = 3;
constexpr int32_t kProcessorAmd64 = 8664, kProcessorArm64 = 12, kProcessorUnknown = 0;
constexpr int32_t kLanguageMask = 0xFF;

int32_t SystemVersion() {
  utsname names{};
  if (uname(&names) != 0) return 0;
  int major = 0, minor = 0, build = 0;
  std::sscanf(names.release, "%d.%d.%d", &major, &minor, &build);
  return int32_t(uint32_t(major & 0xFF) | uint32_t(minor & 0xFF) << 8 | uint32_t(build & 0xFFFF) << 16);
}

int32_t GetProcessorType() {
  utsname names{};
  if (uname(&names) != 0) return kProcessorUnknown;
  if (std::strcmp(names.machine, "x86_64") == 0) return kProcessorAmd64;
  if (std::strcmp(names.machine, "aarch64") == 0) return kProcessorArm64;
  return kProcessorUnknown;
}

int32_t LanguageCode() {
  // The root hands the manager out retained: it is given back once read.
  VIntlMgr* manager = gIntlManagerRoot ? gIntlManagerRoot->GetCurrentManager() : nullptr;
  if (!manager) return 0;
  const int32_t code = manager->GetLCID() & kLanguageMask;
  manager->Release();
  return code;
}

// Each variable given receives its value, a long into a long variable and a real into any other.
void CmdGetPlatformProperties(CommandCall& call) {
  const int32_t values[] = {kPlatformNumber, SystemVersion(), GetProcessorType(), LanguageCode()};
  for (int16_t n = 1; n <= call.paramCount && n <= 4; ++n) SetVariableParamLong(call, n, values[n - 1]);
}

// 367: a structure of the older formats chooses the look by method (newer ones keep it in their
// settings): n from 0 is look n + 1, -1 the database's own; every window is drawn again in it.
void CmdSetPlatformLook(CommandCall& call) {
  uint8_t properties[kStructureFormatByte + 1];
  if (ReadResourceData(kStructurePropertiesType, 0, properties, int32_t(sizeof properties), true) != 0 ||
      properties[kStructureFormatByte] > kNewestLookFormat || !gLookManager)
    return;
  int32_t look = GetParamLong(call, 1);
  if (look >= 0) ++look;
  if (look < -1 || look > kLookSecondPlatinum) return;
  if (gLookManager->GetHandler(int16_t(look)) == gLookManager->currentHandler) return;
  gLookManager->SetCurrentLook(int16_t(look));
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (TbGetWindowKind(w) == 0) continue;
    TbInvalWindowRect(w, &w->port.portRect);
  }
}

}  // namespace

void RegisterPlatformCommands() {
  RegisterCommandRoutine(kCmdGetPlatformProperties, CmdGetPlatformProperties);
  RegisterCommandRoutine(kCmdSetPlatformLook, CmdSetPlatformLook);
}
