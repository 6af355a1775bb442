// What the language core's client record helpers reach through ClientRecordServices: requests
// sent with their templates, and each table's current record and selection of the running process
// kept by the client database access.
#include "app/connection/ClientRecordHooks.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/connection/ClientStackedRecordServices.h"
#include "app/connection/ClientDatabaseAccess.h"
#include "app/network/ClientServerProtocol.h"
#include "app/connection/RequestTemplates.h"
#include "app/connection/ServerRequestSender.h"
#include "toolbox/system/ProcessTable.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/ClientRecords.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"

namespace {

// Sends with the templates registered for the request number. When reply is given, the caller
// receives the handle, possibly null, and must dispose of it; the returned status tells whether
// the request failed.
int16_t Request(int16_t number, const void* data, int32_t size, TbHandle* reply) {
  const RequestTemplates t = TemplatesOfRequest(number);
  TbHandle answer = ClientSendServerRequest(number, data, size, t.data, t.reply);
  if (reply) *reply = answer;
  else if (answer) TbDisposeHandle(answer);  // the caller wants only the status
  return LastRequestError();
}

// The meaning of result depends on count: with kTrailingCounted it points to a TbHandle that
// receives a new handle owned by the caller, with a positive count it points to a buffer of at
// least count bytes. On an error, or with another count, result is left untouched.
int16_t LongRequest(int16_t number, const void* data, int32_t size, int16_t message, void* result, int32_t count) {
  std::vector<uint8_t> bytes;
  const RequestTemplates t = TemplatesOfRequest(number);
  const int16_t error = ClientSendLongServerRequest(number, data, size, t.data, message, &bytes, count, t.reply);
  if (error != 0 || !result) return error;
  if (count == kTrailingCounted) {
    TbHandle h = TbNewHandle(int32_t(bytes.size()));
    // The request itself succeeded here; -108 reports that the local copy could not be allocated.
    if (!h) return -108;
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    *static_cast<TbHandle*>(result) = h;
  } else if (count > 0) {
    std::memcpy(result, bytes.data(), size_t(count));
  }
  return error;
}

// A record number is given only while the record is loaded. An unknown table and an unloaded
// record both give kNoRecordNumber, so the caller cannot tell them apart.
int32_t CurrentRecord(int16_t table) {
  const ClientTableContext* s = ClientTable(table);
  return s && s->loaded ? s->shared.record : kNoRecordNumber;
}

void Release(int16_t table) { ClientUnloadCurrentRecord(table); }

bool Load(int16_t table, int32_t record) { return ClientLoadCurrentRecord(record, table); }

// The position is a place in the current selection, while Load above takes a record number. The
// two are not interchangeable.
bool LoadAt(int16_t table, int32_t position) { return ClientGoToSelectedRecord(table, position); }

int16_t Save(int16_t table) { return ClientSaveCurrentRecord(table); }

// The table argument is ignored because the refresh takes no table.
void Refresh(int16_t) { ClientRefreshSelectionInfo(); }

// Takes over a count and position the caller already knows, without a request. Setting
// selectionKnown marks them as valid, and the cached pages must go because they hold record
// numbers of the previous selection. An unknown table is ignored.
void SetSelection(int16_t table, int32_t count, int32_t position) {
  if (ClientTableContext* s = ClientTable(table)) {
    s->pages.clear();  // the selection changed on the server
    s->shared.count = count;
    s->shared.position = position;
    s->selectionKnown = true;
  }
}

bool ReadOnly(int16_t table) {
  const ClientTableContext* s = ClientTable(table);
  return s && s->shared.readOnly;
}

// The pointer leads into the live table context, not to a copy, so what the caller writes through
// it changes the client's state. It is null for an unknown table.
ClientTableState* TableState(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  return s ? &s->shared : nullptr;
}

SortCriteriaList* SortCriteria(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  return s ? &s->sortCriteria : nullptr;
}

int32_t SelectionRecord(int16_t table, int32_t position) { return ClientSelectionRecordNumber(position, table); }

// The call-back's query and sort of a table on a client: the server runs them.
int16_t QueryLines(int16_t table, const uint8_t* lines, int16_t count) {
  std::vector<CriterionLine> decoded;
  // The lines are fixed-size records with their variable part straight after them: with count 3
  // that part starts at 3 x kQueryLineBytes. Everything is decoded before the old criteria are
  // cleared, so a malformed query leaves them in place.
  if (count < 1 || !ClientTable(table) ||
      !DecodeCriteria(lines, count, lines + size_t(count) * kQueryLineBytes, &decoded))
    return kBadRequestData;
  ClientClearQueryCriteria(table);
  for (const CriterionLine& line : decoded) ClientAddQueryCriterion(table, line);
  if (ClientRunQuery(table) >= 0) return 0;
  // A negative result must not come back as 0, so kBadRequestData stands in when the failure left
  // no request error.
  return LastRequestError() != 0 ? LastRequestError() : int16_t(kBadRequestData);
}

// Each entry has a flag in byte 0, a byte 1 that must be 1, the field number at offset 2 and that
// field's table at offset 4. The field's table is passed separately, so it may differ from the
// table being sorted.
int16_t Sort(int16_t table, const uint8_t* entries, int16_t count) {
  if (count < 1 || !ClientTable(table)) return kBadRequestData;
  ClearSortCriteria(table);
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t* e = entries + size_t(i) * kSortEntryBytes;
    if (e[1] != 1) return kBadRequestData;
    int16_t field, fieldTable;
    // The numbers are copied out with memcpy because an entry in a byte array need not be aligned
    // for int16_t.
    std::memcpy(&field, e + 2, 2);
    std::memcpy(&fieldTable, e + 4, 2);
    // A field that holds nothing to compare is refused, not left out of the order asked for.
    if (!ClientAddSortCriterion(table, field, fieldTable, e[0] != 0)) {
      ClearSortCriteria(table);
      return kBadRequestData;
    }
  }
  return ClientSortSelection(table);
}

// The call-back's set and named-selection operations, local sets among them.
int16_t SetOperation(int16_t operation, const unsigned char* name, int16_t table, int16_t* usedTable,
                     int32_t* position) {
  // The name starts with its length byte, so the text is built from that length and needs no
  // closing zero.
  const std::string text(reinterpret_cast<const char*>(name) + 1, name[0]);
  int16_t used = -1;
  switch (operation) {
    case kClientSetFromSelection: return ClientCreateSetFromSelection(text, table);
    case kClientEmptySet: return ClientCreateEmptySet(text, table);
    case kClientAddToSet: return ClientSetRecordMembership(text, table, true);
    case kClientDeleteSet: return ClientDeleteSet(text);
    case kClientClearNamedSelection: return ClientClearNamedSelection(text);
    // The two "use" operations choose the table themselves and return its number, so they leave
    // the switch to report it. The other operations return their own status directly and leave
    // usedTable and position unwritten.
    case kClientUseSet: used = ClientUseSet(text); break;
    case kClientUseNamedSelection: used = ClientUseNamedSelection(text); break;
    default: return kBadRequestData;
  }
  // A negative table number is a failure. It gives the request error if there is one and
  // kBadRequestData otherwise, so 0 keeps meaning success.
  if (used < 0) return LastRequestError() != 0 ? LastRequestError() : int16_t(kBadRequestData);
  if (usedTable) *usedTable = used;
  if (position) *position = ClientTable(used)->shared.position;
  return 0;
}

// A new record goes through the same loading call as an existing one, with kNewRecordMark in place
// of a record number.
bool NewRecord(int16_t table) { return ClientLoadCurrentRecord(kNewRecordMark, table); }

bool SelectOne(int16_t table, int32_t record) { return ClientSelectSingleRecord(table, record); }

bool Reduce(int16_t table, int32_t count) { return ClientReduceSelection(table, count); }

// Packs the numbers as consecutive 4-byte values in the machine's order, so three records make a
// 12-byte handle. An empty list gives an empty handle, and null means that the allocation failed.
TbHandle Longs(const std::vector<int32_t>& values) {
  TbHandle h = TbNewHandle(int32_t(values.size() * 4));
  if (h && !values.empty()) std::memcpy(*h, values.data(), values.size() * 4);
  return h;
}

// The separate ok flag keeps a table without records, which gives an empty handle, apart from a
// failed request, which gives null.
TbHandle AllRecords(int16_t table) {
  bool ok = false;
  const std::vector<int32_t> records = ClientAllRecordNumbers(table, &ok);
  return ok ? Longs(records) : nullptr;
}

// The current record as it was loaded or saved, any other as the server's data file holds it.
TbHandle StoredRecord(int16_t table, int32_t record) {
  const ClientTableContext* s = ClientTable(table);
  if (!s || record < 0) return nullptr;
  // The local copy is used only if it is loaded, is the record asked for and is not empty;
  // otherwise the server is asked. Changes not yet saved are therefore not in the result.
  const bool current = s->loaded && s->shared.record == record && !s->record.empty();
  const std::vector<uint8_t> packed = current ? s->record : ClientSavedRecord(table, record);
  if (packed.empty()) return nullptr;
  TbHandle h = TbNewHandle(int32_t(packed.size()));
  if (h) std::memcpy(*h, packed.data(), packed.size());
  return h;
}

int16_t LockHolder(int16_t table, int32_t record) {
  const int16_t holder = ClientRecordLockHolder(table, record);
  // A negative holder together with a request error becomes 0, while a negative holder without an
  // error is passed on unchanged.
  return holder < 0 && LastRequestError() != 0 ? int16_t(0) : holder;
}

// Without a loaded record there is nothing to mark, and the call does nothing. Changed makes the
// same test, so a flag left on an unloaded record does not count as a change.
void MarkChanged(int16_t table) {
  if (ClientTableContext* s = ClientTable(table); s && s->loaded) s->modified = true;
}

bool Changed(int16_t table) {
  const ClientTableContext* s = ClientTable(table);
  return s && s->loaded && s->modified;
}

// kClientTransactionOpen answers 1 or 0, while the other steps return a status in which 0 is
// success. The caller must read the result according to the step it asked for.
int16_t Transaction(int16_t step) {
  switch (step) {
    case kClientStartTransaction: return ClientStartTransaction(false);
    case kClientValidateTransaction: return ClientValidateTransaction();
    case kClientCancelTransaction: return ClientCancelTransaction();
    case kClientTransactionOpen: return ClientTransactionOpen() ? 1 : 0;
    default: return kBadRequestData;
  }
}

// A process started on a client works on the server through a connection of its own, as the
// server program's processes each have their own state.
int16_t ConnectOwnProcess() {
  // Without a first connection there is nothing to open a second one like, and a process that
  // already has its own keeps it. Both cases return 0, so the call may be repeated.
  if (!FirstServerConnection() || ProcessConnection(CurrentProcessNumber())) return 0;
  return OpenProcessConnectionAsFirst();
}

}  // namespace

// Fills a zeroed table, so an entry that is not set stays null, and installs it in one step at the
// end. The stacked-record services are added before the installation because they write into the
// same table.
void InstallClientRecordHooks() {
  ClientRecordServices s{};
  s.request = Request;
  s.longRequest = LongRequest;
  s.connectProcess = ConnectOwnProcess;
  s.currentRecord = CurrentRecord;
  s.releaseCurrentRecord = Release;
  s.loadRecord = Load;
  s.loadRecordAtPosition = LoadAt;
  // Updating and creating share Save: a new record is made current by NewRecord first, so the save
  // starts from the current record in both cases.
  s.updateRecord = Save;
  s.createRecord = Save;
  s.refreshSelectionInfo = Refresh;
  s.setSelection = SetSelection;
  s.tableIsReadOnly = ReadOnly;
  s.tableState = TableState;
  s.selectionRecord = SelectionRecord;
  s.sortCriteria = SortCriteria;
  s.fieldType = [](int16_t table, int16_t field) { return FieldType(TableDescriptor(table), field); };
  s.runQuery = QueryLines;
  s.sortSelection = Sort;
  s.setOperation = SetOperation;
  s.processInformation = ClientTableMask;
  s.connected = ClientIsConnected;
  s.newRecord = NewRecord;
  s.selectAll = ClientSelectAllRecords;
  s.selectOne = SelectOne;
  s.reduceSelection = Reduce;
  s.recordsInTable = ClientRecordsInTable;
  s.deleteRecord = ClientDeleteRecord;
  s.currentRecordBuffer = ClientCurrentRecordBuffer;
  s.setTableReadOnly = ClientSetTableReadOnly;
  s.allRecordNumbers = AllRecords;
  s.storedRecord = StoredRecord;
  s.lockHolder = LockHolder;
  s.takeRecordBuffer = ClientTakeRecordBuffer;
  s.markRecordChanged = MarkChanged;
  s.recordChanged = Changed;
  s.transaction = Transaction;
  s.installCachedRecord = ClientInstallCachedRecord;
  AddClientStackedRecordServices(s);
  InstallHook<ClientRecordServices>(s);
}
