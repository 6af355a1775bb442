// The transaction requests of a client's process: start (exclusive or not), validate and cancel;
// as in the engine, a start inside a transaction and an end outside one change nothing.
// The validation answers, beside its status, each table's current record afterwards, since records
// made in the transaction take their numbers then.
#include <vector>

#include "server/engine/EngineProcess.h"
#include "server/engine/Transactions.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/StructureCounts.h"

namespace {

void Start(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t exclusive = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  BeginEngineWork();
  EngineStartTransaction(exclusive != 0);
  ServerReplyStatus(PendingEngineError());
}

// The mark, then per table the record the client has current (ignored: the server keeps its own).
void Validate(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const uint32_t mark = in.Take<uint32_t>();
  if (in.Short() || mark != kValidationMark) return (void)ServerReplyStatus(kBadRequestData);
  BeginEngineWork();
  const int32_t status = EngineValidateTransaction(true);
  const int32_t tables = StructureTableCount();
  std::vector<int32_t> out(size_t(tables) + 1, kNoRecordNumber);
  out[0] = status;
  for (int16_t t = 1; t <= tables; ++t)
    if (const TableSelectionState* s = TableState(t)) out[size_t(t)] = s->currentRecord;
  ServerReply(out.data(), int32_t(out.size() * 4), kReplyFinal);
}

void Cancel(const uint8_t*, int32_t) {
  BeginEngineWork();
  EngineCancelTransaction();
  ServerReplyStatus(PendingEngineError());
}

}  // namespace

void InstallTransactionRequestHandlers() {
  SetServerRequestHandler(kRequestStartTransaction, Start);
  SetServerRequestHandler(kRequestValidateTransaction, Validate);
  SetServerRequestHandler(kRequestCancelTransaction, Cancel);
}
