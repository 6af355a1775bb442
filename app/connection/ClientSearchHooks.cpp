// What the query, sort, set and selection-array commands reach through the language core's
// ClientSearchServices on a client: the client database access's queries, sorts, sets and arrays.
#include "app/connection/ClientSearchHooks.h"

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientListRows.h"
#include "app/connection/ClientLocalSets.h"
#include "app/connection/ClientSearch.h"
#include "app/connection/ClientSelectionArrays.h"
#include "app/connection/ServerRequestSender.h"
#include "language/core/ClientSearchServices.h"
#include "server/records/QueryCriteria.h"
#include "app/network/ClientServerProtocol.h"

namespace {

constexpr int16_t kSetMissing = 39;

// The error the last request left, else the one given; a set the client keeps sends no request.
int16_t ErrorOr(int16_t fallback) { return LastRequestError() != 0 ? LastRequestError() : fallback; }
// For a set kept by the client, LastRequestError would still hold the result of some earlier
// request, so the missing-set error is given directly.
int16_t SetErrorOf(const std::string& name) { return ClientIsLocalSetName(name) ? kSetMissing : ErrorOr(kSetMissing); }

int32_t CountSet(const std::string& name, int16_t* error) {
  const int32_t count = ClientCountSetRecords(name);
  *error = count < 0 ? SetErrorOf(name) : 0;
  return count;
}

// Passes the client's answer through: a negative value means the set could not be asked, and only
// then is error set.
int16_t IsInSet(const std::string& name, int32_t record, int16_t* error) {
  const int16_t in = ClientIsRecordInSet(name, record);
  *error = in < 0 ? SetErrorOf(name) : 0;
  return in;
}

// Takes the lines followed directly by their companions, decodes them into criteria and runs them
// as the table's query. On failure it returns -1 with error set; on success error is 0.
int32_t RunQuery(int16_t table, const uint8_t* lines, int16_t count, bool inSelection, int16_t* error) {
  std::vector<CriterionLine> decoded;
  *error = 0;
  // The count is tested first because the companions' address is computed from it. Everything is
  // decoded before the table's criteria are touched, so a block that cannot be decoded leaves them
  // as they were.
  if (count < 1 || !ClientTable(table) ||
      !DecodeCriteria(lines, count, lines + size_t(count) * kQueryLineBytes, &decoded)) {
    *error = kBadRequestData;
    return -1;
  }
  // Lines left from an earlier, unfinished query would otherwise be joined to this one.
  ClientClearQueryCriteria(table);
  for (const CriterionLine& line : decoded) ClientAddQueryCriterion(table, line);
  const int32_t found = ClientRunQuery(table, inSelection);
  if (found < 0) *error = ErrorOr(kBadRequestData);
  return found;
}

int16_t UseSet(const std::string& name, int16_t* error) {
  const int16_t table = ClientUseSet(name);
  *error = table < 0 ? SetErrorOf(name) : 0;
  return table;
}

// Unlike UseSet, this makes no test for a local name: that test concerns sets, so the last
// request's error is used when there is one.
int16_t UseNamedSelection(const std::string& name, int16_t* error) {
  const int16_t table = ClientUseNamedSelection(name);
  *error = table < 0 ? ErrorOr(kSetMissing) : 0;
  return table;
}

// Copies a set into plain bits, lowest bit first: record 10 is bit 2 of byte 1, the value 4. When
// the set cannot be had it returns false and leaves out unchanged.
bool FetchSet(const std::string& name, ClientSetBits* out) {
  const SetRecord set = ClientFetchSet(name);
  if (set.empty()) return false;
  out->table = SetRecordTable(set);
  out->saved = SetRecordSaved(set);
  out->bitCount = SetRecordBitCount(set);
  // One byte more than whole eights, which covers a remainder: 20 bits take 3 bytes. For 16 bits
  // the third byte stays 0.
  out->bits.assign(size_t(out->bitCount / 8 + 1), 0);
  for (int32_t k = 0; k < out->bitCount; ++k)
    if (SetRecordHas(set, k)) out->bits[size_t(k / 8)] |= uint8_t(1u << (k % 8));
  return true;
}

int16_t StoreSet(const std::string& name, const ClientSetBits& given) {
  // The given bytes must cover the bit count, or the loop would read past them: 20 bits with 2
  // bytes are refused, since these hold only 16.
  if (given.bitCount < 0 || size_t(given.bitCount) > given.bits.size() * 8) return kBadRequestData;
  SetRecord set = NewSetRecord(name, given.table, given.bitCount, given.saved);
  for (int32_t k = 0; k < given.bitCount; ++k)
    if ((given.bits[size_t(k / 8)] >> (k % 8)) & 1) SetRecordPut(set, k, true);
  return ClientStoreSet(set);
}

int16_t FieldsToArrays(int16_t table, int32_t first, int32_t last, const std::vector<ClientArrayField>& fields) {
  std::vector<ClientArrayColumn> columns;
  for (const ClientArrayField& f : fields) columns.push_back({f.field, f.table, f.kind, f.width, f.array});
  return ClientFieldsToArrays(table, first, last, columns);
}

int32_t QueryWithArray(int16_t table, int16_t field, const LangValue& array, int16_t* error) {
  const int32_t found = ClientQueryWithArray(table, field, array);
  *error = found < 0 ? ErrorOr(kBadRequestData) : 0;
  return found;
}

// A result of -1 may simply mean that no record has the key, so the error comes from the last
// request and is not derived from the result as in QueryWithArray.
int32_t FindKey(int16_t table, int16_t field, const LangValue& key, int16_t* error) {
  const int32_t record = ClientFindKey(table, field, key);
  *error = LastRequestError();
  return record;
}

bool TableUnderEntry(int16_t table) {
  // Keeps table / 8 within the 32 bytes: table 255 is bit 7 of byte 31. The answer comes from the
  // mask kept on the client, without a request.
  if (table < 1 || table > 255) return false;
  uint8_t mask[32];
  ClientTableMask(mask);
  return (mask[table / 8] >> (table % 8)) & 1;
}

int16_t FetchListRows(int16_t table, int32_t first, int32_t count, const std::vector<ClientListColumn>& columns,
                      std::vector<ClientFetchedRow>* rows) {
  // Cleared before the fetch, so a failed call leaves no rows of an earlier one with the caller.
  rows->clear();
  std::vector<ClientListField> fields;
  for (const ClientListColumn& c : columns) fields.push_back(ClientListField{c.table, c.field});
  std::vector<ClientListRow> fetched;
  if (const int16_t error = ClientFetchListRows(table, first, count, fields, &fetched)) return error;
  // The records and values are moved, not copied, since the fetched rows are dropped on return.
  for (ClientListRow& row : fetched) rows->push_back(ClientFetchedRow{std::move(row.records), std::move(row.values)});
  return 0;
}

}  // namespace

// Fills the table of services and installs it. Functions whose signature already fits are entered
// directly; the wrappers above serve where the caller expects a separate error or types of the
// language core.
void InstallClientSearchHooks() {
  ClientSearchServices s{};
  s.setQuerySettings = ClientSetQuerySettings;
  s.runQuery = RunQuery;
  s.queryByFormula = QueryByFormula;
  s.keepSelectionOrdered = ClientKeepSelectionOrdered;
  s.setSelectionRecord = ClientSetSelectionRecordNumber;
  s.createSetFromSelection = ClientCreateSetFromSelection;
  s.createEmptySet = ClientCreateEmptySet;
  s.setMembership = ClientSetRecordMembership;
  s.deleteSet = ClientDeleteSet;
  s.useSet = UseSet;
  s.combineSets = ClientCombineSets;
  s.copySet = ClientCopySet;
  s.countSet = CountSet;
  s.isInSet = IsInSet;
  s.fetchSet = FetchSet;
  s.storeSet = StoreSet;
  s.copyNamedSelection = ClientCopyNamedSelection;
  s.cutNamedSelection = ClientCutNamedSelection;
  s.useNamedSelection = UseNamedSelection;
  s.clearNamedSelection = ClientClearNamedSelection;
  s.fieldsToArrays = FieldsToArrays;
  s.selectionFromRecords = ClientSelectionFromRecordNumbers;
  s.selectionRecords = ClientSelectionRecordNumbers;
  s.computeColumn = ClientComputeColumn;
  s.queryWithArray = QueryWithArray;
  s.findKey = FindKey;
  s.fieldValuesToArray = ClientFieldValuesToArray;
  s.fetchListRows = FetchListRows;
  s.tableUnderEntry = TableUnderEntry;
  s.setTableUnderEntry = ClientSetTableUnderEntry;
  InstallHook<ClientSearchServices>(s);
}
