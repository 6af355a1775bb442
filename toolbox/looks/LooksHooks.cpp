#include "toolbox/looks/LooksHooks.h"

#include <iterator>

#include "toolbox/graphics/LookServices.h"
#include "toolbox/looks/VCopLookHandler.h"
#include "toolbox/looks/VMacLookHandler.h"
#include "toolbox/looks/VWinLookHandler.h"
#include "toolbox/system/VSystem.h"

namespace {

enum class Look { kMacOS, kWindows, kCop, kRunningSystem };

// The look of each look kind 1 to 7.
constexpr Look kLookOfKind[] = {Look::kMacOS, Look::kWindows,       Look::kWindows, Look::kCop,
                                Look::kCop,   Look::kRunningSystem, Look::kMacOS};

VLookHandler* NewLookHandler(int32_t lookKind) {
  if (lookKind < 1 || lookKind > int32_t(std::size(kLookOfKind))) return nullptr;
  switch (kLookOfKind[lookKind - 1]) {
    case Look::kMacOS:
      return new VMacLookHandler;
    case Look::kWindows:
      return new VWinLookHandler;
    case Look::kCop:
      return new VCopLookHandler;
    case Look::kRunningSystem:
      return SystemKind == kOSWindowsXP ? new VXPLookHandler : new VWinLookHandler;
  }
  return nullptr;
}

}  // namespace

void InstallLooksHooks() {
  InstallLookServices(LookServices{NewLookHandler});
}
