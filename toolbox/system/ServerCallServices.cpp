#include "toolbox/system/ServerCallServices.h"

namespace {

bool NoStart(const unsigned char*, bool) { return false; }
bool NoStop(bool) { return false; }
void NoDelay(uint32_t) {}
bool SameOrder() { return false; }

ServerCallServices gServices{NoStart, NoStop, NoDelay, SameOrder};

}  // namespace

void InstallServerCallServices(const ServerCallServices& services) {
  gServices.startRegistration = services.startRegistration ? services.startRegistration : NoStart;
  gServices.stopRegistration = services.stopRegistration ? services.stopRegistration : NoStop;
  gServices.setPollDelay = services.setPollDelay ? services.setPollDelay : NoDelay;
  gServices.serverOrderDiffers = services.serverOrderDiffers ? services.serverOrderDiffers : SameOrder;
}

const ServerCallServices& GetServerCallServices() { return gServices; }
