// RelatedSelections: the values of the source selection are gathered once, sorted and without
// repeats; the target's records are then found through the target field's index, one look-up per
// value, or, without a usable index (or through a subtable path), by testing each record of the
// target table against the values.
#include "server/engine/RelatedSelections.h"

#include <algorithm>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineWaits.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/RecordCache.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Selections.h"
#include "server/engine/Sorting.h"
#include "server/index/CachePool.h"

namespace {

constexpr int32_t kFieldEntryPath = kFieldEntryPathLength + 2;
constexpr int16_t kMaxPathSteps = (kFieldEntrySize - kFieldEntryPath) / 2;
constexpr int32_t kYieldEvery = 64;
constexpr int16_t kProgressRelating = 4;

TbHandle FieldsOf(int16_t table) {
  TableRuntime* r = Runtime(table);
  return r ? r->fieldList : nullptr;
}

// One end of a relation: a field of a table, reached through the subtable fields of the path.
struct RelationEnd {
  int16_t table = 0;
  std::vector<int16_t> path;
  int16_t field = 0;
};

// The relation that the many field starts: its two ends; false when it starts none.
bool RelationOf(int16_t manyTable, int16_t manyField, RelationEnd* many, RelationEnd* one) {
  TbHandle fields = FieldsOf(manyTable);
  if (!fields || manyField < 1 || manyField > DescriptorFieldCount(fields) ||
      FieldType(fields, manyField) == kFieldSubtable)
    return false;
  one->table = FieldWord(fields, manyField, kFieldEntryRelatedTable);
  one->field = FieldWord(fields, manyField, kFieldEntryRelatedField);
  if (one->table <= 0 || one->field <= 0 || !TableState(one->table)) return false;
  const int16_t steps = std::min(FieldWord(fields, manyField, kFieldEntryPathLength), kMaxPathSteps);
  one->path.clear();
  for (int16_t s = 0; s < steps; ++s) one->path.push_back(FieldWord(fields, manyField, kFieldEntryPath + 2 * s));
  many->table = manyTable;
  many->path.clear();
  many->field = manyField;
  return true;
}

// The descriptor that holds the end's field (the table's, or the last subtable's of the path).
TbHandle DescriptorOfEnd(const RelationEnd& end) {
  TbHandle d = FieldsOf(end.table);
  for (int16_t step : end.path) {
    if (!d || FieldType(d, step) != kFieldSubtable) return nullptr;
    d = GetSubtableDescriptor(FieldWord(d, step, kFieldEntryFlags));
  }
  return d;
}

uint8_t TypeOfEnd(const RelationEnd& end) {
  TbHandle d = DescriptorOfEnd(end);
  return d ? FieldType(d, end.field) : uint8_t(255);
}

bool Searchable(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldDate: case kFieldBoolean:
    case kFieldInteger: case kFieldLong: case kFieldTime: case kFieldLong8:
      return true;
    default:
      return false;
  }
}

bool Less(const LangValue& a, const LangValue& b) { return CompareLangValues(a, b) < 0; }

// Every value the end's field holds in the record (along its path: in every subrecord).
template <class Visit>
void VisitSubrecords(TbHandle descriptor, TbHandle record, const RelationEnd& end, size_t at, Visit& visit) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  if (at == end.path.size()) {
    LangValue v;
    if (form.fieldValue(descriptor, record, end.field, &v)) visit(v);
    DisposeValue(v);
    return;
  }
  const int16_t step = end.path[at];
  if (FieldType(descriptor, step) != kFieldSubtable) return;
  TbHandle sub = GetSubtableDescriptor(FieldWord(descriptor, step, kFieldEntryFlags));
  for (TbHandle s = form.firstSubrecord(descriptor, record, step); s && sub; s = form.nextSubrecord(s))
    VisitSubrecords(sub, s, end, at + 1, visit);
}

template <class Visit>
void VisitRecordValues(const RelationEnd& end, int32_t record, Visit& visit) {
  if (end.path.empty()) {
    LangValue v;
    if (RecordFieldValue(end.table, record, end.field, &v)) visit(v);
    DisposeValue(v);
    return;
  }
  bool owned = false, deleted = false;
  TbHandle block = ReadRecordForProcess(record, end.table, &owned, &deleted);
  if (!block || !*block) return;
  const RecordFormServices& form = Installed<RecordFormServices>();
  const auto* packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
  TbHandle buffer = form.unpackRecord(end.table, packed, CacheGetHandleSize(block) - kCachedRecordHead);
  if (owned) CacheDisposeHandle(block);
  if (!buffer) return;
  VisitSubrecords(FieldsOf(end.table), buffer, end, 0, visit);
  form.disposeRecord(end.table, buffer);
}

// The gauge told how far the pass is; true when the work is to stop.
bool Interrupted(int32_t done, int32_t total) {
  Installed<EngineMessageServices>().progressSet(done, total);
  if (done % kYieldEvery == 0) YieldBetweenRecords();
  return CurrentEngineProcess().interrupted;
}

// The values of the source end over the source table's selection, sorted and without repeats.
std::vector<LangValue> SourceValues(const RelationEnd& source) {
  std::vector<LangValue> values;
  const TableSelectionState* s = TableState(source.table);
  auto keep = [&](LangValue& v) {
    values.push_back(v);
    v = LangValue{};
  };
  for (int32_t position = 0; s && position < s->selectionCount; ++position) {
    VisitRecordValues(source, SelectionGetRecord(position, source.table), keep);
    if (Interrupted(position + 1, s->selectionCount)) break;
  }
  std::sort(values.begin(), values.end(), Less);
  values.erase(std::unique(values.begin(), values.end(),
                           [](const LangValue& a, const LangValue& b) { return CompareLangValues(a, b) == 0; }),
               values.end());
  return values;
}

class Collect : public IndexRecordVisitor {
 public:
  explicit Collect(std::vector<int32_t>* into) : fInto(into) {}
  bool Visit(int32_t record) override {
    fInto->push_back(record);
    return true;
  }

 private:
  std::vector<int32_t>* fInto;
};

// The target's records whose end field holds one of the values (added to *found).
void TargetRecords(const RelationEnd& target, const std::vector<LangValue>& values, std::vector<int32_t>* found) {
  if (values.empty()) return;
  const int16_t index = target.path.empty() ? UsableFieldIndex(FieldsOf(target.table), target.field) : 0;
  if (index > 0) {
    Collect collect(found);
    for (const LangValue& v : values) {
      IndexKeyRange range;
      range.low = range.high = &v;
      IndexWalkRange(index, range, collect);
    }
    return;
  }
  // Every record of the table (with those the transaction created) tested against the values; the
  // table's selection stays as it was until the found records replace it.
  const int32_t saved = SaveSelectionTemporarily(target.table);
  SelectAllRecords(target.table);
  std::vector<int32_t> all;
  const TableSelectionState* s = TableState(target.table);
  for (int32_t position = 0; s && position < s->selectionCount; ++position)
    all.push_back(SelectionGetRecord(position, target.table));
  RestoreSelectionTemporarily(saved);
  int32_t done = 0;
  for (int32_t record : all) {
    bool match = false;
    auto test = [&](const LangValue& v) { match = match || std::binary_search(values.begin(), values.end(), v, Less); };
    VisitRecordValues(target, record, test);
    if (match) found->push_back(record);
    if (Interrupted(++done, int32_t(all.size()))) return;
  }
}

void DisposeValues(std::vector<LangValue>& values) {
  for (LangValue& v : values) DisposeValue(v);
  values.clear();
}

// The records of the target related to the source's selection along one relation.
void RelateAlong(const RelationEnd& source, const RelationEnd& target, std::vector<int32_t>* found) {
  const uint8_t type = TypeOfEnd(source);
  if (!Searchable(type) || TypeOfEnd(target) != type) return;
  std::vector<LangValue> values = SourceValues(source);
  TargetRecords(target, values, found);
  DisposeValues(values);
}

// The records found become the table's selection; a stopped pass changes nothing.
int32_t Install(int16_t table, std::vector<int32_t>& records) {
  Installed<EngineMessageServices>().progressClose();
  if (CurrentEngineProcess().interrupted) {
    SetPendingEngineError(kEngineStopped);
    return -1;
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  ReleaseCurrentRecord(table);
  ArrayToSelection(table, nullptr, 0, int32_t(records.size()), records.data());
  if (TableSelectionState* s = TableState(table)) s->position = 0;
  return int32_t(records.size());
}

bool Available(int16_t table) {
  if (TableState(table) && FieldsOf(table)) return true;
  SetPendingEngineError(kEngineTableNotAvailable);
  return false;
}

int32_t Relate(int16_t manyTable, int16_t manyField, bool toOne) {
  if (!Available(manyTable)) return -1;
  RelationEnd many, one;
  if (!RelationOf(manyTable, manyField, &many, &one)) {
    SetPendingEngineError(kEngineNoRelation);
    return -1;
  }
  CurrentEngineProcess().interrupted = false;
  Installed<EngineMessageServices>().progressOpen(kProgressRelating);
  std::vector<int32_t> found;
  if (toOne) RelateAlong(many, one, &found);
  else RelateAlong(one, many, &found);
  return Install(toOne ? one.table : many.table, found);
}

}  // namespace

int32_t RelateManyToOne(int16_t manyTable, int16_t manyField) { return Relate(manyTable, manyField, true); }

int32_t RelateOneToMany(int16_t manyTable, int16_t manyField) { return Relate(manyTable, manyField, false); }

int32_t RelateTables(int16_t from, int16_t to) {
  if (!Available(from) || !Available(to)) return -1;
  CurrentEngineProcess().interrupted = false;
  Installed<EngineMessageServices>().progressOpen(kProgressRelating);
  std::vector<int32_t> found;
  bool joined = false;
  RelationEnd many, one;
  // Relation fields of `from` that lead to `to`: many to one.
  for (int16_t f = 1; f <= DescriptorFieldCount(FieldsOf(from)); ++f)
    if (RelationOf(from, f, &many, &one) && one.table == to) {
      joined = true;
      RelateAlong(many, one, &found);
    }
  // Relation fields of `to` that lead to `from`: one to many.
  for (int16_t f = 1; f <= DescriptorFieldCount(FieldsOf(to)); ++f)
    if (RelationOf(to, f, &many, &one) && one.table == from) {
      joined = true;
      RelateAlong(one, many, &found);
    }
  if (!joined) {
    Installed<EngineMessageServices>().progressClose();
    SetPendingEngineError(kEngineNoRelation);
    return -1;
  }
  return Install(to, found);
}

int32_t ScanFieldOrder(int16_t table, int16_t field, int32_t count, bool fromEnd) {
  if (!Available(table)) return -1;
  TbHandle fields = FieldsOf(table);
  if (field < 1 || field > DescriptorFieldCount(fields) || !Searchable(FieldType(fields, field))) return 0;
  std::vector<int32_t> records;
  if (count > 0) {
    if (const int16_t index = UsableFieldIndex(fields, field)) {
      class Ordered : public IndexRecordVisitor {
       public:
        Ordered(std::vector<int32_t>* into, int32_t stopAt) : fInto(into), fStopAt(stopAt) {}
        bool Visit(int32_t record) override {
          fInto->push_back(record);
          return fStopAt <= 0 || int32_t(fInto->size()) < fStopAt;
        }

       private:
        std::vector<int32_t>* fInto;
        int32_t fStopAt;
      } ordered(&records, fromEnd ? 0 : count);
      if (const int16_t err = IndexWalkRange(index, IndexKeyRange{}, ordered)) {
        SetPendingEngineError(err);
        return -1;
      }
      if (fromEnd) {
        std::reverse(records.begin(), records.end());
        if (int32_t(records.size()) > count) records.resize(size_t(count));
      }
    } else {
      SelectAllRecords(table);
      SetSortCriteria(table, {SortCriterion{uint8_t(fromEnd ? 0 : 1), 1, field, 0, nullptr}});
      if (!EngineSortSelection(table, false, false)) return -1;
      ReduceSelection(table, count);
      const TableSelectionState* s = TableState(table);
      for (int32_t position = 0; s && position < s->selectionCount; ++position)
        records.push_back(SelectionGetRecord(position, table));
    }
  }
  ReleaseCurrentRecord(table);
  ArrayToSelection(table, nullptr, 0, int32_t(records.size()), records.data());
  if (TableSelectionState* s = TableState(table)) s->position = 0;
  return int32_t(records.size());
}
