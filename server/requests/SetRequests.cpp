// The set and named-selection requests: a process's sets (one bit per record under a name) and its
// saved selections, kept on the server, made from and turned back into the table's selection.
// Names come first, as 81-byte length-prefixed texts; the engine keeps interprocess names shared.
// The records of a set are deleted here too.
#include <algorithm>
#include <cstring>
#include <vector>

#include "server/engine/EngineCodes.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/AddressTables.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "platform/porting/TbMemory.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/MemoryHandles.h"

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

// A set reached by its name only: its table must be one the user may reach.
bool SetTableServed(const unsigned char* name, bool transactionPart = false) {
  TbHandle set = FindNamedSet(name, transactionPart);
  if (!set || Installed<EngineSecurityServices>().tableAvailable(SetTableOf(set))) return true;
  ServerReplyStatus(kEngineTableNotAvailable);
  return false;
}

// A set handle as it travels: the head in the server's order, the name, the bits of its count.
void ReplySetRecord(TbHandle set) {
  const int32_t bits = SetBitCount(set) < 0 ? 0 : SetBitCount(set);
  std::vector<uint8_t> out(size_t(kSetRecordHeadBytes) + size_t((bits + 7) / 8), 0);
  std::memcpy(out.data(), *set, size_t(kSetRecordHeadBytes));
  std::memset(out.data(), 0, 4);  // the link means nothing outside the server's list
  std::memcpy(out.data() + kSetRecordHeadBytes, SetBits(set), out.size() - size_t(kSetRecordHeadBytes));
  ServerReply(out.data(), int32_t(out.size()), kReplyFinal);
}

TbHandle Refused(int16_t status) {
  ServerReplyStatus(status);
  return nullptr;
}

// A set record of a request: its table served, its name at most 80 characters, as many bits as its
// count says within the bytes sent. A handle in no list, or null (the request answered).
TbHandle TakeSetRecord(RequestData& in, bool* transactionPart) {
  if (in.Remaining() < kSetRecordHeadBytes) return Refused(kBadRequestData);
  const uint8_t* head = in.Rest();
  int16_t table;
  int32_t bits;
  std::memcpy(&table, head + kSetRecordTable, 2);
  std::memcpy(&bits, head + kSetRecordBitCount, 4);
  *transactionPart = table < 0;
  if (table < 0) table = int16_t(-table);
  in.Skip(kSetRecordHeadBytes);
  if (bits < 0 || bits >= kMaxRecordNumber || head[kSetRecordName] > kSelectionNameBytes - 1 ||
      in.Remaining() < (bits + 7) / 8)
    return Refused(kBadRequestData);
  if (!CheckServedTable(in, table)) return nullptr;
  TbHandle set = NewNamedSet(head + kSetRecordName);
  if (!set || !ExtendSet(set, bits)) {
    if (set) DisposeMemHandle(set);
    return Refused(kEngineNoMemory);
  }
  std::memcpy(*set + kSetFieldSavedRecord, head + kSetRecordSavedRecord, 4);
  std::memcpy(*set + kSetFieldTable, &table, 2);
  std::memcpy(*set + kSetFieldBitCount, &bits, 4);
  std::memcpy(SetBits(set), in.Rest(), size_t((bits + 7) / 8));
  ClearBitsFrom(SetBits(set), bits, TbGetHandleSize(set) - kNamedSetHeadSize);
  in.Skip((bits + 7) / 8);
  return set;
}

// The status of an engine call, or the error it left pending.
int16_t Outcome(int16_t status) { return status != 0 ? status : PendingEngineError(); }

void IsInSet(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name) || !SetTableServed(name)) return;
  const int32_t record = in.Take<int32_t>();
  // -1 asks about the process's current record of the set's table.
  if (in.Short() || record < -1 || record >= kMaxRecordNumber) return (void)ServerReplyStatus(kBadRequestData);
  int16_t error = 0;
  const int16_t member = IsRecordInSet(name, record, &error);
  if (error) return (void)ServerReplyStatus(error);
  ServerReplyWord(member);
}

void CountInSet(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name) || !SetTableServed(name)) return;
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

// Name, table, record, add flag: the record joins or leaves the set.
void Membership(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[81];
  int16_t table;
  if (!TakeNameAndTable(in, name, &table)) return;
  const int32_t record = in.Take<int32_t>();
  const int16_t add = in.Take<int16_t>();
  if (in.Short() || record < 0 || record >= kMaxRecordNumber || (add != 0 && add != 1))
    return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyStatus(Outcome(SetRecordMembership(name, table, record, add == 1)));
}

// A set record stored under its name, in place of a set of that name.
void StoreSet(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  bool part = false;
  TbHandle set = TakeSetRecord(in, &part);
  if (!set) return;
  RemoveNamedSet(reinterpret_cast<const unsigned char*>(*set + kSetFieldName), part);
  LinkNamedSet(set, part);
  ServerReplyStatus(0);
}

// A name -> the set record; a negated length byte asks for the transaction part.
void FetchSet(const uint8_t* data, int32_t length) {
  if (length >= 1 && data[0] > kSelectionNameBytes - 1) {
    std::vector<uint8_t> plain(data, data + length);
    plain[0] = uint8_t(-int8_t(plain[0]));
    RequestData in(plain.data(), length);
    unsigned char name[81];
    if (!TakeNameOnly(in, name) || !SetTableServed(name, true)) return;
    TbHandle set = FindNamedSet(name, true);
    return set ? ReplySetRecord(set) : (void)ServerReplyStatus(kEngineSetMissing);
  }
  RequestData in(data, length);
  unsigned char name[81];
  if (!TakeNameOnly(in, name) || !SetTableServed(name)) return;
  TbHandle set = FindNamedSet(name);
  return set ? ReplySetRecord(set) : (void)ServerReplyStatus(kEngineSetMissing);
}

// Table -> the set record of its selection, for a set the client keeps.
void SelectionBitmap(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  TbHandle set = SelectionAsSet(table);
  if (!set) return (void)ServerReplyStatus(kEngineNoMemory);
  ReplySetRecord(set);
  DisposeMemHandle(set);
}

// A set record and a position: the set's records become its table's selection, at the position
// when it lies inside. Answers the table and the position.
void BitmapToSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  bool part = false;
  TbHandle set = TakeSetRecord(in, &part);
  if (!set) return;
  const int32_t position = in.Take<int32_t>();
  if (in.Short() || part) {
    DisposeMemHandle(set);
    return (void)ServerReplyStatus(kBadRequestData);
  }
  int16_t table = 0;
  int32_t saved = 0;
  const int16_t status = Outcome(UseSetHandle(set, nullptr, &table, &saved));
  DisposeMemHandle(set);
  if (status) return (void)ServerReplyStatus(status);
  TableSelectionState* s = TableState(table);
  if (position >= 0 && position < s->selectionCount) s->position = position;
  ReplyTableAndPosition(table, s->position);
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
  if (!TakeNameOnly(in, name) || !SetTableServed(name)) return;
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
  bool interprocess = false;
  if (const NamedSelection* kept = FindNamedSelection(name, &interprocess);
      kept && !Installed<EngineSecurityServices>().tableAvailable(kept->table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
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

// The set's bits, then its bit count and table (after the bits, so the bits are what comes before
// them): every record of the set is deleted, those in the table's selection last first, each
// leaving it. A record that cannot be deleted is skipped; the first such error is answered.
void DeleteSetRecords(const uint8_t* data, int32_t length) {
  constexpr int32_t kTailBytes = 6;
  if (length < kTailBytes) return (void)ServerReplyStatus(kBadRequestData);
  const int32_t bitBytes = length - kTailBytes;
  RequestData tail(data + bitBytes, kTailBytes);
  const int32_t bits = tail.Take<int32_t>();
  const int16_t table = tail.Take<int16_t>();
  if (bits < 0 || (int64_t(bits) + 7) / 8 > bitBytes) return (void)ServerReplyStatus(kBadRequestData);
  if (!CheckServedTable(tail, table)) return;
  if (!Installed<EngineSecurityServices>().mayDeleteRecords(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  const int32_t bound = std::min(bits, BitmapBound(table));
  std::vector<uint8_t> left(data, data + (bound + 7) / 8);
  int16_t status = 0;
  auto remove = [&](int32_t record) {
    ClearBit(left.data(), record);
    int32_t size = 0;
    if (GetRecordAddress(record, table, &size) <= 0) return false;
    BeginEngineWork();
    if (DeleteRecord(table, record, false, false)) return true;
    if (status == 0) status = PendingEngineError() ? PendingEngineError() : int16_t(kRecordLockedElsewhere);
    return false;
  };
  for (int32_t position = TableState(table)->selectionCount - 1; position >= 0; --position) {
    const int32_t record = SelectionGetRecord(position, table);
    if (record >= 0 && record < bound && TestBit(left.data(), record) && remove(record))
      RemoveSelectionPosition(table, position);
  }
  for (int32_t record = NextBit(left.data(), 0, bound); record >= 0; record = NextBit(left.data(), record, bound))
    remove(record);
  ServerReplyStatus(status);
}

}  // namespace

void InstallSetRequestHandlers() {
  SetServerRequestHandler(kRequestIsRecordInSet, IsInSet);
  SetServerRequestHandler(kRequestCountSetRecords, CountInSet);
  SetServerRequestHandler(kRequestSetFromSelection, SetFromSelection);
  SetServerRequestHandler(kRequestEmptySet, EmptySet);
  SetServerRequestHandler(kRequestDeleteSet, DeleteSet);
  SetServerRequestHandler(kRequestSetMembership, Membership);
  SetServerRequestHandler(kRequestStoreSet, StoreSet);
  SetServerRequestHandler(kRequestFetchSet, FetchSet);
  SetServerRequestHandler(kRequestSelectionBitmap, SelectionBitmap);
  SetServerRequestHandler(kRequestBitmapToSelection, BitmapToSelection);
  SetServerRequestHandler(kRequestUseSet, UseSetRequest);
  SetServerRequestHandler(kRequestCombineSets, Combine);
  SetServerRequestHandler(kRequestCopySet, Copy);
  SetServerRequestHandler(kRequestCopyNamedSelection, CopySelection);
  SetServerRequestHandler(kRequestCutNamedSelection, CutSelection);
  SetServerRequestHandler(kRequestUseNamedSelection, UseSelection);
  SetServerRequestHandler(kRequestClearNamedSelection, ClearSelection);
  SetServerRequestHandler(kRequestDeleteSetRecords, DeleteSetRecords);
}
