// The relation commands: from a many field to the related one record (or, through a relation into
// a subtable, to the related subrecord of the one table's current record), from a one field to the
// related many records, and the related one record saved. The related records are found by the
// query of the related field: the engine's on the server, the server's for a client.
#include "language/commands/RelationCommands.h"

#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/FieldComparisons.h"
#include "language/commands/RelationSettings.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/CommandDispatch.h"
#include "language/core/TableDescriptors.h"
#include "server/records/RecordFormServices.h"

namespace {

enum : int16_t {
  kCmdLoadRelatedOne = 42,
  kCmdStoreRelatedOne = 43,
  kCmdLoadRelatedOneFromOldValue = 44,
  kCmdStoreRelatedOneOld = 45,
  kCmdLoadOrCreateRelatedOne = 65,
  kCmdLoadRelatedMany = 262,
  kCmdLoadRelatedManyFromOldValue = 263,
};

enum : int16_t {
  kErrorNoRelation = 16,
  kErrorChoiceNotSearchable = 26,
  kErrorChoiceOfAnotherTable = 36,
};

constexpr int32_t kFieldEntryPath = kFieldEntryPathLength + 2;
constexpr int16_t kMaxPathSteps = (kFieldEntrySize - kFieldEntryPath) / 2;
constexpr size_t kMaxSubtablePath = 5;  // a criterion line's companion holds the path
constexpr int32_t kChainLimit = 1 << 20;  // a chain that long is taken as ending there

struct Relation {
  int16_t table = 0;  // the many table
  int16_t field = 0;
  int16_t oneTable = 0;
  int16_t oneField = 0;
  int16_t pathLength = 0;
  int16_t path[kMaxPathSteps] = {};  // the subtable fields from the one table down to the related field
};

bool RelationOf(int16_t table, int16_t field, Relation* r) {
  TbHandle d = DescriptorOf(table);
  if (!d || field < 1 || field > DescriptorFieldCount(d)) return false;
  r->table = table;
  r->field = field;
  r->oneTable = FieldWord(d, field, kFieldEntryRelatedTable);
  r->oneField = FieldWord(d, field, kFieldEntryRelatedField);
  r->pathLength = FieldWord(d, field, kFieldEntryPathLength);
  if (r->pathLength < 0 || r->pathLength > kMaxPathSteps) r->pathLength = 0;
  for (int16_t i = 0; i < r->pathLength; ++i) r->path[i] = FieldWord(d, field, kFieldEntryPath + 2 * i);
  return r->oneTable != 0 && r->oneField != 0;
}

// The value of the field in the current record, or as the record was last saved.
bool FieldValueOf(int16_t table, int16_t field, bool old, LangValue& raw) {
  if (!TableReachable(table)) return false;
  const int32_t record = CurrentRecordOf(table);
  if (old && record >= 0) return ReadStoredField(table, record, field, raw);
  return ReadCurrentField(table, field, raw);
}

// The table's selection becomes the records whose field equals the value (converted to the
// field's kind; none when it cannot be), through the engine's query.
void SelectWhere(int16_t table, int16_t field, const LangValue& value) {
  LangValue wanted;
  if (ToFieldKind(value, FieldType(DescriptorOf(table), field), wanted) &&
      SelectRecordsWithValue(table, field, wanted) >= 0)
    return;
  UnloadCurrentRecord(table);
  EmptySelection(table);
}

// The record becomes current and the table's selection that record; -1 leaves neither.
void LoadAndSelect(int16_t table, int32_t record) {
  UnloadCurrentRecord(table);
  if (record < 0 || !LoadCurrentRecord(record, table)) {
    EmptySelection(table);
    SetSelectionPosition(table, 0);
    return;
  }
  SelectOnlyRecord(table, record);
  SetSelectionPosition(table, 0);
}

// The table's selection becomes the records with a subrecord (along the path of subtable fields)
// whose field equals the value, through the engine's query.
void SelectWhereInSubrecords(int16_t table, const std::vector<int16_t>& path, int16_t field, const LangValue& value) {
  TbHandle d = DescriptorOf(table);
  for (int16_t step : path) d = DescriptorSubtable(d, step);
  LangValue wanted;
  if (d && ToFieldKind(value, FieldType(d, field), wanted)) {
    CriterionLine line;
    line.table = table;
    line.field = int16_t(-field);
    line.op = kQueryEqual;
    line.kind = FieldType(d, field);
    line.value = wanted;
    line.path = path;
    line.path.push_back(field);
    if (SelectRecordsByLine(table, line) >= 0) return;
  }
  UnloadCurrentRecord(table);
  EmptySelection(table);
}

// The one record related to the many field's value: its number, -1 when none. The one table's
// selection is left as the query found it.
int32_t FindRelatedRecord(const Relation& r, bool old) {
  UnloadCurrentRecord(r.oneTable);
  LangValue value;
  if (!IsSearchable(FieldType(DescriptorOf(r.table), r.field)) || !FieldValueOf(r.table, r.field, old, value))
    return -1;
  SelectWhere(r.oneTable, r.oneField, value);
  DisposeValue(value);
  return SelectionSizeOf(r.oneTable) > 0 ? GetSelectionRecordNumber(0, r.oneTable) : -1;
}

// A relation into a subtable of the one table: the first subrecord of the one table's current
// record whose related field equals the many field's value becomes the current subrecord; with
// `create`, an empty subrecord appended to the chain when none does.
void FollowIntoSubtable(const Relation& r, bool old, bool create) {
  ValueReference ref;
  ref.kind = kReferenceField;
  ref.field.table = r.oneTable;
  ref.field.field = r.path[0];
  ref.field.pathLength = r.pathLength;
  for (int16_t i = 1; i < r.pathLength; ++i) ref.field.path[i - 1] = r.path[i];
  ref.field.path[r.pathLength - 1] = r.oneField;
  SubrecordField f;
  int16_t subfield = 0;
  if (!ResolveSubtableField(ref, r.oneTable, &f, &subfield) || subfield != r.oneField) return;
  const uint8_t type = FieldType(f.subtable, subfield);
  LangValue value, wanted;
  const bool comparable = type == FieldType(DescriptorOf(r.table), r.field) && IsSearchable(type) &&
                          FieldValueOf(r.table, r.field, old, value) && ToFieldKind(value, type, wanted);
  DisposeValue(value);
  if (!comparable) return;
  TbHandle last = nullptr;
  int32_t steps = 0;
  for (TbHandle sub = AllSubrecordsHead(f); sub && steps < kChainLimit; sub = SubrecordLink(sub, kLinkAll), ++steps) {
    last = sub;
    LangValue raw;
    const bool equal = ReadFieldOf(f.subtable, sub, subfield, raw) && CompareToValue(type, raw, wanted, true) == 0;
    DisposeValue(raw);
    if (equal) {
      MakeCurrentSubrecord(f, sub);
      return;
    }
  }
  if (!create || steps >= kChainLimit) return;
  TbHandle made = Installed<RecordFormServices>().newSubrecord(f.subtable);
  if (!made) return;
  if (last) SetSubrecordLink(last, kLinkAll, made);
  else SetAllSubrecordsHead(f, made);
  MakeCurrentSubrecord(f, made);
  MarkCurrentRecordChanged(r.oneTable);
}

void FollowManyToOne(CommandCall& call, const Relation& r, bool old, bool create, int16_t choiceField) {
  if (r.pathLength != 0) {
    FollowIntoSubtable(r, old, create);
    return;
  }
  int32_t record = FindRelatedRecord(r, old);
  if (record < 0 && create) {
    MakeNewRecord(r.oneTable);
    SaveRecord(r.oneTable);
    record = CurrentRecordOf(r.oneTable);
    if (record < 0) record = -1;
  }
  LoadAndSelect(r.oneTable, record);
  if (choiceField == 0 || record < 0) return;
  // The related field's value goes back into the many field, which is then changed.
  LangValue value;
  if (ReadCurrentField(r.oneTable, r.oneField, value)) WriteCurrentField(r.table, r.field, value);
  DisposeValue(value);
  (void)call;
}

const ValueReference* Reference(const CommandCall& call, int16_t n) {
  if (n < 1 || n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1))) return nullptr;
  const ValueReference* r = ParamReference(call, int16_t(n - 1));
  return r->kind == kReferenceField ? r : nullptr;
}

// Every automatic many-to-one relation of the table's current record followed.
void FollowAutomaticOnes(CommandCall& call, int16_t table, bool old) {
  TbHandle d = DescriptorOf(table);
  for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
    Relation r;
    if (FieldType(d, f) == kFieldSubtable || !RelationOf(table, f, &r) || r.pathLength != 0) continue;
    if (IsManyToOneAutomatic(table, f)) FollowManyToOne(call, r, old, false, 0);
  }
}

void CmdLoadRelatedOne(CommandCall& call) {
  const bool old = call.command == kCmdLoadRelatedOneFromOldValue;
  const bool create = call.command == kCmdLoadOrCreateRelatedOne;
  const ValueReference* p = Reference(call, 1);
  if (!p || p->field.field == 0) {
    if (create) return;
    const int16_t table = p ? p->field.table : DefaultTableOf(call);
    if (table <= 0) {
      RaiseCommandError(kErrorNoDefaultTable, call);
      return;
    }
    if (DatabaseReachable(call)) FollowAutomaticOnes(call, table, old);
    return;
  }
  const int16_t table = p->field.table != 0 ? p->field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d || p->field.pathLength != 0 || FieldType(d, p->field.field) == kFieldSubtable) return;
  Relation r;
  if (!RelationOf(table, p->field.field, &r)) {
    RaiseCommandError(kErrorNoRelation, call);
    return;
  }
  if (r.pathLength != 0) {
    if (DatabaseReachable(call)) FollowIntoSubtable(r, old, create);
    return;
  }
  int16_t choice = 0;
  if (const ValueReference* c = Reference(call, 2); c && !create) {
    if (c->field.table != r.oneTable || c->field.pathLength != 0) {
      RaiseCommandError(kErrorChoiceOfAnotherTable, call);
      return;
    }
    if (!IsSearchable(FieldType(DescriptorOf(r.oneTable), c->field.field))) {
      RaiseCommandError(kErrorChoiceNotSearchable, call);
      return;
    }
    choice = c->field.field;
  }
  if (DatabaseReachable(call)) FollowManyToOne(call, r, old, create, choice);
}

void CmdStoreRelatedOne(CommandCall& call) {
  const ValueReference* p = Reference(call, 1);
  if (!p || p->field.field == 0) return;
  const int16_t table = p->field.table != 0 ? p->field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d || FieldType(d, p->field.field) == kFieldSubtable) return;
  Relation r;
  if (!RelationOf(table, p->field.field, &r) || r.pathLength != 0) {
    RaiseCommandError(kErrorNoRelation, call);
    return;
  }
  if (DatabaseReachable(call)) SaveRecord(r.oneTable);
}

// The scan of one table b for the many fields of a relation to (one table, one field): the fields
// of b's descriptor (or of a subtable's, `path` leading to it from b), then, when none ended the
// scan, those of each subtable. True when a field ended it.
bool ScanForManyFields(int16_t b, TbHandle d, std::vector<int16_t>& path, int16_t oneTable, int16_t oneField,
                       bool old, bool onlyAutomatic) {
  const uint8_t type = FieldType(DescriptorOf(oneTable), oneField);
  const bool oneHasRecord = HasCurrentRecord(oneTable);
  for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
    if (FieldType(d, f) == kFieldSubtable || FieldWord(d, f, kFieldEntryRelatedTable) != oneTable ||
        FieldWord(d, f, kFieldEntryRelatedField) != oneField || FieldWord(d, f, kFieldEntryPathLength) != 0)
      continue;
    if (onlyAutomatic && (!path.empty() || !IsOneToManyAutomatic(b, f))) continue;
    if (!oneHasRecord) {
      UnloadCurrentRecord(b);
      EmptySelection(b);
      SetSelectionPosition(b, 0);
      continue;
    }
    if (FieldType(d, f) != type) continue;
    LangValue value;
    UnloadCurrentRecord(b);
    if (!FieldValueOf(oneTable, oneField, old, value)) EmptySelection(b);
    else if (path.empty()) SelectWhere(b, f, value);
    else SelectWhereInSubrecords(b, path, f, value);
    DisposeValue(value);
    FinishSelectionChange(b);
    return true;
  }
  for (int16_t f = 1; d && f <= DescriptorFieldCount(d) && path.size() < kMaxSubtablePath; ++f) {
    if (FieldType(d, f) != kFieldSubtable) continue;
    path.push_back(f);
    const bool ended = ScanForManyFields(b, DescriptorSubtable(d, f), path, oneTable, oneField, old, onlyAutomatic);
    path.pop_back();
    if (ended) return true;
  }
  return false;
}

// The many records of every table whose relation leads to the one field: each such table's
// selection becomes the records that hold the one field's value (in a subrecord, for a relation
// field of a subtable), its first record current.
void FollowOneToMany(int16_t oneTable, int16_t oneField, bool old, bool onlyAutomatic) {
  const uint8_t type = FieldType(DescriptorOf(oneTable), oneField);
  if (type == kFieldPicture || type == kFieldSubtable || type == kFieldBlob) return;
  for (int16_t b = 1; b <= TableCountOfStructure(); ++b) {
    std::vector<int16_t> path;
    ScanForManyFields(b, DescriptorOf(b), path, oneTable, oneField, old, onlyAutomatic);
  }
}

void CmdLoadRelatedMany(CommandCall& call) {
  const bool old = call.command == kCmdLoadRelatedManyFromOldValue;
  const ValueReference* p = Reference(call, 1);
  const int16_t table = p && p->field.table != 0 ? p->field.table : DefaultTableOf(call);
  if (!p || p->field.field == 0) {
    if (table <= 0) {
      RaiseCommandError(kErrorNoDefaultTable, call);
      return;
    }
    if (!DatabaseReachable(call)) return;
    // The table form follows every one-to-many relation of the table, the bare form the automatic ones.
    TbHandle d = DescriptorOf(table);
    for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) FollowOneToMany(table, f, old, p == nullptr);
    return;
  }
  if (p->field.pathLength != 0 || !DatabaseReachable(call)) return;
  FollowOneToMany(table, p->field.field, old, false);
}

}  // namespace

void RegisterRelationCommands() {
  for (int16_t c : {kCmdLoadRelatedOne, kCmdLoadRelatedOneFromOldValue, kCmdLoadOrCreateRelatedOne})
    RegisterCommandRoutine(c, CmdLoadRelatedOne);
  RegisterCommandRoutine(kCmdStoreRelatedOne, CmdStoreRelatedOne);
  RegisterCommandRoutine(kCmdStoreRelatedOneOld, CmdStoreRelatedOne);
  RegisterCommandRoutine(kCmdLoadRelatedMany, CmdLoadRelatedMany);
  RegisterCommandRoutine(kCmdLoadRelatedManyFromOldValue, CmdLoadRelatedMany);
}
