/*
 * Keeps two lists of handles, plus a table order for each, in the state that
 * CurrentLanguageCommandsState returns. The lists own their entries, so removing one means
 * disposing of its handle as well as erasing it. To replace a list, a process takes the lock,
 * finds or adds and marks the entries it wants, purges the rest and unlocks. None of the list
 * routines takes the lock itself.
 */
#include "language/commands/DisplayLists.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "language/commands/LanguageCommandsState.h"

namespace {

DisplayListsState& State() { return CurrentLanguageCommandsState().displayLists; }

std::vector<TbHandle>& List(bool second) { return State().lists[second ? 1 : 0]; }

// Room for at least one field setting is kept, so counts of -1, 0 and 1 give the same size; 3
// gives the head plus 102 bytes.
int32_t EntrySize(int16_t fieldCount) {
  return kTableAliasEntryHead + int32_t(sizeof(FieldAliasSetting)) * std::max<int32_t>(1, fieldCount);
}

}  // namespace

void DisposeDisplayLists() {
  for (bool second : {false, true}) {
    for (TbHandle entry : List(second)) TbDisposeHandle(entry);
    List(second).clear();
    DisplayListTableOrder(second).clear();
  }
}

std::vector<int16_t>& DisplayListTableOrder(bool second) { return State().tableOrders[second ? 1 : 0]; }

bool DisplayListExists(bool second) { return !List(second).empty(); }

int32_t DisplayListCount(bool second) { return int32_t(List(second).size()); }

TbHandle DisplayListEntryAt(int32_t index, bool second) {
  if (index < 1 || index > DisplayListCount(second)) return nullptr;
  return List(second)[size_t(index - 1)];
}

// Positions count from 1 and shift down when an earlier entry is removed or purged, so an index
// should not be kept across such a change.
int32_t FindTableAliasIndex(TbHandle table, bool second) {
  const std::vector<TbHandle>& list = List(second);
  for (size_t i = 0; i < list.size(); ++i)
    if (AliasEntryOf(list[i])->table == table) return int32_t(i + 1);
  return -1;
}

TbHandle FindTableAliasEntry(TbHandle table, bool second) {
  const int32_t index = FindTableAliasIndex(table, second);
  return index > 0 ? List(second)[size_t(index - 1)] : nullptr;
}

TbHandle FindOrAddTableAliasEntry(TbHandle table, bool second) {
  if (TbHandle found = FindTableAliasEntry(table, second)) return found;
  TbHandle entry = TbNewHandleClear(EntrySize(1));
  if (!entry) return nullptr;
  AliasEntryOf(entry)->table = table;
  AliasEntryOf(entry)->fieldCount = kAliasSetsNoFields;
  List(second).push_back(entry);
  return entry;
}

void RemoveTableAliasEntry(TbHandle table, bool second) {
  const int32_t index = FindTableAliasIndex(table, second);
  if (index < 1) return;
  TbDisposeHandle(List(second)[size_t(index - 1)]);
  List(second).erase(List(second).begin() + (index - 1));
}

void MarkTableAliasEntry(TbHandle table, bool second) {
  if (TbHandle entry = FindTableAliasEntry(table, second)) AliasEntryOf(entry)->keep = 1;
}

void PurgeTableAliasEntries(bool second) {
  // The predicate frees the entry it rejects, which works because erase_if tests each element
  // exactly once.
  std::erase_if(List(second), [](TbHandle entry) {
    if (AliasEntryOf(entry)->keep != 0) return false;
    TbDisposeHandle(entry);
    return true;
  });
  // Survivors lose their marks so that the next replacement starts with none.
  for (TbHandle entry : List(second)) AliasEntryOf(entry)->keep = 0;
}

bool SetTableAliasFields(TbHandle entry, const FieldAliasSetting* settings, int16_t count) {
  TbSetHandleSize(entry, EntrySize(count));
  // The size is read back to learn whether the resize worked; on failure the field count is still
  // the old one. The entry pointer is taken only afterwards, since resizing may move the block.
  if (TbGetHandleSize(entry) != EntrySize(count)) return false;
  TableAliasEntry* e = AliasEntryOf(entry);
  e->fieldCount = count;
  if (count > 0) std::memcpy(e->fields, settings, sizeof(FieldAliasSetting) * size_t(count));
  return true;
}

void LockDisplayLists() {
  const int16_t self = CurrentProcessNumber();
  // Tested again after every wake, as another process may have taken the lock meanwhile. A process
  // that already holds it passes straight through, but holds are not counted: one unlock ends them
  // all.
  while (State().holder != 0 && State().holder != self) {
    SetProcessFlagWait(&State().holder);
    YieldToScheduler();
    ClearProcessFlagWait(self);
  }
  State().holder = self;
}

void UnlockDisplayLists() { State().holder = 0; }
