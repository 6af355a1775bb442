#include "server/engine/EngineSecurityServices.h"

namespace {

bool Allowed(int16_t) { return true; }
bool NotReadOnly(int16_t) { return false; }
int16_t FirstGroup() { return 1; }

EngineSecurityServices gServices{Allowed, Allowed, Allowed, Allowed, NotReadOnly, FirstGroup};

}  // namespace

void InstallEngineSecurityServices(const EngineSecurityServices& s) {
  gServices.mayCreateRecords = s.mayCreateRecords ? s.mayCreateRecords : Allowed;
  gServices.mayModifyRecords = s.mayModifyRecords ? s.mayModifyRecords : Allowed;
  gServices.mayDeleteRecords = s.mayDeleteRecords ? s.mayDeleteRecords : Allowed;
  gServices.tableAvailable = s.tableAvailable ? s.tableAvailable : Allowed;
  gServices.tableReadOnly = s.tableReadOnly ? s.tableReadOnly : NotReadOnly;
  gServices.ownerGroup = s.ownerGroup ? s.ownerGroup : FirstGroup;
}

const EngineSecurityServices& GetEngineSecurityServices() { return gServices; }
