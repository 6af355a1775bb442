#include "language/commands/SelectionSorting.h"

#include "language/commands/SortContext.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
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

bool SortWithCriteria(int16_t table, const std::vector<SortCriterion>& criteria, bool keep, KeptSortValues* kept) {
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

}  // namespace

bool SortSelection(int16_t table, const std::vector<SortCriterion>& criteria, bool keep, bool refuse, bool ask,
                   KeptSortValues* kept) {
  if (refuse) {
    EngineSortSelection(table, false, true);
    return false;
  }
  if (ask || criteria.empty()) return false;
  if (!AnyFormula(criteria)) {
    SetSortCriteria(table, criteria);
    return EngineSortSelection(table, false, false);
  }
  return SortWithCriteria(table, criteria, keep, kept);
}
