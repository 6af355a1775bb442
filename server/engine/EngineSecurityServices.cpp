#include "server/engine/EngineSecurityServices.h"

#include "server/index/ServiceSlots.h"

namespace {

bool Allowed(int16_t) { return true; }
bool NotReadOnly(int16_t) { return false; }
int16_t FirstGroup() { return 1; }

EngineSecurityServices gServices{Allowed, Allowed, Allowed, Allowed, NotReadOnly, FirstGroup};

}  // namespace

void InstallEngineSecurityServices(const EngineSecurityServices& s) {
  TakeService(gServices.mayCreateRecords, s.mayCreateRecords, Allowed);
  TakeService(gServices.mayModifyRecords, s.mayModifyRecords, Allowed);
  TakeService(gServices.mayDeleteRecords, s.mayDeleteRecords, Allowed);
  TakeService(gServices.tableAvailable, s.tableAvailable, Allowed);
  TakeService(gServices.tableReadOnly, s.tableReadOnly, NotReadOnly);
  TakeService(gServices.ownerGroup, s.ownerGroup, FirstGroup);
}

const EngineSecurityServices& GetEngineSecurityServices() { return gServices; }
