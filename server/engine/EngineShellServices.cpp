#include "server/engine/EngineShellServices.h"

namespace {

std::string SystemFolder() { return std::string(); }

EngineShellServices gServices{SystemFolder};

}  // namespace

void InstallEngineShellServices(const EngineShellServices& s) {
  gServices.temporaryFolder = s.temporaryFolder ? s.temporaryFolder : SystemFolder;
}

const EngineShellServices& GetEngineShellServices() { return gServices; }
