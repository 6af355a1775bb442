#include "language/commands/DatabaseAccess.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Queries.h"
#include "server/engine/RecordCache.h"
#include "server/engine/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/index/CachePool.h"
#include "toolbox/system/ProgramKind.h"

bool ServerReachable(CommandCall& call) {
  if (ProgramIsServer()) return true;
  RaiseCommandError(kNoServer, call);
  return false;
}

int16_t DefaultTableOf(const CommandCall& call) {
  if (call.callerCall && call.callerCall->defaultTable > 0) return call.callerCall->defaultTable;
  return CurrentLanguageTask()->defaultTable;
}

int16_t TakeTableParameter(CommandCall& call, int16_t& n, int16_t noTableError) {
  if (IsTableParameter(call, n)) {
    int16_t table = ParamReference(call, int16_t(n - 1))->field.table;
    ++n;
    return table;
  }
  int16_t table = DefaultTableOf(call);
  if (table <= 0 && noTableError != 0) RaiseCommandError(noTableError, call);
  return table > 0 ? table : 0;
}

int16_t TableCountOfStructure() { return DescriptorTableCount(); }

bool IsValidTable(int16_t table) { return table >= 1 && table <= TableCountOfStructure(); }

TableSelectionState* StateOf(int16_t table) { return IsValidTable(table) ? TableState(table) : nullptr; }

TbHandle DescriptorOf(int16_t table) { return IsValidTable(table) ? GetTableDescriptor(table) : nullptr; }

void LoadRecordAtPosition(int16_t table) {
  TableSelectionState* s = StateOf(table);
  if (!s) return;
  if (s->position >= 0 && s->position < s->selectionCount) {
    EngineLoadCurrentRecord(SelectionGetRecord(s->position, table), table, false, false);
  } else {
    ReleaseCurrentRecord(table);
    s->currentRecord = kNoRecord;
  }
}

void ReleaseRecord(int16_t table) {
  if (TableSelectionState* s = StateOf(table)) {
    ReleaseCurrentRecord(table);
    s->currentRecord = kNoRecord;
  }
}

bool LoadRecordNumber(int16_t table, int32_t record) {
  return StateOf(table) && EngineLoadCurrentRecord(record, table, false, false);
}

void MakeNewRecord(int16_t table) {
  if (StateOf(table)) EngineLoadCurrentRecord(kNewRecord, table, false, false);
}

int16_t SaveRecord(int16_t table) {
  TableSelectionState* s = StateOf(table);
  if (!s || (!s->loaded && s->currentRecord != kNewRecord)) return 0;
  const bool isNew = s->currentRecord == kNewRecord;
  int16_t error = SaveCurrentRecord(table, true);
  if (isNew) {
    if (error == 0 && s->currentRecord >= 0) SelectOneRecord(table, s->currentRecord);
    else SelectionSetCount(table, 0);
    s->position = 0;
  }
  return error;
}

int32_t RecordCountOf(int16_t table) { return StateOf(table) ? TransactionAwareRecordCount(table) : 0; }

void FinishSelectionChange(int16_t table) {
  TableSelectionState* s = StateOf(table);
  if (!s) return;
  s->position = 0;
  LoadRecordAtPosition(table);
}

bool ReadFieldOf(TbHandle descriptor, TbHandle record, int16_t field, LangValue& raw) {
  if (!descriptor || !record) return false;
  return GetRecordFormServices().fieldValue(descriptor, record, field, &raw);
}

bool WriteFieldOf(TbHandle descriptor, TbHandle record, int16_t field, const LangValue& raw) {
  if (!descriptor || !record) return false;
  return GetRecordFormServices().setFieldValue(descriptor, record, field, raw);
}

bool ReadCurrentField(int16_t table, int16_t field, LangValue& raw) {
  TableSelectionState* s = StateOf(table);
  return s && ReadFieldOf(DescriptorOf(table), s->recordData, field, raw);
}

bool WriteCurrentField(int16_t table, int16_t field, const LangValue& raw) {
  TableSelectionState* s = StateOf(table);
  if (!s || !WriteFieldOf(DescriptorOf(table), s->recordData, field, raw)) return false;
  s->changed = 1;
  return true;
}

std::vector<int32_t> AllRecordNumbers(int16_t table) {
  std::vector<int32_t> records;
  TableSelectionState* s = StateOf(table);
  if (!s) return records;
  const int32_t saved = SaveSelectionTemporarily(table);
  SelectAllRecords(table);
  for (int32_t p = 0; p < s->selectionCount; ++p) records.push_back(SelectionGetRecord(p, table));
  RestoreSelectionTemporarily(saved);
  return records;
}

std::vector<bool> LiveRecords(int16_t table) {
  std::vector<bool> live(size_t(StateOf(table) ? BitmapBound(table) : 0), false);
  for (int32_t record : AllRecordNumbers(table))
    if (record >= 0 && size_t(record) < live.size()) live[size_t(record)] = true;
  return live;
}

TbHandle UnpackStoredRecord(int16_t table, int32_t record) {
  if (!StateOf(table) || record < 0) return nullptr;
  bool owned = false, deleted = false;
  TbHandle block = ReadRecordForProcess(record, table, &owned, &deleted);
  if (!block) return nullptr;
  const int32_t length = CacheGetHandleSize(block) - kCachedRecordHead;
  TbHandle buffer = length < 0 ? nullptr
                               : GetRecordFormServices().unpackRecord(
                                     table, reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead), length);
  if (owned) CacheDisposeHandle(block);
  return buffer;
}

void DisposeRecordBuffer(int16_t table, TbHandle buffer) {
  if (buffer) GetRecordFormServices().disposeRecord(table, buffer);
}

bool ReadStoredField(int16_t table, int32_t record, int16_t field, LangValue& raw) {
  TbHandle buffer = UnpackStoredRecord(table, record);
  if (!buffer) return false;
  bool ok = GetRecordFormServices().fieldValue(DescriptorOf(table), buffer, field, &raw);
  DisposeRecordBuffer(table, buffer);
  return ok;
}

namespace {

// The engine reads an alphanumeric value of a query line as a fixed string.
LangValue EngineForm(const LangValue& value) {
  if (value.tag != kLangShortString) return value;
  LangValue fixed;
  fixed.tag = kLangFixedString;
  fixed.fixed.capacity = 255;
  std::memcpy(fixed.fixed.string, value.string, size_t(value.string[0]) + 1);
  return fixed;
}

}  // namespace

int32_t SelectRecordsWithValue(int16_t table, int16_t field, const LangValue& value) {
  TbHandle d = DescriptorOf(table);
  if (!d) return -1;
  CriterionLine line;
  line.table = table;
  line.field = field;
  line.op = kQueryEqual;
  line.kind = FieldType(d, field);
  line.value = value;
  return SelectRecordsByLine(table, line);
}

int32_t SelectRecordsByLine(int16_t table, const CriterionLine& given) {
  if (!DescriptorOf(table) || !StateOf(table)) return -1;
  CriterionLine line = given;
  line.value = EngineForm(given.value);
  QueryOptions& options = CurrentEngineProcess().queryOptions;
  const QueryOptions before = options;
  options = QueryOptions{};
  const int32_t found = RunQuery(table, {line}, false);
  options = before;
  return found;
}

int32_t FindKeyRecord(int16_t table, int16_t field, const LangValue& key) {
  if (!DescriptorOf(table) || !StateOf(table)) return -1;
  return FirstRecordWithValue(table, field, EngineForm(key));
}
