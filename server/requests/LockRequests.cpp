// The lock requests of a client's methods: every lock the process holds on a table's records given
// back, but the one on the record the client keeps current; and a stacked record's lock kept while
// the record is stacked (so that loading other records does not give it back) and made a plain
// lock again when it is unstacked.
#include "server/engine/EngineProcess.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/EngineCodes.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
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

// Record, table: checked as a record block; records from 18,000,000 up are never locked.
bool TakeLockedRecord(const uint8_t* data, int32_t length, int32_t* record, int16_t* table) {
  RequestData in(data, length);
  *record = in.Take<int32_t>();
  *table = in.Take<int16_t>();
  if (in.Short() || *record < 0 || *record >= kTransactionRecordBase) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  return CheckServedTable(in, *table);
}

// Only a lock the process holds changes form; a record another process holds answers -9986.
void ChangeStackedLock(const uint8_t* data, int32_t length, bool keep) {
  int32_t record;
  int16_t table;
  if (!TakeLockedRecord(data, length, &record, &table)) return;
  if (GetRecordLockOwner(table, record) != CurrentEngineProcess().number)
    return (void)ServerReplyStatus(kRecordLockedElsewhere);
  UnlockRecord(keep ? record : ~record, table);
  if (GetRecordLockOwner(table, record) == 0) LockRecord(table, keep ? ~record : record);
  ServerReplyStatus(0);
}

void KeepStackedLock(const uint8_t* data, int32_t length) { ChangeStackedLock(data, length, true); }
void StopKeepingStackedLock(const uint8_t* data, int32_t length) { ChangeStackedLock(data, length, false); }

}  // namespace

void InstallLockRequestHandlers() {
  SetServerRequestHandler(kRequestReleaseRecord, ReleaseOtherLocks);
  SetServerRequestHandler(kRequestKeepStackedLock, KeepStackedLock);
  SetServerRequestHandler(kRequestStopKeepingStackedLock, StopKeepingStackedLock);
}
