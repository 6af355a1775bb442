#include "server/engine/EngineShellServices.h"

#include "server/index/ServiceSlots.h"

namespace {

std::string SystemFolder() { return std::string(); }

EngineShellServices gServices{SystemFolder};

}  // namespace

void InstallEngineShellServices(const EngineShellServices& s) {
  TakeService(gServices.temporaryFolder, s.temporaryFolder, SystemFolder);
}

const EngineShellServices& GetEngineShellServices() { return gServices; }
