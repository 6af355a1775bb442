#include "forms/printing/BreakCriteria.h"

#include <algorithm>

#include "language/commands/DatabaseAccess.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Sorting.h"
#include "toolbox/values/MemoryHandles.h"

std::vector<BreakCriterion> SortCriteriaOf(int16_t table) {
  TableSelectionState* s = StateOf(table);
  if (!s) return ClientSortCriteriaOf(table);
  std::vector<BreakCriterion> out;
  if (!s->sortCriteria) return out;
  HandleStateSaver locked(s->sortCriteria);
  const auto* c = reinterpret_cast<const SortCriterion*>(*s->sortCriteria);
  const int64_t room = TbGetHandleSize(s->sortCriteria) / int64_t(sizeof(SortCriterion));
  for (int64_t i = 0; i < std::min<int64_t>(s->sortCriteriaCount, room); ++i)
    out.push_back(c[i].isField ? BreakCriterion{c[i].field, c[i].table} : BreakCriterion{0, 0, c[i].formula});
  return out;
}
