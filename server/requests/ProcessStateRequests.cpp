// The requests about the process's own state on the server: its automatic relation switches (two
// bytes, 0 or 1 each: many-to-one, one-to-many), which the relation commands of the methods the
// process runs here read; and a table's state released: a positive table drops its current record
// (a new record prepared for the client among them), a negated one also gives back the locks of the
// records the process keeps stacked, as the client's process ends.
#include <cstdint>

#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/RecordLocks.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"

namespace {

void AutomaticRelations(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const uint8_t manyToOne = in.Take<uint8_t>();
  const uint8_t oneToMany = in.Take<uint8_t>();
  if (in.Short() || in.Remaining() != 0 || manyToOne > 1 || oneToMany > 1)
    return (void)ServerReplyStatus(kBadRequestData);
  EngineProcess& p = CurrentEngineProcess();
  p.manyToOneAutomatic = manyToOne;
  p.oneToManyAutomatic = oneToMany;
  ServerReplyStatus(0);
}

void TableStateRelease(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t code = in.Take<int16_t>();
  // The lowest value has no positive counterpart: it names no table.
  const int16_t table = code < 0 && code != INT16_MIN ? int16_t(-code) : code;
  if (!CheckServedTable(in, table)) return;
  ReleaseCurrentRecord(table);
  if (code < 0) UnlockStackedRecordsOfProcess(table, CurrentEngineProcess().number);
  ServerReplyStatus(0);
}

}  // namespace

void InstallProcessStateRequestHandlers() {
  SetServerRequestHandler(kRequestAutomaticRelations, AutomaticRelations);
  SetServerRequestHandler(kRequestTableStateRelease, TableStateRelease);
}
