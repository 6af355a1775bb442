/*
 * Installs the progress hooks and the groups of request handlers, and offers shared checks on a
 * request's table, selection name and design access. The table and name checks answer the client
 * themselves when they fail, so a caller that gets false must not reply again.
 * SessionMayChangeStructure only logs its refusal and leaves the reply to its caller.
 */
#include <cstdio>
#include "server/requests/ServerRequestHandlers.h"

#include <cstring>

#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerReplyProgress.h"
#include "server/requests/ServerSessionServices.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/StructureCounts.h"

void InstallServerRequestHandlers() {
  InstallReplyProgressHooks();
  InstallSessionRequestHandlers();
  InstallRecordRequestHandlers();
  InstallSelectionRequestHandlers();
  InstallSearchRequestHandlers();
  InstallSetRequestHandlers();
  InstallTransactionRequestHandlers();
  InstallSemaphoreRequestHandlers();
  InstallProcedureRequestHandlers();
  InstallRegistrationRequestHandlers();
  InstallArrayRequestHandlers();
  InstallTableRequestHandlers();
  InstallResourceRequestHandlers();
  InstallPluginRequestHandlers();
  InstallLockRequestHandlers();
  InstallRelatedSelectionRequestHandlers();
  InstallDataFileStateRequestHandlers();
  InstallListRowRequestHandlers();
  InstallSubrecordRequestHandlers();
  InstallSetListRequestHandlers();
  InstallProcessStateRequestHandlers();
  InstallIndexRequestHandlers();
  InstallServerFileRequestHandlers();
  InstallJournalRequestHandlers();
  InstallDatabaseParameterRequestHandlers();
  InstallCompiledStateRequestHandlers();
}

// The range is tested first, so TableState is asked only about numbers from 1 to the table count.
bool IsServedTable(int16_t table) { return table >= 1 && table <= StructureTableCount() && TableState(table); }

void BeginEngineWork() { SetPendingEngineError(0); }

bool SessionMayChangeStructure() {
  const ServerProcessRecord* p = CurrentServerProcess();
  if (p && p->sessionOpen && SessionMayChangeDesign(p->user)) return true;
  // The user shows as 0 when the process has no record, and as -1 when its record has no session
  // user yet.
  std::fprintf(stderr, "Q9Server: a design request of user %d (process %d) was refused: no design access\n",
               p ? int(p->user) : 0, int(CurrentProcessNumber()));
  return false;
}

bool CheckServedTable(const RequestData& in, int16_t table) {
  // Tested before the table number, which means nothing when the request was too short to hold it.
  if (in.Short()) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  if (!IsServedTable(table)) {
    ServerReplyStatus(kBadTable);
    return false;
  }
  if (!Installed<EngineSecurityServices>().tableAvailable(table)) {
    ServerReplyStatus(kEngineTableNotAvailable);
    return false;
  }
  // Pending errors are cleared only after the checks pass, so an error found later comes from this
  // request's work.
  BeginEngineWork();
  return true;
}

bool TakeServedTable(RequestData& in, int16_t* table) {
  *table = in.Take<int16_t>();
  // The number is stored even when it is refused, so callers may use it only after true.
  return CheckServedTable(in, *table);
}

bool TakeSelectionName(RequestData& in, unsigned char name[81]) {
  // The size is tested before the length byte is read, so an empty request is not read past its
  // end. For a field of 81 bytes, a length of 80 passes and 81 is refused.
  if (in.Remaining() < kSelectionNameBytes || in.Rest()[0] > kSelectionNameBytes - 1) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  std::memcpy(name, in.Rest(), size_t(kSelectionNameBytes));
  // The whole fixed field is skipped however short the name is, which puts the next item at its
  // right place.
  in.Skip(kSelectionNameBytes);
  return true;
}
