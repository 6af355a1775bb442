// ExplorerCommands: the group sub-menu is built for each use under a number no other menu takes and
// goes from the pop-up list as soon as the choice is made. Every batch of moves stops at the item whose
// question was answered with Cancel (the model's stop flag).
#include "design/structure/ExplorerCommands.h"

#include <cstring>
#include <string>
#include <vector>

#include "design/formeditor/LayoutWindow.h"
#include "design/methods/ME_MethodPrefs.h"
#include "design/methods/MethodEditor.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/ExplorerTrash.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TableNaming.h"
#include "design/structure/TablePropertiesDialog.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kGroupSubMenu = 432;  // free beside the item menu and the new-object menu
// Items of text list 447. Each one used here is read with an English fallback, so a missing text
// does not leave an alert or a menu entry blank.
constexpr int16_t kTrashTexts = 447, kGroupNameTaken = 1, kEmptyTrashItem = 5, kFormTableDiffers = 9;
constexpr int16_t kNewGroupLabel = 23;
constexpr int16_t kNewGroup = 1, kNewTable = 2, kNewForm = 3, kNewMethod = 4;

// A Pascal string: p[0] is the length and the characters follow from p + 1, so the text is copied
// by length and no closing zero is needed.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The length byte decides: 0 after the lookup means there is no text to show, and the fallback is
// returned.
std::string Indexed(int16_t list, int16_t item, const char* fallback) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return text[0] ? Text(text) : std::string(fallback);
}

void Alert(int16_t item, const char* fallback) {
  unsigned char text[256];
  ToPString(Indexed(kTrashTexts, item, fallback), text);
  ShowAttentionAlert(text);
}

// This list and the trash's are null while there is no explorer.
HierList* GroupsList() { return TheExplorer() ? TheExplorer()->PageList(kPageGroups) : nullptr; }
HierList* TrashList() { return TheExplorer() ? TheExplorer()->PageList(kPageTrash) : nullptr; }

// The model's lists refilled and the explorer's pages with them.
void Refresh() {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  // The model comes first: the explorer's pages are rebuilt from its lists, and the buttons and
  // the preview then follow the rebuilt lines. In another order the pages would still show the
  // items as they were before the command.
  mgr->FlushRefresh();
  mgr->RefreshLists();
  // With no explorer open the model's lists are still refilled.
  if (ExplorerWindow* explorer = TheExplorer()) {
    explorer->RebuildLists();
    SetExplorerTrashState();
    explorer->UpdateExplorerButtons();
    explorer->RefreshExplorerPreview();
  }
}

// Methods, forms and groups count, tables do not: a trash that holds nothing but tables leaves the
// emptying entry disabled.
bool TrashHasDeletable() {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr || !mgr->Trash()) return false;
  ObjectQ9Trash* trash = mgr->Trash();
  if (!trash->GetKindList(kItemMethod)->empty() || !trash->GetKindList(kItemForm)->empty()) return true;
  return !trash->GetKindList(kItemGroup)->empty();
}

// The group sub-menu built for the moving item and put into the pop-up list as item 1's sub-menu.
TbMenuHandle AttachGroupSubMenu(TbMenuHandle menu, ObjectQ9* moving, bool* anyEnabled) {
  // The caller owns the menu returned: it must take it out of the menu list and dispose of it. It
  // must also have checked that there is a group manager. On null, the item menu is unchanged and
  // *anyEnabled is not written.
  TbMenuHandle groups = TbNewMenu(kGroupSubMenu, reinterpret_cast<const unsigned char*>("\x00"));
  if (!groups) return nullptr;
  TheGroupMgr()->FillGroupMenu(groups, moving);
  *anyEnabled = false;
  // One entry that can be chosen is enough; with none, ShowGroupsPageMenu disables the whole move
  // item.
  for (int16_t i = 1; i <= TbCountMenuItems(groups); ++i) *anyEnabled = *anyEnabled || TbIsMenuItemEnabled(groups, i);
  // A sub-menu is found by its number in the menu list, so it must be inserted there. The parent
  // item then carries the hierarchical command where a key would stand and the sub-menu's number
  // where a mark would.
  TbInsertMenu(groups, kTbHierarchicalMenu);
  TbSetMenuItemCommand(menu, kItemMenuMove, kTbHierarchicalCommand);
  TbSetMenuItemMark(menu, kItemMenuMove, kGroupSubMenu);
  return groups;
}

// A choice of the group sub-menu for the items: entry 1 out of their groups, the last entry (the trash)
// the trash's way, any other into that group.
void MoveItemsByGroupMenu(const std::vector<ObjectQ9*>& items, int16_t entry, int16_t groupCount) {
  GroupMgr* mgr = TheGroupMgr();
  // The answers hold for one batch. Left set, they would answer the next batch's questions or stop
  // it at its first item.
  mgr->stop = mgr->yesForAllMethods = mgr->yesForAllTables = false;
  // With a trash, a sub-menu of 5 entries gives a groupCount of 3: entry 1 takes items out,
  // entries 2 to 4 are groups 1 to 3, and entry 5 (3 + 2) is the trash.
  if (entry == 1) {
    for (ObjectQ9* item : items) {
      if (mgr->stop) break;
      // An item at the top level has no group to leave and is passed over.
      if (item->parent) mgr->TakeOutOfGroup(item, false);
    }
  } else if (entry == groupCount + 2) {
    MoveItemsToTrash(items);
  } else if (ObjectQ9Group* group = mgr->GroupAtMenuPosition(int16_t(entry - 1))) {
    for (ObjectQ9* item : items) {
      if (mgr->stop) break;
      // The sub-menu was filled for the clicked item alone, so each selected item is tested for
      // itself. One that may not go is skipped and the batch goes on.
      if (item->CanMoveInto(group)) mgr->MoveToGroup(item, group, false, false);
    }
  }
  // Needed after a stopped batch too, since the moves made before the stop stand.
  Refresh();
}

}  // namespace

void EmptyTrashMenu(ExplorerWindow* explorer, TbPoint global) {
  TbMenuHandle menu = TbNewMenu(kItemMenu, reinterpret_cast<const unsigned char*>("\x00"));
  if (!menu) return;
  unsigned char text[256];
  ToPString(Indexed(kTrashTexts, kEmptyTrashItem, "Empty the Trash"), text);
  TbAppendMenuItem(menu, text);
  if (!TrashHasDeletable()) TbDisableMenuItem(menu, 1);
  // The low word of the result is the entry, 0 when the menu is left without a choice.
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  TbDisposeMenu(menu);
  // Without an explorer the question gets no window to belong to. The lists are refreshed only
  // once the emptying has been confirmed.
  if ((choice & 0xFFFF) == 1 && ConfirmEmptyTrash(explorer ? explorer->GetNativeWindow() : nullptr)) Refresh();
}

int16_t TableOfItem(const ObjectQ9* item) {
  if (!item || item->InTrash()) return 0;
  // Indexes count from 0 and table numbers from 1, which leaves 0 free for "no table": index 0
  // gives 1. An item in the trash gives 0 as well, so no new form is offered for it.
  if (item->GetKind() == kItemTable) return int16_t(static_cast<const ObjectQ9Table*>(item)->TableIndex() + 1);
  if (IsFormKind(item->GetKind())) return int16_t(static_cast<const ObjectQ9Form*>(item)->TableIndex() + 1);
  return 0;
}

void ComputeSelectionState(bool* mayDelete, bool* mayOpen, bool* notInComponent, bool* methodOrForm) {
  *mayOpen = *mayDelete = *notInComponent = true;
  *methodOrForm = false;
  GroupMgr* mgr = TheGroupMgr();
  // Everything starts allowed and each selected item can only take something away, so an empty
  // selection comes out as one that may be opened and deleted. ShowGroupsPageMenu therefore asks
  // only when an item was clicked.
  const std::vector<ObjectQ9*> items = SelectedItems(GroupsList());
  if (items.size() > 1) *mayOpen = false;
  for (ObjectQ9* item : items) {
    // The trash itself, an item inside it or a hidden item of a component settles the answer for
    // the whole selection.
    if ((mgr && item == mgr->Trash()) || item->InTrash() || (item->IsInComponent() && !item->IsViewable())) {
      *mayOpen = *mayDelete = *notInComponent = false;
      return;
    }
    *mayOpen = *mayOpen && item->IsViewable();
    *mayDelete = *mayDelete && item->CanMoveToTrash();
    if (item->IsInComponent()) *notInComponent = false;
    else if (item->GetKind() == kItemMethod || IsFormKind(item->GetKind())) *methodOrForm = true;
    // With neither command left, the remaining items are not looked at.
    if (!*mayOpen && !*mayDelete) return;
  }
}

// The kind's own menu only lends its texts and is disposed of at the end. Its commands are later
// known by their position in the joined menu, so a change of order here must be matched in
// DoContextMenuCommand.
void AddContextMenuItems(ObjectQ9* item, TbMenuHandle menu) {
  const bool method = item->GetKind() == kItemMethod;
  if (!method && !IsFormKind(item->GetKind())) return;
  TbMenuHandle own = MenuFromResource(method ? kMethodItemMenu : kFormItemMenu);
  if (!own) return;
  unsigned char text[256];
  TbGetMenuItemText(own, 1, text);
  TbSetMenuItemText(menu, kItemMenuOpen, text);
  TbGetMenuItemText(own, method ? 2 : 3, text);
  TbSetMenuItemText(menu, kItemMenuDelete, text);
  // After the item menu's four entries the separator is item 5 (kItemMenuOwn) and the first own
  // command item 6, so the entry less kItemMenuOwn counts the commands from 1.
  TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01-"));
  // In a form's menu the method stands at 2, ahead of delete at 3, so its text is added alone
  // before the loop that starts at 4. The form's properties thus land on item 7 (index 2) and the
  // input form on item 9 (index 4).
  if (!method) {
    TbGetMenuItemText(own, 2, text);
    TbAppendMenuItem(menu, text);
  }
  for (int16_t i = 4; i <= TbCountMenuItems(own); ++i) {
    TbGetMenuItemText(own, i, text);
    TbAppendMenuItem(menu, text);
  }
  TbDisposeMenu(own);
  // Form properties need the form editor's properties dialog, which this program does not hold.
  if (!method) TbDisableMenuItem(menu, int16_t(kItemMenuOwn + 2));
}

void DoContextMenuCommand(ObjectQ9* item, int16_t index) {
  if (item->GetKind() == kItemMethod) {
    if (index == 1 && item->IsViewable()) ShowMethodProperties(int16_t(item->Number()), nullptr);
    return;
  }
  if (!IsFormKind(item->GetKind())) return;
  auto* form = static_cast<ObjectQ9Form*>(item);
  const int16_t table = int16_t(form->TableIndex() + 1);
  // 1 the form method, 2 its properties, 3 the separator, 4 the input form, 5 the output form.
  if (index == 1) {
    // TableFormAt counts forms from 1, FormIndex from 0. A form without a method has no number
    // above 0 here, and nothing is opened.
    const TableFormListEntry entry = TableFormAt(form->FormList(), int16_t(form->FormIndex() + 1));
    if (entry.method > 0) OpenMethodEditor(entry.method);
  } else if (index == 4 || index == 5) {
    // A subform hands over its subtable's form list, because its table number is that of the table
    // holding the subtable field. Null goes with a table's own form.
    SetTableFormRole(table, int16_t(form->FormIndex() + 1), index == 4,
                     form->GetKind() == kItemSubForm ? form->FormList() : nullptr);
  }
}

// The clicked item shapes the menu, but a move or a deletion then acts on the whole selection,
// while opening and the kind's own commands act on the clicked item alone.
void ShowGroupsPageMenu(ExplorerWindow* explorer, ObjectQ9* clicked, TbPoint global) {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr || (clicked && clicked->IsInComponent() && !clicked->IsViewable())) return;
  if (clicked && clicked == mgr->Trash()) return EmptyTrashMenu(explorer, global);
  TbMenuHandle menu = MenuFromResource(kItemMenu);
  TbMenuHandle creations = MenuFromResource(kNewObjectMenu);
  // Both menus are needed; when one cannot be loaded, the other must still be released.
  if (!menu || !creations) {
    if (menu) TbDisposeMenu(menu);
    if (creations) TbDisposeMenu(creations);
    return;
  }
  bool anyGroup = false;
  TbMenuHandle groups = AttachGroupSubMenu(menu, clicked, &anyGroup);
  // Entry 1 and the trash's entry are not groups. The count is taken now because the sub-menu is
  // gone by the time the choice is carried out.
  const int16_t groupCount = groups ? int16_t(TbCountMenuItems(groups) - 1 - (mgr->Trash() ? 1 : 0)) : int16_t(0);
  TbInsertMenu(creations, kTbHierarchicalMenu);
  TbSetMenuItemCommand(menu, kItemMenuNew, kTbHierarchicalCommand);
  TbSetMenuItemMark(menu, kItemMenuNew, kNewObjectMenu);
  // A new form is the clicked table's, or its form's.
  if (TableOfItem(clicked) == 0) TbDisableMenuItem(creations, kNewForm);
  if (!DesignProcessRunning()) TbDisableMenuItem(creations, kNewTable);
  // The four entries all start enabled and the tests below only take away, so the state stored in
  // the resource does not matter.
  for (int16_t i = 1; i <= kItemMenuDelete; ++i) TbEnableMenuItem(menu, i);
  if (clicked) {
    bool mayDelete = false, mayOpen = false, notInComponent = false, methodOrForm = false;
    ComputeSelectionState(&mayDelete, &mayOpen, &notInComponent, &methodOrForm);
    if (!mayOpen) TbDisableMenuItem(menu, kItemMenuOpen);
    if (!mayDelete) TbDisableMenuItem(menu, kItemMenuDelete);
    if (!notInComponent) TbDisableMenuItem(menu, kItemMenuNew);
    if (!anyGroup || clicked->IsInComponent()) TbDisableMenuItem(menu, kItemMenuMove);
    AddContextMenuItems(clicked, menu);
  } else {
    // A click outside every item leaves only the new-object entry to choose.
    TbDisableMenuItem(menu, kItemMenuMove);
    TbDisableMenuItem(menu, kItemMenuOpen);
    TbDisableMenuItem(menu, kItemMenuDelete);
  }
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  // The sub-menus leave the menu list by number before their handles are disposed of; the other
  // way round, the list would refer to freed menus.
  TbDeleteMenu(kGroupSubMenu);
  TbDeleteMenu(kNewObjectMenu);
  if (groups) TbDisposeMenu(groups);
  TbDisposeMenu(creations);
  TbDisposeMenu(menu);
  // The high word is the menu, the low word the entry: 0x01B00003 is entry 3 of menu 432.
  const int16_t chosenMenu = int16_t(choice >> 16), entry = int16_t(choice & 0xFFFF);
  if (entry <= 0) return;
  const std::vector<ObjectQ9*> selected = SelectedItems(GroupsList());
  if (chosenMenu == kGroupSubMenu) return MoveItemsByGroupMenu(selected, entry, groupCount);
  if (chosenMenu == kNewObjectMenu) {
    // The clicked group (or the clicked item's) holds what is made.
    ObjectQ9* holder = clicked && !clicked->InTrash() ? clicked : nullptr;
    switch (entry) {
      case kNewGroup:
        // The holder must be set for the kind before the object is made. Here -1 stands for new
        // groups: NewGroupCommand reads the group back with the same -1, and refreshes the lists
        // itself.
        mgr->SetCurrentGroup(holder, -1);
        NewGroupCommand();
        break;
      case kNewTable:
        mgr->SetCurrentGroup(holder, kItemTable);
        NewTableInDesignProcess();
        Refresh();
        break;
      case kNewForm:
        mgr->SetCurrentGroup(holder, kItemForm);
        NewFormOfTable(TableOfItem(clicked), true);
        Refresh();
        break;
      case kNewMethod:
        mgr->SetCurrentGroup(holder, kItemMethod);
        NewProjectMethod(true);
        Refresh();
        break;
      default: break;
    }
    return;
  }
  if (!clicked) return;
  if (entry == kItemMenuOpen) {
    OpenItemEditor(clicked);
  } else if (entry == kItemMenuDelete) {
    MoveItemsToTrash(selected);
    Refresh();
  } else if (entry >= kItemMenuOwn) {
    DoContextMenuCommand(clicked, int16_t(entry - kItemMenuOwn));
    Refresh();
  }
}

void ShowTrashPageMenu(ExplorerWindow* explorer, ObjectQ9* clicked, TbPoint global) {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  if (!clicked) return EmptyTrashMenu(explorer, global);
  TbMenuHandle menu = MenuFromResource(kItemMenu);
  if (!menu) return;
  bool anyGroup = false;
  TbMenuHandle groups = AttachGroupSubMenu(menu, clicked, &anyGroup);
  // Out of the trash: entry 1 back to where the item came from, and no way back into the trash.
  if (groups) {
    TbEnableMenuItem(groups, 1);
    if (mgr->Trash()) TbDisableMenuItem(groups, TbCountMenuItems(groups));
    // Entry i is group i - 1, and the loop stops short of the last entry, the trash's: of 5
    // entries, 2 to 4 are set. A group cannot go into one it contains, as the two would then hold
    // each other.
    for (int16_t i = 2; mgr->Trash() && i < TbCountMenuItems(groups); ++i) {
      ObjectQ9Group* group = mgr->GroupAtMenuPosition(int16_t(i - 1));
      if (group && clicked->GetKind() == kItemGroup && static_cast<ObjectQ9Group*>(clicked)->ContainsGroup(group))
        TbDisableMenuItem(groups, i);
      else TbEnableMenuItem(groups, i);
    }
  }
  const int16_t groupCount = groups ? int16_t(TbCountMenuItems(groups) - 1 - (mgr->Trash() ? 1 : 0)) : int16_t(0);
  // Moving is the one command offered for an item in the trash, whatever FillGroupMenu found
  // enabled.
  TbEnableMenuItem(menu, kItemMenuMove);
  for (int16_t i : {kItemMenuNew, kItemMenuOpen, kItemMenuDelete}) TbDisableMenuItem(menu, i);
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  TbDeleteMenu(kGroupSubMenu);
  if (groups) TbDisposeMenu(groups);
  TbDisposeMenu(menu);
  const int16_t entry = int16_t(choice & 0xFFFF);
  if (int16_t(choice >> 16) != kGroupSubMenu || entry <= 0) return;
  const std::vector<ObjectQ9*> selected = SelectedItems(TrashList());
  if (entry == 1) {
    RestoreItems(selected);
    Refresh();
    return;
  }
  mgr->stop = mgr->yesForAllMethods = mgr->yesForAllTables = false;
  // Groups stand at entries 2 to groupCount + 1; the bound keeps the trash's entry from being
  // taken for one.
  if (ObjectQ9Group* group = mgr->GroupAtMenuPosition(int16_t(entry - 1)); group && entry <= groupCount + 1)
    for (ObjectQ9* item : selected) {
      if (mgr->stop) break;
      mgr->MoveToGroup(item, group, false, false);
    }
  Refresh();
}

void DropSelectionOnGroup(int32_t line) {
  GroupMgr* mgr = TheGroupMgr();
  HierList* list = GroupsList();
  if (!mgr || !list || line < 1) return;
  ObjectQ9* target = ItemOfHierLine(list, line);
  if (!target || target->GetKind() != kItemGroup) return;
  auto* group = static_cast<ObjectQ9Group*>(target);
  mgr->stop = mgr->yesForAllMethods = mgr->yesForAllTables = false;
  for (ObjectQ9* item : SelectedItems(list)) {
    if (mgr->stop) break;
    // The group dropped on may itself be selected, may already hold the item or may lie inside it.
    // CanMoveInto refuses all three, and those items stay where they are.
    if (item->CanMoveInto(group)) mgr->MoveToGroup(item, group, false, false);
  }
  Refresh();
}

bool OpenItemEditor(ObjectQ9* item) {
  if (!item || !item->IsViewable()) return false;
  switch (item->GetKind()) {
    case kItemTable: {
      // A table without a box cannot be shown in the structure window, so nothing is opened.
      TableBox* box = BoxOfTable(int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1));
      if (!box) return false;
      SelectTable(box);
      ScrollToTable(*box);
      if (TbWindowPtr w = TheStructureView().window) {
        TbShowWindow(w);
        TbSelectWindow(w);
      }
      InvalidateStructure();
      // OpenTableProperties steps in when the dialog does not open. The answer is true either way,
      // since the table has been selected and scrolled to.
      if (!OpenTablePropertiesDialog()) OpenTableProperties(box);
      return true;
    }
    case kItemMethod: return OpenProjectMethodByIndex(int16_t(item->Number()));
    case kItemForm:
    case kItemSubForm: {
      auto* form = static_cast<ObjectQ9Form*>(item);
      return OpenLayoutWindow(int16_t(form->TableIndex() + 1), int16_t(form->Number()));
    }
    default: return false;
  }
}

bool SplitFormReference(const unsigned char* text, unsigned char* tablePart, unsigned char* formName) {
  const std::string all = Text(text);
  // "[Invoices]Entry" gives "[Invoices]" and "Entry". When there is no "]", neither output is
  // written.
  const size_t close = all.find(']');
  if (close == std::string::npos) return false;
  ToPString(all.substr(0, close + 1), tablePart);
  ToPString(all.substr(close + 1), formName, size_t(kLongestObjectName));
  return true;
}

bool GroupMgr::RenameItem(ObjectQ9* item, const unsigned char* name, bool option) {
  if (!item) return false;
  switch (item->GetKind()) {
    case kItemTable: {
      const int16_t table = int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1);
      unsigned char wanted[256];
      std::memcpy(wanted, name, size_t(name[0]) + 1);
      if (!RenameTable(table, wanted)) return false;
      // The name is read back, so the item shows what the structure holds and not what was typed.
      // RenameTable counts tables from 1, RenameTableItem from 0.
      unsigned char stored[32];
      TableNameOf(table, stored);
      RenameTableItem(int16_t(table - 1), stored);
      RefreshLists();
      return true;
    }
    case kItemMethod: {
      std::string wanted = Text(name);
      if (!RenameProjectMethod(int16_t(item->Number()), &wanted)) return false;
      RefreshLists();
      return true;
    }
    case kItemGroup: {
      ObjectQ9* other = FindByName(kItemGroup, name);
      // Finding the item itself is a success with nothing to store; only another group is a clash.
      if (other == item) return true;
      if (other) {
        Alert(kGroupNameTaken, "A group of that name exists already.");
        return false;
      }
      item->Rename(name, option);
      static_cast<ObjectQ9Group*>(item)->Save();
      RefreshLists();
      return true;
    }
    case kItemForm:
    case kItemSubForm: {
      auto* form = static_cast<ObjectQ9Form*>(item);
      unsigned char tablePart[256], formName[256], expected[256];
      const int16_t table = int16_t(form->TableIndex() + 1);
      form->GetTableReference(expected);
      // The text keeps the form's table ("[" table "]", a subform's "[" table "]" field and the
      // separator) before the form's new name.
      bool sameTable = SplitFormReference(name, tablePart, formName) && CompareNames(tablePart, expected) == 0;
      std::string wanted = Text(formName);
      if (form->GetKind() == kItemSubForm) {
        const std::string own = Text(expected), typed = Text(name);
        ToPString(typed.substr(0, own.size()), tablePart);
        // For a subform of "[Invoices]Lines" (15 characters), the typed "[Invoices]Lines'Entry"
        // must have the separator at index 15 and at least one character after it; the new name is
        // then what follows from index 16, "Entry".
        sameTable = typed.size() > own.size() + 1 && typed[own.size()] == '\'' && CompareNames(tablePart, expected) == 0;
        if (sameTable) wanted = typed.substr(own.size() + 1);
      }
      if (!sameTable) {
        Alert(kFormTableDiffers, "The form's table cannot change here.");
        return false;
      }
      if (!RenameForm(table, int16_t(form->Number()), &wanted, form->GetKind() == kItemSubForm ? form->FormList() : nullptr))
        return false;
      RefreshLists();
      return true;
    }
    default: return false;
  }
}

bool RenameItemFromList(ObjectQ9* item, const unsigned char* name) {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return false;
  unsigned char copy[256];
  // The name is copied before anything changes, so the rename does not depend on the caller's text
  // while the lists are refilled.
  std::memcpy(copy, name, size_t(name[0]) + 1);
  const bool done = mgr->RenameItem(item, copy, true);
  // Also after a refused rename, so that the line shows the stored name again.
  Refresh();
  return done;
}

ObjectQ9Group* NewGroupCommand() {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return nullptr;
  unsigned char name[32];
  ToPString(GetKindLabel(kNewGroupLabel, true), name, kLongestObjectName);
  ObjectQ9Group* group = mgr->CreateGroup(name, true, -1);
  if (!group) return nullptr;
  // The group is made at the top level first and moved only when a current group was set for new
  // groups.
  if (ObjectQ9Group* holder = mgr->GetCurrentGroup(-1)) mgr->MoveToGroup(group, holder, true, false);
  // The line looked for below exists only once the pages have been rebuilt from the model.
  Refresh();
  // The new group's line selected and its name opened for editing.
  if (HierList* list = GroupsList()) {
    UpdateHierListLines(list);
    // The line is found by the group's pointer and not by its name, which may have been changed to
    // make it unique.
    if (HierItem line = FindHierListItemByKindAndData(list, group, kAnyHierKind)) {
      RevealHierListItemByKindAndData(list, group, kAnyHierKind);
      SelectHierListItem(list, line, true, nullptr);
      MarkHierListChanged(list);
      if (TheExplorer()) {
        TheExplorer()->UpdateExplorerButtons();
        TheExplorer()->RefreshExplorerPreview();
        // The keys go to the list, whose line takes them.
        TheExplorer()->FocusObject("explo_lh_group");
      }
      // Editing starts last, once the line is visible, selected and the list has the focus.
      BeginHierListEdit(list);
    }
  }
  return group;
}
