/*
 * Supplies the standard wait service, which sleeps the calling thread for a tick count converted
 * to milliseconds at 60 ticks per second.
 */
#include "toolbox/streams/PseudoResWaitServices.h"

#include <chrono>
#include <thread>

namespace {

constexpr int64_t kTicksPerSecond = 60;

void WaitTicks(uint32_t ticks) {
  std::this_thread::sleep_for(std::chrono::milliseconds(int64_t(ticks) * 1000 / kTicksPerSecond));
}

}  // namespace

template <>
const PseudoResWaitServices ServiceHook<PseudoResWaitServices>::kStandard = {.delayAndYield = WaitTicks};
