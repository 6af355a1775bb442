/*
 * Branches between two roads to the data: on a client, requests go through ClientRecordServices or
 * ClientSearchServices, many of them wrapped in Sent so that a lost connection surfaces as a
 * runtime error; on the server, StateOf gives the process's table state and the engine is called
 * directly. Invalid tables are mostly answered with neutral values such as 0, null, -1 or
 * kNoRecord rather than with an error. The functions share the table's selection, position and
 * current record, which are changed separately. Code that changes a selection therefore follows it
 * with FinishSelectionChange, which sets the position and then loads the record there.
 */
#include "language/commands/DatabaseAccess.h"

#include <algorithm>
#include <cstring>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Queries.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/QueryLineValues.h"
#include "server/engine/RecordDeletion.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/StoredRecordBuffers.h"
#include "server/engine/Transactions.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProgramKind.h"

bool ServerReachable(CommandCall& call) {
  if (ProgramIsServer()) return true;
  RaiseCommandError(kNoServer, call);
  return false;
}

bool RecordsOnClient() { return !ProgramIsServer(); }

// Tests the connection only on a client. The server returns before ClientRecordServices is
// consulted.
bool DatabaseReachable(CommandCall& call) {
  if (!RecordsOnClient() || Installed<ClientRecordServices>().connected()) return true;
  RaiseCommandError(kNoServer, call);
  return false;
}

int16_t DefaultTableOf(const CommandCall& call) {
  // Only a positive table on the calling method counts. Zero or a negative number there falls
  // through to the task's own default.
  if (call.callerCall && call.callerCall->defaultTable > 0) return call.callerCall->defaultTable;
  return CurrentLanguageTask()->defaultTable;
}

// n counts parameters from 1 while ParamReference counts from 0, so n = 1 reads reference 0 and
// leaves n at 2. When the parameter is not a table, n stays put, and the caller reads that same
// parameter as its next argument.
int16_t TakeTableParameter(CommandCall& call, int16_t& n, int16_t noTableError) {
  if (IsTableParameter(call, n)) {
    int16_t table = ParamReference(call, int16_t(n - 1))->field.table;
    ++n;
    return table;
  }
  int16_t table = DefaultTableOf(call);
  if (table <= 0 && noTableError != 0) RaiseCommandError(noTableError, call);
  // A negative default is folded to 0, so callers need only test for 0.
  return table > 0 ? table : 0;
}

int16_t TakeTableAndFormName(CommandCall& call, int16_t& n, unsigned char* name) {
  // Emptied before anything can fail, so a caller that gets 0 still holds a valid empty name.
  name[0] = 0;
  const int16_t table = TakeTableParameter(call, n);
  if (table == 0) return 0;
  GetParamText(call, n, name);
  ++n;
  return table;
}

int16_t TableCountOfStructure() { return DescriptorTableCount(); }

bool IsValidTable(int16_t table) { return table >= 1 && table <= TableCountOfStructure(); }

// Null on a client even for a valid table, so server branches can use this one test for both the
// table range and the availability of the state.
TableSelectionState* StateOf(int16_t table) {
  return IsValidTable(table) && !RecordsOnClient() ? TableState(table) : nullptr;
}

TbHandle DescriptorOf(int16_t table) { return IsValidTable(table) ? GetTableDescriptor(table) : nullptr; }

namespace {

constexpr int16_t kRecordNumberOutOfRange = -10503;

// What a request to the server answered; when the connection was lost on the way, the running
// method gets the lost-connection error (once).
template <typename T>
T Sent(T answer) {
  if (!Installed<ClientRecordServices>().connected() && PendingRuntimeError() == 0) RaiseCommandError(kNoServer);
  return answer;
}

// For service calls that return no value: call it right after them to make the same connection
// check.
void SentNothing() { Sent(0); }

// The client's state of a table of the structure; null outside the tables.
ClientTableState* ClientStateOf(int16_t table) {
  return IsValidTable(table) ? Installed<ClientRecordServices>().tableState(table) : nullptr;
}

}  // namespace

bool TableReachable(int16_t table) { return IsValidTable(table) && (RecordsOnClient() || StateOf(table)); }

int32_t CurrentRecordOf(int16_t table) {
  if (RecordsOnClient())
    return IsValidTable(table) ? Installed<ClientRecordServices>().currentRecord(table) : kNoRecord;
  const TableSelectionState* s = StateOf(table);
  if (!s) return kNoRecord;
  // A number left in the state without a loaded buffer does not count as current. A new record
  // counts even when loaded is not set, so code that releases a record must also reset
  // currentRecord to kNoRecord.
  return s->loaded || s->currentRecord == kNewRecord ? s->currentRecord : kNoRecord;
}

bool HasCurrentRecord(int16_t table) { return CurrentRecordOf(table) != kNoRecord; }

bool CurrentRecordReadOnly(int16_t table) {
  if (RecordsOnClient()) {
    const ClientTableState* c = ClientStateOf(table);
    // On a client, locked covers both reasons for missing write access;
    // CurrentRecordLockedElsewhere separates them by also requiring readOnly to be off.
    return c && HasCurrentRecord(table) && c->locked;
  }
  const TableSelectionState* s = StateOf(table);
  return s && s->loaded && s->readOnly;
}

bool CurrentRecordLockedElsewhere(int16_t table) {
  if (RecordsOnClient()) {
    const ClientTableState* c = ClientStateOf(table);
    return c && HasCurrentRecord(table) && c->locked && !c->readOnly;
  }
  const TableSelectionState* s = StateOf(table);
  // Both flags are needed: readOnly says how this record was loaded, and tableReadOnly says
  // whether the table's access alone explains it.
  return s && s->loaded && s->readOnly && !s->tableReadOnly;
}

bool CurrentRecordModified(int16_t table) {
  if (RecordsOnClient()) return IsValidTable(table) && Installed<ClientRecordServices>().recordChanged(table);
  const TableSelectionState* s = StateOf(table);
  return s && s->changed != 0;
}

int32_t SelectionSizeOf(int16_t table) {
  if (RecordsOnClient()) {
    const ClientTableState* c = ClientStateOf(table);
    return c ? c->count : 0;
  }
  const TableSelectionState* s = StateOf(table);
  return s ? s->selectionCount : 0;
}

int32_t SelectionPositionOf(int16_t table) {
  if (RecordsOnClient()) {
    const ClientTableState* c = ClientStateOf(table);
    return c ? c->position : 0;
  }
  const TableSelectionState* s = StateOf(table);
  return s ? s->position : 0;
}

void SetSelectionPosition(int16_t table, int32_t position) {
  if (RecordsOnClient()) {
    if (ClientTableState* c = ClientStateOf(table)) c->position = position;
  } else if (TableSelectionState* s = StateOf(table)) {
    s->position = position;
  }
}

int32_t GetSelectionRecordNumber(int32_t position, int16_t table) {
  // Positions count from 0, so a selection of 3 accepts 0 to 2. The test also rejects invalid
  // tables, whose size is 0, and it keeps a client from sending a request for a position that
  // cannot exist.
  if (position < 0 || position >= SelectionSizeOf(table)) return kNoRecord;
  return RecordsOnClient() ? Sent(Installed<ClientRecordServices>().selectionRecord(table, position))
                           : SelectionGetRecord(position, table);
}

int32_t SelectEveryRecord(int16_t table) {
  if (!IsValidTable(table)) return -1;
  if (RecordsOnClient()) return Sent(Installed<ClientRecordServices>().selectAll(table));
  if (!StateOf(table)) return -1;
  SelectAllRecords(table);
  // The count is read after SelectAllRecords, since it is that call which fills the selection.
  return StateOf(table)->selectionCount;
}

void SelectOnlyRecord(int16_t table, int32_t record) {
  if (RecordsOnClient()) {
    if (IsValidTable(table)) Sent(Installed<ClientRecordServices>().selectOne(table, record));
  } else if (StateOf(table)) {
    SelectOneRecord(table, record);
  }
}

void EmptySelection(int16_t table) { ReduceSelectionTo(table, 0); }

// Negative counts are treated as 0. On the server an empty result goes through SelectionSetCount
// and only positive counts reach ReduceSelection, while the client sends both cases as the same
// request.
void ReduceSelectionTo(int16_t table, int32_t count) {
  if (count < 0) count = 0;
  if (RecordsOnClient()) {
    if (IsValidTable(table)) Sent(Installed<ClientRecordServices>().reduceSelection(table, count));
  } else if (StateOf(table)) {
    if (count == 0) SelectionSetCount(table, 0);
    else ReduceSelection(table, count);
  }
}

int16_t DeleteRecordNumber(int16_t table, int32_t record) {
  if (!IsValidTable(table) || record < 0) return kRecordNumberOutOfRange;
  if (RecordsOnClient()) return Sent(Installed<ClientRecordServices>().deleteRecord(table, record));
  // The engine answers only true or false, so the reason is taken from its pending error. If none
  // is pending, the out-of-range error is returned, because 0 would tell the caller that the
  // record was deleted.
  if (DeleteRecord(table, record, true, false)) return 0;
  const int16_t error = PendingEngineError();
  return error != 0 ? error : int16_t(kRecordNumberOutOfRange);
}

int32_t RecordNumberBound(int16_t table) {
  // A client does not know the table's real bound, so it gets the fixed 18000000. That is too
  // large to size an array by, which is why LiveRecords works out its own bound on a client.
  if (RecordsOnClient()) return IsValidTable(table) ? kLocalRecordBase : 0;
  return StateOf(table) ? BitmapBound(table) : 0;
}

void SetTableReadOnlyAccess(int16_t table, bool readOnly) {
  if (RecordsOnClient()) {
    if (IsValidTable(table)) Sent(Installed<ClientRecordServices>().setTableReadOnly(table, readOnly));
  } else if (TableSelectionState* s = StateOf(table)) {
    s->tableReadOnly = readOnly ? 1 : 0;
  }
}

int16_t RecordLockHolder(int16_t table, int32_t record) {
  if (!IsValidTable(table) || record < 0) return 0;
  if (RecordsOnClient()) {
    const int16_t holder = Sent(Installed<ClientRecordServices>().lockHolder(table, record));
    // A negative answer from the request becomes 0, no holder. Negative numbers from the server's
    // own lock table, in contrast, are passed on to the caller.
    return holder < 0 ? int16_t(0) : holder;
  }
  return GetRecordLockOwner(table, record);
}

TbHandle CurrentRecordBuffer(int16_t table) {
  if (RecordsOnClient())
    return IsValidTable(table) ? Installed<ClientRecordServices>().currentRecordBuffer(table) : nullptr;
  const TableSelectionState* s = StateOf(table);
  return s ? s->recordData : nullptr;
}

void MarkCurrentRecordChanged(int16_t table) {
  if (RecordsOnClient()) {
    if (IsValidTable(table)) Installed<ClientRecordServices>().markRecordChanged(table);
  } else if (TableSelectionState* s = StateOf(table)) {
    s->changed = 1;
  }
}

int32_t RecordBufferStamp(int16_t table) {
  if (!RecordsOnClient()) {
    // The engine keeps one buffer for the new records made one after another: the count of the
    // records it held tells them apart.
    const TableSelectionState* s = StateOf(table);
    return s ? s->recordStateCounter : 0;
  }
  const ClientTableState* c = ClientStateOf(table);
  return c ? c->changeCounter : 0;
}

int32_t SelectionStampOf(int16_t table) {
  // A client has one counter for both stamps. The server keeps two: recordStateCounter for the
  // record buffer and changeCounter for the selection.
  if (RecordsOnClient()) return RecordBufferStamp(table);
  const TableSelectionState* s = StateOf(table);
  return s ? s->changeCounter : 0;
}

TbHandle DuplicateCurrentRecord(int16_t table) {
  TbHandle buffer = HasCurrentRecord(table) ? CurrentRecordBuffer(table) : nullptr;
  return buffer ? Installed<RecordFormServices>().duplicateRecord(table, buffer) : nullptr;
}

// The two roads differ. A client duplicates the buffer and hands it to a freshly made record,
// while the server keeps the loaded buffer where it is and only rewrites the state that describes
// it.
void CopyAsNewRecord(int16_t table) {
  if (RecordsOnClient()) {
    // The copy must be taken before the unload, which releases the buffer it is made from.
    TbHandle copy = DuplicateCurrentRecord(table);
    if (!copy) return;
    UnloadCurrentRecord(table);
    MakeNewRecord(table);
    // takeRecordBuffer owns the copy when it answers true. When it refuses, the copy still belongs
    // to this function and is disposed of here.
    if (!Installed<ClientRecordServices>().takeRecordBuffer(table, copy)) DisposeRecordBuffer(table, copy);
    return;
  }
  TableSelectionState* s = StateOf(table);
  if (!s || !s->loaded) return;
  // Must come before currentRecord is overwritten, because the unlock needs the old number. A
  // record that is already new has no number to unlock, and one loaded read-only is skipped as
  // well.
  if (s->currentRecord >= 0 && !s->readOnly) UnlockRecord(s->currentRecord, table);
  s->currentRecord = kNewRecord;
  s->newRecord = 1;
  s->readOnly = 0;
  // The values now belong to a record that was never saved, so CurrentRecordModified has to answer
  // true for them.
  s->changed = 1;
  s->recordAddress = -1;
}

// The record is made current first and its buffer replaced afterwards, so the restored values win
// over those just loaded. A negative number other than kNewRecord leaves no record current. A
// buffer that is not taken over is disposed of, and a null one is harmless there.
void RestoreClientRecord(int16_t table, int32_t record, TbHandle buffer) {
  UnloadCurrentRecord(table);
  if (record >= 0) LoadCurrentRecord(record, table);
  else if (record == kNewRecord) MakeNewRecord(table);
  if (!buffer || !Installed<ClientRecordServices>().takeRecordBuffer(table, buffer)) DisposeRecordBuffer(table, buffer);
}

void LoadRecordAtPosition(int16_t table) {
  if (RecordsOnClient()) {
    if (!IsValidTable(table)) return;
    const int32_t position = SelectionPositionOf(table);
    if (position >= 0 && position < SelectionSizeOf(table)) {
      // Only a successful load returns early. A failed one falls through to the release below, so
      // the previous record does not stay current under a position that is not its own.
      if (Sent(Installed<ClientRecordServices>().loadRecordAtPosition(table, position))) return;
    }
    Installed<ClientRecordServices>().releaseCurrentRecord(table);
    SentNothing();
    return;
  }
  TableSelectionState* s = StateOf(table);
  if (!s) return;
  if (s->position >= 0 && s->position < s->selectionCount) {
    EngineLoadCurrentRecord(SelectionGetRecord(s->position, table), table, false, false);
  } else {
    ReleaseCurrentRecord(table);
    // Needed besides the release: CurrentRecordOf reports kNewRecord without looking at loaded, so
    // a leftover kNewRecord would still pass for a current record.
    s->currentRecord = kNoRecord;
  }
}

void UnloadCurrentRecord(int16_t table) {
  if (RecordsOnClient()) {
    if (IsValidTable(table)) {
      Installed<ClientRecordServices>().releaseCurrentRecord(table);
      SentNothing();
    }
  } else if (TableSelectionState* s = StateOf(table)) {
    ReleaseCurrentRecord(table);
    s->currentRecord = kNoRecord;
  }
}

namespace {

bool LoadRecordAsAccessAllows(int32_t record, int16_t table) {
  if (RecordsOnClient())
    return IsValidTable(table) && record >= 0 && Sent(Installed<ClientRecordServices>().loadRecord(table, record));
  return StateOf(table) && EngineLoadCurrentRecord(record, table, false, false);
}

}  // namespace

bool LoadCurrentRecord(int32_t recordOrMode, int16_t table, bool lock, bool readOnly) {
  if (recordOrMode == kNewRecord) {
    MakeNewRecord(table);
    // MakeNewRecord returns nothing, so success is judged by whether the new record has become
    // current.
    return CurrentRecordOf(table) == kNewRecord;
  }
  // Either argument is enough: lock = false and readOnly = true lead to the same kind of load.
  const bool unlocked = readOnly || !lock;
  // Read-only only for the load: the table's access is the process's again afterwards.
  if (unlocked) SetTableReadOnlyAccess(table, true);
  const bool loaded = LoadRecordAsAccessAllows(recordOrMode, table);
  if (unlocked) SetTableReadOnlyAccess(table, false);
  return loaded;
}

int32_t SelectionPositionOfRecord(int16_t table, int32_t record) {
  if (record < 0) return -1;
  if (!RecordsOnClient()) return StateOf(table) ? PositionOfRecord(table, record) : -1;
  // The client reads the selection's numbers by pages: the first page that holds it ends the search.
  const int32_t size = SelectionSizeOf(table);
  for (int32_t p = 0; p < size; ++p)
    if (GetSelectionRecordNumber(p, table) == record) return p;
  return -1;
}

// The old record is released before the position changes. With record -1 and refreshPosition set,
// the position becomes -1, no load is tried and the answer is true.
bool LoadTableRecord(int32_t record, int16_t table, bool refreshPosition) {
  UnloadCurrentRecord(table);
  if (refreshPosition) SetSelectionPosition(table, SelectionPositionOfRecord(table, record));
  // Comes after the position update, so that asking for no record still refreshes the position.
  if (record < 0) return true;
  return LoadCurrentRecord(record, table);
}

bool InstallCachedRecord(int16_t table, int32_t record) {
  return RecordsOnClient() && IsValidTable(table) &&
         Installed<ClientRecordServices>().installCachedRecord(table, record);
}

void MakeNewRecord(int16_t table) {
  if (RecordsOnClient()) {
    if (IsValidTable(table)) Sent(Installed<ClientRecordServices>().newRecord(table));
  } else if (StateOf(table)) {
    EngineLoadCurrentRecord(kNewRecord, table, false, false);
  }
}

int16_t StoreClientRecordSet(int16_t table, const std::string& name, const std::vector<int32_t>& records, int32_t bound) {
  ClientSetBits set;
  set.table = table;
  set.bitCount = std::max(bound, 0);
  // One byte more than the whole bytes in the bound, so a remainder always fits and the array is
  // never empty: bound 20 gives 3 bytes, bound 0 gives 1. The lowest bit comes first, so record 11
  // sets bit 3 of byte 1. Numbers outside the bound are dropped silently.
  set.bits.assign(size_t(set.bitCount / 8 + 1), 0);
  for (int32_t r : records)
    if (r >= 0 && r < set.bitCount) set.bits[size_t(r / 8)] |= uint8_t(1u << (r % 8));
  return Installed<ClientSearchServices>().storeSet(name, set);
}

bool ProcessInTransaction() {
  // Compared with 1 rather than tested for nonzero, so that an error code is not mistaken for an
  // open transaction.
  if (RecordsOnClient()) return Installed<ClientRecordServices>().transaction(kClientTransactionOpen) == 1;
  return InTransaction();
}

int16_t StartProcessTransaction() {
  if (RecordsOnClient()) return Sent(Installed<ClientRecordServices>().transaction(kClientStartTransaction));
  EngineStartTransaction(false);
  // EngineStartTransaction reports no result here, so the server road always answers 0; only a
  // client request can return an error.
  return 0;
}

int16_t ValidateProcessTransaction() {
  if (RecordsOnClient()) return Sent(Installed<ClientRecordServices>().transaction(kClientValidateTransaction));
  return EngineValidateTransaction(true);
}

int16_t CancelProcessTransaction() {
  if (RecordsOnClient()) return Sent(Installed<ClientRecordServices>().transaction(kClientCancelTransaction));
  EngineCancelTransaction();
  return 0;
}

int16_t SaveRecord(int16_t table) {
  if (RecordsOnClient()) {
    // Read before the update, because a successful save gives a new record its real number and the
    // test for kNewRecord would then fail.
    const int32_t current = CurrentRecordOf(table);
    if (current == kNoRecord) return 0;
    const int16_t error = Sent(Installed<ClientRecordServices>().updateRecord(table));
    // Only a new record rebuilds the selection. Saving an existing record leaves selection and
    // position alone.
    if (current == kNewRecord) {
      const int32_t saved = CurrentRecordOf(table);
      if (error == 0 && saved >= 0) SelectOnlyRecord(table, saved);
      else EmptySelection(table);
      SetSelectionPosition(table, 0);
    }
    return error;
  }
  TableSelectionState* s = StateOf(table);
  // With nothing current there is nothing to save, and that counts as success.
  if (!s || (!s->loaded && s->currentRecord != kNewRecord)) return 0;
  // Noted before SaveCurrentRecord for the same reason as on the client road: the save replaces
  // kNewRecord in the state.
  const bool isNew = s->currentRecord == kNewRecord;
  int16_t error = SaveCurrentRecord(table, true);
  if (isNew) {
    if (error == 0 && s->currentRecord >= 0) SelectOneRecord(table, s->currentRecord);
    else SelectionSetCount(table, 0);
    s->position = 0;
  }
  return error;
}

int32_t RecordCountOf(int16_t table) {
  if (RecordsOnClient()) {
    const int32_t count = IsValidTable(table) ? Sent(Installed<ClientRecordServices>().recordsInTable(table)) : -1;
    // A failed request or an invalid table gives a negative count, which callers see as an empty
    // table.
    return count < 0 ? 0 : count;
  }
  return StateOf(table) ? TransactionAwareRecordCount(table) : 0;
}

void FinishSelectionChange(int16_t table) {
  if (!IsValidTable(table) || (!RecordsOnClient() && !StateOf(table))) return;
  // The position has to be set before the load, which reads it. With an empty selection, position
  // 0 is already outside, so the load releases the current record instead.
  SetSelectionPosition(table, 0);
  LoadRecordAtPosition(table);
}

bool ReadFieldOf(TbHandle descriptor, TbHandle record, int16_t field, LangValue& raw) {
  if (!descriptor || !record) return false;
  return Installed<RecordFormServices>().fieldValue(descriptor, record, field, &raw);
}

bool WriteFieldOf(TbHandle descriptor, TbHandle record, int16_t field, const LangValue& raw) {
  if (!descriptor || !record) return false;
  return Installed<RecordFormServices>().setFieldValue(descriptor, record, field, raw);
}

bool ReadCurrentField(int16_t table, int16_t field, LangValue& raw) {
  return ReadFieldOf(DescriptorOf(table), CurrentRecordBuffer(table), field, raw);
}

bool WriteCurrentField(int16_t table, int16_t field, const LangValue& raw) {
  // The record is marked changed only after the write succeeded, so a refused value does not make
  // an untouched record look modified.
  if (!WriteFieldOf(DescriptorOf(table), CurrentRecordBuffer(table), field, raw)) return false;
  MarkCurrentRecordChanged(table);
  return true;
}

std::vector<int32_t> AllRecordNumbers(int16_t table) {
  std::vector<int32_t> records;
  if (RecordsOnClient()) {
    TbHandle h = IsValidTable(table) ? Sent(Installed<ClientRecordServices>().allRecordNumbers(table)) : nullptr;
    if (!h) return records;
    // The reply is a packed array of 4-byte numbers: 12 bytes give 3 records. The handle belongs
    // to this function and is freed once the numbers are copied out.
    records.resize(size_t(TbGetHandleSize(h)) / 4);
    if (!records.empty()) std::memcpy(records.data(), *h, records.size() * 4);
    TbDisposeHandle(h);
    return records;
  }
  TableSelectionState* s = StateOf(table);
  if (!s) return records;
  // The engine lists every record only by way of the selection, so the process's own selection is
  // set aside and must be restored after the loop has read the numbers.
  const int32_t saved = SaveSelectionTemporarily(table);
  SelectAllRecords(table);
  for (int32_t p = 0; p < s->selectionCount; ++p) records.push_back(SelectionGetRecord(p, table));
  RestoreSelectionTemporarily(saved);
  return records;
}

std::vector<bool> LiveRecords(int16_t table) {
  const std::vector<int32_t> records = AllRecordNumbers(table);
  int32_t bound = 0;
  if (RecordsOnClient()) {
    // On a client the bound is the highest live number plus one: records 0, 3 and 7 give 8
    // entries, and an empty table gives none. A caller must therefore check the size before
    // indexing.
    for (int32_t record : records) bound = std::max(bound, record + 1);
  } else {
    bound = StateOf(table) ? BitmapBound(table) : 0;
  }
  std::vector<bool> live(size_t(bound), false);
  for (int32_t record : records)
    if (record >= 0 && size_t(record) < live.size()) live[size_t(record)] = true;
  return live;
}

TbHandle UnpackStoredRecord(int16_t table, int32_t record) {
  if (!IsValidTable(table) || record < 0) return nullptr;
  if (RecordsOnClient()) {
    // The request returns the packed form, which is unpacked into a separate buffer and then
    // freed. The caller owns only the unpacked buffer, as it does on the server road.
    TbHandle packed = Sent(Installed<ClientRecordServices>().storedRecord(table, record));
    if (!packed) return nullptr;
    TbHandle buffer = Installed<RecordFormServices>().unpackRecord(table, reinterpret_cast<const uint8_t*>(*packed),
                                                                   TbGetHandleSize(packed));
    TbDisposeHandle(packed);
    return buffer;
  }
  return StateOf(table) ? StoredRecordBuffer(table, record) : nullptr;
}

void DisposeRecordBuffer(int16_t table, TbHandle buffer) {
  if (buffer) Installed<RecordFormServices>().disposeRecord(table, buffer);
}

bool ReadStoredField(int16_t table, int32_t record, int16_t field, LangValue& raw) {
  TbHandle buffer = UnpackStoredRecord(table, record);
  if (!buffer) return false;
  bool ok = Installed<RecordFormServices>().fieldValue(DescriptorOf(table), buffer, field, &raw);
  // Released whether or not the field could be read, since the buffer was unpacked for this call
  // alone.
  DisposeRecordBuffer(table, buffer);
  return ok;
}

int32_t SelectRecordsWithValue(int16_t table, int16_t field, const LangValue& value) {
  TbHandle d = DescriptorOf(table);
  if (!d) return -1;
  CriterionLine line;
  line.table = table;
  line.field = field;
  line.op = kQueryEqual;
  // The comparison kind comes from the field's declared type, not from the value's. The value is
  // passed on as given, because SelectRecordsByLine does the conversion.
  line.kind = FieldType(d, field);
  line.value = value;
  return SelectRecordsByLine(table, line);
}

namespace {

// A line as the client's requests carry it: the 96 bytes, then the companion.
std::vector<uint8_t> EncodedLine(const CriterionLine& line) {
  // Zero-filled so that bytes the encoder leaves alone have a fixed value. The companion starts
  // directly after the line, at offset kCriterionLineSize.
  std::vector<uint8_t> bytes(size_t(kCriterionLineSize + kCriterionPathSize), 0);
  EncodeCriterionLine(line, bytes.data(), bytes.data() + kCriterionLineSize);
  return bytes;
}

}  // namespace

int32_t SelectRecordsByLine(int16_t table, const CriterionLine& given) {
  if (!DescriptorOf(table)) return -1;
  CriterionLine line = given;
  // Converted on a copy, so the caller's line stays as it was and can be used again.
  line.value = QueryLineValue(given.value);
  if (RecordsOnClient()) {
    // The temporary vector lives until the end of this full expression, long enough for the call
    // to read its bytes. Taking the pointer in a separate statement would leave it dangling.
    if (Sent(Installed<ClientRecordServices>().runQuery(table, EncodedLine(line).data(), 1)) != 0) return -1;
    return SelectionSizeOf(table);
  }
  if (!StateOf(table)) return -1;
  QueryOptions& options = CurrentEngineProcess().queryOptions;
  // The options belong to the process and are shared by its queries. They are copied, reset to
  // defaults for this one query and put back afterwards, so the process's next query still finds
  // its own settings.
  const QueryOptions before = options;
  options = QueryOptions{};
  const int32_t found = RunQuery(table, {line}, false);
  options = before;
  return found;
}

int32_t FindKeyRecord(int16_t table, int16_t field, const LangValue& key) {
  TbHandle d = DescriptorOf(table);
  if (!d) return -1;
  if (RecordsOnClient()) {
    // The server looks the key up in the field's index.
    int16_t error = 0;
    return Sent(Installed<ClientSearchServices>().findKey(table, field, QueryLineValue(key), &error));
  }
  if (!StateOf(table)) return -1;
  // The key goes through QueryLineValue on both roads, as query values do, so a lookup here and a
  // query by line compare the same form of the value.
  return FirstRecordWithValue(table, field, QueryLineValue(key));
}
