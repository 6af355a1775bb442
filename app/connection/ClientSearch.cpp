// The client database access's queries (by criteria lines or an array of values the server runs,
// or by a formula the client tests record by record), a key looked up in a field's index, the
// settings that say where they deliver, the tables under entry and the sorts of the server's
// selection.
#include "app/connection/ClientSearch.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientLocalSets.h"
#include "app/connection/ClientRequests.h"
#include "app/connection/ConnectionState.h"
#include "language/core/ClientRecords.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/RealHelpers.h"

using namespace client_requests;

namespace {

// Query settings are kept per connection and keyed by process number, so two processes can deliver
// their queries to different places.
std::map<int16_t, QueryDestination>& Destinations() { return CurrentConnectionState().search.destinations; }

QueryDestination& Destination() { return Destinations()[CurrentProcessNumber()]; }

// One bit per table, 32 bytes for each process: table 10 is bit 2 of byte 1. A process seen for
// the first time gets a mask of zeros.
std::map<int16_t, std::array<uint8_t, 32>>& TableMasks() { return CurrentConnectionState().search.tableMasks; }

// A value of a query line in the server's order, by its kind.
void ReverseLineValue(uint8_t kind, uint8_t* value) {
  // The sample only chooses the width to reverse. A date is three 16-bit words reversed one by
  // one, not a six-byte number; kinds without a case, such as texts, keep their bytes.
  auto reverse = [&](auto sample, int count) {
    for (int i = 0; i < count; ++i) {
      decltype(sample) v;
      std::memcpy(&v, value + i * sizeof v, sizeof v);
      v = ReverseBytes(v);
      std::memcpy(value + i * sizeof v, &v, sizeof v);
    }
  };
  switch (kind) {
    case kFieldReal: case kFieldLong8: reverse(uint64_t(0), 1); break;
    case kFieldDate: reverse(uint16_t(0), 3); break;
    case kFieldBoolean: case kFieldInteger: reverse(uint16_t(0), 1); break;
    case kFieldLong: case kFieldTime: reverse(uint32_t(0), 1); break;
    default: break;
  }
}

// Builds the whole request in the server's order, since it is sent with data template 0: table and
// line count in 4 bytes, then all lines, then all companions. With two lines the companions begin
// at 4 + 2 * kQueryLineBytes. RunQuery reads its lines in the same arrangement, without the 4-byte
// head.
std::vector<uint8_t> QueryRequest(int16_t table, const std::vector<CriterionLine>& lines) {
  const size_t n = lines.size();
  std::vector<uint8_t> b(4 + n * size_t(kQueryLineBytes + kQueryCompanionBytes), 0);
  const int16_t head[2] = {Wire<int16_t>(table), Wire<int16_t>(int16_t(n))};
  std::memcpy(b.data(), head, 4);
  uint8_t* rows = b.data() + 4;
  uint8_t* companions = rows + n * size_t(kQueryLineBytes);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* row = rows + i * size_t(kQueryLineBytes);
    uint8_t* companion = companions + i * size_t(kQueryCompanionBytes);
    EncodeCriterionLine(lines[i], row, companion);
    if (!Reversed()) continue;
    for (int32_t at : {kLineField, kLineTable, kLineKind}) {
      int16_t w;
      std::memcpy(&w, row + at, 2);
      w = ReverseBytes(w);
      std::memcpy(row + at, &w, 2);
    }
    // The kind comes from the criterion and not from the row, where it has just been reversed.
    ReverseLineValue(lines[i].kind, row + kLineValue);
    for (int32_t at = 0; at < kQueryCompanionBytes; at += 2) {
      int16_t w;
      std::memcpy(&w, companion + at, 2);
      w = ReverseBytes(w);
      std::memcpy(companion + at, &w, 2);
    }
  }
  return b;
}

}  // namespace

namespace client_requests {

void ForgetClientSearch(int16_t process) {
  // Entries are found by process number alone, so one left behind would be taken up by a later
  // process with the same number.
  Destinations().erase(process);
  TableMasks().erase(process);
}

}  // namespace client_requests

void ClientClearQueryCriteria(int16_t table) {
  if (ClientTableContext* s = ClientTable(table)) s->criteria.clear();
}

void ClientAddQueryCriterion(int16_t table, const CriterionLine& line) {
  if (ClientTableContext* s = ClientTable(table)) s->criteria.push_back(line);
}

namespace {

// After a query: the selection replaced when the query delivered to it, else kept unless its size
// changed on the server.
void AfterQuery(int16_t table, int32_t found) {
  // Callers have already checked that the table is known, so the pointer is used without a test.
  // The size is asked for because the number found equals the selection's size only when the query
  // delivered there; found stands in when that request fails.
  ClientTableContext* s = ClientTable(table);
  const Answer info = Ask(kRequestSelectionInfo, Fields().Put(table), kTableTemplate, 0);
  const int32_t size = info.error == 0 ? Number<int32_t>(info.data, 6) : found;
  if (Destination().destination == 0) SelectionReplaced(*s, size, 0);
  else if (size != s->shared.count) SelectionReplaced(*s, size, s->shared.position);
}

}  // namespace

// Sends the settings only when they differ from the last ones the server accepted for this
// process. A limit of 0 means no limit and clears the limit flag; a negative one is refused.
int16_t ClientSetQuerySettings(int16_t destination, const std::string& name, int32_t limit) {
  if (destination < 0 || destination > 3 || limit < 0) return kBadRequestData;
  const QueryDestination& last = Destination();
  if (last.destination == destination && last.name == name && last.limit == limit) return 0;  // the server has them
  std::vector<uint8_t> block(size_t(kQuerySettingsBytes), 0);
  const int16_t words[2] = {Wire<int16_t>(destination), Wire<int16_t>(limit > 0 ? 1 : 0)};
  const int32_t wireLimit = Wire<int32_t>(limit);
  std::memcpy(block.data() + kQuerySettingsDestination, &words[0], 2);
  std::memcpy(block.data() + kQuerySettingsLimitFlag, &words[1], 2);
  std::memcpy(block.data() + kQuerySettingsLimit, &wireLimit, 4);
  Fields n;
  if (!PutName(n, name)) return kBadRequestData;
  std::memcpy(block.data() + kQuerySettingsName, n.Data(), size_t(kSelectionNameBytes));
  const int16_t error = Ask(kRequestQuerySettings, Fields().Bytes(block), 0, 0).error;
  // Remembered only after the server accepted them: after a failure the same settings are sent
  // again instead of being taken as known.
  if (error == 0) Destination() = {destination, name, limit};
  return error;
}

// Sets or clears the table's bit in the process's mask and sends all 32 bytes when that changed
// something. Table 10 changes byte 1 by the value 4. The mask is a row of bytes, so it needs no
// reversal.
void ClientSetTableUnderEntry(int16_t table, bool under) {
  if (table < 1 || table > 255) return;
  std::array<uint8_t, 32>& mask = TableMasks()[CurrentProcessNumber()];
  const std::array<uint8_t, 32> before = mask;
  const uint8_t bit = uint8_t(1 << (table % 8));
  mask[size_t(table / 8)] = under ? uint8_t(mask[size_t(table / 8)] | bit) : uint8_t(mask[size_t(table / 8)] & ~bit);
  if (mask != before) Ask(kRequestProcessInformation, Fields().Bytes({mask.begin(), mask.end()}), 0, 0);
}

void ClientTableMask(uint8_t mask[32]) {
  const std::array<uint8_t, 32>& m = TableMasks()[CurrentProcessNumber()];
  std::copy(m.begin(), m.end(), mask);
}

// Kinds 1 to 4 choose sum, average, maximum and minimum. Real values travel as 10-byte extended
// numbers in both directions, and result is written only when the call returns 0.
int16_t ClientComputeColumn(int16_t kind, int16_t table, int16_t field, double value, int32_t record, double* result) {
  static constexpr int16_t kRequests[] = {kRequestColumnSum, kRequestColumnAverage, kRequestColumnMaximum,
                                          kRequestColumnMinimum};
  if (kind < 1 || kind > 4 || !ClientTable(table)) return kBadRequestData;
  uint8_t extended[10];
  DoubleToMacExtended(value, extended);
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int16_t>(field));
  // Put one byte at a time, since the extended form already has its fixed byte order and must not
  // pass through Wire.
  for (uint8_t b : extended) f.Put(b);
  f.Put(Wire<int32_t>(record));
  const Answer a = Ask(kRequests[kind - 1], f, 0, 0);
  if (a.error != 0) return a.error;
  if (a.data.size() < sizeof extended) return kBadRequestData;
  MacExtendedToDouble(a.data.data(), result);
  return 0;
}

// Takes the bit count of the server's selection bitmap, which covers record numbers from 0 up to
// one below the result: a bound of 200 allows 0 to 199. It is not the number of records selected.
int32_t ClientRecordNumberBound(int16_t table) {
  if (!ClientTable(table)) return -1;
  const SetRecord set = SetRecordOf(Ask(kRequestSelectionBitmap, Fields().Put(Wire<int16_t>(table)), 0, 0));
  return set.empty() ? -1 : SetRecordBitCount(set);
}

// Tests candidate records on the client with the matches callback, collects the hits in a set
// record and then delivers that set as the process's query settings say. Returns the number of
// hits, or -1 on failure.
int32_t QueryByFormula(int16_t table, bool inSelection, bool (*matches)(int16_t table, void* context),
                             void* context) {
  ClientTableContext* s = ClientTable(table);
  if (!s || !matches) return -1;
  // Copied before the table is marked, so that the step after the walk clears the mark only when
  // this call set it.
  const std::array<uint8_t, 32> mask = TableMasks()[CurrentProcessNumber()];
  const bool wasUnder = (mask[size_t(table / 8)] >> (table % 8)) & 1;
  ClientSetTableUnderEntry(table, true);
  // Every number the table used: deleted records below the highest one are skipped as they load.
  const int32_t bits = ClientRecordNumberBound(table);
  if (bits < 0) return -1;
  std::vector<int32_t> candidates;
  // The candidates are listed before any record is loaded, so nothing the formula does during the
  // walk changes which records are tried.
  if (inSelection) {
    for (int32_t p = 0; p < s->shared.count; ++p) candidates.push_back(ClientSelectionRecordNumber(p, table));
  } else {
    for (int32_t r = 0; r < bits; ++r) candidates.push_back(r);
  }
  SetRecord found = NewSetRecord(Destination().name, table, bits, kNoRecordNumber);
  int32_t count = 0;
  bool failed = false;
  for (int32_t record : candidates) {
    if (Destination().limit > 0 && count >= Destination().limit) break;
    // The range test also protects the set: a record number of bits or more has no bit in it. A
    // record that does not load is passed over and does not count as an error.
    if (record < 0 || record >= bits || !ClientLoadCurrentRecord(record, table, true)) continue;
    // A record that occurs twice in the selection is counted once, so count equals the number of
    // bits set and the limit applies to distinct records.
    if (matches(table, context) && !SetRecordHas(found, record)) {
      SetRecordPut(found, record, true);
      ++count;
    }
    // An error the formula raised stops the walk and leaves the selection as it was.
    if ((failed = PendingRuntimeError() != 0)) break;
  }
  ClientUnloadCurrentRecord(table);
  if (!wasUnder) ClientSetTableUnderEntry(table, false);
  if (failed) return -1;
  // Destination 1 stores a set, 2 a named selection, 3 delivers only the count, and 0 replaces the
  // table's selection.
  const QueryDestination d = Destination();
  if (d.destination == 1) return ClientStoreSet(found) == 0 ? count : -1;
  if (d.destination == 3) return count;
  if (d.destination == 2) {
    // The selection is kept aside while the found records pass through it into the named selection.
    const std::string aside = "zzsel" + std::to_string(++CurrentConnectionState().search.keptSelections);
    if (ClientCutNamedSelection(aside, table) != 0) return -1;
    const bool made = UseSetRecord(found, 0) == table && ClientCopyNamedSelection(d.name, table) == 0;
    // Runs whether or not the named selection was made, so the table gets its earlier selection
    // back in both cases.
    ClientUseNamedSelection(aside);
    return made ? count : -1;
  }
  return UseSetRecord(found, 0) == table ? count : -1;
}

namespace {

// Sends a query's request, whose reply is the number found; the selection's state follows.
int32_t SendFinding(int16_t table, int16_t code, const std::vector<uint8_t>& request) {
  TbHandle h = ClientSendServerRequest(code, request.data(), int32_t(request.size()), 0, kLongTemplate);
  if (!h) return -1;
  int32_t found = -1;
  // kLongTemplate has already turned the number to our order, so it is copied as it is. A reply
  // under 4 bytes leaves found at -1.
  if (TbGetHandleSize(h) >= 4) std::memcpy(&found, *h, 4);
  TbDisposeHandle(h);
  if (LastRequestError() != 0 || found < 0) return -1;
  AfterQuery(table, found);
  return found;
}

// A set the client keeps as the destination: the server delivers into a set of its own, which
// comes over under the destination's name and is removed from the server.
int32_t DeliverFound(int16_t table, int16_t code, const std::vector<uint8_t>& request) {
  // A copy is needed: ClientSetQuerySettings overwrites the stored destination with the aside
  // name, and the original is put back from here.
  const QueryDestination d = Destination();
  if (d.destination != 1 || !ClientIsLocalSetName(d.name)) return SendFinding(table, code, request);
  const std::string aside = "zzfound" + std::to_string(++CurrentConnectionState().search.foundAsides);
  // The limit goes along with the aside name, so the server still stops at the number of records
  // the process asked for.
  if (ClientSetQuerySettings(1, aside, d.limit) != 0) return -1;
  int32_t found = SendFinding(table, code, request);
  SetRecord set = found >= 0 ? ClientFetchSet(aside) : SetRecord{};
  ClientDeleteSet(aside);
  // Restored after success and failure alike; otherwise the process's next query would deliver
  // into the aside set.
  ClientSetQuerySettings(d.destination, d.name, d.limit);
  // Empty means that no whole set record arrived. A set without records still has its head, so a
  // query that found 0 passes.
  if (found >= 0 && set.empty()) found = -1;
  if (found < 0) return -1;
  SetRecordRename(set, d.name);
  AddLocalSet(std::move(set));
  return found;
}

}  // namespace

int32_t ClientRunQuery(int16_t table, bool inSelection) {
  ClientTableContext* s = ClientTable(table);
  if (!s || s->criteria.empty()) return -1;
  const std::vector<uint8_t> request = QueryRequest(table, s->criteria);
  // Cleared before sending, so the lines serve one query whether it succeeds or fails; the request
  // already holds them.
  s->criteria.clear();
  return DeliverFound(table, inSelection ? kRequestQueryInSelection : kRequestQuery, request);
}

int32_t ClientQueryWithArray(int16_t table, int16_t field, const LangValue& array) {
  if (!ClientTable(table)) return -1;
  ByteBuffer b;
  // The buffer writes in the server's order itself, so the words and the array need no Wire.
  InitWriteBuffer(&b, Reversed(), false);
  WriteBufferWord(&b, table);
  WriteBufferWord(&b, field);
  WriteBufferValue(&b, array);
  std::vector<uint8_t> request;
  // The bytes are copied out before the buffer is disposed. After a write error the request stays
  // empty, and -1 is returned without asking the server.
  if (b.error == 0) {
    const auto* at = static_cast<const uint8_t*>(GetWriteBufferData(&b));
    request.assign(at, at + GetWriteBufferPosition(&b));
  }
  DisposeWriteBuffer(&b);
  return request.empty() ? -1 : DeliverFound(table, kRequestQueryWithArray, request);
}

// Encodes the key as an "equal" query line to get the value's form for the field's kind, then
// sends only the value part of that line.
int32_t ClientFindKey(int16_t table, int16_t field, const LangValue& key) {
  TbHandle d = TableDescriptor(table);
  if (!d || !ClientTable(table)) return -1;
  CriterionLine line;
  line.field = field;
  line.table = table;
  line.op = kQueryEqual;
  line.kind = FieldType(d, field);
  line.value = key;
  uint8_t row[kQueryLineBytes];
  EncodeCriterionLine(line, row, nullptr);
  if (Reversed()) ReverseLineValue(line.kind, row + kLineValue);
  Fields f;
  f.Bytes({row + kLineValue, row + kLineValue + kFindKeyValueBytes});
  // The table goes negated, so table 5 is sent as -5 after the kind and the field.
  f.Put(Wire<int16_t>(int16_t(line.kind))).Put(Wire<int16_t>(field)).Put(Wire<int16_t>(int16_t(-table)));
  const Answer a = Ask(kRequestFindKey, f, 0, 0);
  if (a.error != 0 || a.data.size() < 4) return -1;
  return Number<int32_t>(a.data, 0);
}

bool ClientAddSortCriterion(int16_t table, int16_t field, int16_t fieldTable, bool ascending) {
  return ClientTable(table) && AddSortCriterion(table, true, ascending ? 1 : 0, field, fieldTable, nullptr);
}

int16_t ClientSortSelection(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  // pending marks a list that a finished sort has already used. It cannot be sorted by again until
  // a new criterion starts another list.
  if (!s || s->sortCriteria.count == 0 || s->sortCriteria.pending) return kBadRequestData;
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int16_t>(s->sortCriteria.count));
  bool fieldsOnly = true;
  for (int16_t i = 0; i < s->sortCriteria.count; ++i) {
    SortCriterion c;
    std::memcpy(&c, *s->sortCriteria.entries + i * sizeof c, sizeof c);
    fieldsOnly = fieldsOnly && c.isField;
    // Six bytes for each criterion after the 4-byte head, so two criteria make 16 bytes. The two
    // single bytes need no reversal.
    f.Put(uint8_t(c.direction != 0)).Put(uint8_t(1)).Put(Wire<int16_t>(c.field.field)).Put(Wire<int16_t>(c.field.table));
  }
  // One criterion that is not a field refuses the whole sort, and the list is dropped so that its
  // lines do not join the next one.
  if (!fieldsOnly) {
    ClearSortCriteria(table);
    return kBadRequestData;
  }
  const int16_t error = Ask(kRequestSortSelection, f, 0, 0).error;
  if (error != 0) {
    ClearSortCriteria(table);
    return error;
  }
  // Sorting keeps the number of records but not their order: the pages are dropped and the
  // position returns to the first record.
  SelectionReplaced(*s, s->shared.count, 0);
  // The criteria stay the selection's sort order, which printing breaks on; the next criterion
  // added starts a new list.
  s->sortCriteria.pending = true;
  return 0;
}
