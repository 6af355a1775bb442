// FrameworkTracking: the wait is short so that a drag follows the mouse at the display's rate. The
// loop waits at the host's wait point only, as the views' dragger does: the button is held, so the
// other processes would get no input to act on.
#include "toolbox/dialogs/FrameworkTracking.h"

#include <cstdint>

#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"

namespace {
constexpr uint64_t kTrackingWaitNanoseconds = 5'000'000;
}

bool NextTrackedMouse(TbPoint* mouse) {
  for (;;) {
    if (!TbButton()) return false;
    TbPoint now{};
    TbGetMouse(&now);
    if (now.h != mouse->h || now.v != mouse->v) {
      *mouse = now;
      return true;
    }
    HostWaitForDescriptors(kTrackingWaitNanoseconds);
  }
}
