/*
 * Supplies the standard plug-in service, whose call answers false for any plug-in.
 */
#include "server/requests/ServerPluginServices.h"

namespace {

}  // namespace

template <>
const ServerPluginServices ServiceHook<ServerPluginServices>::kStandard = {
    .callPlugin = [](int16_t, int32_t, void*, void*) { return false; }};
