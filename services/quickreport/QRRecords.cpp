// A run loads each record read-only and without its lock: a report reads, and must not keep other
// processes from the records it passes over.
#include "services/quickreport/QRRecords.h"

#include "language/commands/DatabaseAccess.h"
#include "language/commands/SelectionSorting.h"
#include "language/core/RecordNumberCodes.h"
#include "language/commands/ACVCritArray.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/values/VEngine.h"

// An unreachable table or a negative size counts as zero records, so a walk from 1 to the count
// does nothing.
int32_t QRRecordCount(int16_t table) {
  if (!TableReachable(table)) return 0;
  const int32_t size = SelectionSizeOf(table);
  return size < 0 ? 0 : size;
}

// With no criteria the selection keeps its order. Freed handles are set to null because the
// caller's vector outlives the call.
void QRSortSelection(int16_t table, std::vector<SortCriterion>& criteria) {
  if (!criteria.empty()) SortSelection(table, criteria, false, false, false);
  for (SortCriterion& c : criteria)
    if (c.formula) {
      TbDisposeHandle(c.formula);
      c.formula = nullptr;
    }
}

bool QRLoadRecord(int16_t table, int32_t r) {
  // Reports count records from 1, the selection from 0: r = 1 asks for position 0.
  const int32_t record = GetSelectionRecordNumber(r - 1, table);
  if (record < 0) return false;
  // A record that is already current is kept as it is, not read again.
  if (CurrentRecordOf(table) == record) return true;
  UnloadCurrentRecord(table);
  return LoadCurrentRecord(record, table, false, true);
}

namespace {

constexpr int32_t kBlockRecords = 1000;

bool BlockFieldType(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldDate: case kFieldBoolean: case kFieldInteger: case kFieldLong:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Every field is checked before anything is stored, so a refusal leaves the object as it was. A
// single field of another type rules out the whole list.
bool QRFieldBlock::Prepare(int16_t table, const std::vector<int16_t>& fields) {
  TbHandle descriptor = TableDescriptor(table);
  if (!descriptor || fields.empty()) return false;
  for (int16_t f : fields)
    if (f < 1 || f > DescriptorFieldCount(descriptor) || !BlockFieldType(FieldType(descriptor, f))) return false;
  fTable = table;
  fFields = fields;
  return true;
}

QRFieldBlock::~QRFieldBlock() { Dispose(); }

// The table and field list stay, so that Ensure can fetch the next block after this.
void QRFieldBlock::Dispose() {
  for (LangValue& a : fArrays) DisposeValue(a);
  fArrays.clear();
  fFirst = -1;
  fCount = 0;
}

// A block starts at the record asked for, not at a multiple of 1000, which suits a forward walk.
// With 2500 records, asking for 1, 1001 and 2001 fetches 1000, 1000 and 500; going back from 1001
// to 1000 would fetch again.
bool QRFieldBlock::Ensure(int32_t r) {
  if (fFirst > 0 && r >= fFirst && r < fFirst + fCount) return true;
  Dispose();
  const int32_t total = SelectionSizeOf(fTable);
  if (r < 1 || r > total) return false;
  const int32_t count = std::min(kBlockRecords, total - r + 1);
  // Sized once before the loop, since the lines below are given pointers to these elements and a
  // later resize could move them. The inner scope ends the lines before a failure disposes of the
  // arrays.
  fArrays.resize(fFields.size());
  int16_t fault = 0;
  {
    ACVCritArray lines(fTable);
    lines.SetSetAside(!RecordsOnClient());
    TbHandle descriptor = TableDescriptor(fTable);
    for (size_t i = 0; i < fFields.size() && fault == 0; ++i) {
      if (!DeclareArray(fArrays[i], FieldType(descriptor, fFields[i]), 0, true, 0, true))
        fault = -1;
      else
        lines.AddValueLineByNumber(&fArrays[i], fTable, fFields[i]);
    }
    // Both ends are zero-based and inclusive: r = 1001 with 1000 records gives 1000 to 1999.
    if (fault == 0) fault = lines.SelectionToArrays(r - 1, r - 1 + count - 1, true);
    if (fault == 0) fault = lines.LastCopyError();
  }
  if (fault != 0) {
    Dispose();
    return false;
  }
  // Set only after a full success; until then fFirst is -1 and the next call fetches anew.
  fFirst = r;
  fCount = count;
  return true;
}

VValue* QRFieldBlock::Value(int32_t r, size_t i) const {
  if (i >= fArrays.size() || r < fFirst || r >= fFirst + fCount) return nullptr;
  // Array elements count from 1: in a block starting at 1001, record 1250 is element 250.
  const int32_t element = r - fFirst + 1;
  if (element > GetArraySize(fArrays[i])) return nullptr;
  LangValue v;
  GetArrayElement(fArrays[i], element, 0, false, v);
  return VEngine::LangValueToValue(v, false, false);
}

std::vector<QRRelationStep> QRRelationPath(int16_t from, int16_t to) {
  // Breadth first over the relation fields, so the chain found is a shortest one.
  const int16_t tables = DescriptorTableCount();
  // The same table at both ends gives an empty path too, so a caller cannot tell it from tables
  // that are not joined.
  if (from < 1 || from > tables || to < 1 || to > tables || from == to) return {};
  std::vector<QRRelationStep> reached(size_t(tables) + 1);
  std::vector<bool> seen(size_t(tables) + 1, false);
  std::vector<int16_t> queue{from};
  // Marking the start as seen keeps circular relations from giving it a step of its own, so the
  // walk back can end there.
  seen[size_t(from)] = true;
  for (size_t head = 0; head < queue.size() && !seen[size_t(to)]; ++head) {
    const int16_t t = queue[head];
    TbHandle d = TableDescriptor(t);
    for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
      const int16_t related = DescriptorRelatedTable(d, f);
      if (related < 1 || related > tables || seen[size_t(related)] || DescriptorPathLength(d, f) != 0) continue;
      seen[size_t(related)] = true;
      reached[size_t(related)] = QRRelationStep{t, f, related, FieldWord(d, f, kFieldEntryRelatedField)};
      queue.push_back(related);
    }
  }
  std::vector<QRRelationStep> path;
  if (!seen[size_t(to)]) return path;
  // Each reached table holds the step that led to it, so the chain is read from the end and put in
  // front. For 1 to 5 through 3, step 3-5 goes in first, then 1-3 before it.
  for (int16_t t = to; t != from; t = reached[size_t(t)].table) path.insert(path.begin(), reached[size_t(t)]);
  return path;
}

// Steps must run in order, as each key is read from the record the step before made current. After
// a miss the loop goes on without looking up keys, so that later tables drop records left from the
// previous row.
void QRLoadRelated(const std::vector<QRRelationStep>& path) {
  bool found = true;
  for (const QRRelationStep& step : path) {
    int32_t record = -1;
    LangValue key;
    if (found && ReadCurrentField(step.table, step.field, key)) record = FindKeyRecord(step.relatedTable, step.relatedField, key);
    DisposeValueContents(key);
    found = record >= 0;
    if (CurrentRecordOf(step.relatedTable) == record) continue;
    UnloadCurrentRecord(step.relatedTable);
    if (found) found = LoadCurrentRecord(record, step.relatedTable, false, true);
  }
}

// An unreachable table gives a context with record -1, and the restore tests reachability again
// for itself.
QRRecordContext QRSaveRecordContext(int16_t table) {
  QRRecordContext c;
  c.table = table;
  if (!TableReachable(table)) return c;
  c.record = CurrentRecordOf(table);
  c.position = SelectionPositionOf(table);
  return c;
}

void QRRestoreRecordContext(const QRRecordContext& c) {
  if (!TableReachable(c.table)) return;
  // If the record is still current, the selection position is left alone as well.
  if (CurrentRecordOf(c.table) == c.record) return;
  if (c.record >= 0) {
    LoadTableRecord(c.record, c.table, false);
    SetSelectionPosition(c.table, c.position);
  } else {
    UnloadCurrentRecord(c.table);
  }
}
