/*
 * Supplies the standard folder hook, which names no folder of its own.
 */
#include "server/engine/EngineShellServices.h"

namespace {

std::string SystemFolder() { return std::string(); }

}  // namespace

template <>
const EngineShellServices ServiceHook<EngineShellServices>::kStandard = {.temporaryFolder = SystemFolder};
