#include "language/commands/ServerCountServices.h"

namespace {

int16_t None() { return 0; }

ServerCountServices gServices{None, None};

}  // namespace

void InstallServerCountServices(const ServerCountServices& s) {
  gServices.connectedClients = s.connectedClients ? s.connectedClients : None;
  gServices.serverProcesses = s.serverProcesses ? s.serverProcesses : None;
}

const ServerCountServices& CurrentServerCountServices() { return gServices; }
