#include "language/commands/SelectionSorting.h"

#include "language/commands/ClientSearchAccess.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/SortContext.h"
#include "language/commands/TitleSets.h"
#include "language/core/LanguageTask.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/OrderByEditor.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
#include "toolbox/values/MemoryHandles.h"
#include "server/engine/Selections.h"

namespace {

bool AnyFormula(const std::vector<SortCriterion>& criteria) {
  for (const SortCriterion& c : criteria)
    if (!c.isField) return true;
  return false;
}

// The selection kept as an ordered list of record numbers, so that positions can be set one by one.
void KeepSelectionAsList(int16_t table) {
  TableSelectionState* s = TableState(table);
  std::vector<int32_t> records(size_t(s->selectionCount));
  for (int32_t p = 0; p < s->selectionCount; ++p) records[size_t(p)] = SelectionGetRecord(p, table);
  ArrayToSelection(table, reinterpret_cast<const unsigned char*>(""), 0, int32_t(records.size()), records.data());
}

// On a client: fields only, the server sorts; with a formula the client sorts its copy of the
// selection and hands the server the new order (requests 129 and 6).
bool SortOnClient(int16_t table, const std::vector<SortCriterion>& criteria, bool keep, KeptSortValues* kept) {
  if (!AnyFormula(criteria)) {
    std::vector<ClientSortKey> keys;
    for (const SortCriterion& c : criteria) keys.push_back({c.field, c.table, c.ascending != 0});
    return ClientSortOnFields(table, keys) == 0;
  }
  if (SelectionSizeOf(table) < 2) return true;
  UnloadCurrentRecord(table);
  SortContext context(table, criteria);
  context.ShowProgress();
  const bool firstCached = context.AllocateCaches();
  if (!keep || firstCached) context.QuickSortSelection(0, context.Count() - 1);
  if (keep && kept) kept->values = context.TakeFirstCache(&kept->width);
  UnloadCurrentRecord(table);
  const bool stored = context.Cancelled() || context.StoreOrder() == 0;
  SetSelectionPosition(table, 0);
  return stored && !context.Cancelled();
}

bool SortWithCriteria(int16_t table, const std::vector<SortCriterion>& criteria, bool keep, KeptSortValues* kept) {
  if (RecordsOnClient()) return SortOnClient(table, criteria, keep, kept);
  TableSelectionState* s = TableState(table);
  if (!s || s->selectionCount < 2 || criteria.empty()) return true;
  ReleaseCurrentRecord(table);
  KeepSelectionAsList(table);
  SortContext context(table, criteria);
  const bool firstCached = context.AllocateCaches();
  if (!keep || firstCached) context.QuickSortSelection(0, context.Count() - 1);
  if (keep && kept) kept->values = context.TakeFirstCache(&kept->width);
  ReleaseCurrentRecord(table);
  return !context.Cancelled();
}

// The order a formula sort made stays the table's sort order, as a field sort's does, so that what
// follows it (the breaks of form printing) sees its criteria; the store keeps copies of the formulas.
void StoreFormulaOrder(int16_t table, const std::vector<SortCriterion>& criteria) {
  std::vector<SortCriterion> kept = criteria;
  bool copied = true;
  for (SortCriterion& c : kept) {
    if (c.isField || !c.formula) continue;
    TbHandle copy = nullptr;
    if (copied && DuplicateMemHandleChecked(c.formula, &copy)) c.formula = copy;
    else copied = false, c.formula = nullptr;
  }
  if (copied) SetSortCriteria(table, kept);
  TableSelectionState* s = TableState(table);
  if (copied && s && s->sortCriteria) return;
  // Memory ran short: the copies go, and the order stays the one before.
  for (SortCriterion& c : kept)
    if (!c.isField) DisposeMemHandleRef(&c.formula);
}

// The criteria the user chooses in the order-by editor from the table's fields, starting from the
// given ones; false when cancelled.
bool AskCriteria(int16_t table, std::vector<SortCriterion>& criteria) {
  OrderByContext context;
  context.table = table;
  GetTableDisplayName(table, context.tableName, false);
  if (TbHandle descriptor = DescriptorOf(table)) {
    for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
      OrderByField field;
      field.table = table;
      field.field = f;
      field.type = FieldType(descriptor, f);
      field.indexed = (uint16_t(FieldWord(descriptor, f, kFieldEntryFlags)) & kFieldFlagIndexed) != 0;
      DescriptorFieldName(descriptor, f, field.name);
      context.fields.push_back(field);
    }
  }
  for (const SortCriterion& c : criteria)
    context.lines.push_back(OrderByLine{c.ascending, c.isField, c.field, c.table, c.formula});
  if (!RunOrderByEditor(context)) {
    CurrentLanguageTask()->sortCancelled = 1;
    return false;
  }
  criteria.clear();
  for (const OrderByLine& l : context.lines)
    criteria.push_back(SortCriterion{l.ascending, l.isField, l.field, l.table, l.formula});
  return true;
}

}  // namespace

bool SortSelection(int16_t table, const std::vector<SortCriterion>& given, bool keep, bool refuse, bool ask,
                   KeptSortValues* kept) {
  if (refuse) {
    if (!RecordsOnClient()) EngineSortSelection(table, false, true);
    return false;
  }
  CurrentLanguageTask()->sortCancelled = 0;
  SetOK(true);
  std::vector<SortCriterion> criteria = given;
  if ((ask || criteria.empty()) && !AskCriteria(table, criteria)) {
    // A cancelled editor stops the sort: OK 0, and the flag it set is cleared.
    if (CurrentLanguageTask()->sortCancelled) {
      SetOK(false);
      CurrentLanguageTask()->sortCancelled = 0;
    }
    return false;
  }
  if (criteria.empty()) return true;
  if (RecordsOnClient()) return SortOnClient(table, criteria, keep, kept);
  if (!AnyFormula(criteria)) {
    SetSortCriteria(table, criteria);
    return EngineSortSelection(table, false, false);
  }
  const bool sorted = SortWithCriteria(table, criteria, keep, kept);
  if (sorted) StoreFormulaOrder(table, criteria);
  return sorted;
}
