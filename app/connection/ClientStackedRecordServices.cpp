#include "app/connection/ClientStackedRecordServices.h"

#include "app/connection/ClientDatabaseAccess.h"
#include "language/core/ClientRecordServices.h"

void InstallClientStackedRecordServices() {
  ClientRecordServices s = CurrentClientRecordServices();
  s.keepStackedLock = ClientKeepStackedLock;
  s.restoreStackedRecord = ClientRestoreCurrentRecord;
  s.automaticRelations = ClientSetAutomaticRelations;
  InstallClientRecordServices(s);
}
