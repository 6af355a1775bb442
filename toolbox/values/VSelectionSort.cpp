#include "toolbox/values/VSelectionSort.h"

#include <cstring>
#include <new>

#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VMemoryMgr.h"

void VSelectionSort::AddCriterion(int16_t table, int16_t field, bool ascending) {
  fCriteria.Add(VFieldSort{table, field, uint8_t(ascending ? 1 : 0), 0});
}

void VSelectionSort::Clear() { fCriteria.DeleteAll(true); }

void VSelectionSort::Sort() {
  const int32_t count = fCriteria.GetCount();
  if (count <= 0) return;
  const int32_t size = int32_t(sizeof(EngineBlock)) + kSelectionSortEntriesAt + count * int32_t(sizeof(SelectionSortEntry));
  char* memory = gDefaultMemoryMgr->NewClearedPtr(size);
  if (!memory) return;
  auto* block = new (memory) EngineBlock;
  block->table = fTable;
  uint8_t* area = EngineBlockArea(block);
  const int16_t entries = int16_t(count);
  std::memcpy(area, &entries, sizeof entries);
  for (int32_t n = 1; n <= count; ++n) {
    const VFieldSort criterion = fCriteria.GetNth(n);
    SelectionSortEntry entry{};
    entry.field = criterion.field;
    entry.table = criterion.table;
    entry.key = criterion.ascending ? kSortKeyAscending : kSortKeyDescending;
    std::memcpy(area + kSelectionSortEntriesAt + (n - 1) * sizeof entry, &entry, sizeof entry);
  }
  VEngine::GetCallBack()(kSelOrderBy, block);
  gDefaultMemoryMgr->DisposePtr(memory);
}
