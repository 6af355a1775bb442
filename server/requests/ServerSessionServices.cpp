#include "server/requests/ServerSessionServices.h"

#include "toolbox/system/ClientServerProtocol.h"

namespace {

constexpr int16_t kDesigner = 1;

int16_t AcceptAsGiven(const std::string& name, const std::string&, int16_t* user) {
  if (name.empty()) return kSessionRefused;
  *user = kDesigner;
  return 0;
}

int32_t NoOpeningMethod(int32_t, int32_t, int32_t) { return 0; }
void NoClosingMethod(int32_t, int32_t, int32_t) {}

bool DesignerOnly(int16_t user) { return user == kDesigner; }

ServerSessionServices gServices{AcceptAsGiven, NoOpeningMethod, NoClosingMethod, DesignerOnly};

}  // namespace

void InstallServerSessionServices(const ServerSessionServices& services) {
  gServices = services;
  if (!gServices.mayChangeStructure) gServices.mayChangeStructure = DesignerOnly;
}

const ServerSessionServices& GetServerSessionServices() { return gServices; }
