/*
 * Chooses a handler class for a look kind and forwards the toolbox's colour requests to the form
 * looks. InstallLooksHooks publishes these functions through the service hooks, and they run
 * later, when the toolbox calls them.
 */
#include "toolbox/looks/LooksHooks.h"

#include <iterator>

#include "toolbox/graphics/LookServices.h"
#include "toolbox/looks/VCopLookHandler.h"
#include "toolbox/looks/VMacLookHandler.h"
#include "toolbox/looks/VWinLookHandler.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/ToolboxWrapperServices.h"
#include "toolbox/system/VSystem.h"

namespace {

enum class Look { kMacOS, kWindows, kCop, kRunningSystem };

// The look of each look kind 1 to 7.
constexpr Look kLookOfKind[] = {Look::kMacOS, Look::kWindows,       Look::kWindows, Look::kCop,
                                Look::kCop,   Look::kRunningSystem, Look::kMacOS};

VLookHandler* NewLookHandler(int32_t lookKind) {
  // Kinds start at 1 and the table at 0, so kind 4 reads entry 3, kCop. Kinds such as 0 or 8 give
  // null, which the caller must expect.
  if (lookKind < 1 || lookKind > int32_t(std::size(kLookOfKind))) return nullptr;
  switch (kLookOfKind[lookKind - 1]) {
    case Look::kMacOS:
      return new VMacLookHandler;
    case Look::kWindows:
      return new VWinLookHandler;
    case Look::kCop:
      return new VCopLookHandler;
    case Look::kRunningSystem:
      // The system is tested at each creation; outside Windows XP, kind 6 gives the same class as
      // kinds 2 and 3.
      return SystemKind == kOSWindowsXP ? new VXPLookHandler : new VWinLookHandler;
  }
  return nullptr;
}

void SetLookColors(int32_t foreground, int32_t background, VObject* handler, int32_t) {
  // The cast gives null for a null handler or one of another class, and that null is passed on.
  SetColorsWithHandler(foreground, background, dynamic_cast<VI_Handler*>(handler));
}

// The second value is the design mode of the object the colours are for.
void SetLookColorsForKind(int32_t foreground, int32_t background, int32_t objectType, int32_t, int32_t designMode) {
  SetColorsForObjectType(foreground, background, uint8_t(objectType), nullptr, designMode != 0);
}

}  // namespace

void InstallLooksHooks() {
  InstallHook<LookServices>(LookServices{.makeLookHandler = NewLookHandler});
  // Starting from the installed set keeps its other members, since installing replaces the whole
  // structure.
  ToolboxWrapperServices wrappers = Installed<ToolboxWrapperServices>();
  wrappers.setLookColors = SetLookColors;
  wrappers.setLookColorsForKind = SetLookColorsForKind;
  InstallHook<ToolboxWrapperServices>(wrappers);
}
