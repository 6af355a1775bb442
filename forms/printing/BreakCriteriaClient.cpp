#include <algorithm>

#include "forms/printing/BreakCriteria.h"
#include "language/core/ClientRecords.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

std::vector<BreakCriterion> ClientSortCriteriaOf(int16_t table) {
  std::vector<BreakCriterion> out;
  const ClientRecordServices& client = Installed<ClientRecordServices>();
  SortCriteriaList* list = client.sortCriteria ? client.sortCriteria(table) : nullptr;
  if (!list || !list->entries) return out;
  HandleStateSaver locked(list->entries);
  const auto* c = reinterpret_cast<const SortCriterion*>(*list->entries);
  const int64_t room = TbGetHandleSize(list->entries) / int64_t(sizeof(SortCriterion));
  for (int64_t i = 0; i < std::min<int64_t>(list->count, room); ++i)
    out.push_back(c[i].isField ? BreakCriterion{c[i].field.field, c[i].field.table}
                               : BreakCriterion{0, 0, c[i].formula});
  return out;
}
