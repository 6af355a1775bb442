// VObjectsLists: a rebuild takes the views off the list, builds it again and puts the views back, so
// that no view ever holds an item that is gone; the expanded tables and groups and the selection of
// each view are found again by their data and reference, which survive a rebuild.
#include "design/methods/VObjectsLists.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "design/methods/DesignMethodsState.h"
#include "design/methods/PictureIndexEntries.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/system/NameComparison.h"

namespace {

constexpr TbTypeCode kMenuBarNamesType = TbFourCC("NAM#");
constexpr TbTypeCode kMenuBarType = TbFourCC("BAQ9");
constexpr int32_t kLongestMethodName = 31;

bool AlwaysAvailable(TbTypeCode, int32_t) { return true; }
void NoGroups(HierList*, int32_t*, HierList**) {}
void NoGroupName(int32_t, unsigned char* name) { name[0] = 0; }

HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

std::vector<HierList*> ViewsOf(HierList* list) {
  std::vector<HierList*> views;
  if (!IsValidHierList(list) || !list->views || !*list->views) return views;
  const size_t n = size_t(TbGetHandleSize(list->views)) / sizeof(HierList*);
  views.resize(n);
  if (n) std::memcpy(views.data(), *list->views, n * sizeof(HierList*));
  views.erase(std::remove_if(views.begin(), views.end(), [](HierList* v) { return !IsValidHierList(v); }), views.end());
  return views;
}

// Depth first over a chain and its children.
template <typename Visit>
void WalkItems(HierItem first, Visit visit) {
  for (HierItem item = first; item; item = P(item)->next) {
    visit(item);
    WalkItems(GetHierListItemChildren(item), visit);
  }
}

HierItem FindItem(HierItem first, int32_t reference, void* data) {
  HierItem found = nullptr;
  WalkItems(first, [&](HierItem item) {
    if (!found && P(item)->reference == reference && P(item)->data == data) found = item;
  });
  return found;
}

// The top-level item of a table (its descriptor in the data).
HierItem TableItem(HierList* list, TbHandle descriptor) {
  for (HierItem item = IsValidHierList(list) ? list->firstItem : nullptr; item; item = P(item)->next)
    if (P(item)->data == descriptor && P(item)->reference == 0) return item;
  return nullptr;
}

void MenuBarResourceChanged(TbTypeCode, int16_t, int16_t) {
  ObjectsLists().MenuBarsChanged();
  RefreshMethodEditorPanels();
}

void PictureResourceChanged(TbTypeCode, int16_t, int16_t) {
  ObjectsLists().PicturesChanged();
  RefreshMethodEditorPanels();
}

}  // namespace

template <>
const ObjectListServices ServiceHook<ObjectListServices>::kStandard = {
    .isObjectAvailable = AlwaysAvailable,
    .buildObjectsHierList = NoGroups,
    .groupName = NoGroupName,
    .methodsChanged = [](int16_t) {},
};

// What a view showed before a rebuild.
struct KeptView {
  HierList* view;
  bool selected;
  int32_t reference;
  void* data;
  std::vector<void*> expanded;
  int16_t topLine;
};
struct ViewStates {
  std::vector<KeptView> views;
};

namespace {

bool KeepsExpansion(HierItem item) { return P(item)->icon == kIconListTable || P(item)->icon == kIconListGroup; }

ViewStates RecordViews(HierList* list, bool useCurrentItem) {
  ViewStates kept;
  for (HierList* view : ViewsOf(list)) {
    KeptView k{view, false, 0, nullptr, {}, view->topLine};
    if (HierItem selected = GetHierListSelectedItem(view)) {
      k.selected = true;
      k.reference = P(selected)->reference;
      k.data = P(selected)->data;
    }
    if (!useCurrentItem)
      WalkItems(list->firstItem, [&](HierItem item) {
        if (KeepsExpansion(item) && IsHierListItemExpanded(item, view)) k.expanded.push_back(P(item)->data);
      });
    kept.views.push_back(std::move(k));
  }
  return kept;
}

void RestoreViews(HierList* list, const ViewStates& kept, bool useCurrentItem) {
  for (const KeptView& k : kept.views) {
    if (!IsValidHierList(k.view)) continue;
    if (!useCurrentItem)
      WalkItems(list->firstItem, [&](HierItem item) {
        if (!KeepsExpansion(item)) return;
        const bool open = std::find(k.expanded.begin(), k.expanded.end(), P(item)->data) != k.expanded.end();
        SetHierListItemExpanded(item, k.view, open);
      });
    RebuildHierListLines(k.view);
    k.view->topLine = std::min<int16_t>(k.topLine, std::max<int16_t>(0, k.view->lineCount));
    if (k.selected)
      if (HierItem again = FindItem(list->firstItem, k.reference, k.data))
        SelectHierListItem(k.view, again, true, nullptr);
  }
}

}  // namespace

VObjectsLists::VObjectsLists() {
  static constexpr int32_t kKinds[kObjectListSlots] = {
      kBuildTableFields, kBuildTableForms,    kBuildProjectMethods, kBuildFormMethods, kBuildExplorerGroups,
      kBuildChoiceLists, kBuildMenuBars,      kBuildPictureLibrary, kBuildMacros,      kBuildNothing,
      kBuildNothing,     kBuildNothing,       kBuildNothing};
  for (int16_t s = 0; s < kObjectListSlots; ++s) fSlots[size_t(s)].kindCode = kKinds[s];
}

VObjectsLists::~VObjectsLists() {
  // The lists are in the chain of live lists by their place in this object: none may stay there.
  for (int16_t s = 0; s < kObjectListSlots; ++s)
    if (IsValidHierList(&fSlots[size_t(s)].list)) DisposeHierList(&fSlots[size_t(s)].list);
  if (fListening[0]) {
    UnregisterResourceListener(kMenuBarNamesType, MenuBarResourceChanged);
    UnregisterResourceListener(kMenuBarType, MenuBarResourceChanged);
  }
  if (fListening[1]) UnregisterResourceListener(kPictureIndexType, PictureResourceChanged);
}

void VObjectsLists::Build(int16_t slot) {
  ObjectListSlot& s = fSlots[size_t(slot)];
  if (!IsValidHierList(&s.list)) InitHierList(&s.list, false, kObjectListTextLimit);
  else ClearHierList(&s.list);
  s.list.textLimit = kObjectListTextLimit;
  s.list.displayMode = 1;
  ClearArrays(slot);
  s.itemCounter = 0;
  BuildObjectList(*this, slot);
}

void VObjectsLists::ClearArrays(int16_t slot) {
  if (slot == kSlotTableFields) TableFieldLists.fill(nullptr);
  if (slot == kSlotExplorerGroups) GroupLists.fill(nullptr);
  if (slot == kSlotPlugInCommands) {
    PlugInThemeLists.fill(nullptr);
    for (std::string& name : PlugInNames) name.clear();
  }
}

HierList* VObjectsLists::Acquire(int16_t slot) {
  if (slot < 0 || slot >= kObjectListSlots) return nullptr;
  ObjectListSlot& s = fSlots[size_t(slot)];
  if (s.useCount <= 0) {
    s.useCount = 0;
    Build(slot);
    if (slot == kSlotMenuBars && !fListening[0]) {
      RegisterResourceListener(kMenuBarNamesType, MenuBarResourceChanged);
      RegisterResourceListener(kMenuBarType, MenuBarResourceChanged);
      fListening[0] = true;
    }
    if (slot == kSlotPictureLibrary && !fListening[1]) {
      RegisterResourceListener(kPictureIndexType, PictureResourceChanged);
      fListening[1] = true;
    }
  }
  ++s.useCount;
  return &s.list;
}

void VObjectsLists::Release(int16_t slot) {
  if (slot < 0 || slot >= kObjectListSlots) return;
  ObjectListSlot& s = fSlots[size_t(slot)];
  if (s.useCount <= 0) return;
  if (--s.useCount > 0) return;
  ClearArrays(slot);
  if (IsValidHierList(&s.list)) DisposeHierList(&s.list);
  s.itemCounter = 0;
  if (slot == kSlotMenuBars && fListening[0]) {
    UnregisterResourceListener(kMenuBarNamesType, MenuBarResourceChanged);
    UnregisterResourceListener(kMenuBarType, MenuBarResourceChanged);
    fListening[0] = false;
  }
  if (slot == kSlotPictureLibrary && fListening[1]) {
    UnregisterResourceListener(kPictureIndexType, PictureResourceChanged);
    fListening[1] = false;
  }
}

HierList* VObjectsLists::GetTableFieldList(int16_t table) {
  AcquireTableFields();
  return table >= 1 && table <= kObjectListArray ? TableFieldLists[size_t(table - 1)] : nullptr;
}

HierList* VObjectsLists::GetGroupList(int32_t group) {
  AcquireExplorerGroups();
  return group >= 1 && group <= kObjectListArray ? GroupLists[size_t(group - 1)] : nullptr;
}

void VObjectsLists::SetGroupList(HierList** array, HierList* list, int32_t group) {
  if (array && group >= 1 && group <= kObjectListArray) array[group - 1] = list;
}

void VObjectsLists::GetPlugInName(int16_t position, unsigned char* name) const {
  name[0] = 0;
  if (!InUse(kSlotPlugInCommands)) return;
  HierList* list = const_cast<HierList*>(&fSlots[kSlotPlugInCommands].list);
  int16_t at = 1;
  for (HierItem item = list->firstItem; item; item = P(item)->next, ++at)
    if (at == position) {
      // The item's reference is the first plug-in of its name, whose name the array keeps.
      const int32_t first = P(item)->reference;
      const std::string& text = first >= 1 && first <= kObjectListArray ? PlugInNames[size_t(first - 1)] : std::string();
      name[0] = uint8_t(std::min<size_t>(text.size(), 255));
      std::memcpy(name + 1, text.data(), name[0]);
      return;
    }
}

int16_t VObjectsLists::FindPlugInPosition(const unsigned char* name) const {
  if (!InUse(kSlotPlugInCommands)) return 0;
  HierList* list = const_cast<HierList*>(&fSlots[kSlotPlugInCommands].list);
  int16_t at = 1;
  for (HierItem item = list->firstItem; item; item = P(item)->next, ++at) {
    unsigned char text[256];
    GetPlugInName(at, text);
    if (text[0] == name[0] && std::memcmp(text + 1, name + 1, name[0]) == 0) return at;
  }
  return 0;
}

HierList* VObjectsLists::AcquirePlugInThemes(int16_t position) {
  AcquirePlugInCommands();
  unsigned char name[256];
  GetPlugInName(position, name);
  if (name[0] == 0) return nullptr;
  const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
  for (size_t p = 0; p < PlugInNames.size(); ++p)
    if (PlugInNames[p] == wanted) return PlugInThemeLists[p];
  return nullptr;
}

void VObjectsLists::Reattach(int16_t slot, const ViewStates* kept) {
  HierList* list = &fSlots[size_t(slot)].list;
  for (const KeptView& k : kept->views) {
    if (!IsValidHierList(k.view)) continue;
    AttachHierListView(list, k.view);
    RebuildHierListLines(k.view);
  }
}

void VObjectsLists::RebuildList(int16_t slot, bool keepViewState, bool useCurrentItem) {
  if (!InUse(slot)) return;
  HierList* list = &fSlots[size_t(slot)].list;
  MarkHierListViewsChanged(list);
  // Every view is recorded, for its reattachment; what it showed is restored only when asked.
  const ViewStates kept = RecordViews(list, useCurrentItem);
  if (fSlots[size_t(slot)].kindCode == kBuildNothing) return;
  Build(slot);  // the views come off with the old items
  Reattach(slot, &kept);
  if (keepViewState) RestoreViews(list, kept, useCurrentItem);
}

void VObjectsLists::TableChanged(int16_t table, int16_t fieldPosition, bool keepViewState) {
  if (!IsTableFieldsInUse() && !IsTableFormsInUse() && !IsFormMethodsInUse()) return;
  TbHandle descriptor = TableDescriptor(table);
  unsigned char name[256];
  StructureTableName(table, name);
  if (IsTableFieldsInUse() && descriptor) {
    HierList* list = &fSlots[kSlotTableFields].list;
    const ViewStates kept = RecordViews(list, false);
    HierItem item = TableItem(list, descriptor);
    if (fieldPosition == 0 && item) {
      SetHierListItemText(list, item, name);
    } else if (!item) {
      if (ServiceHook<ObjectListServices>::Installed().isObjectAvailable(TbFourCC("FIQ9"), table)) {
        HierItem made = AppendObjectItem(list, name, 0, descriptor, kIconListTable, NextItemNumber(kSlotTableFields), true);
        HierList* fields = NewFieldSubList(*this, descriptor);
        AttachHierListToItem(made, fields);
        if (table >= 1 && table <= kObjectListArray) TableFieldLists[size_t(table - 1)] = fields;
      }
    } else {
      // The table's fields again; the old sub-list goes with its items.
      HierList* old = P(item)->subList;
      HierList* fields = NewFieldSubList(*this, descriptor);
      AttachHierListToItem(item, fields);
      if (old && IsValidHierList(old)) {
        DisposeHierList(old);
        delete old;
      }
      P(item)->itemNumber = NextItemNumber(kSlotTableFields);
      if (table >= 1 && table <= kObjectListArray) TableFieldLists[size_t(table - 1)] = fields;
    }
    SortHierList(list, true);
    MarkHierListViewsChanged(list);
    RestoreViews(list, kept, !keepViewState);
  }
  const bool subtableField = fieldPosition > 0 && descriptor && FieldType(descriptor, fieldPosition) == kFieldSubtable;
  if (fieldPosition == 0 || subtableField) {
    for (int16_t slot : {kSlotTableForms, kSlotFormMethods}) {
      if (!InUse(slot)) continue;
      HierList* list = &fSlots[size_t(slot)].list;
      HierItem item = fieldPosition == 0 && descriptor ? TableItem(list, descriptor) : nullptr;
      if (item) {
        SetHierListItemText(list, item, name);
        SortHierList(list, true);
        MarkHierListViewsChanged(list);
      } else {
        RebuildList(slot, true, false);
      }
    }
  }
  RefreshExplorerGroups();
}

void VObjectsLists::FormsChanged(int16_t table, int16_t formPosition, bool keepViewState, bool useCurrentItem) {
  TbHandle descriptor = TableDescriptor(table);
  for (int16_t slot : {kSlotTableForms, kSlotFormMethods}) {
    if (!InUse(slot) || !descriptor) continue;
    HierList* list = &fSlots[size_t(slot)].list;
    const ViewStates kept = RecordViews(list, useCurrentItem);
    HierItem item = TableItem(list, descriptor);
    if (!item) continue;
    if (formPosition == -1) {
      HierList* old = P(item)->subList;
      AttachHierListToItem(item, NewFormSubList(*this, slot, descriptor));
      if (old && IsValidHierList(old)) {
        DisposeHierList(old);
        delete old;
      }
    } else {
      TbHandle forms = TableFormList(descriptor);
      const TableFormListEntry entry = TableFormAt(forms, formPosition);
      HierList* sub = P(item)->subList;
      if (entry.number != 0 && sub && IsValidHierList(sub))
        for (HierItem form = sub->firstItem; form; form = P(form)->next)
          if (P(form)->reference == entry.number && P(form)->data == descriptor) SetHierListItemText(sub, form, entry.name);
    }
    SortHierList(list, true);
    MarkHierListViewsChanged(list);
    if (keepViewState) RestoreViews(list, kept, useCurrentItem);
  }
  RefreshExplorerGroups();
}

void VObjectsLists::MethodChanged(int16_t methodPosition, bool keepViewState, bool useCurrentItem) {
  if (methodPosition == -1) {
    RebuildList(kSlotProjectMethods, keepViewState, useCurrentItem);
  } else if (IsProjectMethodsInUse()) {
    HierList* list = &fSlots[kSlotProjectMethods].list;
    const ViewStates kept = RecordViews(list, useCurrentItem);
    const ProjectMethodEntry entry = ProjectMethodAt(methodPosition);
    if (HierItem item = entry.number ? GetHierListItemByRef(list, entry.number, true) : nullptr) {
      unsigned char name[32];
      name[0] = uint8_t(std::min<int32_t>(entry.name[0], kLongestMethodName));
      std::memcpy(name + 1, entry.name + 1, name[0]);
      SetHierListItemText(list, item, name);
    }
    SortHierList(list, true);
    MarkHierListViewsChanged(list);
    if (keepViewState) RestoreViews(list, kept, useCurrentItem);
  }
  RefreshExplorerGroups();
  RebuildMethodIndexes(true);
}

void VObjectsLists::RefreshExplorerGroups() {
  if (!IsExplorerGroupsInUse()) return;
  HierList* list = &fSlots[kSlotExplorerGroups].list;
  const ViewStates kept = RecordViews(list, true);
  Build(kSlotExplorerGroups);
  Reattach(kSlotExplorerGroups, &kept);
}

VObjectsLists& ObjectsLists() {
  auto& held = TheDesignMethodsState().objectsLists;
  if (!held) held.reset(new VObjectsLists);
  return *held;
}

void RenewObjectsLists() { TheDesignMethodsState().objectsLists.reset(new VObjectsLists); }

void ObjectsListsDeleter::operator()(VObjectsLists* lists) const { delete lists; }
