/*
 * Points three entries of the client record services at the client database access's functions for
 * stacked records and automatic relations.
 */
#include "app/connection/ClientStackedRecordServices.h"

#include "app/connection/ClientDatabaseAccess.h"
#include "language/core/ClientRecordServices.h"

void AddClientStackedRecordServices(ClientRecordServices& s) {
  s.keepStackedLock = ClientKeepStackedLock;
  s.restoreStackedRecord = ClientRestoreCurrentRecord;
  s.automaticRelations = ClientSetAutomaticRelations;
}
