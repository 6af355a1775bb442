// StructureServiceSelectors: the engine's per-table record counts (113), a table's access groups
// for the current user (533) and the descriptions of a table's forms (601, from the form editor;
// accepted with nothing to do in the server).
#include <cstring>

#include "language/callback/CallBackServices.h"
#include "language/callback/CallBackState.h"
#include "language/callback/SelectorDatabase.h"
#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/StructureNumbering.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"

namespace {

void SelGetEngineTables(int16_t, EngineBlock& block) {
  // The state keeps this one handle between calls and the block only lends it out: a later call
  // resizes it and overwrites the counts an earlier caller received.
  TbHandle& counts = TheCallBackState().recordCounts;
  const int16_t tables = StructureTables();
  const int32_t bytes = int32_t(tables) * int32_t(sizeof(int32_t));
  if (!counts) counts = TbNewHandleClear(bytes);
  else TbSetHandleSize(counts, bytes);
  // The size is checked as well as the handle, because after a failed resize the loop below would
  // write past the old, smaller block.
  if (!counts || TbGetHandleSize(counts) < bytes) {
    block.error = kCallBackNoMemory;
    block.handle = 0;
  } else {
    for (int16_t t = 1; t <= tables; ++t) {
      const int32_t count = CurrentSelectorDatabase().recordCount(t);
      // Table 1 lands at byte 0 and table 3 at byte 8; *counts is read again after recordCount, so
      // no stale pointer is kept.
      std::memcpy(*counts + (t - 1) * int32_t(sizeof count), &count, sizeof count);
    }
    block.handle = reinterpret_cast<intptr_t>(counts);
  }
  block.first = 0;
  block.second = reinterpret_cast<intptr_t>(TheCallBackState().engineTablesBlock.data());
}

void SelUserInTableGroup(int16_t, EngineBlock& block) {
  // Done before the range check, so that the table count and the group words come from the current
  // structure.
  SyncStructureIfChanged();
  // The field is both request and answer: 1 asks for the load group, 2 for the save group, and any
  // other value comes back unchanged.
  if (block.first != 1 && block.first != 2) return;
  if (block.table < 1 || block.table > StructureTables()) {
    block.first = 0;
    return;
  }
  const int16_t group = TableListWord(block.table, block.first == 1 ? kTableEntryLoadGroup : kTableEntrySaveGroup);
  block.first = Installed<ApplicationServices>().isUserInGroup(group) ? 1 : 0;
}

void SelDescribeForms(int16_t, EngineBlock& block) {
  block.handle = reinterpret_cast<intptr_t>(Installed<CallBackServices>().describeForms(int16_t(block.first)));
}

const SelectorRow kRows[] = {
    {kSelGetEngineTables, SelGetEngineTables},
    {kSelUserInTableGroup, SelUserInTableGroup},
    {kSelDescribeForms, SelDescribeForms, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> StructureServiceSelectorRows() { return kRows; }
