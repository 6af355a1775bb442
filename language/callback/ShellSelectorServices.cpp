/*
 * Provides do-nothing answers for the shell's services, so that selectors can call through the
 * table when no shell has installed its own.
 */
#include "language/callback/ShellSelectorServices.h"

namespace {

// Adds nothing and clears nothing, so the lists stay as the caller passed them.
void NoNames(std::vector<std::string>*, std::vector<std::string>*) {}
bool NoWebServer() { return false; }
void NoWebServerToStop() {}
uint16_t NoPort() { return 0; }
bool NoConnection(uint32_t*, uint32_t*) { return false; }
VPath* NoFolder(int16_t, int16_t) { return nullptr; }
void NoPortToSet(uint16_t) {}
int32_t NoTimeOut() { return 0; }
void NoTimeOutToSet(int32_t) {}
void NoEditCommands(uint32_t) {}

}  // namespace

// A service missing from this list would keep the header's null default, so a new member needs an
// entry here too.
template <>
const ShellSelectorServices ServiceHook<ShellSelectorServices>::kStandard = {
    .userNames = NoNames,
    .groupNames = NoNames,
    .startWebServer = NoWebServer,
    .stopWebServer = NoWebServerToStop,
    .webServerRuns = NoWebServer,
    .webServerPort = NoPort,
    .webConnectionAddresses = NoConnection,
    .applicationFolder = NoFolder,
    .setWebServerPort = NoPortToSet,
    .webTimeOut = NoTimeOut,
    .setWebTimeOut = NoTimeOutToSet,
    .setEditCommandStates = NoEditCommands,
};
