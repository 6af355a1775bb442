#include "server/requests/ServerRequestHandlers.h"

#include "server/engine/EngineProcess.h"
#include "toolbox/values/StructureCounts.h"

void InstallServerRequestHandlers() {
  InstallSessionRequestHandlers();
  InstallRecordRequestHandlers();
  InstallSelectionRequestHandlers();
}

bool IsServedTable(int16_t table) { return table >= 1 && table <= StructureTableCount() && TableState(table); }

void BeginEngineWork() { SetPendingEngineError(0); }
