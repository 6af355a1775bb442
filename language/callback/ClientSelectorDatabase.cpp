// ClientSelectorDatabase: the selectors' records and selections in a client: the running process's
// table states and record buffers of the client database access, and the requests that change what
// the server keeps (the selection deleted, the read-only state, the record counts, sets and named
// selections). Without a connection every request answers the lost-connection error. Sets and named
// selections are the client database access's: a set whose name has the local prefix lives in its
// own list of the process, the others on the server.
#include "app/network/ClientServerProtocol.h"
#include "language/callback/SelectorDatabase.h"

#include <cstring>

#include "language/core/ClientRecordServices.h"
#include "language/core/ClientRecords.h"
#include "language/core/FieldReferences.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr int32_t kSetNameBytes = 81;  // a length byte and 80 characters

// A request and its reply's first bytes; the request's error.
int16_t Ask(int16_t number, const void* data, int32_t size, void* answer, int32_t answerSize) {
  TbHandle reply = nullptr;
  const int16_t error = Installed<ClientRecordServices>().request(number, data, size, &reply);
  if (reply && answer && TbGetHandleSize(reply) >= answerSize) std::memcpy(answer, *reply, size_t(answerSize));
  if (reply) TbDisposeHandle(reply);
  return error;
}

int16_t AskTable(int16_t number, int16_t table) { return Ask(number, &table, 2, nullptr, 0); }

bool View(int16_t table, TableView* out) {
  const ClientTableState* s = Installed<ClientRecordServices>().tableState(table);
  if (!s) return true;  // no state: no record, an empty selection
  out->record = s->record;
  out->count = s->count;
  out->position = s->position;
  out->loaded = s->record != kNoRecord;
  out->locked = s->locked != 0;
  out->readOnly = s->readOnly != 0;
  return true;
}

void SetPosition(int16_t table, int32_t position) {
  if (ClientTableState* s = Installed<ClientRecordServices>().tableState(table)) s->position = position;
}

int32_t RecordAt(int16_t table, int32_t position) {
  return Installed<ClientRecordServices>().selectionRecord(table, position);
}

bool Load(int16_t table, int32_t record) {
  Installed<ClientRecordServices>().releaseCurrentRecord(table);
  if (record == kNoCurrentRecord) return false;
  return Installed<ClientRecordServices>().loadRecord(table, record < 0 ? kNewRecord : record);
}

void Reload(int16_t table, bool, bool readOnly) {
  ClientTableState* s = Installed<ClientRecordServices>().tableState(table);
  if (!s || s->record < 0) return;
  Installed<ClientRecordServices>().loadRecord(table, s->record);
  if (readOnly) s->locked = 0;
}

int16_t Save(int16_t table) {
  const ClientTableState* s = Installed<ClientRecordServices>().tableState(table);
  if (!s || s->record == kNoRecord) return 0;
  SaveCurrentRecord(table);
  return 0;
}

void RaiseChangeCounter(int16_t table) {
  if (ClientTableState* s = Installed<ClientRecordServices>().tableState(table)) ++s->changeCounter;
}

int16_t DeleteSelection(int16_t table) {
  const int16_t error = AskTable(kRequestDeleteSelection, table);
  if (error == 0) Installed<ClientRecordServices>().setSelection(table, 0, 0);
  return error;
}

int16_t SetReadOnly(int16_t table, bool readOnly) {
  const int16_t error = AskTable(readOnly ? kRequestTableReadOnly : kRequestTableReadWrite, table);
  if (ClientTableState* s = Installed<ClientRecordServices>().tableState(table); s && error == 0)
    s->readOnly = readOnly ? 1 : 0;
  return error;
}

// The server's count: the client's copy is not told of the records its own saves add.
int32_t RecordCount(int16_t table) {
  const ClientRecordServices& services = Installed<ClientRecordServices>();
  if (services.recordsInTable) {
    const int32_t count = services.recordsInTable(table);
    if (count >= 0) return count;
  }
  const ClientTableState* s = services.tableState(table);
  return s ? s->recordCount : 0;
}

int16_t SelectRecord(int16_t table, int32_t record) {
  LoadRecordAndSelect(record, table, true);
  return 0;
}

int16_t RefreshCounts(int16_t table) { return AskTable(kRequestSelectionInfo, table); }

TbHandle PackCurrent(int16_t table, int16_t* error) {
  *error = 0;
  return Installed<ClientRecordServices>().packCurrentRecord(table);
}

int16_t UnpackIntoCurrent(int16_t table, TbHandle packed) {
  return Installed<ClientRecordServices>().unpackCurrentRecord(table, packed);
}

// The set and named-selection operations are the client database access's, which keeps the local
// sets and sends the others' requests in the forms the server reads.
int16_t SetCall(int16_t operation, const unsigned char* name, int16_t table, int16_t* usedTable = nullptr,
                int32_t* position = nullptr) {
  unsigned char cut[kSetNameBytes];
  cut[0] = name[0] < kSetNameBytes ? name[0] : uint8_t(kSetNameBytes - 1);
  std::memcpy(cut + 1, name + 1, cut[0]);
  return Installed<ClientRecordServices>().setOperation(operation, cut, table, usedTable, position);
}

int16_t CreateSet(const unsigned char* name, int16_t table) { return SetCall(kClientSetFromSelection, name, table); }
int16_t AddToSet(const unsigned char* name, int16_t table) { return SetCall(kClientAddToSet, name, table); }
int16_t CreateEmptySet(const unsigned char* name, int16_t table) { return SetCall(kClientEmptySet, name, table); }
int16_t ClearSet(const unsigned char* name) { return SetCall(kClientDeleteSet, name, 0); }

int16_t UseSet(const unsigned char* name, int16_t* table, int32_t* position) {
  return SetCall(kClientUseSet, name, 0, table, position);
}

int16_t UseNamed(const unsigned char* name, int16_t* table, int32_t* position) {
  return SetCall(kClientUseNamedSelection, name, 0, table, position);
}

int16_t ClearNamed(const unsigned char* name) { return SetCall(kClientClearNamedSelection, name, 0); }

// The client's record buffers through the language's field references.
ValueReference FieldReference(int16_t table, int16_t field) {
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.table = table;
  reference.field.field = field;
  reference.field.pathLength = 0;
  return reference;
}

int16_t FieldValue(int16_t table, int16_t field, LangValue* value) {
  const int16_t error = GetFieldReferenceValue(FieldReference(table, field), *value);
  // A reference that no database access resolves reads as nothing.
  return error != 0 ? error : value->tag == kLangUndefined ? int16_t(-1) : int16_t(0);
}

int16_t SetFieldValue(int16_t table, int16_t field, const LangValue& value) {
  return SetFieldReferenceValue(FieldReference(table, field), value);
}

// The client database access reads records in its own packed form only as current records.
int16_t NoPackedFieldValue(int16_t, TbHandle, int16_t, LangValue*) { return -1; }

// A client's operations answer their request's error themselves.
int16_t NoLastError() { return 0; }
void NothingToClear() {}

const SelectorDatabase kClient{View,         SetPosition, RecordAt,      Load,
                               Reload,       Save,        RaiseChangeCounter, DeleteSelection,
                               SetReadOnly,  RecordCount, SelectRecord,  RefreshCounts,
                               PackCurrent,  UnpackIntoCurrent, CreateSet, UseSet,
                               AddToSet,     CreateEmptySet, ClearSet,   UseNamed,
                               ClearNamed,   FieldValue,  SetFieldValue, NoPackedFieldValue, NoLastError,
                               NothingToClear};

}  // namespace

const SelectorDatabase& ClientSelectorDatabase() { return kClient; }
