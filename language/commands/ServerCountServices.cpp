/*
 * Gives the hook its fallback table, so its function pointers are callable before installation.
 */
#include "language/commands/ServerCountServices.h"

namespace {

int16_t None() { return 0; }

}  // namespace

template <>
const ServerCountServices ServiceHook<ServerCountServices>::kStandard = {
    .connectedClients = None,
    .serverProcesses = None,
};
