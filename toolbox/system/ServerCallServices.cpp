/*
 * Fills the standard hook with functions that do nothing or answer false, so that each pointer in
 * it can be called.
 */
#include "toolbox/system/ServerCallServices.h"

namespace {

bool NoStart(const unsigned char*, bool) { return false; }
bool NoStop(bool) { return false; }
void NoDelay(uint32_t) {}
bool SameOrder() { return false; }

}  // namespace

template <>
const ServerCallServices ServiceHook<ServerCallServices>::kStandard = {
    .startRegistration = NoStart,
    .stopRegistration = NoStop,
    .setPollDelay = NoDelay,
    .serverOrderDiffers = SameOrder,
};
