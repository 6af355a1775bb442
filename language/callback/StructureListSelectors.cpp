// StructureListSelectors: the tables and fields of the structure as an outline list bound to a
// long-integer variable of a dialog (235), disposed (236), its selection read and set in table and
// field numbers (238, 263) and its lines counted, read and set (517, 528, 529). The variable holds
// the list's reference, never its address; a variable that holds no live list is ignored. This
// program keeps no virtual structure, so the user's numbering (911) is the structure's own, with
// the titles' display names and field lists.
#include <algorithm>
#include <cstring>
#include <string>

#include "language/callback/SelectorTable.h"
#include "language/commands/FieldHierLists.h"
#include "language/commands/TitleSets.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kSelDialogBuildStructureList = 235;
constexpr int16_t kSelDialogDisposeList = 236;
constexpr int16_t kSelDialogGetListSelection = 238;
constexpr int16_t kSelDialogSelectListItem = 263;
constexpr int16_t kSelDialogGetListLineCount = 517;
constexpr int16_t kSelDialogGetListSelectedLine = 528;
constexpr int16_t kSelDialogSetListSelectedLine = 529;
constexpr int16_t kTableItemKind = 2;
constexpr int16_t kListTextLimit = 31;
constexpr size_t kMostNameBytes = 81;
constexpr size_t kMostFilterBytes = 255;
// Filter characters stand one above the field type. As the filter is read up to its first zero
// byte, a plain type 0 could not be written in it.
constexpr char kSubtableKindMark = char(kFieldSubtable + 1);

// The block carries the dialog as a bare address, so it is used only after IsDialogContext has
// recognised it.
DialogContext* DialogOf(const EngineBlock& block) {
  auto* context = reinterpret_cast<DialogContext*>(block.first);
  return IsDialogContext(context) ? context : nullptr;
}

// Reads at most 81 bytes, so a name without a closing zero still ends there.
std::string VariableName(const EngineBlock& block) {
  return std::string(reinterpret_cast<const char*>(block.secondText),
                     strnlen(reinterpret_cast<const char*>(block.secondText), kMostNameBytes));
}

// The live list the dialog's variable holds, or null.
HierList* ListOf(const EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  if (!context) return nullptr;
  HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(context, VariableName(block).c_str())));
  return IsValidHierList(list) ? list : nullptr;
}

// False means that an item or its fields could not be added, which stops the whole build. A table
// without a descriptor is skipped and answers true, so the remaining tables are still listed.
bool TableAppended(HierList* list, int16_t table, const FieldListOptions& options, bool filtered, bool display) {
  TbHandle d = GetTableDescriptor(table);
  if (!d) return true;
  unsigned char name[32];
  if (display) GetTableDisplayName(table, name, false);
  else StructureTableName(table, name);
  HierItem item = AppendHierListTopItem(list, name, kTableItemKind);
  if (!item) return false;
  SetHierListItemReference(item, table);
  if (!BuildFieldHierList(d, list, item, options)) return false;
  // With a filter, a table none of whose fields were listed is taken out again; without one it
  // stays as a line of its own.
  if (filtered && !GetHierListItemChildren(item)) DeleteHierListItem(list, item);
  return true;
}

void SelDialogBuildStructureList(int16_t, EngineBlock& block) {
  DialogContext* context = DialogOf(block);
  if (!context) return;
  // Done before the table count and the descriptors are read, so that the list is built from the
  // current structure.
  SyncStructureIfChanged();
  const bool display = block.fourth == kUserStructure;
  FieldListOptions options;
  options.relatedTables = block.flag != 0;
  options.displaySettings = display;
  options.icons = block.secondFlag != 0;
  if (const char* filter = reinterpret_cast<const char*>(block.second))
    options.typeFilter.assign(filter, strnlen(filter, kMostFilterBytes));
  const bool filtered = block.second != 0;
  // Subtables are expanded unless the filter asks for the subtable type itself; with no filter the
  // mark is not found and they are expanded.
  options.subtables = options.typeFilter.find(kSubtableKindMark) == std::string::npos;
  auto* list = new HierList;
  InitHierList(list, false, kListTextLimit);
  const int16_t first = block.table >= 1 ? block.table : int16_t(1);
  const int16_t last = block.table >= 1 ? block.table : DescriptorTableCount();
  bool made = true;
  // Of 10 tables, a block table of 3 lists only table 3 and 0 lists 1 to 10. A block table of 12
  // runs no pass and gives an empty list, without an error.
  for (int16_t t = first; made && t <= last && t <= DescriptorTableCount(); ++t)
    made = TableAppended(list, t, options, filtered, display);
  // The list is not yet bound to the variable here, so it is released in full and the variable
  // keeps its former value.
  if (!made) {
    DisposeHierList(list);
    delete list;
    block.error = kCallBackNoMemory;
    return;
  }
  // Sorting comes before the lines are rebuilt, since the lines have to follow the final order of
  // the items.
  if (block.third == 0) SortHierList(list, true);
  RebuildHierListLines(list);
  SetDialogVariableLong(context, VariableName(block).c_str(), int32_t(HierListReference(list)));
}

void SelDialogDisposeList(int16_t, EngineBlock& block) {
  if (HierList* list = ListOf(block)) {
    // Two steps, matching the build: DisposeHierList releases what the list holds, delete the
    // HierList object made with new.
    DisposeHierList(list);
    delete list;
  }
}

TbHandle OwnerOf(HierItem item) { return static_cast<TbHandle>(reinterpret_cast<HierListItem*>(*item)->data); }

// The results are zeroed first, so a missing list, no selection or an item without an owner all
// read as table 0. Field 4 of table 2 answers table 2, field 4. When the owner's descriptor has no
// positive table number, the table is -1 and the handle carries the descriptor instead.
void SelDialogGetListSelection(int16_t, EngineBlock& block) {
  block.table = 0;
  block.field = 0;
  block.handle = 0;
  HierList* list = ListOf(block);
  HierItem item = list ? GetHierListSelectedItem(list) : nullptr;
  TbHandle owner = item ? OwnerOf(item) : nullptr;
  if (!owner) return;
  const int16_t table = DescriptorTableNumber(owner);
  block.field = int16_t(GetHierListItemReference(item));
  block.table = table > 0 ? table : int16_t(-1);
  if (table <= 0) block.handle = reinterpret_cast<intptr_t>(owner);
}

// Searches depth first: the item, then its children, then the next sibling. The owner is compared
// as well as the number, because field numbers repeat from table to table. The first match wins.
HierItem FindField(HierItem first, TbHandle owner, int32_t field) {
  for (HierItem item = first; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    if (OwnerOf(item) == owner && GetHierListItemReference(item) == field) return item;
    if (HierItem found = FindField(GetHierListItemChildren(item), owner, field)) return found;
  }
  return nullptr;
}

void SelDialogSelectListItem(int16_t, EngineBlock& block) {
  SyncStructureIfChanged();
  block.error = 0;
  if (block.table < 1 || block.table > DescriptorTableCount()) {
    block.error = kEngineBadTable;
    return;
  }
  HierList* list = ListOf(block);
  TbHandle owner = GetTableDescriptor(block.table);
  // Field -1 is never searched for. It ends in kEngineBadField below, as do a missing list, a
  // missing descriptor and a field the list does not show.
  HierItem item = list && owner && block.field != -1 ? FindField(list->firstItem, owner, block.field) : nullptr;
  if (!item || !SelectHierListItem(list, item, true, nullptr)) block.error = kEngineBadField;
}

// Serves three selectors, told apart by their number. Without a live list the two reading ones
// answer 0 and the setting one leaves the block as it is.
void ListLines(int16_t selector, EngineBlock& block) {
  HierList* list = ListOf(block);
  if (!list) {
    if (selector != kSelDialogSetListSelectedLine) block.second = 0;
    return;
  }
  // Brings the lines up to date first, because the count, the selected line and the upper limit
  // for setting it all depend on them.
  UpdateHierListLines(list);
  // When setting, the value is cut to 16 bits and then held between 0 and the line count: with 12
  // lines, 40 becomes 12 and -3 becomes 0.
  if (selector == kSelDialogGetListLineCount) block.second = list->lineCount;
  else if (selector == kSelDialogGetListSelectedLine) block.second = list->selectedLine;
  else list->selectedLine = int16_t(std::clamp<intptr_t>(int16_t(block.second), 0, list->lineCount));
}

void SelDialogGetListLineCount(int16_t selector, EngineBlock& block) { ListLines(selector, block); }
void SelDialogGetListSelectedLine(int16_t selector, EngineBlock& block) { ListLines(selector, block); }
void SelDialogSetListSelectedLine(int16_t selector, EngineBlock& block) { ListLines(selector, block); }

// These rows name no side, so the default of SelectorRow applies to them.
const SelectorRow kRows[] = {
    {kSelDialogBuildStructureList, SelDialogBuildStructureList},
    {kSelDialogDisposeList, SelDialogDisposeList},
    {kSelDialogGetListSelection, SelDialogGetListSelection},
    {kSelDialogSelectListItem, SelDialogSelectListItem},
    {kSelDialogGetListLineCount, SelDialogGetListLineCount},
    {kSelDialogGetListSelectedLine, SelDialogGetListSelectedLine},
    {kSelDialogSetListSelectedLine, SelDialogSetListSelectedLine},
};

}  // namespace

std::span<const SelectorRow> StructureListSelectorRows() { return kRows; }
