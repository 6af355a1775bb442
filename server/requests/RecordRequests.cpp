// The record requests: loading a record (locked for the process unless another holds it), saving
// it back or as a new record, deleting it, giving its lock back, who holds it, the table's record
// count, a record's saved copy, the station, user and name of a record's holder. The rights of the session's user are checked here, whatever the client checked.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/RecordDeletion.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/RecordReader.h"
#include "server/engine/Records.h"
#include "server/engine/Transactions.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int32_t kLoadReplyHead = 10;  // record, stamp, locked-elsewhere
constexpr int16_t kOtherOrderRecordVersion = 256;  // version 1 of a packed record, read in the other order

bool IsRecordNumber(int32_t record) { return record >= 0 && record < kMaxRecordSlots; }

bool LoadsReadOnly(int16_t table) {
  const ServerProcessRecord* p = CurrentServerProcess();
  return p && size_t(table) <= p->readOnlyTables.size() && p->readOnlyTables[size_t(table - 1)];
}

int16_t EngineErrorOr(int16_t fallback) {
  const int16_t e = PendingEngineError();
  return e != 0 ? e : fallback;
}

// The record travels packed: the record form turns the process's buffer into the bytes.
void ReplyLoadedRecord(int16_t table) {
  TableSelectionState* s = TableState(table);
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int32_t size = s->recordData ? form.packedLength(table, s->recordData) : 0;
  if (size < 0 || size > kMaxReplyBytes - kLoadReplyHead) return (void)ServerReplyStatus(kRequestTooLong);
  std::vector<uint8_t> out(size_t(kLoadReplyHead + size));
  const int32_t record = s->currentRecord, stamp = s->modificationStamp;
  const int16_t elsewhere = s->readOnly ? 1 : 0;
  std::memcpy(out.data(), &record, 4);
  std::memcpy(out.data() + 4, &stamp, 4);
  std::memcpy(out.data() + 8, &elsewhere, 2);
  if (size > 0 && !form.packRecord(table, s->recordData, out.data() + kLoadReplyHead, size))
    return (void)ServerReplyStatus(kEngineNoMemory);
  ServerReply(out.data(), int32_t(out.size()), kReplyFinal);
}

// Table, record, 16-bit read-only flag.
void LoadRecord(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  const int32_t record = in.Take<int32_t>();
  const int16_t readOnly = in.Take<int16_t>();
  if (in.Short() || !IsRecordNumber(record)) return (void)ServerReplyStatus(kBadRequestData);
  if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  if (!Installed<EngineSecurityServices>().tableAvailable(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  BeginEngineWork();
  if (!EngineLoadCurrentRecord(record, table, false, false, true))
    return (void)ServerReplyStatus(EngineErrorOr(kEngineRecordNumberOutOfRange));
  // Loaded read-only, as asked or as the process set the table: the lock it took goes back.
  TableSelectionState* s = TableState(table);
  if ((readOnly || LoadsReadOnly(table)) && !s->readOnly) {
    UnlockRecord(s->currentRecord, table);
    s->readOnly = 1;
  }
  ReplyLoadedRecord(table);
}

// The packed record of the request becomes the process's buffer; false when it cannot be read.
// A packed record carries no change marks: its indexed fields count as changed, so their old keys
// leave the indexes, the new ones go in and unique values are checked. A record a client of the
// other byte order packed in its own order reads its version word as 256: a copy is turned into
// ours by the fields' types first, as the record form that client and server share does.
bool PutContents(int16_t table, const RequestData& in) {
  const uint8_t* packed = in.Rest();
  const int32_t length = in.Remaining();
  int16_t version = 0;
  if (length >= 2) std::memcpy(&version, packed, 2);
  if (version != kOtherOrderRecordVersion) return ReplaceCurrentContents(table, packed, length);
  std::vector<uint8_t> turned(packed, packed + length);
  return Installed<RecordFormServices>().convertOlderRecord(table, turned.data(), length) &&
         ReplaceCurrentContents(table, turned.data(), length);
}

// Table, record, packed record.
void SaveRecord(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  const int32_t record = in.Take<int32_t>();
  if (in.Short() || !IsRecordNumber(record)) return (void)ServerReplyStatus(kBadRequestData);
  if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  if (!Installed<EngineSecurityServices>().mayModifyRecords(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  BeginEngineWork();
  TableSelectionState* s = TableState(table);
  if ((s->currentRecord != record || !s->loaded) && !EngineLoadCurrentRecord(record, table, false, false, true))
    return (void)ServerReplyStatus(EngineErrorOr(kEngineRecordNumberOutOfRange));
  s = TableState(table);
  if (s->readOnly) return (void)ServerReplyStatus(kRecordLockedElsewhere);
  if (!PutContents(table, in)) return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyStatus(SaveCurrentRecord(table, true));
}

// Table, packed record -> the new record's number.
void SaveNewRecord(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  if (!Installed<EngineSecurityServices>().mayCreateRecords(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  BeginEngineWork();
  EngineLoadCurrentRecord(kNewRecord, table, false, false);
  if (!PutContents(table, in)) return (void)ServerReplyStatus(kBadRequestData);
  if (const int16_t status = SaveCurrentRecord(table, true); status != 0) return (void)ServerReplyStatus(status);
  ServerReplyLong(TableState(table)->currentRecord);
}

// Record, table: the record block.
bool TakeRecordBlock(const uint8_t* data, int32_t length, int32_t* record, int16_t* table) {
  RequestData in(data, length);
  *record = in.Take<int32_t>();
  *table = in.Take<int16_t>();
  if (in.Short() || !IsRecordNumber(*record)) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  if (!IsServedTable(*table)) {
    ServerReplyStatus(kBadTable);
    return false;
  }
  return true;
}

void DeleteOneRecord(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int32_t record = in.Take<int32_t>();
  int16_t table = in.Take<int16_t>();
  if (table < 0) table = int16_t(-table);
  if (in.Short() || !IsRecordNumber(record)) return (void)ServerReplyStatus(kBadRequestData);
  if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  if (!Installed<EngineSecurityServices>().mayDeleteRecords(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  BeginEngineWork();
  int32_t size = 0;
  if (GetRecordAddress(record, table, &size) <= 0) return (void)ServerReplyStatus(kEngineRecordNumberOutOfRange);
  if (DeleteRecord(table, record, false, false)) return (void)ServerReplyStatus(0);
  ServerReplyStatus(EngineErrorOr(kRecordLockedElsewhere));
}

// Only the process's own lock is given back: the current record's, or one it holds.
void UnlockOneRecord(const uint8_t* data, int32_t length) {
  int32_t record;
  int16_t table;
  if (!TakeRecordBlock(data, length, &record, &table)) return;
  TableSelectionState* s = TableState(table);
  if (s->currentRecord == record) ReleaseCurrentRecord(table);
  else if (GetRecordLockOwner(table, record) == CurrentProcessNumber()) UnlockRecord(record, table);
  ServerReplyStatus(0);
}

void LockHolder(const uint8_t* data, int32_t length) {
  int32_t record;
  int16_t table;
  if (!TakeRecordBlock(data, length, &record, &table)) return;
  const int16_t owner = GetRecordLockOwner(table, record);
  ServerReplyWord(owner == 0 ? int16_t(-1) : int16_t(owner < 0 ? -owner : owner));
}

// Table, record -> the packed record as the data file holds it; the process's current record and
// locks stay as they are.
void SavedCopy(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  const int32_t record = in.Take<int32_t>();
  if (in.Short() || !IsRecordNumber(record)) return (void)ServerReplyStatus(kBadRequestData);
  if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  if (!Installed<EngineSecurityServices>().tableAvailable(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  BeginEngineWork();
  RecordReader reader(table, &record, 1);
  const uint8_t* packed = nullptr;
  int32_t size = 0;
  if (reader.Next(&packed, &size) != record) return (void)ServerReplyStatus(EngineErrorOr(kEngineRecordNumberOutOfRange));
  if (size > kMaxReplyBytes) return (void)ServerReplyStatus(kRequestTooLong);
  ServerReply(packed, size, kReplyFinal);
}

// 16-bit process -> the station's name (length-prefixed in 32 bytes), the session's user (16-bit, -1
// none) and the process's name (32 bytes): who holds a record, for the client's lock owner.
void HolderDetails(const uint8_t* data, int32_t length) {
  constexpr size_t kNameBytes = 32;
  RequestData in(data, length);
  const int16_t process = in.Take<int16_t>();
  if (in.Short() || process <= 0) return (void)ServerReplyStatus(kBadRequestData);
  std::vector<uint8_t> out(2 * kNameBytes + 2, 0);
  auto putName = [&](size_t at, const std::string& name) {
    out[at] = uint8_t(std::min(name.size(), kNameBytes - 1));
    std::memcpy(out.data() + at + 1, name.data(), out[at]);
  };
  int16_t user = -1;
  if (const ServerProcessRecord* p = ServerProcessOf(process)) {
    putName(0, p->stationName);
    user = p->user;
  }
  std::memcpy(out.data() + kNameBytes, &user, 2);
  if (TaskUserBasic* record = GetProcessRecord(process))
    putName(kNameBytes + 2, std::string(reinterpret_cast<const char*>(record->fName) + 1, record->fName[0]));
  ServerReply(out.data(), int32_t(out.size()), kReplyFinal);
}

void RecordCount(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  if (!Installed<EngineSecurityServices>().tableAvailable(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  ServerReplyLong(TransactionAwareRecordCount(table));
}

// The process's records of the table load read-only (no lock taken) until it is read-write again.
void SetTablesReadOnly(const uint8_t* data, int32_t length, bool readOnly) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  if (table != -1 && !IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
  std::vector<uint8_t>& tables = CurrentServerProcess()->readOnlyTables;
  tables.resize(size_t(StructureTableCount()), 0);
  if (table == -1) std::fill(tables.begin(), tables.end(), readOnly ? 1 : 0);
  else tables[size_t(table - 1)] = readOnly ? 1 : 0;
  ServerReplyStatus(0);
}

void TableReadOnly(const uint8_t* data, int32_t length) { SetTablesReadOnly(data, length, true); }
void TableReadWrite(const uint8_t* data, int32_t length) { SetTablesReadOnly(data, length, false); }

}  // namespace

void InstallRecordRequestHandlers() {
  SetServerRequestHandler(kRequestTableReadOnly, TableReadOnly);
  SetServerRequestHandler(kRequestTableReadWrite, TableReadWrite);
  SetServerRequestHandler(kRequestLoadRecord, LoadRecord);
  SetServerRequestHandler(kRequestSaveRecord, SaveRecord);
  SetServerRequestHandler(kRequestSaveNewRecord, SaveNewRecord);
  SetServerRequestHandler(kRequestDeleteRecord, DeleteOneRecord);
  SetServerRequestHandler(kRequestUnlockRecord, UnlockOneRecord);
  SetServerRequestHandler(kRequestLockHolder, LockHolder);
  SetServerRequestHandler(kRequestRecordCount, RecordCount);
  SetServerRequestHandler(kRequestSavedCopy, SavedCopy);
  SetServerRequestHandler(kRequestHolderDetails, HolderDetails);
}
