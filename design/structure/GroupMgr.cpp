// GroupMgr: the lists of the model own their items; a group's lists only refer to them. A group is
// written whenever a member comes or goes, so that its resource always says what it holds, and a
// notice tells the other designers which group to read again.
#include "design/structure/GroupMgr.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerTrash.h"
#include "design/structure/ExplorerWindow.h"
#include "design/methods/VObjectsLists.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/ToolkitItems.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/MethodLookup.h"
#include "toolbox/streams/FileCodes.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/PStrings.h"

namespace {

// The first word Save and CreateGroup write. LoadMembers steps over a first word of 252 to 254 and
// reads any other first word as the start of an entry.
constexpr int16_t kGroupVersion = 252;
// LoadMembers stops at this word where a kind is expected, so it must never become a kind's code.
constexpr int16_t kEndOfEntries = -1;
// The toolkit's kinds in the order a group lists them: choice lists, menu bars, help tips, filters,
// pictures and style sheets after the tables; string lists and menus after the subgroups.
constexpr std::initializer_list<int16_t> kToolkitKindsBeforeForms = {4, 5, 10, 12, 18, 19};
// Save writes these after the subgroups. They are left out of kToolkitKindsListed, so a group can
// hold such members without the explorer's lists showing them.
constexpr std::initializer_list<int16_t> kToolkitKindsLast = {11, 6};
// Those that have names of their own, in the kinds' order.
constexpr std::initializer_list<int16_t> kToolkitKindsListed = {4, 5, 10, 12, 18, 19};
// Goes into the first word of each notice that SendItemNotice builds.
constexpr int16_t kNoticeKindItems = 6;
constexpr int16_t kTemplateDesignNotice = 132;
// Byte offsets in a notice: the code is one byte at 2, the word takes 4 and 5, the two longs take
// 42 to 45 and 46 to 49. SendItemNotice and HandleDesignNotice must agree on them.
constexpr int32_t kNoticeCodeAt = 2, kNoticeWordAt = 4, kNoticeFirstAt = 42, kNoticeSecondAt = 46;
constexpr int16_t kKindLabels = 437;
constexpr int16_t kTrashLabel = 33;
// The first label names the group that holds the other three, which take the tables, the forms and
// the methods in that order.
constexpr int16_t kDefaultGroupLabels[] = {32, 34, 35, 36};
constexpr int16_t kTrashTexts = 447, kNoGroupItem = 4;

// An item is a pointer to a pointer: one dereference reaches the record itself.
HierListItem* Fields(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

// The vector keeps its pointers until the last item is gone, so nothing run by a destructor here
// may follow them.
void DeleteAll(std::vector<ObjectQ9*>& list) {
  for (ObjectQ9* item : list) delete item;
  list.clear();
}

// Copied byte by byte because a notice field need not be aligned. With reversed set the two bytes
// change places: 0x0102 becomes 0x0201.
int16_t WordAt(const uint8_t* data, int32_t at, bool reversed) {
  uint16_t w = 0;
  std::memcpy(&w, data + at, 2);
  if (reversed) w = uint16_t(w << 8 | w >> 8);
  return int16_t(w);
}
// The four-byte counterpart of WordAt: a 5 sent by a machine of the other byte order arrives as
// 0x05000000 and is turned back to 5.
int32_t LongAt(const uint8_t* data, int32_t at, bool reversed) {
  uint32_t v = 0;
  std::memcpy(&v, data + at, 4);
  if (reversed) v = __builtin_bswap32(v);
  return int32_t(v);
}

// Makes a Pascal string, length byte first. A longer label is cut, so the buffer needs room for
// kLongestObjectName characters and the length byte.
void Label(int16_t item, unsigned char* out) {
  const std::string label = GetKindLabel(item, false);
  out[0] = uint8_t(std::min<size_t>(label.size(), kLongestObjectName));
  std::memcpy(out + 1, label.data(), out[0]);
}

// The table's descriptor number ('FIQ9' id) from the structure head's entry.
int16_t DescriptorNumberOf(int16_t tableIndex) { return TableEntryWord(int16_t(tableIndex + 1), kEntryDescriptorId); }

// Whether the component manager keeps the table of that descriptor number from the lists (asked by the
// table's number, as everywhere else).
bool PrivateTable(int16_t descriptorNumber) {
  ModuleMgr* modules = TheModuleMgr();
  // Without a component manager no table counts as private.
  if (!modules) return false;
  // A group's entry holds a descriptor number while the manager is asked by table number, hence
  // the search: a match at index 2 asks about table 3.
  for (int16_t t = 0; t < StructureTableTotal(); ++t)
    if (DescriptorNumberOf(t) == descriptorNumber) return !modules->IsObjectListed(kStructureDescriptorType, int16_t(t + 1));
  // A descriptor number that no table has is not private, so LoadMembers does not hide a group
  // because of it.
  return false;
}

}  // namespace

// Model lifetime

GroupMgr* TheGroupMgr() { return CurrentExplorerState().groupMgr; }

// Builds the model in the order its parts depend on: tables with their forms, methods, groups,
// components, and the memberships last. Any earlier model is released first.
void BuildGroupMgr(bool skipDefaultGroups) {
  ReleaseGroupMgr();
  auto* mgr = new GroupMgr;
  if (!mgr) return;
  // Set before the filling starts, so code that asks TheGroupMgr() meanwhile gets this model, only
  // partly filled.
  CurrentExplorerState().groupMgr = mgr;
  // Nothing is announced here: the items are read from the structure, not added to it.
  for (int16_t t = 0; t < StructureTableTotal(); ++t) mgr->AddTable(t, false);
  if (TbHandle list = Get1PseudoResource(kMethodListType, 0)) {
    // The division drops an incomplete entry at the end of the list.
    const int32_t count = TbGetHandleSize(list) / kMethodEntrySize;
    for (int32_t i = 0; i < count; ++i) {
      int16_t number = 0;
      // The number stands 32 bytes into each entry. The handle is dereferenced anew on each pass,
      // since AddMethod runs in between.
      std::memcpy(&number, *list + i * kMethodEntrySize + 32, 2);
      mgr->AddMethod(int16_t(i), number, false);
    }
  }
  // Group number 0 is the trash. A structure without one gets it now, before the groups are
  // counted, and LoadGroup then finds the trash already there and leaves it.
  if (!Get1PseudoResource(kGroupType, 0)) {
    unsigned char name[32];
    const std::string label = GetKindLabel(kTrashLabel, true);
    name[0] = uint8_t(std::min<size_t>(label.size(), kLongestObjectName));
    std::memcpy(name + 1, label.data(), name[0]);
    mgr->CreateGroup(name, false, 0);
  }
  const int16_t groups = CountPseudoResources(kGroupType, true);
  for (int16_t i = 1; i <= groups; ++i) {
    TbHandle h = GetIndPseudoResource(kGroupType, i, true);
    int16_t id = 0;
    TbTypeCode type = 0;
    // A resource that can't be had or identified is passed over, and the others are still loaded.
    if (!h || !GetPseudoResourceInfo(h, &id, &type)) continue;
    unsigned char name[256] = {0};
    GetPseudoResourceName(kGroupType, id, name);
    mgr->LoadGroup(id, name);
  }
  // The components and their groups, each read from its own type; a component's data may be missing.
  for (TbTypeCode type : {kModuleType, kModuleGroupType}) {
    const int16_t count = CountPseudoResources(type, true);
    for (int16_t i = 1; i <= count; ++i) {
      TbHandle h = GetIndPseudoResource(type, i, true);
      int16_t id = 0;
      TbTypeCode found = 0;
      // The look-up takes the type as well, since a component and an ordinary group may carry the
      // same number. One already in the model is not made twice.
      if (!h || !GetPseudoResourceInfo(h, &id, &found) || mgr->FindGroup(id, type)) continue;
      unsigned char name[256] = {0};
      GetPseudoResourceName(type, id, name);
      const bool data = Get1PseudoResource(kModuleDataType, id) != nullptr;
      ObjectQ9Group* component = type == kModuleType ? new ObjectQ9Module(mgr, name, id, data)
                                                     : new ObjectQ9ModuleGroup(mgr, name, id, data);
      // Components share fGroups with the ordinary groups, which is why code that walks that list
      // tests IsInComponent.
      if (component) AddSorted(mgr->fGroups, component);
    }
  }
  // Waits until every group and component has its item: a group read earlier could not link a
  // subgroup that comes later in the count.
  mgr->LoadAllMembers();
  // The trash is not in fGroups, so it does not count as a group here, but a loaded component does
  // and keeps the default groups from being made.
  if (!skipDefaultGroups && mgr->GetKindList(kItemGroup)->empty()) mgr->CreateDefaultGroups();
}

void ReleaseGroupMgr() {
  // The state still points to the manager while its destructor runs, and is cleared only
  // afterwards. Deleting null does nothing, so this may be called without a model.
  delete CurrentExplorerState().groupMgr;
  CurrentExplorerState().groupMgr = nullptr;
}

GroupMgr::~GroupMgr() {
  // The lists are not filled again: the items' deletions have no lines to tell.
  fLists.clear();
  // Forgotten together with fLists, as ForgetLines walks this list too.
  fTrashList = nullptr;
  DeleteAll(fTables);
  DeleteAll(fForms);
  DeleteAll(fMethods);
  DeleteAll(fGroups);
  // Deleted by itself because it is not a member of fGroups.
  delete fTrash;
}

// Look-ups

std::vector<ObjectQ9*>* GroupMgr::GetKindList(int16_t kind) {
  // Forms and subforms share one list. Kinds without a list of their own, the toolkit's among
  // them, give null, so callers have to test the result.
  switch (kind) {
    case kItemTable: return &fTables;
    case kItemForm:
    case kItemSubForm: return &fForms;
    case kItemMethod: return &fMethods;
    case kItemGroup: return &fGroups;
    default: return nullptr;
  }
}

int32_t GroupMgr::CountOfKind(int16_t kind) {
  // A kind without a list counts as 0. Asking for forms or for subforms gives the same total, that
  // of both together.
  std::vector<ObjectQ9*>* list = GetKindList(kind);
  return list ? int32_t(list->size()) : 0;
}

ObjectQ9* GroupMgr::FindByKindAndId(int16_t kind, int32_t number) {
  // The trash has number 0 and is not in fGroups, so the search below would miss it.
  if (kind == kItemGroup && number == 0) return fTrash;
  std::vector<ObjectQ9*>* list = GetKindList(kind);
  if (!list) return nullptr;
  // Groups by their '#GRP' number: components and their groups have numbers of their own types.
  if (kind == kItemGroup) return FindGroup(number, kGroupType);
  for (ObjectQ9* item : *list) {
    // A table is sought by its table number, not by the descriptor number that Number() gives and
    // groups store: the table of index 2 is found with 3.
    const int32_t id = kind == kItemTable ? static_cast<ObjectQ9Table*>(item)->TableIndex() + 1 : item->Number();
    if (id == number) return item;
  }
  return nullptr;
}

ObjectQ9Group* GroupMgr::FindGroup(int32_t number, TbTypeCode type) {
  if (type == kGroupType && number == 0) return fTrash;
  // Number and type must both match: a component numbered 5 is not the answer for ordinary group
  // 5.
  for (ObjectQ9* item : fGroups) {
    auto* group = static_cast<ObjectQ9Group*>(item);
    if (group->Number() == number && group->GetResourceType() == type) return group;
  }
  return nullptr;
}

ObjectQ9* GroupMgr::FindByName(int16_t kind, const unsigned char* name) {
  std::vector<ObjectQ9*>* list = GetKindList(kind);
  if (!list) return nullptr;
  // The first match in the list's order wins. The trash is not in the group list, so its name is
  // not found here, while the names of components are.
  for (ObjectQ9* item : *list)
    if (CompareNames(item->GetNamePtr(), name) == 0) return item;
  return nullptr;
}

// Groups

void GroupMgr::MakeUniqueGroupName(unsigned char* name) {
  unsigned char base[32];
  // Each try starts from the name as it came, so "Sales" gives "Sales_1" and then "Sales_2", not
  // "Sales_1_2". The name may have at most 31 characters, as the copy has 32 bytes.
  std::memcpy(base, name, size_t(name[0]) + 1);
  for (int32_t n = 1; FindByName(kItemGroup, name); ++n) {
    const std::string made =
        std::string(reinterpret_cast<const char*>(base + 1), base[0]) + "_" + std::to_string(n);
    name[0] = uint8_t(std::min<size_t>(made.size(), kLongestObjectName));
    std::memcpy(name + 1, made.data(), name[0]);
  }
}

// The number chooses what is made: -1 draws a free one, 0 makes the trash, any other is used as
// given. The name buffer may be changed to a unique name, which the caller then sees.
ObjectQ9Group* GroupMgr::CreateGroup(unsigned char* name, bool refresh, int32_t number) {
  // The contents of a group without members: version and end mark, four bytes.
  const int16_t words[2] = {kGroupVersion, kEndOfEntries};
  if (number == -1) number = UniquePseudoResourceID(kGroupType);
  if (number != 0) MakeUniqueGroupName(name);
  // The resource comes first. When it can't be added, null is returned and the model has no new
  // item.
  if (!AddNewPseudoResource(words, sizeof words, kGroupType, int16_t(number))) return nullptr;
  SetPseudoResourceName(kGroupType, int16_t(number), name);
  ObjectQ9Group* group = nullptr;
  if (number == 0) {
    // The trash is replaced, not added: the old item goes and the new one is kept in fTrash,
    // outside fGroups.
    delete fTrash;
    group = fTrash = new ObjectQ9Trash(this, name);
    SyncFormTrashBits();
  } else if ((group = new ObjectQ9Group(this, name, number))) {
    AddSorted(fGroups, group);
  }
  // Sent once the resource has its name, because the receiver reads the name by this number. The
  // trash is not announced.
  if (group && number != 0) SendItemNotice(kNoticeGroupCreated, 0, number, 0);
  if (refresh) RefreshLists();
  return group;
}

// Makes the item without its members, which LoadMembers links later. A number the model already
// holds is ignored, so a repeated notice does no harm.
void GroupMgr::LoadGroup(int16_t number, const unsigned char* name) {
  if (number == 0) {
    if (!fTrash) fTrash = new ObjectQ9Trash(this, name);
    return;
  }
  if (FindByKindAndId(kItemGroup, number)) return;
  if (auto* group = new ObjectQ9Group(this, name, number)) AddSorted(fGroups, group);
}

void GroupMgr::LoadAllMembers() {
  const std::vector<ObjectQ9*> groups = fGroups;
  // Ordinary groups go before the trash. LoadMembers skips an item that already has a parent, so
  // one named by both a group and the trash stays with the group.
  for (ObjectQ9* group : groups) static_cast<ObjectQ9Group*>(group)->LoadMembers(false);
  // Loaded with the trash flag, which marks each member it links as being in the trash.
  if (fTrash) fTrash->LoadMembers(true);
}

// Makes four groups, puts three of them into the first, and spreads the items that are not in the
// trash over those three by kind.
void GroupMgr::CreateDefaultGroups() {
  ObjectQ9Group* made[4] = {};
  for (int i = 0; i < 4; ++i) {
    unsigned char name[32];
    Label(kDefaultGroupLabels[i], name);
    made[i] = CreateGroup(name, false, -1);
    // A failure stops the whole step. Groups made before it stay, without items.
    if (!made[i]) return;
  }
  for (int i = 1; i < 4; ++i) MoveToGroup(made[i], made[0], false, false);
  for (auto [kind, group] : {std::pair{kItemTable, made[1]}, {kItemForm, made[2]}, {kItemMethod, made[3]}}) {
    // Moves work on a copy of the list, so the walk does not depend on what moving an item does to
    // the model.
    const std::vector<ObjectQ9*> items = *GetKindList(kind);
    for (ObjectQ9* item : items)
      if (!item->InTrash()) MoveToGroup(item, group, false, false);
  }
}

// The flags gather what FlushRefresh has to rebuild. A table counts for the forms too; a group
// sets none, so moving a group alone gives FlushRefresh nothing to do.
void GroupMgr::SetChangeFlags(int16_t kind) {
  if (kind == kItemTable) tablesChanged = formsChanged = true;
  if (kind == kItemMethod) methodsChanged = true;
  if (IsFormKind(kind)) formsChanged = true;
}

// Returns 1 when the item was moved and 0 when it was refused. The steps are ordered: out of the
// trash, the test, out of the old group, into the new one, then saved.
int16_t GroupMgr::MoveToGroup(ObjectQ9* item, ObjectQ9Group* group, bool refresh, bool force) {
  if (!item || !group) return 0;
  if (item->InTrash()) {
    // An item in the trash must lose its mark before it can join another group. If that fails it
    // stays where it was.
    if (!item->SetInTrash(false, true)) return 0;
    SetChangeFlags(item->GetKind());
  }
  // Force skips this question, but not the possible failure of SetInTrash further down.
  if (group == fTrash && !force && !item->CanMoveToTrash()) {
    TbSysBeep(5);
    return 0;
  }
  // An item has one parent at most, so it leaves the old group before the new one takes it.
  if (item->parent) item->parent->RemoveMember(item);
  if (group == fTrash) {
    if (!item->SetInTrash(true, true)) return 0;
    SetChangeFlags(item->GetKind());
  }
  group->AddMember(item);
  // Writes the new member into the group's resource and, for an ordinary group, tells the other
  // clients to read it again.
  group->Save();
  // With refresh off the change flags stay set, so a caller moving many items can refresh once at
  // the end.
  if (refresh) {
    RefreshLists();
    FlushRefresh();
  }
  return 1;
}

bool GroupMgr::TakeOutOfGroup(ObjectQ9* item, bool refresh) {
  // Toolkit objects are refused: they belong to their group and no list of the model holds them,
  // so outside it nothing would refer to them.
  if (!item || IsToolkitKind(item->GetKind())) return false;
  if (item->InTrash()) {
    if (!item->SetInTrash(false, true)) return false;
    SetChangeFlags(item->GetKind());
  }
  // Without a parent the item appears at the top level the next time the lists are filled.
  if (item->parent) item->parent->RemoveMember(item);
  if (refresh) {
    RefreshLists();
    FlushRefresh();
  }
  return true;
}

ObjectQ9Group* GroupMgr::GetCurrentGroup(int16_t kind) {
  // Tables, methods and forms each have a current group, where the Add methods put a new object.
  // Null means that it stays outside any group.
  switch (kind) {
    case kItemTable: return fCurrentTableGroup;
    case kItemMethod: return fCurrentMethodGroup;
    case kItemForm:
    case kItemSubForm: return fCurrentFormGroup;
    default: return fCurrentGroup;
  }
}

void GroupMgr::SetCurrentGroup(ObjectQ9* object, int16_t kind) {
  ObjectQ9Group* group = nullptr;
  // A group stands for itself and any other object for the group it is in. A null object, or one
  // outside any group, clears the current group.
  if (object) group = object->GetKind() == kItemGroup ? static_cast<ObjectQ9Group*>(object) : object->parent;
  switch (kind) {
    case kItemTable: fCurrentTableGroup = group; break;
    case kItemMethod: fCurrentMethodGroup = group; break;
    case kItemForm:
    case kItemSubForm: fCurrentFormGroup = group; break;
    default: fCurrentGroup = group; break;
  }
}

// The groups in the popup's order: top-level groups outside the trash, each followed by its subgroups.
static void WalkGroups(const std::vector<ObjectQ9*>& groups, bool topLevel, int32_t depth,
                       const std::function<void(ObjectQ9Group*, int32_t)>& visit) {
  // A skipped group takes its whole subtree with it. The popup, the menu and GroupAtMenuPosition
  // all use this walk, so a position means the same group in each as long as the model does not
  // change.
  for (ObjectQ9* item : groups) {
    auto* group = static_cast<ObjectQ9Group*>(item);
    if (group->IsHiddenFromLists() || group->InTrash() || group->IsInComponent() || (topLevel && group->parent))
      continue;
    visit(group, depth);
    WalkGroups(*group->GetKindList(kItemGroup), false, depth + 1, visit);
  }
}

void GroupMgr::FillGroupArray(std::vector<std::string>* lines, int16_t kind, int16_t* selected) {
  unsigned char none[256];
  GetIndexedString(none, kTrashTexts, kNoGroupItem);
  // The first line stands for no group and is selected until the walk meets the current group. The
  // built-in word is used when the string comes back empty.
  lines->assign(1, none[0] ? std::string(reinterpret_cast<const char*>(none + 1), none[0]) : "None");
  *selected = 1;
  ObjectQ9Group* current = GetCurrentGroup(kind);
  WalkGroups(fGroups, true, 0, [&](ObjectQ9Group* group, int32_t depth) {
    unsigned char name[256];
    group->GetName(name);
    std::string line;
    // Three spaces for each level: a group two levels down is indented by six.
    for (int32_t i = 0; i < depth; ++i) line += "   ";
    lines->push_back(line + std::string(reinterpret_cast<const char*>(name + 1), name[0]));
    // Taken after the line is added, so the size is its position from 1. The first group is at 2,
    // behind the line for no group.
    if (group == current) *selected = int16_t(lines->size());
  });
}

// The menu must arrive empty, as item 1 is taken to be the line for no group. With three groups,
// items 2 to 4 are groups and 5 is the trash; the returned 3 lets the caller tell them apart.
int16_t GroupMgr::FillGroupMenu(TbMenuHandle menu, ObjectQ9* moving) {
  unsigned char text[256];
  GetIndexedString(text, kTrashTexts, kNoGroupItem);
  // Five bytes: the length 4 and the four letters.
  if (text[0] == 0) std::memcpy(text, "\x04None", 5);
  TbAppendMenuItem(menu, text);
  // A toolkit object exists in the explorer only inside a group.
  if (!moving || !moving->parent || moving->parent == fTrash || IsToolkitKind(moving->GetKind()))
    TbDisableMenuItem(menu, 1);
  int16_t groups = 0;
  WalkGroups(fGroups, true, 0, [&](ObjectQ9Group* group, int32_t depth) {
    unsigned char name[256];
    group->GetName(name);
    std::string line(size_t(depth) * 3, ' ');
    line += std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    ToPString(line, text);
    TbAppendMenuItem(menu, text);
    ++groups;
    // The item just appended is the last one, so the count is its position.
    if (!moving || !moving->CanMoveInto(group)) TbDisableMenuItem(menu, TbCountMenuItems(menu));
  });
  if (fTrash) {
    fTrash->GetName(text);
    TbAppendMenuItem(menu, text);
    // The trash has its own test, CanMoveToTrash, the same one MoveToGroup makes, so a refused
    // move is already disabled in the menu.
    if (!moving || !moving->CanMoveToTrash()) TbDisableMenuItem(menu, TbCountMenuItems(menu));
  }
  return groups;
}

// Counts groups alone, from 1, so menu item 2 is position 1. A position outside the range gives
// null. The walk can't be stopped, so it runs on after the match.
ObjectQ9Group* GroupMgr::GroupAtMenuPosition(int16_t position) {
  ObjectQ9Group* found = nullptr;
  int32_t at = 0;
  WalkGroups(fGroups, true, 0, [&](ObjectQ9Group* group, int32_t) {
    if (++at == position) found = group;
  });
  return found;
}

void GroupMgr::SetCurrentGroupFromMenu(int16_t position, int16_t kind) {
  // A position of 0 or less means no group and clears the current one.
  SetCurrentGroup(position > 0 ? GroupAtMenuPosition(position) : nullptr, kind);
}

// Objects added and removed

void GroupMgr::AddTable(int16_t tableIndex, bool notify) {
  // A table its component keeps private has no item (asked by its number, as everywhere else).
  if (ModuleMgr* modules = TheModuleMgr();
      modules && !modules->IsObjectListed(kStructureDescriptorType, int16_t(tableIndex + 1)))
    return;
  auto* table = new ObjectQ9Table(tableIndex, DescriptorNumberOf(tableIndex));
  if (!table) return;
  // The table's item goes in before its forms and subforms are added.
  AddSorted(fTables, table);
  const int16_t forms = TableFormCount(TableFormList(TableDescriptor(int16_t(tableIndex + 1))));
  // These go unannounced, as the table's own notice makes the receiver add the table's forms with
  // it.
  for (int16_t f = 0; f < forms; ++f) AddForm(tableIndex, f, false);
  // The forms of its subtables, through each subtable field whose subtable exists.
  TbHandle descriptor = TableDescriptor(int16_t(tableIndex + 1));
  for (int16_t field = 1; field <= DescriptorFieldCount(descriptor); ++field) {
    if (FieldType(descriptor, field) != kFieldSubtable) continue;
    TbHandle subtable = DescriptorSubtable(descriptor, field);
    // The subtable's descriptor may not be attached to the field, in which case it is fetched by
    // its number. A field whose subtable can't be found adds no forms.
    if (!subtable) subtable = GetSubtableDescriptor(DescriptorSubtableNumber(descriptor, field));
    if (!subtable) continue;
    const int16_t subforms = TableFormCount(TableFormList(subtable));
    // Fields count from 1 in the descriptor and from 0 in a subform's item: field 4 is passed as
    // 3.
    for (int16_t f = 0; f < subforms; ++f) AddSubForm(tableIndex, int16_t(field - 1), f, false);
  }
  tablesChanged = true;
  // The word carries the number of the current group, or -1 when there is none.
  if (notify) SendItemNotice(kNoticeTableAdded, fCurrentTableGroup ? int16_t(fCurrentTableGroup->Number()) : -1,
                             tableIndex, 0);
  // Moved after the notice on purpose: saving the group makes the other clients read it again, and
  // they can link only a table they already hold.
  if (fCurrentTableGroup) MoveToGroup(table, fCurrentTableGroup, true, false);
}

void GroupMgr::AddForm(int16_t tableIndex, int16_t formIndex, bool notify) {
  if (tableIndex < 0) return;
  // The item is made before it is tested, because its number is learned only from the item.
  auto* form = new ObjectQ9Form(tableIndex, formIndex);
  if (!form) return;
  // A form the model holds already (its own notice come back, a second notice) is listed once; a form
  // its component keeps private not at all.
  ModuleMgr* modules = TheModuleMgr();
  // Number 0 means there is no such form. The search covers subforms as well, since both kinds
  // share one list.
  if (form->Number() == 0 || FindByKindAndId(kItemForm, form->Number()) ||
      (modules && !modules->IsObjectListed(kTypeForm, int16_t(form->Number())))) {
    // Not yet in any list and without lines, so it can simply be deleted.
    delete form;
    return;
  }
  AddSorted(fForms, form);
  formsChanged = true;
  if (notify) SendItemNotice(kNoticeFormAdded, fCurrentFormGroup ? int16_t(fCurrentFormGroup->Number()) : -1,
                             tableIndex, formIndex);
  // As for tables, the notice goes first, so that receivers hold the form when they read the group
  // again.
  if (fCurrentFormGroup) MoveToGroup(form, fCurrentFormGroup, true, false);
}

void GroupMgr::AddSubForm(int16_t tableIndex, int16_t fieldIndex, int16_t formIndex, bool notify) {
  if (tableIndex < 0) return;
  auto* form = new ObjectQ9SubForm(tableIndex, fieldIndex, formIndex);
  if (!form) return;
  ModuleMgr* modules = TheModuleMgr();
  if (form->Number() == 0 || FindByKindAndId(kItemForm, form->Number()) ||
      (modules && !modules->IsObjectListed(kTypeForm, int16_t(form->Number())))) {
    delete form;
    return;
  }
  AddSorted(fForms, form);
  formsChanged = true;
  // Names the subtable and not the single form. The receiver runs AddSubFormsOf, which offers all
  // forms of that subtable and keeps those it lacks.
  if (notify) SendItemNotice(kNoticeSubFormAdded, fCurrentFormGroup ? int16_t(fCurrentFormGroup->Number()) : -1,
                             form->SubtableNumber(), 0);
  if (fCurrentFormGroup) MoveToGroup(form, fCurrentFormGroup, true, false);
}

void GroupMgr::AddSubFormsOf(int16_t subtableNumber) {
  if (subtableNumber <= 0) return;
  // Any table may have a field that uses this subtable, so every field of every table is looked
  // at.
  for (int16_t t = 0; t < StructureTableTotal(); ++t) {
    TbHandle descriptor = TableDescriptor(int16_t(t + 1));
    for (int16_t field = 1; field <= DescriptorFieldCount(descriptor); ++field) {
      if (FieldType(descriptor, field) != kFieldSubtable || DescriptorSubtableNumber(descriptor, field) != subtableNumber)
        continue;
      TbHandle subtable = DescriptorSubtable(descriptor, field);
      if (!subtable) subtable = GetSubtableDescriptor(subtableNumber);
      const int16_t forms = TableFormCount(TableFormList(subtable));
      // Forms already in the model are turned away in AddSubForm by their number, so calling this
      // again adds nothing twice.
      for (int16_t f = 0; f < forms; ++f) AddSubForm(t, int16_t(field - 1), f, false);
    }
  }
}

// Does not test whether the method is already in the model; callers that may meet a known one
// check first.
void GroupMgr::AddMethod(int16_t listIndex, int16_t methodNumber, bool notify) {
  auto* method = new ObjectQ9Method(listIndex, methodNumber);
  if (!method) return;
  AddSorted(fMethods, method);
  methodsChanged = true;
  // Carries the place in the method list and the number. The receiver looks the number up in its
  // own list before it adds the method.
  if (notify) SendItemNotice(kNoticeMethodAdded, fCurrentMethodGroup ? int16_t(fCurrentMethodGroup->Number()) : -1,
                             listIndex, methodNumber);
  if (fCurrentMethodGroup) MoveToGroup(method, fCurrentMethodGroup, true, false);
}

void GroupMgr::RemoveMethod(int16_t methodNumber) {
  ObjectQ9* gone = FindByKindAndId(kItemMethod, methodNumber);
  // A method removed from the list shifts the places of those behind it, so the others look up
  // theirs again, even when the removed one has no item here.
  for (ObjectQ9* item : fMethods)
    if (item != gone) static_cast<ObjectQ9Method*>(item)->FindListIndex();
  if (!gone) return;
  if (gone->parent) gone->parent->RemoveMember(gone);
  RemoveFromList(fMethods, gone);
  // Must come before the deletion: lines and current groups hold plain pointers to the item.
  ForgetLines(gone);
  delete gone;
  methodsChanged = true;
}

void GroupMgr::RenameMethodById(int16_t methodNumber, const unsigned char* name) {
  if (ObjectQ9* item = FindByKindAndId(kItemMethod, methodNumber)) item->Rename(name);
  methodsChanged = true;
}

void GroupMgr::RenameFormById(int16_t formNumber, const unsigned char* name) {
  if (ObjectQ9* item = FindByKindAndId(kItemForm, formNumber)) {
    item->Rename(name, true);
    formsChanged = true;
  }
}

void GroupMgr::RenameTableItem(int16_t tableIndex, const unsigned char* name) {
  if (ObjectQ9* item = FindByKindAndId(kItemTable, tableIndex + 1)) item->Rename(name);
  // The table's forms renew their names along with it.
  for (ObjectQ9* form : fForms)
    if (static_cast<ObjectQ9Form*>(form)->TableIndex() == tableIndex) form->RefreshName();
  // Both flags are set; FlushRefresh treats either one as a change to the tables.
  tableNamesChanged = tablesChanged = true;
}

// Lists

int32_t FillHierListFromItems(std::vector<ObjectQ9*>& items, HierList* list, bool topLevelOnly,
                              HierItem under) {
  // Counts the items looked at, the skipped ones included, so the result is not the number of
  // lines made.
  int32_t looked = 0;
  for (ObjectQ9* item : items) {
    ++looked;
    // On the top level an item with a parent is left out here, because it is listed beneath its
    // group.
    if (item->IsHiddenFromLists() || (topLevelOnly && item->parent)) continue;
    // A method in the trash that the method list no longer has gets no line.
    if (item->GetKind() == kItemMethod && item->InTrash() && static_cast<ObjectQ9Method*>(item)->FindListIndex() < 0)
      continue;
    const unsigned char* name = item->GetNamePtr();
    if (name[0] == 0) continue;
    HierItem line = under ? AppendHierListChild(list, under, name, item->GetIcon())
                          : AppendHierListTopItem(list, name, item->GetIcon());
    if (!line) return looked;
    HierListItem* f = Fields(line);
    // A bare pointer to the model's item, read back by ItemOfHierLine. ForgetLines clears it
    // before the item is deleted.
    f->data = item;
    f->icon = item->GetIcon();
    f->enterable = item->IsRenamable() ? 1 : 0;
    f->style = item->stateB;
    if (item->GetKind() == kItemGroup) {
      auto* group = static_cast<ObjectQ9Group*>(item);
      // The recursion asks for all members: each has this group as its parent, and the top-level
      // test would drop them.
      for (int16_t kind : {kItemTable, kItemForm, kItemMethod, kItemGroup})
        FillHierListFromItems(*group->GetKindList(kind), list, false, line);
      // The toolkit's objects the group holds follow, so that a designer sees all it holds.
      for (int16_t kind : kToolkitKindsListed) FillHierListFromItems(*group->GetKindList(kind), list, false, line);
      // Set once the children are in place, from the state that SaveExpandedState stored before
      // the list was cleared.
      SetHierListItemExpanded(line, list, (item->stateA & kStateExpanded) != 0);
    }
  }
  return looked;
}

int32_t FillHierListFromItems(std::vector<ObjectQ9*>& items, HierList* list, bool topLevelOnly) {
  return FillHierListFromItems(items, list, topLevelOnly, nullptr);
}

ObjectQ9* ItemOfHierLine(HierList* list, int32_t line) {
  // The line numbers are brought up to date before one is looked up. The result is null for a line
  // that does not exist or whose item was forgotten.
  UpdateHierListLines(list);
  HierItem item = GetHierListLineItem(list, line);
  return item ? static_cast<ObjectQ9*>(Fields(item)->data) : nullptr;
}

bool GroupMgr::IsObjectAvailable(TbTypeCode type, int32_t number) {
  GroupMgr* manager = TheGroupMgr();
  if (!manager) return true;
  // Any type other than the two named is taken for a form. For a table the number is the table
  // number, from 1, as FindByKindAndId expects.
  const int16_t kind = type == TbFourCC("FIQ9") ? kItemTable : type == TbFourCC("CCQ9") ? kItemMethod : kItemForm;
  ObjectQ9* item = manager->FindByKindAndId(kind, number);
  // Being in the trash is what makes an object unavailable. One the model does not know, like any
  // object when there is no model, counts as available.
  return !item || !item->InTrash();
}

namespace {

// The members of one level (a group's, or the top level's) as items of the design-object lists.
void AppendObjectItems(HierList* list, const std::vector<std::vector<ObjectQ9*>*>& kinds, bool topLevelOnly,
                       int32_t* counter, HierList** groupLists, int depth) {
  for (std::vector<ObjectQ9*>* items : kinds) {
    for (ObjectQ9* item : *items) {
      if (item->InTrash() || item->IsHiddenFromLists() || (topLevelOnly && item->parent)) continue;
      const unsigned char* name = item->GetNamePtr();
      if (name[0] == 0) continue;
      // One counter runs through all levels, so no two lines share a number: if a group is 5, its
      // first listed member is 6. Skipped items use none.
      const int32_t number = ++*counter;
      switch (item->GetKind()) {
        case kItemTable: {
          const int16_t table = int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1);
          TbHandle descriptor = TableDescriptor(table);
          HierItem line = AppendObjectItem(list, name, 0, descriptor, kIconTable, number, item->IsRenamable());
          if (line && descriptor) AttachHierListToItem(line, NewFieldSubList(ObjectsLists(), descriptor));
          break;
        }
        case kItemForm:
        case kItemSubForm: {
          auto* form = static_cast<ObjectQ9Form*>(item);
          TbHandle descriptor = TableDescriptor(int16_t(form->TableIndex() + 1));
          // The form list is read by position from 1, while the item keeps its index from 0.
          const TableFormListEntry entry = TableFormAt(form->FormList(), int16_t(form->FormIndex() + 1));
          AppendObjectItem(list, name, entry.number, descriptor, item->GetIcon(), number, item->IsRenamable());
          break;
        }
        case kItemMethod:
          AppendObjectItem(list, name, item->Number(), nullptr, item->GetIcon(), number, item->IsRenamable());
          break;
        case kItemGroup: {
          auto* group = static_cast<ObjectQ9Group*>(item);
          HierItem line = AppendObjectItem(list, name, group->Number(), reinterpret_cast<void*>(intptr_t(group->Number())),
                                           kIconGroup, number, item->IsRenamable());
          // Groups nested too deep keep their line but get no list beneath it. This also ends the
          // recursion should groups contain one another.
          if (!line || depth > 16) break;
          auto* sub = new HierList{};
          InitHierList(sub, false, kObjectListTextLimit);
          sub->displayMode = 1;
          // The sublist is complete before it is hung on its line. Members are taken whatever
          // their parent, and the shared counter goes on through them.
          AppendObjectItems(sub, {group->GetKindList(kItemTable), group->GetKindList(kItemForm),
                                  group->GetKindList(kItemMethod), group->GetKindList(kItemGroup)},
                            false, counter, groupLists, depth + 1);
          AttachHierListToItem(line, sub);
          // Records the sublist under the group's number, so that it can be reached by group.
          VObjectsLists::SetGroupList(groupLists, sub, group->Number());
          break;
        }
        default:
          break;
      }
    }
  }
}

}  // namespace

void GroupMgr::BuildObjectsHierList(HierList* list, int32_t* itemCounter, HierList** groupLists) {
  if (!IsValidHierList(list)) return;
  std::vector<ObjectQ9*> groups;
  // Components are left out here; items in the trash are dropped further down, in
  // AppendObjectItems.
  for (ObjectQ9* group : fGroups)
    if (!group->IsInComponent()) groups.push_back(group);
  AppendObjectItems(list, {&fTables, &fForms, &fMethods, &groups}, true, itemCounter, groupLists, 0);
}

void GroupMgr::FillTopLevelList(HierList* list) {
  if (!IsValidHierList(list)) return;
  // Lines are made anew each time, so the expanded state must be saved before this is called, as
  // RefreshLists does.
  ClearHierList(list);
  for (int16_t kind : {kItemTable, kItemForm, kItemMethod, kItemGroup}) {
    std::vector<ObjectQ9*> outside;
    // The components have a page of their own.
    for (ObjectQ9* item : *GetKindList(kind))
      if (!item->InTrash() && !(kind == kItemGroup && item->IsInComponent())) outside.push_back(item);
    // Filled kind by kind, which puts the tables first, then forms, methods and groups, each in
    // its own sorted order.
    FillHierListFromItems(outside, list, true);
  }
  MarkHierListChanged(list);
}

void GroupMgr::FillComponentList(HierList* list) {
  // Unlike the top-level and trash fillers, this one does not clear the list, so its lines are
  // added to whatever is there.
  if (!IsValidHierList(list)) return;
  int32_t counter = 0;
  for (ObjectQ9* item : fGroups) {
    if (!item->IsInComponent() || item->parent) continue;
    const unsigned char* name = item->GetNamePtr();
    if (name[0] == 0) continue;
    HierItem line = AppendHierListTopItem(list, name, kIconComponent);
    if (!line) return;
    HierListItem* f = Fields(line);
    // References count the components that got a line, from 1; one without a name takes no number.
    f->reference = ++counter;
    f->data = item;
    f->icon = kIconComponent;
    f->enterable = 0;
    // Its groups, which no other list shows, with their members beneath.
    for (ObjectQ9* sub : *static_cast<ObjectQ9Group*>(item)->GetKindList(kItemGroup)) {
      const unsigned char* subName = sub->GetNamePtr();
      if (subName[0] == 0) continue;
      HierItem subLine = AppendHierListChild(list, line, subName, sub->GetIcon());
      if (!subLine) return;
      Fields(subLine)->data = sub;
      Fields(subLine)->icon = sub->GetIcon();
      auto* group = static_cast<ObjectQ9Group*>(sub);
      for (int16_t kind : {kItemTable, kItemForm, kItemMethod, kItemGroup})
        FillHierListFromItems(*group->GetKindList(kind), list, false, subLine);
      for (int16_t kind : kToolkitKindsListed) FillHierListFromItems(*group->GetKindList(kind), list, false, subLine);
    }
  }
  MarkHierListChanged(list);
}

void GroupMgr::FillTrashList(HierList* list) {
  if (!IsValidHierList(list)) return;
  ClearHierList(list);
  // Members are asked for whatever their parent, since for these items the parent is the trash
  // itself.
  if (fTrash)
    for (int16_t kind : {kItemTable, kItemForm, kItemMethod, kItemGroup})
      FillHierListFromItems(*fTrash->GetKindList(kind), list, false);
  MarkHierListChanged(list);
}

void GroupMgr::RegisterList(HierList* list) {
  // Registering a list again does not enter it twice, but does fill it again. The pointer is not
  // owned, so a list must be unregistered before it goes away.
  if (std::find(fLists.begin(), fLists.end(), list) == fLists.end()) fLists.push_back(list);
  FillTopLevelList(list);
}

void GroupMgr::UnregisterList(HierList* list) {
  fLists.erase(std::remove(fLists.begin(), fLists.end(), list), fLists.end());
  if (fTrashList == list) fTrashList = nullptr;
}

void GroupMgr::SaveExpandedState(HierList* list) {
  if (!IsValidHierList(list)) return;
  // A stack of pending lines takes the place of recursion, so deep nesting costs no call depth.
  // Lines under collapsed groups are visited too.
  std::vector<HierItem> pending;
  for (HierItem item = list->firstItem; item; item = Fields(item)->next) pending.push_back(item);
  while (!pending.empty()) {
    HierItem item = pending.back();
    pending.pop_back();
    auto* object = static_cast<ObjectQ9*>(Fields(item)->data);
    if (object && object->GetKind() == kItemGroup) {
      // The state is kept in the group and not in the line, so it outlives the clearing. For a
      // group shown in several lists, the one saved last decides.
      if (IsHierListItemExpanded(item, list)) object->stateA |= kStateExpanded;
      else object->stateA &= uint8_t(~kStateExpanded);
    }
    for (HierItem child = Fields(item)->firstChild; child; child = Fields(child)->next) pending.push_back(child);
  }
}

// To be called before an item is deleted: it removes the current-group pointers and line data that
// would otherwise point to freed memory.
void GroupMgr::ForgetLines(const ObjectQ9* item) {
  for (ObjectQ9Group** current : {&fCurrentGroup, &fCurrentTableGroup, &fCurrentMethodGroup, &fCurrentFormGroup})
    if (*current == item) *current = nullptr;
  // The trash list is kept apart from fLists, so it joins a copy for this walk.
  std::vector<HierList*> lists = fLists;
  if (fTrashList) lists.push_back(fTrashList);
  for (HierList* list : lists) {
    if (!IsValidHierList(list)) continue;
    std::vector<HierItem> pending;
    for (HierItem line = list->firstItem; line; line = Fields(line)->next) pending.push_back(line);
    while (!pending.empty()) {
      HierItem line = pending.back();
      pending.pop_back();
      // The line stays until the next refresh, but ItemOfHierLine now gives null for it.
      if (Fields(line)->data == item) Fields(line)->data = nullptr;
      for (HierItem child = Fields(line)->firstChild; child; child = Fields(child)->next) pending.push_back(child);
    }
  }
}

void GroupMgr::RefreshLists() {
  for (HierList* list : fLists) {
    // The order matters: filling clears the list, and with it the record of which groups were
    // open.
    SaveExpandedState(list);
    FillTopLevelList(list);
  }
  if (fTrashList) {
    SaveExpandedState(fTrashList);
    FillTrashList(fTrashList);
  }
}

void GroupMgr::FlushRefresh() {
  const bool any = methodsChanged || tablesChanged || formsChanged || tableNamesChanged;
  const bool methods = methodsChanged, tables = tablesChanged || tableNamesChanged, forms = formsChanged;
  // Copied and cleared before anything is called, so a change reported during the rebuilding is
  // kept for the next flush.
  methodsChanged = tablesChanged = formsChanged = tableNamesChanged = false;
  if (!any) return;
  ExplorerModelChanged();
  // The design windows' shared lists follow, each only when someone shows it.
  VObjectsLists& lists = ObjectsLists();
  // Each slot is rebuilt for the changes it depends on: form methods and table forms follow both
  // forms and tables, while table fields follow the tables alone.
  if (methods) lists.RebuildList(kSlotProjectMethods, true, false);
  if (forms || tables) lists.RebuildList(kSlotFormMethods, true, false);
  if (tables) lists.RebuildList(kSlotTableFields, true, false);
  if (forms || tables) lists.RebuildList(kSlotTableForms, true, false);
  lists.RefreshExplorerGroups();
  RefreshMethodEditorPanels();
}

bool GroupMgr::SyncWithStructure() {
  bool added = false;
  // Starts at the number of items held. With five tables of which one is private there are four
  // items, so the walk starts at index 4; tables already held are passed over.
  for (int16_t t = int16_t(fTables.size()); t < StructureTableTotal(); ++t) {
    if (FindByKindAndId(kItemTable, t + 1)) continue;
    AddTable(t, false);
    // AddTable makes no item for a private table, so the result is looked up instead of assumed.
    added = added || FindByKindAndId(kItemTable, t + 1) != nullptr;
  }
  if (TbHandle list = Get1PseudoResource(kMethodListType, 0)) {
    const int32_t count = TbGetHandleSize(list) / kMethodEntrySize;
    // Equal counts are taken to mean no new methods, and the numbers are not compared.
    if (count == int32_t(fMethods.size())) return added;
    std::unordered_set<int32_t> known;
    for (ObjectQ9* method : fMethods) known.insert(method->Number());
    for (int32_t i = 0; i < count; ++i) {
      int16_t number = 0;
      std::memcpy(&number, *list + i * kMethodEntrySize + 32, 2);
      // Number 0 and methods already held are passed over; AddMethod would not refuse them itself.
      if (number == 0 || known.count(number)) continue;
      AddMethod(int16_t(i), number, false);
      added = true;
    }
  }
  return added;
}

// Notices

void GroupMgr::SendItemNotice(uint8_t code, int16_t word, int32_t first, int32_t second) {
  // Nothing is sent while another client's notice is being applied, which would echo it back, nor
  // on the server or without a connection.
  if (applyingNotices || ProgramIsServer() || !CurrentServerConnection()) return;
  // Zeroed, so the bytes between the fields go out as 0.
  uint8_t notice[kDesignNoticeBytes] = {};
  std::memcpy(notice, &kNoticeKindItems, 2);
  notice[kNoticeCodeAt] = code;
  // Values go out in this machine's byte order; HandleDesignNotice swaps them when its connection
  // is marked as reversed.
  std::memcpy(notice + kNoticeWordAt, &word, 2);
  std::memcpy(notice + kNoticeFirstAt, &first, 4);
  std::memcpy(notice + kNoticeSecondAt, &second, 4);
  // The reply carries nothing that is used here, but its handle has to be disposed.
  if (TbHandle reply = ClientSendServerRequest(kRequestDesignNotice, notice, kDesignNoticeBytes,
                                               kTemplateDesignNotice, 0))
    TbDisposeHandle(reply);
}

void GroupMgr::DropDeletedMembers() {
  // Out of its group's list without saving the group: the client that deleted it saved it already.
  auto drop = [this](std::vector<ObjectQ9*>& list, ObjectQ9* item) {
    if (item->parent)
      if (std::vector<ObjectQ9*>* members = item->parent->GetKindList(item->GetKind()))
        RemoveFromList(*members, item);
    RemoveFromList(list, item);
    ForgetLines(item);
    delete item;
  };
  // Walks a copy, because drop takes items out of the list itself.
  const std::vector<ObjectQ9*> methods = fMethods;
  for (ObjectQ9* method : methods)
    if (FindMethodPosition(int16_t(method->Number())) <= 0) drop(fMethods, method);
  // A form still listed takes its new place: the forms after a deleted one moved up.
  const std::vector<ObjectQ9*> forms = fForms;
  for (ObjectQ9* item : forms) {
    auto* form = static_cast<ObjectQ9Form*>(item);
    // Positions count from 1 and 0 or less means gone; the index counts from 0. A form at index 3
    // now found at position 3 gets index 2.
    const int16_t position = FindTableForm(form->FormList(), int16_t(form->Number()));
    if (position <= 0) {
      drop(fForms, form);
    } else if (position - 1 != form->FormIndex()) {
      form->SetFormIndex(int16_t(position - 1));
      form->RefreshName();
    }
  }
  // A group of the trash emptied and removed there.
  const std::vector<ObjectQ9*> groups = fGroups;
  for (ObjectQ9* item : groups) {
    // Goes after the methods and forms, whose removal may just have emptied a group. It must be in
    // the trash, have no members and have lost its resource.
    auto* group = static_cast<ObjectQ9Group*>(item);
    if (!group->InTrash() || group->CountMembers() != 0 || Get1PseudoResource(kGroupType, int16_t(group->Number())))
      continue;
    drop(fGroups, group);
  }
  methodsChanged = formsChanged = true;
}

void GroupMgr::HandleDesignNotice(const uint8_t* notice) {
  const ServerConnection* connection = CurrentServerConnection();
  const bool reversed = connection && connection->reversed;
  // A single byte, so it needs no swapping.
  const uint8_t code = notice[kNoticeCodeAt];
  const int16_t word = WordAt(notice, kNoticeWordAt, reversed);
  const int32_t first = LongAt(notice, kNoticeFirstAt, reversed);
  const int32_t second = LongAt(notice, kNoticeSecondAt, reversed);
  // Set for the whole handling: the Add methods and Save called below would otherwise send notices
  // of their own.
  applyingNotices = true;
  LoadMethodNameList();
  switch (code) {
    case kNoticeGroupWritten:
      if (auto* group = static_cast<ObjectQ9Group*>(FindByKindAndId(kItemGroup, first))) {
        // The old links must go first, because LoadMembers does not link an item that still has a
        // parent.
        group->DetachMembers();
        group->LoadMembers(group == fTrash);
      }
      break;
    case kNoticeMethodAdded: {
      // AddMethod places the method in the current group, so the sender's group takes that role
      // for the call and the user's own choice is put back afterwards.
      ObjectQ9Group* kept = fCurrentMethodGroup;
      fCurrentMethodGroup = static_cast<ObjectQ9Group*>(FindByKindAndId(kItemGroup, word));
      // -1 means no group, and 0 would have found the trash.
      if (word <= 0) fCurrentMethodGroup = nullptr;
      if (second != 0 && FindMethodPosition(int16_t(second)) > 0 && !FindByKindAndId(kItemMethod, second))
        AddMethod(int16_t(first), int16_t(second), false);
      fCurrentMethodGroup = kept;
      break;
    }
    case kNoticeTableAdded:
      // The numbers come from another client: only a table the structure has.
      if (first >= 0 && first < StructureTableTotal() && !FindByKindAndId(kItemTable, first + 1))
        AddTable(int16_t(first), false);
      break;
    case kNoticeFormAdded: {
      // The numbers come from another client, so table and form index are checked against this
      // structure before an item is made.
      const bool known = first >= 0 && first < StructureTableTotal() && second >= 0 &&
                         second < TableFormCount(TableFormList(TableDescriptor(int16_t(first + 1))));
      ObjectQ9Group* kept = fCurrentFormGroup;
      // The form is added outside any group; its membership arrives with the notice that its group
      // was written.
      fCurrentFormGroup = nullptr;
      if (known) AddForm(int16_t(first), int16_t(second), false);
      fCurrentFormGroup = kept;
      break;
    }
    case kNoticeSubFormAdded: {
      ObjectQ9Group* kept = fCurrentFormGroup;
      // The same exchange of current group as for a method, here for all the forms of the subtable
      // named by the first number.
      fCurrentFormGroup = static_cast<ObjectQ9Group*>(FindByKindAndId(kItemGroup, word));
      if (word <= 0) fCurrentFormGroup = nullptr;
      AddSubFormsOf(int16_t(first));
      fCurrentFormGroup = kept;
      break;
    }
    case kNoticeGroupCreated: {
      unsigned char name[256] = {0};
      GetPseudoResourceName(kGroupType, int16_t(first), name);
      LoadGroup(int16_t(first), name);
      break;
    }
    case kNoticeMethodTrash:
    case kNoticeFormTrash:
    case kNoticeTableTrash:
    case kNoticeGroupTrash: {
      // Each kind is named differently: a method by its number in the second long, a table by its
      // index and a group by its number in the first.
      ObjectQ9* item = code == kNoticeMethodTrash  ? FindByKindAndId(kItemMethod, second)
                       : code == kNoticeTableTrash ? FindByKindAndId(kItemTable, first + 1)
                       : code == kNoticeGroupTrash ? FindByKindAndId(kItemGroup, first)
                                                   : nullptr;
      // A form is known by its table's index and its place as FormNoticePlace gives it, so the
      // forms are searched for both.
      if (code == kNoticeFormTrash)
        for (ObjectQ9* form : fForms)
          if (static_cast<ObjectQ9Form*>(form)->TableIndex() == first &&
              FormNoticePlace(static_cast<ObjectQ9Form*>(form)) == second)
            item = form;
      if (item) {
        // The word says which way: 1 puts the item in the trash, anything else takes it out.
        if (word == 1) item->stateB |= kStateInTrash;
        else item->stateB &= uint8_t(~kStateInTrash);
        item->RefreshName();
        SetChangeFlags(item->GetKind());
      }
      break;
    }
    case kNoticeTrashEmptied: DropDeletedMembers(); break;
    default: break;
  }
  // The sorted lists follow names that changed elsewhere.
  for (auto* list : {&fTables, &fForms, &fMethods, &fGroups}) {
    for (ObjectQ9* item : *list) item->RefreshName();
    // AddSorted relies on a list that is in order, which changed names may have broken, so each
    // list is emptied and its pointers put in again one by one. No item is made or deleted.
    std::vector<ObjectQ9*> copy = *list;
    list->clear();
    for (ObjectQ9* item : copy) AddSorted(*list, item);
  }
  methodsChanged = true;
  // Cleared before the lists are refreshed, so that this client's own changes are announced again.
  applyingNotices = false;
  RefreshLists();
  FlushRefresh();
}

// Group members

void ObjectQ9Group::Save() {
  const TbTypeCode type = GetResourceType();
  // A negative number marks a group that has no resource yet.
  TbHandle h = fNumber >= 0 ? Get1PseudoResource(type, int16_t(fNumber)) : nullptr;
  std::vector<int16_t> words{kGroupVersion};
  auto toolkit = [&](std::initializer_list<int16_t> kinds) {
    // Toolkit entries are pairs of kind and number, and LoadMembers makes the items again from
    // these two words.
    for (int16_t kind : kinds)
      for (ObjectQ9* member : *GetKindList(kind)) words.insert(words.end(), {kind, int16_t(member->Number())});
  };
  for (ObjectQ9* table : fTables) words.insert(words.end(), {kItemTable, int16_t(table->Number())});
  toolkit(kToolkitKindsBeforeForms);
  // A subform's entry names its subtable's descriptor.
  for (ObjectQ9* form : fForms)
    words.insert(words.end(), {kItemForm,
                               form->GetKind() == kItemSubForm
                                   ? static_cast<ObjectQ9SubForm*>(form)->SubtableNumber()
                                   : DescriptorNumberOf(static_cast<ObjectQ9Form*>(form)->TableIndex()),
                               int16_t(form->Number())});
  for (ObjectQ9* method : fMethods) words.insert(words.end(), {kItemMethod, int16_t(method->Number())});
  for (ObjectQ9* group : fGroups) words.insert(words.end(), {kItemGroup, int16_t(group->Number())});
  toolkit(kToolkitKindsLast);
  words.push_back(kEndOfEntries);
  // With one table and one form: version 1, table 2, form 3 and end mark 1 make 7 words, so 14
  // bytes.
  const int32_t bytes = int32_t(words.size() * 2);
  if (!h) {
    // The number is drawn only now and kept, so later saves find the same resource.
    if (fNumber < 0) fNumber = UniquePseudoResourceID(type);
    if (!AddNewPseudoResource(words.data(), bytes, type, int16_t(fNumber))) return;
    SetPseudoResourceName(type, int16_t(fNumber), fName);
  } else {
    TbSetHandleSize(h, bytes);
    // The size is checked because growing may fail; the old contents are then not overwritten past
    // their end.
    if (TbGetHandleSize(h) != bytes) return;
    // Dereferenced after the resizing, which may have moved the block.
    std::memcpy(*h, words.data(), size_t(bytes));
    ChangedPseudoResource(h);
  }
  // The other designers read '#GRP' groups again by number; components are not edited in the explorer.
  if (type == kGroupType) fOwner->SendItemNotice(kNoticeGroupWritten, 0, fNumber, 0);
}

void ObjectQ9Group::LoadMembers(bool inTrash) {
  TbHandle h = Get1PseudoResource(GetResourceType(), int16_t(fNumber));
  if (!h || !*h) return;
  // The trash does not renew its name here.
  if (fNumber != 0) RefreshName();
  const int32_t count = TbGetHandleSize(h) / 2;
  // Works on a copy, so the calls below can't disturb the words being read.
  std::vector<int16_t> words(static_cast<size_t>(count));
  std::memcpy(words.data(), *h, size_t(count) * 2);
  int32_t at = 0;
  if (count > 0) version = words[0];
  // Without a version word the entries start at once, at word 0.
  if (count > 0 && words[0] >= 252 && words[0] <= 254) at = 1;
  // Toolkit items are made anew from the entries below, so a second load must not leave the first
  // set beside them.
  DeleteToolkitMembers();
  auto link = [&](ObjectQ9* item) {
    // The first group to claim an item keeps it; an unknown item is ignored.
    if (!item || item->parent) return;
    AddMember(item);
    if (inTrash) item->MarkInTrash();
    // Each linked member makes the group visible again, and a later entry may still hide it, so
    // the last entry that sets this decides.
    hidden = false;
  };
  while (at < count && words[size_t(at)] != kEndOfEntries) {
    const int16_t kind = words[size_t(at)];
    // An entry's length depends on its kind, and its number is the last word. A form's words kind,
    // 12, 40 give number 40; the 12, its table's descriptor, is not used.
    const int32_t length = kind == kItemForm || kind == 26 || kind == 30 ? 3 : kind == 25 || kind == 27 ? 4 : 2;
    // An entry cut off by the end of the data ends the reading.
    if (at + length > count) break;
    const int16_t number = words[size_t(at + length - 1)];
    switch (kind) {
      case kItemTable: {
        bool found = false;
        // Compared by descriptor number, which is what the entry holds; FindByKindAndId would take
        // it for a table number.
        for (ObjectQ9* table : *fOwner->GetKindList(kItemTable))
          if (table->Number() == number) link(table), found = true;
        // A table its component keeps private hides the group that holds it.
        if (!found && PrivateTable(number)) hidden = true;
        break;
      }
      case kItemMethod: {
        ObjectQ9* method = fOwner->FindByKindAndId(kItemMethod, number);
        // The method must have an item and still be in the method list, otherwise the group is
        // hidden.
        if (method && static_cast<ObjectQ9Method*>(method)->FindListIndex() >= 0) link(method);
        else hidden = true;
        break;
      }
      case kItemForm:
        if (ObjectQ9* form = fOwner->FindByKindAndId(kItemForm, number)) link(form);
        else if (TheModuleMgr() && !TheModuleMgr()->IsObjectListed(kTypeForm, number)) hidden = true;
        break;
      case kItemGroup: {
        // A component's subgroups are its '#GMO' groups.
        ObjectQ9* group = fOwner->FindGroup(number, IsInComponent() ? kModuleGroupType : kGroupType);
        // An unknown group is passed over, and a group that names itself must not become its own
        // member.
        if (!group || group == this) break;
        unsigned char name[256];
        group->GetName(name);
        // True for a name in parentheses: "(Old)" has length 5, its first character opens and its
        // fifth closes. Such a group is linked from the trash alone.
        const bool trashName = name[0] >= 2 && name[1] == '(' && name[name[0]] == ')';
        if (inTrash || !trashName) link(group);
        if (inTrash) MarkInTrash();
        break;
      }
      default:
        // Owned by this group: no other list holds items of these kinds.
        if (ObjectQ9* item = NewToolkitItem(kind, number)) {
          // The parent is set directly, without AddMember, and the item goes into this group's own
          // list.
          item->parent = this;
          AddSorted(*GetKindList(kind), item);
        }
        break;
    }
    at += length;
  }
}

// Lets go of the members without deleting them, since the model's lists own them. Toolkit items
// are deleted, as this group is their owner. The resource is not touched, so LoadMembers can
// follow.
void ObjectQ9Group::DetachMembers() {
  for (auto* list : {&fTables, &fForms, &fMethods, &fGroups}) {
    for (ObjectQ9* member : *list)
      if (member->parent == this) member->parent = nullptr;
    list->clear();
  }
  DeleteToolkitMembers();
}
