// The requests about the data file's own state: a table's sequence number for the process's current
// record (the counter moves once per record; the reply is the number before it, the caller adds
// 1), or, for a negative table, a new record prepared as the process's current one; and whether
// some segment of the data file is flagged (one byte).
#include <cstdint>

#include "server/engine/CurrentRecords.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/Records.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"

namespace {

void PrepareNewRecord(int16_t table) {
  if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  if (!Installed<EngineSecurityServices>().mayCreateRecords(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  BeginEngineWork();
  EngineLoadCurrentRecord(kNewRecord, table, false, false);  // answers whether a stored record loaded
  const TableSelectionState* s = TableState(table);
  ServerReplyStatus(s && s->currentRecord == kNewRecord ? 0 : kEngineTableNotAvailable);
}

void SequenceNumber(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  if (table < 0) return PrepareNewRecord(int16_t(-table));  // the lowest value stays outside the tables
  if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  if (!Installed<EngineSecurityServices>().tableAvailable(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  BeginEngineWork();
  const int32_t taken = TakeSequenceNumber(table);
  if (taken < 0) return (void)ServerReplyStatus(kEngineTableNotAvailable);
  ServerReplyLong(taken - 1);
}

void DataSegmentProblem(const uint8_t*, int32_t) {
  const uint8_t flagged = AnySegmentFlagged() ? 1 : 0;
  ServerReply(&flagged, 1, kReplyFinal);
}

}  // namespace

void InstallDataFileStateRequestHandlers() {
  SetServerRequestHandler(kRequestSequenceNumber, SequenceNumber);
  SetServerRequestHandler(kRequestDataSegmentProblem, DataSegmentProblem);
}
