// The set and named-selection requests: a process's sets (one bit per record under a name) and its
// saved selections, kept on the server, made from and turned back into the table's selection.
// Names come first, as 81-byte length-prefixed texts; the engine keeps interprocess names shared.
#include <cstring>

#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Sets.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/system/ClientServerProtocol.h"

namespace {

constexpr int32_t kMaxRecordNumber = 2 * kTransactionRecordBase;

// A name, then a table.
bool TakeNameAndTable(RequestData& in, unsigned char name[81], int16_t* table) {
  if (!TakeSelectionName(in, name)) return false;
  *table = in.Take<int16_t>();
  return CheckServedTable(in, *table);
}

bool TakeNameOnly(RequestData& in, unsigned char name[81]) {
  if (!TakeSelectionName(in, name)) return false;
  BeginEngineWork();
  return true;
}

void ReplyTableAndPosition(int16_t table, int32_t position) {
  uint8_t out[6];
  std::memcpy(out, &table, 2);
  std::memcpy(out + 2, &position, 4);
  ServerReply(out, 6, kReplyFinal);
}

// The status of an engine call, or the error it left pending.
int16_t Outcome(int16_t status) { return status != 0 ? status : PendingEngineError(); }

void IsInSet(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name)) return;
  const int32_t record = in.Take<int32_t>();
  if (in.Short() || record < 0 || record >= kMaxRecordNumber) return (void)ServerReplyStatus(kBadRequestData);
  int16_t error = 0;
  const int16_t member = IsRecordInSet(name, record, &error);
  if (error) return (void)ServerReplyStatus(error);
  ServerReplyWord(member);
}

void CountInSet(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name)) return;
  if (!FindNamedSet(name)) return (void)ServerReplyStatus(kEngineSetMissing);
  ServerReplyLong(CountRecordsInSet(name));
}

void SetFromSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  int16_t table;
  if (!TakeNameAndTable(in, name, &table)) return;
  const int32_t position = in.Take<int32_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyStatus(Outcome(CreateSetFromSelection(name, table, position < 0 ? kMaxRecordNumber : position)));
}

void EmptySet(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  int16_t table;
  if (!TakeNameAndTable(in, name, &table)) return;
  ServerReplyStatus(Outcome(CreateEmptySet(name, table)));
}

void DeleteSet(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name)) return;
  ServerReplyStatus(ClearSet(name));
}

// The set becomes its table's selection: table and the position of the record it saved.
void UseSetRequest(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name)) return;
  int16_t table = 0;
  int32_t position = 0;
  const int16_t status = Outcome(UseSet(name, &table, &position));
  if (status) return (void)ServerReplyStatus(status);
  ReplyTableAndPosition(table, position);
}

void Combine(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t operation = in.Take<int16_t>();
  unsigned char first[81], second[81], result[81];
  if (in.Short() || operation < kSetIntersection || operation > kSetDifference)
    return (void)ServerReplyStatus(kBadRequestData);
  if (!TakeSelectionName(in, first) || !TakeSelectionName(in, second) || !TakeNameOnly(in, result)) return;
  ServerReplyStatus(Outcome(CombineSets(operation, first, second, result)));
}

void Copy(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char source[81], destination[81];
  if (!TakeSelectionName(in, source) || !TakeNameOnly(in, destination)) return;
  ServerReplyStatus(Outcome(CopySet(source, destination)));
}

// A copy or a cut of the table's selection under the name.
void KeepSelection(const uint8_t* data, int32_t length, int16_t (*keep)(const unsigned char*, int16_t)) {
  RequestData in(data, length);
  unsigned char name[81];
  int16_t table;
  if (!TakeNameAndTable(in, name, &table)) return;
  ServerReplyStatus(Outcome(keep(name, table)));
}

void CopySelection(const uint8_t* data, int32_t length) { KeepSelection(data, length, CopyNamedSelection); }
void CutSelection(const uint8_t* data, int32_t length) { KeepSelection(data, length, CutNamedSelection); }

// The named selection becomes its table's selection: table and the saved position.
void UseSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name)) return;
  const int16_t table = UseNamedSelection(name);
  if (table < 0) return (void)ServerReplyStatus(PendingEngineError() ? PendingEngineError() : kEngineNamedSelectionMissing);
  ReplyTableAndPosition(table, TableState(table)->position);
}

void ClearSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name)) return;
  ServerReplyStatus(Outcome(ClearNamedSelection(name)));
}

}  // namespace

void InstallSetRequestHandlers() {
  SetServerRequestHandler(kRequestIsRecordInSet, IsInSet);
  SetServerRequestHandler(kRequestCountSetRecords, CountInSet);
  SetServerRequestHandler(kRequestSetFromSelection, SetFromSelection);
  SetServerRequestHandler(kRequestEmptySet, EmptySet);
  SetServerRequestHandler(kRequestDeleteSet, DeleteSet);
  SetServerRequestHandler(kRequestUseSet, UseSetRequest);
  SetServerRequestHandler(kRequestCombineSets, Combine);
  SetServerRequestHandler(kRequestCopySet, Copy);
  SetServerRequestHandler(kRequestCopyNamedSelection, CopySelection);
  SetServerRequestHandler(kRequestCutNamedSelection, CutSelection);
  SetServerRequestHandler(kRequestUseNamedSelection, UseSelection);
  SetServerRequestHandler(kRequestClearNamedSelection, ClearSelection);
}
