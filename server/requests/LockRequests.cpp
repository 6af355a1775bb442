// The lock requests of a client's methods: every lock the process holds on a table's records given
// back, but the one on the record the client keeps current.
#include "server/engine/EngineProcess.h"
#include "server/engine/RecordLocks.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/system/ClientServerProtocol.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// Record (-1 none), table (0 every table): the record keeps its lock only when it was the
// process's already; no lock is taken here.
void ReleaseOtherLocks(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t record = in.Take<int32_t>();
  const int16_t table = in.Take<int16_t>();
  if (in.Short() || record < -1 || table < 0) return (void)ServerReplyStatus(kBadRequestData);
  if (table != 0 && !CheckServedTable(in, table)) return;
  if (table == 0) BeginEngineWork();
  const int16_t process = CurrentEngineProcess().number;
  const int16_t first = table == 0 ? int16_t(1) : table;
  const int16_t last = table == 0 ? int16_t(StructureTableCount()) : table;
  for (int16_t t = first; t <= last; ++t) {
    const bool keep = t == table && record >= 0 && GetRecordLockOwner(t, record) == process;
    // Nothing runs between the two steps, so the kept record's lock cannot pass to another.
    UnlockAllRecordsOfProcess(t, process);
    if (keep) LockRecord(t, record);
  }
  ServerReplyStatus(0);
}

}  // namespace

void InstallLockRequestHandlers() { SetServerRequestHandler(kRequestReleaseRecord, ReleaseOtherLocks); }
