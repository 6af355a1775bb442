// ServerSortQuerySelectors: the sort and the query of a table's selection by the criteria that
// follow the block (a 16-bit count, then 50-byte entries: the line operator, the field and its
// table, the comparison, and the value in the field's type), run by the server's own engine; on a
// client they go to the server as the sort and query requests, through the client database access.
#include <cstring>
#include <vector>

#include "language/callback/SelectorTable.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Queries.h"
#include "server/records/QueryCriteria.h"
#include "server/engine/Sorting.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int32_t kEntryBytes = 50;
constexpr int32_t kEntriesAt = 2;
constexpr uint8_t kDescending = 5;
constexpr int32_t kLongestAlpha = 80;

struct CriterionEntry {
  uint8_t lineOperator;
  int16_t field;
  int16_t table;
  uint8_t comparison;
  const uint8_t* value;  // 42 bytes
};

// The entries, -1 for a negative count; a table of 0 in an entry is the block's table.
int16_t ReadEntries(EngineBlock& block, std::vector<CriterionEntry>* entries) {
  const uint8_t* area = EngineBlockArea(&block);
  int16_t count;
  std::memcpy(&count, area, sizeof count);
  if (count < 0) return -1;
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t* e = area + kEntriesAt + i * kEntryBytes;
    CriterionEntry entry{};
    entry.lineOperator = e[0];
    std::memcpy(&entry.field, e + 2, 2);
    std::memcpy(&entry.table, e + 4, 2);
    if (entry.table == 0) entry.table = block.table;
    entry.comparison = e[6];
    entry.value = e + 8;
    entries->push_back(entry);
  }
  return count;
}

bool TableIsValid(EngineBlock& block) {
  if (block.table >= 1 && block.table <= DescriptorTableCount()) return true;
  block.error = kEngineBadTable;
  return false;
}

// The block's entries as field criteria; false when there are none (no criteria: the block's error
// says so, as the client would ask the user for them and the server has nobody to ask).
bool SortCriteriaOf(EngineBlock& block, std::vector<SortCriterion>* criteria) {
  if (!TableIsValid(block)) return false;
  std::vector<CriterionEntry> entries;
  const int16_t count = ReadEntries(block, &entries);
  if (count < 0) return false;
  if (count == 0) {
    block.error = kEngineNotAvailable;
    return false;
  }
  for (const CriterionEntry& e : entries) {
    SortCriterion c;
    c.ascending = e.comparison == kDescending ? 0 : 1;
    c.isField = 1;
    c.field = e.field;
    c.table = e.table == block.table ? int16_t(0) : e.table;
    criteria->push_back(c);
  }
  return true;
}

void SelOrderBy(int16_t, EngineBlock& block) {
  std::vector<SortCriterion> criteria;
  if (!SortCriteriaOf(block, &criteria)) return;
  SetPendingEngineError(0);
  SetSortCriteria(block.table, criteria);
  EngineSortSelection(block.table, false, false);
  block.error = PendingEngineError();
}

// On a client the server sorts: the entries as the sort request carries them.
void ClientOrderBy(int16_t, EngineBlock& block) {
  std::vector<SortCriterion> criteria;
  if (!SortCriteriaOf(block, &criteria)) return;
  std::vector<uint8_t> entries;
  for (const SortCriterion& c : criteria) {
    const uint8_t e[kSortEntryBytes] = {uint8_t(c.ascending), 1, 0, 0, 0, 0};
    entries.insert(entries.end(), e, e + kSortEntryBytes);
    std::memcpy(entries.data() + entries.size() - 4, &c.field, 2);
    std::memcpy(entries.data() + entries.size() - 2, &c.table, 2);
  }
  block.error = Installed<ClientRecordServices>().sortSelection(block.table, entries.data(), int16_t(criteria.size()));
}

// The entry's value as the language holds a value of the field's type.
bool ValueOf(const CriterionEntry& e, uint8_t type, LangValue* value) {
  switch (type) {
    case kFieldAlpha:
    case kFieldText: {
      value->tag = kLangShortString;
      const uint8_t length = e.value[0] > kLongestAlpha ? uint8_t(kLongestAlpha) : e.value[0];
      value->string[0] = length;
      std::memcpy(value->string + 1, e.value + 1, length);
      return true;
    }
    case kFieldReal:
      value->tag = kLangReal;
      std::memcpy(&value->real, e.value, sizeof value->real);
      return true;
    case kFieldDate:
      value->tag = kLangDate;
      std::memcpy(&value->date, e.value, sizeof value->date);
      return true;
    case kFieldBoolean:
      value->tag = kLangBoolean;
      value->boolean = e.value[0] != 0 ? 1 : 0;
      return true;
    case kFieldInteger:
      value->tag = kLangInteger;
      std::memcpy(&value->integer, e.value, sizeof value->integer);
      return true;
    case kFieldLong:
    case kFieldTime:
      value->tag = type == kFieldLong ? kLangLong : kLangTime;
      std::memcpy(&value->longValue, e.value, sizeof value->longValue);
      return true;
    case kFieldLong8:
      value->tag = kLangLong8;
      std::memcpy(&value->long8, e.value, sizeof value->long8);
      return true;
    default:
      return false;
  }
}

// The block's entries as query lines; false (the block's error set) when one cannot be read.
bool QueryLinesOf(EngineBlock& block, std::vector<CriterionLine>* out) {
  if (!TableIsValid(block)) return false;
  std::vector<CriterionEntry> entries;
  if (ReadEntries(block, &entries) <= 0) {
    block.error = kEngineNotAvailable;
    return false;
  }
  std::vector<CriterionLine>& lines = *out;
  for (const CriterionEntry& e : entries) {
    if (e.table < 1 || e.table > DescriptorTableCount()) {
      block.error = kEngineBadTable;
      return false;
    }
    const TbHandle d = TableDescriptor(e.table);
    if (e.field < 1 || e.field > DescriptorFieldCount(d)) {
      block.error = kEngineBadField;
      return false;
    }
    CriterionLine line;
    line.field = e.field;
    line.table = e.table;
    line.op = e.comparison;
    line.conjunction = lines.empty() ? uint8_t(kConjunctionNone) : e.lineOperator;
    line.kind = FieldType(d, e.field);
    if (!ValueOf(e, line.kind, &line.value)) {
      block.error = kEngineBadField;
      return false;
    }
    lines.push_back(line);
  }
  return true;
}

void SelQueryByCriteria(int16_t, EngineBlock& block) {
  std::vector<CriterionLine> lines;
  if (!QueryLinesOf(block, &lines)) return;
  SetPendingEngineError(0);
  const int32_t found = RunQuery(block.table, lines, false);
  block.error = found < 0 && PendingEngineError() == 0 ? int16_t(kEngineNotAvailable) : PendingEngineError();
}

// On a client the server queries: the lines, then their companions, as the query request carries them.
void ClientQueryByCriteria(int16_t, EngineBlock& block) {
  std::vector<CriterionLine> lines;
  if (!QueryLinesOf(block, &lines)) return;
  const size_t n = lines.size();
  std::vector<uint8_t> bytes(n * size_t(kQueryLineBytes + kQueryCompanionBytes), 0);
  for (size_t i = 0; i < n; ++i)
    EncodeCriterionLine(lines[i], bytes.data() + i * kQueryLineBytes,
                        bytes.data() + n * kQueryLineBytes + i * kQueryCompanionBytes);
  block.error = Installed<ClientRecordServices>().runQuery(block.table, bytes.data(), int16_t(n));
}

const SelectorRow kRows[] = {
    {kSelOrderBy, SelOrderBy, SelectorSide::kServer},
    {kSelQueryByCriteria, SelQueryByCriteria, SelectorSide::kServer},
    {kSelOrderBy, ClientOrderBy, SelectorSide::kClient},
    {kSelQueryByCriteria, ClientQueryByCriteria, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> ServerSortQuerySelectorRows() { return kRows; }
