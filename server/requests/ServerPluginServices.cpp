#include "server/requests/ServerPluginServices.h"

namespace {

ServerPluginServices gServices{[](int16_t, int32_t, void*, void*) { return false; }};

}  // namespace

void InstallServerPluginServices(const ServerPluginServices& services) { gServices = services; }
const ServerPluginServices& CurrentServerPluginServices() { return gServices; }
