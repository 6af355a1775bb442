#include "app/connection/ClientDatabaseAccess.h"

#include <array>
#include <cstring>
#include <map>

#include "toolbox/system/ClientServerProtocol.h"
#include "app/connection/ClientLocalSets.h"
#include "app/connection/RecordForm.h"
#include "app/connection/ServerRequestSender.h"
#include "app/connection/WireOrder.h"
#include "language/core/ClientRecords.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/Sets.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int32_t kBeforeFirst = 17000000;
constexpr int32_t kTransactionRecordNumbers = 18000000;  // records made in a transaction until it is validated
constexpr int32_t kLoadReplyHead = 10;
constexpr int16_t kRecordBlockTemplate = 63;
constexpr int16_t kTableTemplate = 67;
constexpr int16_t kLongTemplate = 66;
constexpr int16_t kWordTemplate = 39;
constexpr int16_t kTableRecordTemplate = 84;

std::map<int16_t, std::map<int16_t, ClientTableContext>>& States() {
  static std::map<int16_t, std::map<int16_t, ClientTableContext>> states;
  return states;
}

// The query settings last sent for each process: the destination and its name, the limit.
struct QueryDestination {
  int16_t destination = 0;
  std::string name;
  int32_t limit = 0;
};

std::map<int16_t, QueryDestination>& Destinations() {
  static std::map<int16_t, QueryDestination> destinations;
  return destinations;
}

QueryDestination& Destination() { return Destinations()[CurrentProcessNumber()]; }

std::map<int16_t, std::array<uint8_t, 32>>& TableMasks() {
  static std::map<int16_t, std::array<uint8_t, 32>> masks;
  return masks;
}

// A request's fields in our order; the templates turn them to the server's.
class Fields {
 public:
  template <typename T>
  Fields& Put(T value) {
    const size_t at = fBytes.size();
    fBytes.resize(at + sizeof(T));
    std::memcpy(fBytes.data() + at, &value, sizeof(T));
    return *this;
  }
  Fields& Bytes(const std::vector<uint8_t>& b) {
    fBytes.insert(fBytes.end(), b.begin(), b.end());
    return *this;
  }
  const void* Data() const { return fBytes.empty() ? nullptr : fBytes.data(); }
  int32_t Length() const { return int32_t(fBytes.size()); }

 private:
  std::vector<uint8_t> fBytes;
};

struct Answer {
  std::vector<uint8_t> data;
  int16_t error = 0;
  bool present = false;
};

Answer Ask(int16_t code, const Fields& f, int16_t dataTemplate, int16_t replyTemplate) {
  Answer a;
  TbHandle h = ClientSendServerRequest(code, f.Data(), f.Length(), dataTemplate, replyTemplate);
  a.error = LastRequestError();
  if (h) {
    a.present = true;
    a.data.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
    TbDisposeHandle(h);
  }
  return a;
}

// Numbers of the replies the templates do not cover, in the server's order.
bool Reversed() { return ServerOrderMark() != -1; }
template <typename T>
T Number(const std::vector<uint8_t>& data, size_t at) {
  return data.size() >= at + sizeof(T) ? ReadWire<T>(data.data() + at, Reversed()) : T(0);
}
// A request with fields of several sizes no template names: written in the server's order here.
template <typename T>
T Wire(T value) {
  return Reversed() ? ReverseBytes(value) : value;
}

// A packed record between our order and the server's, by the table's field types.
std::vector<uint8_t> InOtherOrder(int16_t table, std::vector<uint8_t> packed) {
  if (Reversed() && !packed.empty())
    if (TbHandle d = GetTableDescriptor(table)) SwapPackedRecord(d, packed.data(), int32_t(packed.size()));
  return packed;
}

void DropPages(ClientTableContext& s) { s.pages.clear(); }

void Forget(ClientTableContext& s) {
  s.shared.record = kNoRecordNumber;
  s.record.clear();
  s.loaded = false;
  s.shared.locked = false;
  s.modified = false;
  ++s.shared.changeCounter;
}

}  // namespace

ClientTableContext* ClientTable(int16_t table) {
  if (table < 1) return nullptr;
  return &States()[CurrentProcessNumber()][table];
}

void ForgetClientTables(int16_t process) {
  ForgetLocalSets(process);
  Destinations().erase(process);
  TableMasks().erase(process);
  auto found = States().find(process);
  if (found == States().end()) return;
  for (auto& [table, s] : found->second) {
    if (s.sortCriteria.entries) TbDisposeHandle(s.sortCriteria.entries);
  }
  States().erase(found);
}

bool ClientLoadCurrentRecord(int32_t recordOrMode, int16_t table, bool readOnly) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return false;
  if (recordOrMode == kNoRecordNumber) {
    ClientUnloadCurrentRecord(table);
    return false;
  }
  if (recordOrMode < 0) {
    ClientUnloadCurrentRecord(table);
    s->shared.record = kNewRecordMark;
    s->loaded = true;
    return true;
  }
  if (s->loaded && s->shared.record >= 0) ClientUnloadCurrentRecord(table);
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(recordOrMode)).Put(Wire<int16_t>(readOnly ? 1 : 0));
  const Answer a = Ask(kRequestLoadRecord, f, 0, 0);
  ++s->shared.changeCounter;
  if (a.error != 0 || a.data.size() < size_t(kLoadReplyHead)) {
    Forget(*s);
    return false;
  }
  s->shared.record = Number<int32_t>(a.data, 0);
  s->modificationStamp = Number<int32_t>(a.data, 4);
  s->shared.locked = readOnly || Number<int16_t>(a.data, 8) != 0;
  s->record = InOtherOrder(table, std::vector<uint8_t>(a.data.begin() + kLoadReplyHead, a.data.end()));
  s->loaded = true;
  s->modified = false;
  return true;
}

void ClientUnloadCurrentRecord(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return;
  if (s->loaded && s->shared.record >= 0 && !s->shared.locked)
    Ask(kRequestUnlockRecord, Fields().Put(s->shared.record).Put(table), kRecordBlockTemplate, 0);
  Forget(*s);
}

void ClientSetCurrentRecordContents(int16_t table, const std::vector<uint8_t>& contents) {
  if (ClientTableContext* s = ClientTable(table); s && s->loaded) {
    s->record = contents;
    s->modified = true;
  }
}

int16_t ClientSaveCurrentRecord(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s || !s->loaded) return kBadRequestData;
  if (s->shared.record == kNewRecordMark) {
    Fields f;
    f.Put(Wire<int16_t>(table)).Bytes(InOtherOrder(table, s->record));
    const Answer a = Ask(kRequestSaveNewRecord, f, 0, 0);
    if (a.error != 0) return a.error;
    s->shared.record = Number<int32_t>(a.data, 0);
  } else {
    Fields f;
    f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(s->shared.record)).Bytes(InOtherOrder(table, s->record));
    const Answer a = Ask(kRequestSaveRecord, f, 0, 0);
    if (a.error != 0) return a.error;
  }
  s->modified = false;
  return 0;
}

int16_t ClientDeleteCurrentRecord(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s || !s->loaded || s->shared.record < 0) return kBadRequestData;
  const Answer a = Ask(kRequestDeleteRecord, Fields().Put(s->shared.record).Put(table), kRecordBlockTemplate, 0);
  if (a.error == 0) {
    Forget(*s);
    DropPages(*s);
  }
  return a.error;
}

int32_t ClientSelectionRecordNumber(int32_t position, int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s || position < 0 || position >= s->shared.count) return kNoRecordNumber;
  const size_t page = size_t(position / kSelectionPageRecords);
  if (page >= s->pages.size()) s->pages.resize(page + 1);
  if (s->pages[page].empty()) {
    Fields f;
    f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(int32_t(page) * kSelectionPageRecords));
    const Answer a = Ask(kRequestSelectionPage, f, 0, kLongTemplate);
    if (a.error != 0) return kNoRecordNumber;
    s->pages[page].resize(a.data.size() / 4);
    if (!a.data.empty()) std::memcpy(s->pages[page].data(), a.data.data(), s->pages[page].size() * 4);
  }
  const size_t at = size_t(position % kSelectionPageRecords);
  return at < s->pages[page].size() ? s->pages[page][at] : kNoRecordNumber;
}

int32_t ClientSelectAllRecords(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return -1;
  const Answer a = Ask(kRequestSelectAll, Fields().Put(table), kTableTemplate, kLongTemplate);
  if (a.error != 0 || a.data.size() < 4) return -1;
  DropPages(*s);
  std::memcpy(&s->shared.count, a.data.data(), 4);
  s->shared.position = s->shared.count > 0 ? 0 : kBeforeFirst;
  return s->shared.count;
}

bool ClientSelectSingleRecord(int16_t table, int32_t record) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return false;
  const Answer a = Ask(kRequestSelectOne, Fields().Put(table).Put(record), kTableRecordTemplate, 0);
  if (a.error != 0) return false;
  DropPages(*s);
  s->shared.count = 1;
  s->shared.position = 0;
  return true;
}

bool ClientSetSelectionSize(int16_t table, int32_t size) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return false;
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(size));
  if (Ask(kRequestSetSelectionSize, f, 0, 0).error != 0) return false;
  s->shared.count = size;
  const size_t keep = size_t((size + kSelectionPageRecords - 1) / kSelectionPageRecords);
  if (s->pages.size() > keep) s->pages.resize(keep);
  if (!s->pages.empty() && size % kSelectionPageRecords != 0 && s->pages.size() == keep)
    s->pages.back().resize(std::min(s->pages.back().size(), size_t(size % kSelectionPageRecords)));
  if (s->shared.position >= size) s->shared.position = kBeforeFirst;
  return true;
}

int16_t ClientKeepSelectionOrdered(int16_t table) {
  if (!ClientTable(table)) return kBadRequestData;
  return Ask(kRequestKeepSelectionOrdered, Fields().Put(Wire<int16_t>(table)), 0, 0).error;
}

int16_t ClientSetSelectionRecordNumber(int16_t table, int32_t position, int32_t record) {
  ClientTableContext* s = ClientTable(table);
  if (!s || position < 0 || position >= s->shared.count) return kBadRequestData;
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(position)).Put(Wire<int32_t>(record));
  const int16_t error = Ask(kRequestSetSelectionRecord, f, 0, 0).error;
  const size_t page = size_t(position / kSelectionPageRecords), at = size_t(position % kSelectionPageRecords);
  if (error == 0 && page < s->pages.size() && at < s->pages[page].size()) s->pages[page][at] = record;
  return error;
}

int32_t ClientRecordsInTable(int16_t table) {
  const Answer a = Ask(kRequestRecordCount, Fields().Put(table), kTableTemplate, kLongTemplate);
  if (a.error != 0 || a.data.size() < 4) return -1;
  int32_t n;
  std::memcpy(&n, a.data.data(), 4);
  return n;
}

bool ClientRefreshSelectionInfo() {
  const Answer a = Ask(kRequestSelectionInfo, Fields().Put(int16_t(-1)), kTableTemplate, 0);
  if (a.error != 0) return false;
  for (size_t at = 0; at + 14 <= a.data.size(); at += 14) {
    const int16_t table = Number<int16_t>(a.data, at);
    if (table == 0) break;
    ClientTableContext* s = ClientTable(table);
    const int32_t size = Number<int32_t>(a.data, at + 6);
    if (s->shared.count != size) DropPages(*s);
    s->shared.count = size;
  }
  return true;
}

bool ClientGoToSelectedRecord(int16_t table, int32_t position) {
  ClientTableContext* s = ClientTable(table);
  const int32_t record = ClientSelectionRecordNumber(position, table);
  if (!s || record < 0) return false;
  s->shared.position = position;
  return ClientLoadCurrentRecord(record, table);
}

int16_t ClientRecordLockHolder(int16_t table, int32_t record) {
  const Answer a = Ask(kRequestLockHolder, Fields().Put(record).Put(table), kRecordBlockTemplate, kWordTemplate);
  if (a.error != 0 || a.data.size() < 2) return -1;
  int16_t holder;
  std::memcpy(&holder, a.data.data(), 2);
  return holder;
}

namespace {

// A name as the server reads it: 81 bytes, length first; false for one longer than 80 characters.
bool PutName(Fields& f, const std::string& name) {
  if (name.size() > size_t(kSelectionNameBytes - 1)) return false;
  std::vector<uint8_t> field(size_t(kSelectionNameBytes), 0);
  field[0] = uint8_t(name.size());
  std::memcpy(field.data() + 1, name.data(), name.size());
  f.Bytes(field);
  return true;
}

// A value of a query line in the server's order, by its kind.
void ReverseLineValue(uint8_t kind, uint8_t* value) {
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

// The server's selection of the table changed: its size is the one answered, pages are dropped.
void SelectionReplaced(ClientTableContext& s, int32_t size, int32_t position) {
  DropPages(s);
  s.shared.count = size;
  s.shared.position = size > 0 && position >= 0 && position < size ? position : kBeforeFirst;
}

// The table's selection became the one the server answered (table and position).
int16_t TakeOverSelection(const Answer& a) {
  if (a.error != 0 || a.data.size() < 6) return -1;
  const int16_t table = Number<int16_t>(a.data, 0);
  ClientTableContext* s = ClientTable(table);
  if (!s) return -1;
  Forget(*s);
  const Answer info = Ask(kRequestSelectionInfo, Fields().Put(table), kTableTemplate, 0);
  SelectionReplaced(*s, Number<int32_t>(info.data, 6), Number<int32_t>(a.data, 2));
  return table;
}

// A set record sent in the server's order.
Fields SetRecordFields(SetRecord set) {
  SetRecord wire = std::move(set);
  std::memset(wire.data(), 0, 4);
  if (Reversed()) SwapSetRecordHead(wire);
  return Fields().Bytes(wire);
}

// A set the client keeps becomes its table's selection (request 21); -1 position: its saved record's.
int16_t UseSetRecord(const SetRecord& set, int32_t position) {
  Fields f = SetRecordFields(set);
  f.Put(Wire<int32_t>(position));
  return TakeOverSelection(Ask(kRequestBitmapToSelection, f, 0, 0));
}

// A named selection or set used: the reply names its table and saved position.
int16_t Used(int16_t code, const std::string& name) {
  Fields f;
  if (!PutName(f, name)) return -1;
  return TakeOverSelection(Ask(code, f, 0, 0));
}

// A request of a name (and a table, and the longs after it): 0 or the server's error.
int16_t Named(int16_t code, const std::string& name, int16_t table = 0, std::vector<int32_t> longs = {}) {
  Fields f;
  if (!PutName(f, name)) return kBadRequestData;
  if (table) f.Put(Wire<int16_t>(table));
  for (int32_t v : longs) f.Put(Wire<int32_t>(v));
  return Ask(code, f, 0, 0).error;
}

}  // namespace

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
  ClientTableContext* s = ClientTable(table);
  const Answer info = Ask(kRequestSelectionInfo, Fields().Put(table), kTableTemplate, 0);
  const int32_t size = info.error == 0 ? Number<int32_t>(info.data, 6) : found;
  if (Destination().destination == 0) SelectionReplaced(*s, size, 0);
  else if (size != s->shared.count) SelectionReplaced(*s, size, s->shared.position);
}

}  // namespace

int16_t ClientSetQuerySettings(int16_t destination, const std::string& name, int32_t limit) {
  if (destination < 0 || destination > 3 || limit < 0) return kBadRequestData;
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
  if (error == 0) Destination() = {destination, name, limit};
  return error;
}

void ClientSetTableUnderEntry(int16_t table, bool under) {
  if (table < 1 || table > 255) return;
  std::array<uint8_t, 32>& mask = TableMasks()[CurrentProcessNumber()];
  const std::array<uint8_t, 32> before = mask;
  const uint8_t bit = uint8_t(1 << (table % 8));
  mask[size_t(table / 8)] = under ? uint8_t(mask[size_t(table / 8)] | bit) : uint8_t(mask[size_t(table / 8)] & ~bit);
  if (mask != before) Ask(kRequestProcessInformation, Fields().Bytes({mask.begin(), mask.end()}), 0, 0);
}

int32_t ClientQueryByFormula(int16_t table, bool inSelection, bool (*matches)(int16_t table, void* context),
                             void* context) {
  ClientTableContext* s = ClientTable(table);
  if (!s || !matches) return -1;
  const std::array<uint8_t, 32> mask = TableMasks()[CurrentProcessNumber()];
  const bool wasUnder = (mask[size_t(table / 8)] >> (table % 8)) & 1;
  ClientSetTableUnderEntry(table, true);
  const int32_t bits = ClientRecordsInTable(table);
  if (bits < 0) return -1;
  std::vector<int32_t> candidates;
  if (inSelection) {
    for (int32_t p = 0; p < s->shared.count; ++p) candidates.push_back(ClientSelectionRecordNumber(p, table));
  } else {
    for (int32_t r = 0; r < bits; ++r) candidates.push_back(r);
  }
  SetRecord found = NewSetRecord(Destination().name, table, bits, kNoRecordNumber);
  int32_t count = 0;
  for (int32_t record : candidates) {
    if (Destination().limit > 0 && count >= Destination().limit) break;
    if (record < 0 || record >= bits || !ClientLoadCurrentRecord(record, table, true)) continue;
    if (matches(table, context) && !SetRecordHas(found, record)) {
      SetRecordPut(found, record, true);
      ++count;
    }
  }
  ClientUnloadCurrentRecord(table);
  if (!wasUnder) ClientSetTableUnderEntry(table, false);
  const QueryDestination d = Destination();
  if (d.destination == 1) return ClientStoreSet(found) == 0 ? count : -1;
  if (d.destination == 3) return count;
  if (d.destination == 2) {
    // The selection is kept aside while the found records pass through it into the named selection.
    static int32_t kept = 0;
    const std::string aside = "zzsel" + std::to_string(++kept);
    if (ClientCutNamedSelection(aside, table) != 0) return -1;
    const bool made = UseSetRecord(found, 0) == table && ClientCopyNamedSelection(d.name, table) == 0;
    ClientUseNamedSelection(aside);
    return made ? count : -1;
  }
  return UseSetRecord(found, 0) == table ? count : -1;
}

int32_t ClientRunQuery(int16_t table, bool inSelection) {
  ClientTableContext* s = ClientTable(table);
  if (!s || s->criteria.empty()) return -1;
  const std::vector<uint8_t> request = QueryRequest(table, s->criteria);
  s->criteria.clear();
  TbHandle h = ClientSendServerRequest(inSelection ? kRequestQueryInSelection : kRequestQuery, request.data(),
                                       int32_t(request.size()), 0, kLongTemplate);
  if (!h) return -1;
  int32_t found = -1;
  if (TbGetHandleSize(h) >= 4) std::memcpy(&found, *h, 4);
  TbDisposeHandle(h);
  if (LastRequestError() != 0 || found < 0) return -1;
  AfterQuery(table, found);
  return found;
}

void ClientAddSortCriterion(int16_t table, int16_t field, int16_t fieldTable, bool ascending) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return;
  if (s->sortCriteria.pending) ClearSortCriteria(table);
  SortCriterion c{};
  c.direction = ascending ? 1 : 0;
  c.isField = 1;
  c.field.field = field;
  c.field.table = fieldTable;
  AppendSortCriterion(&s->sortCriteria, c);
}

int16_t ClientSortSelection(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s || s->sortCriteria.count == 0 || s->sortCriteria.pending) return kBadRequestData;
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int16_t>(s->sortCriteria.count));
  bool fieldsOnly = true;
  for (int16_t i = 0; i < s->sortCriteria.count; ++i) {
    SortCriterion c;
    std::memcpy(&c, *s->sortCriteria.entries + i * sizeof c, sizeof c);
    fieldsOnly = fieldsOnly && c.isField;
    f.Put(uint8_t(c.direction != 0)).Put(uint8_t(1)).Put(Wire<int16_t>(c.field.field)).Put(Wire<int16_t>(c.field.table));
  }
  ClearSortCriteria(table);
  if (!fieldsOnly) return kBadRequestData;
  const int16_t error = Ask(kRequestSortSelection, f, 0, 0).error;
  if (error == 0) SelectionReplaced(*s, s->shared.count, 0);
  return error;
}

int16_t ClientCopyNamedSelection(const std::string& name, int16_t table) {
  return Named(kRequestCopyNamedSelection, name, table);
}

// A cut leaves the table's selection empty.
int16_t ClientCutNamedSelection(const std::string& name, int16_t table) {
  const int16_t error = Named(kRequestCutNamedSelection, name, table);
  if (ClientTableContext* s = ClientTable(table); s && error == 0) SelectionReplaced(*s, 0, 0);
  return error;
}

int16_t ClientUseNamedSelection(const std::string& name) { return Used(kRequestUseNamedSelection, name); }
int16_t ClientClearNamedSelection(const std::string& name) { return Named(kRequestClearNamedSelection, name); }

namespace {

constexpr int16_t kSetMissing = 39;
constexpr int16_t kSetsOfDifferentTables = 35;
constexpr int16_t kNoMemory = -108;

// The record a set operation means in the table: the current one, else the one at the position.
int32_t RecordInFocus(int16_t table) {
  const ClientTableContext* s = ClientTable(table);
  if (!s) return kNoRecordNumber;
  if (s->loaded && s->shared.record >= 0) return s->shared.record;
  return ClientSelectionRecordNumber(s->shared.position, table);
}

// A set record of a reply, in our order; empty when it is not whole.
SetRecord SetRecordOf(const Answer& a) {
  SetRecord set = a.data;
  if (a.error != 0 || set.size() < size_t(kSetRecordHeadBytes)) return {};
  if (Reversed()) SwapSetRecordHead(set);
  return IsWholeSetRecord(set) ? set : SetRecord{};
}

int32_t TableRecordCount(int16_t table) {
  const int32_t n = ClientRecordsInTable(table);
  return n < 0 ? 0 : n;
}

}  // namespace

int16_t ClientCreateSetFromSelection(const std::string& name, int16_t table) {
  const ClientTableContext* s = ClientTable(table);
  if (!s) return kBadRequestData;
  const int32_t position = s->shared.position < s->shared.count ? s->shared.position : -1;
  if (!ClientIsLocalSetName(name)) return Named(kRequestSetFromSelection, name, table, {position});
  const Answer a = Ask(kRequestSelectionBitmap, Fields().Put(Wire<int16_t>(table)), 0, 0);
  if (a.error != 0) return a.error;
  SetRecord set = SetRecordOf(a);
  if (set.empty()) return kBadRequestData;
  SetRecordRename(set, name);
  SetRecordSetSaved(set, position >= 0 ? ClientSelectionRecordNumber(position, table) : kNoRecordNumber);
  AddLocalSet(std::move(set));
  return 0;
}

int16_t ClientCreateEmptySet(const std::string& name, int16_t table) {
  if (!ClientIsLocalSetName(name)) return Named(kRequestEmptySet, name, table);
  if (!ClientTable(table)) return kBadRequestData;
  AddLocalSet(NewSetRecord(name, table, 0, kNoRecordNumber));
  return 0;
}

int16_t ClientSetRecordMembership(const std::string& name, int16_t table, bool add) {
  if (!ClientTable(table)) return kBadRequestData;
  const int32_t record = RecordInFocus(table);
  if (!ClientIsLocalSetName(name)) {
    if (record < 0) return 0;
    Fields f;
    if (!PutName(f, name)) return kBadRequestData;
    f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(record)).Put(Wire<int16_t>(add ? 1 : 0));
    return Ask(kRequestSetMembership, f, 0, 0).error;
  }
  SetRecord* set = FindLocalSet(name);
  if (!set) return kSetMissing;
  if (SetRecordTable(*set) != table || record < 0) return 0;
  GrowSetRecord(*set, TableRecordCount(table));
  SetRecordPut(*set, record, add);
  return 0;
}

int16_t ClientDeleteSet(const std::string& name) {
  if (!ClientIsLocalSetName(name)) return Named(kRequestDeleteSet, name);
  DeleteLocalSet(name);
  return 0;
}

int16_t ClientUseSet(const std::string& name) {
  if (!ClientIsLocalSetName(name)) return Used(kRequestUseSet, name);
  const SetRecord* set = FindLocalSet(name);
  if (!set) return -1;
  return UseSetRecord(*set, -1);
}

// All three server sets: the server combines them. Otherwise the first two must be local sets of
// one table (either missing: nothing happens); the result is kept where its name says.
int16_t ClientCombineSets(int16_t operation, const std::string& first, const std::string& second,
                          const std::string& result) {
  if (operation < kSetIntersection || operation > kSetDifference) return kBadRequestData;
  if (!ClientIsLocalSetName(first) && !ClientIsLocalSetName(second) && !ClientIsLocalSetName(result)) {
    Fields f;
    f.Put(Wire<int16_t>(operation));
    if (!PutName(f, first) || !PutName(f, second) || !PutName(f, result)) return kBadRequestData;
    return Ask(kRequestCombineSets, f, 0, 0).error;
  }
  const SetRecord* a = ClientIsLocalSetName(first) ? FindLocalSet(first) : nullptr;
  const SetRecord* b = ClientIsLocalSetName(second) ? FindLocalSet(second) : nullptr;
  if (!a || !b) return 0;
  if (SetRecordTable(*a) != SetRecordTable(*b)) return kSetsOfDifferentTables;
  SetRecord out = *a;
  const SetRecord other = *b;
  const int32_t bits = TableRecordCount(SetRecordTable(out));
  GrowSetRecord(out, bits);
  for (int32_t r = 0; r < bits; ++r) {
    const bool x = SetRecordHas(out, r), y = SetRecordHas(other, r);
    SetRecordPut(out, r, operation == kSetUnion ? (x || y) : operation == kSetIntersection ? (x && y) : (x && !y));
  }
  if (!SetRecordHas(out, SetRecordSaved(out))) SetRecordSetSaved(out, 0);
  SetRecordRename(out, result);
  return ClientStoreSet(out);
}

int16_t ClientCopySet(const std::string& source, const std::string& destination) {
  if (!ClientIsLocalSetName(source) && !ClientIsLocalSetName(destination)) {
    Fields f;
    if (!PutName(f, source) || !PutName(f, destination)) return kBadRequestData;
    return Ask(kRequestCopySet, f, 0, 0).error;
  }
  SetRecord set = ClientFetchSet(source);
  if (set.empty()) return kSetMissing;
  SetRecordRename(set, destination);
  return ClientStoreSet(set);
}

int32_t ClientCountSetRecords(const std::string& name) {
  if (ClientIsLocalSetName(name)) {
    const SetRecord* set = FindLocalSet(name);
    return set ? SetRecordCount(*set) : -1;
  }
  Fields f;
  if (!PutName(f, name)) return -1;
  const Answer a = Ask(kRequestCountSetRecords, f, 0, 0);
  return a.error == 0 && a.data.size() >= 4 ? Number<int32_t>(a.data, 0) : -1;
}

int16_t ClientIsRecordInSet(const std::string& name, int32_t record) {
  if (ClientIsLocalSetName(name)) {
    const SetRecord* set = FindLocalSet(name);
    if (!set) return -1;
    if (record < 0) record = RecordInFocus(SetRecordTable(*set));
    return SetRecordHas(*set, record) ? 1 : 0;
  }
  Fields f;
  if (!PutName(f, name)) return -1;
  f.Put(Wire<int32_t>(record));
  const Answer a = Ask(kRequestIsRecordInSet, f, 0, 0);
  return a.error == 0 && a.data.size() >= 2 ? Number<int16_t>(a.data, 0) : -1;
}

std::vector<uint8_t> ClientFetchSet(const std::string& name) {
  if (ClientIsLocalSetName(name)) {
    const SetRecord* set = FindLocalSet(name);
    return set ? *set : SetRecord{};
  }
  Fields f;
  if (!PutName(f, name)) return {};
  return SetRecordOf(Ask(kRequestFetchSet, f, 0, 0));
}

int16_t ClientStoreSet(const std::vector<uint8_t>& set) {
  if (!IsWholeSetRecord(set)) return kBadRequestData;
  const std::string name(reinterpret_cast<const char*>(set.data()) + kSetRecordName + 1, set[size_t(kSetRecordName)]);
  if (ClientIsLocalSetName(name)) {
    AddLocalSet(set);
    return 0;
  }
  return Ask(kRequestStoreSet, SetRecordFields(set), 0, 0).error;
}

int16_t ClientStartTransaction(bool exclusive) {
  return Ask(kRequestStartTransaction, Fields().Put(int16_t(exclusive ? 1 : 0)), kWordTemplate, 0).error;
}

// The mark, then the current record of each table the process has a state of, in table order.
int16_t ClientValidateTransaction() {
  Fields f;
  f.Put(Wire<uint32_t>(kValidationMark));
  auto& tables = States()[CurrentProcessNumber()];
  const int16_t last = tables.empty() ? 0 : tables.rbegin()->first;
  for (int16_t t = 1; t <= last; ++t) {
    auto at = tables.find(t);
    f.Put(Wire<int32_t>(at == tables.end() ? kNoRecordNumber : at->second.shared.record));
  }
  const Answer a = Ask(kRequestValidateTransaction, f, 0, 0);
  if (a.error != 0) return a.error;
  const int32_t status = Number<int32_t>(a.data, 0);
  for (auto& [table, s] : tables) {
    const size_t at = size_t(table) * 4;
    if (at + 4 <= a.data.size() && s.loaded && s.shared.record >= kTransactionRecordNumbers)
      s.shared.record = Number<int32_t>(a.data, at);
    DropPages(s);
  }
  return int16_t(status);
}

int16_t ClientCancelTransaction() {
  const int16_t error = Ask(kRequestCancelTransaction, Fields(), 0, 0).error;
  for (auto& [table, s] : States()[CurrentProcessNumber()]) {
    (void)table;
    if (s.shared.record >= kTransactionRecordNumbers) Forget(s);
    DropPages(s);
  }
  return error;
}
