// ExplorerWindow: every page's list is the explorer's own, filled from the item model; a change
// anywhere refills them all, which costs little for a structure's lists and keeps no line stale. The
// preview is a text (the porting layer records no pictures): the item's kind and name, for a group its
// members counted by kind, for a method the first lines of its code.
#include "design/structure/ExplorerWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditor.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerTrash.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TableNaming.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr char kFormName[] = "Explorer";
constexpr int16_t kTextLimit = 255;
constexpr int16_t kMostRenamed = 31, kMostRenamedGroup = 64;
constexpr int16_t kExplorerTexts = 6400, kProjectMethodsFolder = 1, kExplorerTitle = 2;
constexpr int16_t kExplorerMenu = 6400;
constexpr int16_t kMenuOpen = 1, kMenuDelete = 2, kMenuNewGroup = 3, kMenuNewMethod = 4;
constexpr int16_t kTrashTexts = 447, kNoGroupItem = 4, kEmptyTrashItem = 5;
constexpr int16_t kGroupLabels = 437, kNewGroupLabel = 23, kMembersLabel = 31;
constexpr int16_t kFieldKind = 157;
constexpr int16_t kFolderKind = 608;
constexpr int16_t kDatabaseMethodMark = 622, kDatabaseMethodNames = 405, kDatabaseFolderReference = -1;
constexpr int16_t kDatabaseMethodCount = 10;  // the kinds the database methods table holds
constexpr char kMethodPane[] = "explo_me_editor";
constexpr TbTypeCode kMethodComment = TbFourCC("CCHE"), kTableComment = TbFourCC("FIHE"),
                     kFormComment = TbFourCC("FOHE"), kGroupComment = TbFourCC("GRHE");
constexpr int16_t kNoticeItems = 6;
constexpr int32_t kNoticeTicks = 30;
constexpr int16_t kTitleStrip = 18;

struct PageObjects {
  int16_t page;
  const char* button;
  const char* list;
};
constexpr PageObjects kPages[] = {
    {kPageGroups, "BtnExploGroups", "explo_lh_group"}, {kPageTables, "BtnExploTables", "explo_lh_file"},
    {kPageForms, "BtnExploForms", "explo_lh_form"},    {kPageMethods, "BtnExploMethods", "explo_lh_method"},
    {kPageTrash, "BtnExploTrash", "explo_lh_trash"},
};

HierListItem* Fields(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string Indexed(int16_t list, int16_t item, const char* fallback) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return text[0] ? Text(text) : std::string(fallback);
}

HierList* NewList(bool editable) {
  auto* list = new HierList;
  InitHierList(list, false, kTextLimit);
  list->displayMode = 1;
  list->editable = editable ? 1 : 0;
  return list;
}

void FreeList(HierList*& list) {
  if (!list) return;
  if (GroupMgr* mgr = TheGroupMgr()) mgr->UnregisterList(list);
  DisposeHierList(list);
  delete list;
  list = nullptr;
}

HierItem AppendItemLine(HierList* list, HierItem under, ObjectQ9* item) {
  const unsigned char* name = item->GetNamePtr();
  HierItem line = under ? AppendHierListChild(list, under, name, item->GetIcon())
                        : AppendHierListTopItem(list, name, item->GetIcon());
  if (line) {
    Fields(line)->data = item;
    Fields(line)->icon = item->GetIcon();
    Fields(line)->enterable = item->IsRenamable() ? 1 : 0;
    Fields(line)->style = item->stateB;
  }
  return line;
}

ObjectQ9* ItemOfLine(HierItem line) { return line ? static_cast<ObjectQ9*>(Fields(line)->data) : nullptr; }

// Where an item's comment is kept: its resource type and number.
bool CommentPlace(ObjectQ9* item, TbTypeCode* type, int16_t* id) {
  switch (item->GetKind()) {
    case kItemMethod: *type = kMethodComment; break;
    case kItemTable: *type = kTableComment; break;
    case kItemForm: *type = kFormComment; break;
    case kItemGroup: *type = kGroupComment; break;
    default: return false;
  }
  *id = int16_t(item->Number());
  return item->GetKind() != kItemGroup || item->Number() > 0;
}

std::string LoadComment(ObjectQ9* item) {
  TbTypeCode type = 0;
  int16_t id = 0;
  if (!item || !CommentPlace(item, &type, &id)) return {};
  TbHandle h = Get1PseudoResource(type, id);
  if (!h || !*h) return {};
  return std::string(*h, size_t(TbGetHandleSize(h)));
}

void StoreComment(ObjectQ9* item, const std::string& text) {
  TbTypeCode type = 0;
  int16_t id = 0;
  if (!item || !CommentPlace(item, &type, &id) || LoadComment(item) == text) return;
  if (TbHandle h = Get1PseudoResource(type, id)) {
    TbSetHandleSize(h, int32_t(text.size()));
    if (TbGetHandleSize(h) != int32_t(text.size())) return;
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    ChangedPseudoResource(h);
  } else if (!text.empty()) {
    AddNewPseudoResource(text.data(), int32_t(text.size()), type, id);
  }
}

std::string PreviewText(ObjectQ9* item) {
  if (!item) return {};
  unsigned char name[256];
  item->GetName(name);
  std::string text = KindLabel(item->GetKind(), true) + " : " + Text(name);
  if (item->GetKind() == kItemGroup) {
    auto* group = static_cast<ObjectQ9Group*>(item);
    const int32_t members = group->CountMembers();
    if (members > 0) text += " : " + std::to_string(members) + " " + KindLabel(kMembersLabel, members == 1);
    for (int16_t kind : {kItemTable, kItemForm, kItemMethod, kItemGroup}) {
      const size_t count = group->GetKindList(kind)->size();
      if (count > 0) text += "\r" + KindLabel(kind, count == 1) + " : " + std::to_string(count);
    }
  }
  return text;
}

// The user's explorer record ('expl', id minus the user's number): the window's rectangle (top, left,
// bottom, right), the lower part's mode, the page, the expanded window's rectangle, the splitter.
constexpr TbTypeCode kExplorerStateType = TbFourCC("expl");
constexpr int32_t kStateBytes = 22;
constexpr int32_t kStateModeAt = 8, kStatePageAt = 10, kStateExpandedAt = 12, kStateSplitterAt = 20;
constexpr int16_t kDefaultPage = kPageForms, kExpandedMode = 2;

int16_t StateId() { return int16_t(-Installed<ApplicationServices>().currentUserId()); }

struct StoredExplorer {
  TbRect window{0, 0, -1, -1};
  int16_t page = kDefaultPage;
};

StoredExplorer ReadExplorerState() {
  StoredExplorer state;
  TbHandle h = Get1PseudoResource(kExplorerStateType, StateId());
  if (!h || !*h || TbGetHandleSize(h) < kStateBytes) return state;
  std::memcpy(&state.window, *h, 8);
  std::memcpy(&state.page, *h + kStatePageAt, 2);
  return state;
}

}  // namespace

void SaveExplorerState() {
  ExplorerWindow* explorer = TheExplorer();
  if (!explorer || !explorer->IsOpen()) return;
  uint8_t record[kStateBytes] = {};
  const TbRect window = explorer->GetWindowBounds();
  const int16_t page = explorer->Page(), splitter = 0;
  std::memcpy(record, &window, 8);
  std::memcpy(record + kStateModeAt, &kExpandedMode, 2);
  std::memcpy(record + kStatePageAt, &page, 2);
  std::memcpy(record + kStateExpandedAt, &window, 8);
  std::memcpy(record + kStateSplitterAt, &splitter, 2);
  if (TbHandle h = Get1PseudoResource(kExplorerStateType, StateId())) {
    TbSetHandleSize(h, kStateBytes);
    if (TbGetHandleSize(h) != kStateBytes) return;
    std::memcpy(*h, record, kStateBytes);
    ChangedPseudoResource(h);
  } else {
    AddNewPseudoResource(record, kStateBytes, kExplorerStateType, StateId());
  }
}

ExplorerWindow* TheExplorer() { return CurrentExplorerState().window; }

ExplorerWindow::ExplorerWindow() : VDialQ9(nullptr, kFormName, true) {
  // A document window, which the dialogs it opens come in front of.
  SetWindowType(5, true, true, true);
  SetTitle(Indexed(kExplorerTexts, kExplorerTitle, "Explorer"));
  CurrentExplorerState().window = this;
}

ExplorerWindow::~ExplorerWindow() {
  for (HierList** list : {&fGroups, &fTables, &fForms, &fMethods, &fTrash}) FreeList(*list);
  if (CurrentExplorerState().window == this) CurrentExplorerState().window = nullptr;
}

HierList* ExplorerWindow::PageList(int16_t page) const {
  switch (page) {
    case kPageGroups: return fGroups;
    case kPageTables: return fTables;
    case kPageForms: return fForms;
    case kPageMethods: return fMethods;
    case kPageTrash: return fTrash;
    default: return nullptr;
  }
}

bool ExplorerWindow::BindAreas() {
  BindAreaCallback(kMethodPane, MethodDrawnPreviewCallback);
  return true;
}

bool ExplorerWindow::AfterOpen() {
  if (!TheGroupMgr()) BuildGroupMgr(false);
  fGroups = NewList(true);
  fTables = NewList(true);
  fForms = NewList(true);
  fMethods = NewList(true);
  fTrash = NewList(false);
  for (HierList* list : {fGroups, fTables, fForms, fMethods, fTrash}) SetHierListMultiSelectAllowed(list, true);
  if (GroupMgr* mgr = TheGroupMgr()) {
    mgr->RegisterList(fGroups);
    mgr->SetTrashList(fTrash);
  }
  RebuildLists();
  // The lists' lines are renamed in place.
  for (const PageObjects& p : kPages) SetObjectEnterable(p.list, p.page != kPageTrash);
  SetVariableLong("cShowb1", 1);
  SetVariableLong("cShowb2", 0);
  // The page asked for, else the user's last one (none remembered: the groups).
  const int16_t asked = std::exchange(CurrentExplorerState().page, int16_t(0));
  const int16_t remembered = asked ? asked : ReadExplorerState().page;
  SwitchPage(remembered ? remembered : int16_t(kPageGroups), true);
  UpdateButtons();
  RefreshPreview();
  SetTimer(kNoticeTicks, 0);
  return true;
}

void ExplorerWindow::TimerFired(int16_t) {
  LoadMethodNameList();
  ApplyExplorerNotices();
  if (TheGroupMgr() && TheGroupMgr()->SyncWithStructure()) ExplorerModelChanged();
}

void ExplorerWindow::CleanUp() {
  if (GetVariableLong("cShowb2") == 1) StoreComment(SelectedItem(), GetVariableLongText("explo_comment"));
  SaveExplorerState();
}

void ExplorerWindow::FillTablesList() {
  ClearHierList(fTables);
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  for (ObjectQ9* item : *mgr->GetKindList(kItemTable)) {
    if (item->InTrash()) continue;
    HierItem line = AppendItemLine(fTables, nullptr, item);
    TbHandle descriptor = TableDescriptor(int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1));
    for (int16_t f = 1; line && f <= DescriptorFieldCount(descriptor); ++f) {
      unsigned char name[256];
      DescriptorFieldName(descriptor, f, name);
      if (HierItem field = AppendHierListChild(fTables, line, name, kFieldKind))
        Fields(field)->reference = f;
    }
  }
}

void ExplorerWindow::FillFormsList() {
  ClearHierList(fForms);
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  for (ObjectQ9* table : *mgr->GetKindList(kItemTable)) {
    if (table->InTrash()) continue;
    HierItem line = AppendItemLine(fForms, nullptr, table);
    const int16_t index = static_cast<ObjectQ9Table*>(table)->TableIndex();
    for (ObjectQ9* form : *mgr->GetKindList(kItemForm))
      if (line && !form->InTrash() && static_cast<ObjectQ9Form*>(form)->TableIndex() == index)
        AppendItemLine(fForms, line, form);
  }
}

void ExplorerWindow::FillMethodsList() {
  ClearHierList(fMethods);
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  unsigned char title[256];
  // The database methods by kind, from the names of their list, in a folder of their own.
  ToPString(Indexed(kDatabaseMethodNames, 1, "Database Methods"), title);
  if (HierItem databaseFolder = AppendHierListTopItem(fMethods, title, kFolderKind)) {
    Fields(databaseFolder)->reference = kDatabaseFolderReference;
    for (int16_t kind = 1; kind <= kDatabaseMethodCount; ++kind) {
      unsigned char name[256];
      GetIndexedString(name, kDatabaseMethodNames, int16_t(kind + 1));
      if (name[0] == 0) break;
      if (HierItem line = AppendHierListChild(fMethods, databaseFolder, name, kDatabaseMethodMark))
        Fields(line)->reference = kind;
    }
  }
  ToPString(Indexed(kExplorerTexts, kProjectMethodsFolder, "Project Methods"), title);
  HierItem folder = AppendHierListTopItem(fMethods, title, kFolderKind);
  if (!folder) return;
  for (ObjectQ9* item : *mgr->GetKindList(kItemMethod))
    if (!item->InTrash() && item->GetNamePtr()[0] > 0) AppendItemLine(fMethods, folder, item);
  SetHierListItemExpanded(folder, fMethods, true);
}

void ExplorerWindow::RebuildLists() {
  ++CurrentExplorerState().listRefreshes;
  // The lines go away with the refill: their items are found again by identity.
  std::vector<std::pair<HierList*, std::vector<ObjectQ9*>>> kept;
  for (HierList* list : {fGroups, fTables, fForms, fMethods, fTrash})
    if (list) kept.emplace_back(list, SelectedItems(list));
  if (GroupMgr* mgr = TheGroupMgr()) {
    mgr->SyncWithStructure();
    mgr->RefreshLists();
  }
  FillTablesList();
  FillFormsList();
  FillMethodsList();
  for (auto& [list, items] : kept) {
    UpdateHierListLines(list);
    for (ObjectQ9* item : items)
      if (HierItem line = FindHierListItemByKindAndData(list, item, kAnyHierKind))
        SelectHierListItem(list, line, true, nullptr);
    MarkHierListChanged(list);
  }
  for (const PageObjects& p : kPages) SetVariableLong(p.list, int32_t(HierListReference(PageList(p.page))));
  SetVariableLong("explo_etat_corbeille",
                  TheGroupMgr() && TheGroupMgr()->Trash() && TheGroupMgr()->Trash()->CountMembers() > 0 ? 1 : 0);
  --CurrentExplorerState().listRefreshes;
}

void ExplorerWindow::SwitchPage(int16_t page, bool quiet) {
  bool known = false;
  for (const PageObjects& p : kPages) known = known || p.page == page;
  if (!known) return;
  fPage = page;
  for (const PageObjects& p : kPages) {
    SetObjectVisible(p.list, p.page == page);
    SetVariableLong(p.button, p.page == page ? 1 : 0);
  }
  SetVariableLong("vPage", page);
  if (HierList* list = CurrentList()) MarkHierListChanged(list);
  if (!quiet) {
    UpdateButtons();
    RefreshPreview();
  }
}

ObjectQ9* ExplorerWindow::SelectedItem() const {
  HierList* list = CurrentList();
  if (!list) return nullptr;
  UpdateHierListLines(list);
  return ItemOfLine(GetHierListSelectedItem(list));
}

void ExplorerWindow::UpdateButtons() {
  const std::vector<ObjectQ9*> selected = SelectedItems(CurrentList());
  ObjectQ9* item = selected.size() == 1 ? selected.front() : nullptr;
  HierList* list = CurrentList();
  HierItem line = list ? GetHierListSelectedItem(list) : nullptr;
  const bool folder = line && Fields(line)->kind == kFolderKind;
  bool create = false, open = false, remove = false;
  switch (fPage) {
    case kPageGroups:
      create = true;
      open = item && item->IsViewable() && item->GetKind() != kItemGroup;
      remove = !selected.empty();
      for (ObjectQ9* s : selected) remove = remove && s->CanMoveToTrash();
      break;
    case kPageTables:
      create = DesignProcessRunning();
      open = item && item->IsViewable();
      remove = item && item->CanMoveToTrash();
      break;
    case kPageForms:
      open = item && item->GetKind() == kItemForm && item->IsViewable();
      remove = item && item->GetKind() == kItemForm && item->CanMoveToTrash();
      break;
    case kPageMethods:
      if (line && Fields(line)->kind == kDatabaseMethodMark) {
        open = true;
        break;
      }
      create = (folder && Fields(line)->reference != kDatabaseFolderReference) || (item && item->GetKind() == kItemMethod);
      open = !selected.empty();
      remove = !selected.empty();
      for (ObjectQ9* s : selected) {
        open = open && s->IsViewable();
        remove = remove && s->CanMoveToTrash();
      }
      break;
    case kPageTrash:
      remove = false;
      open = !selected.empty();  // Open here takes them out of the trash
      break;
    default: break;
  }
  EnableObject("bNew", create);
  EnableObject("bOpen", open);
  EnableObject("bDel", remove);
  SetObjectVisible("bNew", fPage != kPageTrash);
  SetObjectVisible("bRestore", fPage == kPageTrash);
  EnableObject("bRestore", fPage == kPageTrash && !selected.empty());
  SetObjectVisible("bOpen", fPage != kPageTrash);
  SetObjectVisible("bDel", fPage != kPageTrash);
}

void ExplorerWindow::RefreshPreview() {
  ObjectQ9* item = SelectedItem();
  const bool comment = GetVariableLong("cShowb2") == 1;
  // A method shows its first lines as its editor draws them, in the method pane instead of the text.
  const bool method = !comment && item && item->GetKind() == kItemMethod && item->IsViewable();
  SetDrawnPreviewMethod(method ? int16_t(item->Number()) : 0);
  SetObjectVisible("explo_preview", !comment && !method);
  SetObjectVisible(kMethodPane, method);
  SetObjectVisible("explo_comment", comment);
  SetVariableText("explo_item_visible", comment ? "explo_comment" : method ? "" : "explo_preview");
  if (method) InvalidateObject(kMethodPane);
  if (comment) SetVariableLongText("explo_comment", LoadComment(item));
  else SetVariableLongText("explo_preview", PreviewText(item));
}

// The database method of that kind opened in the method editor, its code made (empty) first when it
// has none, and its number kept in the database methods table.
static void OpenDatabaseMethod(int16_t kind) {
  int16_t number = DatabaseMethodNumber(kind);
  if (number == 0 || number == -1) {
    TbHandle table = Get1PseudoResource(kDatabaseMethodType, 0);
    if (!table || TbGetHandleSize(table) < 2 * kind) return;
    number = 0;
    if (!SaveMethodCode(&number, nullptr, 0, nullptr) || number == 0) return;
    table = Get1PseudoResource(kDatabaseMethodType, 0);
    if (!table || TbGetHandleSize(table) < 2 * kind) return;
    std::memcpy(*table + 2 * (kind - 1), &number, 2);
    ChangedPseudoResource(table);
    ReleasePseudoResourceLock(kDatabaseMethodType, 0);
  }
  OpenMethodEditor(number);
}

void ExplorerWindow::OpenSelection() {
  ObjectQ9* item = SelectedItem();
  if (fPage == kPageTrash) return RestoreSelection();
  if (fPage == kPageMethods) {
    HierItem line = GetHierListSelectedItem(fMethods);
    if (line && Fields(line)->kind == kDatabaseMethodMark) {
      OpenDatabaseMethod(int16_t(Fields(line)->reference));
      return RefreshPreview();
    }
  }
  if (!item || !item->IsViewable()) return;
  switch (item->GetKind()) {
    case kItemMethod:
      for (ObjectQ9* method : SelectedItems(CurrentList()))
        if (method->GetKind() == kItemMethod) OpenProjectMethodByIndex(int16_t(method->Number()));
      break;
    case kItemTable: {
      const int16_t table = int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1);
      if (TableBox* box = BoxOfTable(table)) {
        SelectTable(box);
        ScrollToTable(*box);
        if (TbWindowPtr w = TheStructureView().window) {
          TbShowWindow(w);
          TbSelectWindow(w);
        }
        InvalidateStructure();
      }
      break;
    }
    default: break;  // forms open in the form editor, which this program does not hold yet
  }
  UpdateButtons();
  RefreshPreview();
}

void ExplorerWindow::NewFromExplorer() {
  GroupMgr* mgr = TheGroupMgr();
  switch (fPage) {
    case kPageMethods:
      NewProjectMethod(true);
      break;
    case kPageTables:
      NewTableInDesignProcess();
      break;
    case kPageGroups:
      if (mgr) {
        ObjectQ9* selected = SelectedItem();
        mgr->SetCurrentGroup(selected, -1);
        unsigned char name[32];
        ToPString(KindLabel(kNewGroupLabel, true), name, kLongestObjectName);
        ObjectQ9Group* group = mgr->CreateGroup(name, false, -1);
        if (group && mgr->GetCurrentGroup(-1)) mgr->MoveToGroup(group, mgr->GetCurrentGroup(-1), false, false);
        mgr->RefreshLists();
      }
      break;
    default: break;
  }
  if (mgr) mgr->FlushRefresh();
  RebuildLists();
  UpdateButtons();
  RefreshPreview();
}

void ExplorerWindow::DeleteSelection() {
  if (fPage == kPageTrash) return;
  MoveItemsToTrash(SelectedItems(CurrentList()));
  RebuildLists();
  UpdateButtons();
  RefreshPreview();
}

void ExplorerWindow::RestoreSelection() {
  RestoreItems(SelectedItems(fTrash));
  RebuildLists();
  UpdateButtons();
  RefreshPreview();
}

bool ExplorerWindow::RenameFromList() {
  HierList* list = CurrentList();
  if (!list) return false;
  HierItem line = GetHierListSelectedItem(list);
  ObjectQ9* item = ItemOfLine(line);
  if (!item) return false;
  unsigned char typed[256];
  GetHierListItemText(line, typed);
  std::string name = Text(typed);
  const size_t from = name.find_first_not_of(' ');
  name = from == std::string::npos ? std::string() : name.substr(from, name.find_last_not_of(' ') - from + 1);
  const size_t most = size_t(fPage == kPageGroups ? kMostRenamedGroup : kMostRenamed);
  if (name.size() > most) name.resize(most);
  if (name == Text(item->GetNamePtr())) return true;
  bool done = false;
  unsigned char p[256];
  ToPString(name, p, kLongestObjectName);
  switch (item->GetKind()) {
    case kItemMethod: done = RenameProjectMethod(int16_t(item->Number()), &name); break;
    case kItemTable: {
      const int16_t table = int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1);
      done = RenameTable(table, p);
      if (done && TheGroupMgr()) {
        unsigned char stored[32];
        TableNameOf(table, stored);
        TheGroupMgr()->RenameTableItem(int16_t(table - 1), stored);
      }
      break;
    }
    case kItemGroup:
      if (GroupMgr* mgr = TheGroupMgr()) {
        ObjectQ9* other = mgr->FindByName(kItemGroup, p);
        if (other && other != item) {
          ToPString(Indexed(kTrashTexts, 1, "A group of that name exists already."), p);
          ShowAttentionAlert(p);
        } else if (!other) {
          item->Rename(p, true);
          static_cast<ObjectQ9Group*>(item)->Save();
          done = true;
        }
      }
      break;
    default: break;
  }
  if (GroupMgr* mgr = TheGroupMgr()) mgr->FlushRefresh();
  RebuildLists();
  RefreshPreview();
  return done;
}

void ExplorerWindow::ShowPageMenu(TbPoint global) {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  TbMenuHandle menu = TbNewMenu(kExplorerMenu, reinterpret_cast<const unsigned char*>("\x00"));
  if (!menu) return;
  unsigned char text[256];
  std::vector<ObjectQ9Group*> targets;
  if (fPage == kPageTrash) {
    // The trash page's menu: the groups an item may go back into, the top level first.
    ToPString(Indexed(kTrashTexts, kNoGroupItem, "No group"), text);
    TbAppendMenuItem(menu, text);
    targets.push_back(nullptr);
    std::vector<std::string> lines;
    int16_t selected = 1;
    mgr->FillGroupArray(&lines, kItemGroup, &selected);
    for (size_t i = 1; i < lines.size(); ++i) {
      ToPString(lines[i], text);
      TbAppendMenuItem(menu, text);
      targets.push_back(mgr->GroupAtMenuPosition(int16_t(i)));
    }
    ToPString(Indexed(kTrashTexts, kEmptyTrashItem, "Empty the Trash"), text);
    TbAppendMenuItem(menu, text);
  } else {
    for (const char* title : {"Open", "Delete", "New Group", "New Project Method"}) {
      ToPString(title, text);
      TbAppendMenuItem(menu, text);
    }
    if (!IsObjectEnabled("bOpen")) TbDisableMenuItem(menu, kMenuOpen);
    if (!IsObjectEnabled("bDel")) TbDisableMenuItem(menu, kMenuDelete);
  }
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  TbDisposeMenu(menu);
  const int16_t item = int16_t(choice & 0xFFFF);
  if (item <= 0) return;
  if (fPage == kPageTrash) {
    const std::vector<ObjectQ9*> items = SelectedItems(fTrash);
    if (size_t(item) == targets.size() + 1) {
      ConfirmEmptyTrash(GetNativeWindow());
    } else if (ObjectQ9Group* target = targets[size_t(item - 1)]) {
      mgr->stop = mgr->yesForAllMethods = mgr->yesForAllTables = false;
      for (ObjectQ9* moved : items)
        if (!mgr->stop && moved->parent == mgr->Trash()) mgr->MoveToGroup(moved, target, false, false);
      mgr->FlushRefresh();
    } else {
      RestoreItems(items);
    }
    RebuildLists();
  } else if (item == kMenuOpen) {
    OpenSelection();
  } else if (item == kMenuDelete) {
    DeleteSelection();
  } else if (item == kMenuNewGroup) {
    const int16_t page = fPage;
    fPage = kPageGroups;
    NewFromExplorer();
    fPage = page;
  } else if (item == kMenuNewMethod) {
    mgr->SetCurrentGroup(fPage == kPageGroups ? SelectedItem() : nullptr, kItemMethod);
    NewProjectMethod(true);
    RebuildLists();
  }
  UpdateButtons();
  RefreshPreview();
}

void ExplorerWindow::ObjectClicked(const std::string& name, int16_t) {
  for (const PageObjects& p : kPages) {
    if (name == p.button) {
      if (GetVariableLong("cShowb2") == 1) StoreComment(SelectedItem(), GetVariableLongText("explo_comment"));
      SwitchPage(p.page, false);
      return;
    }
    // A list's data change: its edited line's text renames the object.
    if (name == p.list) {
      RenameFromList();
      UpdateButtons();
      return;
    }
  }
  if (name == "bNew") NewFromExplorer();
  else if (name == "bOpen") OpenSelection();
  else if (name == "bDel") DeleteSelection();
  else if (name == "bRestore") RestoreSelection();
  else if (name == "cShowb1" || name == "cShowb2") {
    if (name == "cShowb1") StoreComment(SelectedItem(), GetVariableLongText("explo_comment"));
    SetVariableLong("cShowb1", name == "cShowb1" ? 1 : 0);
    SetVariableLong("cShowb2", name == "cShowb2" ? 1 : 0);
    RefreshPreview();
  } else if (name == "explo_comment") {
    StoreComment(SelectedItem(), GetVariableLongText("explo_comment"));
  }
}

void ExplorerWindow::ObjectDoubleClicked(const std::string& name, int16_t, TbPoint) {
  for (const PageObjects& p : kPages)
    if (name == p.list) return OpenSelection();
}

void ExplorerWindow::ObjectPressed(const std::string& name, int16_t, TbPoint where, bool, bool, bool command) {
  bool isList = false;
  for (const PageObjects& p : kPages) isList = isList || name == p.list;
  if (!isList) return;
  if (command || IsControlKeyDownNow()) {
    const TbRect rect = GetObjectRect(name.c_str());
    const TbRect window = GetWindowBounds();
    ShowPageMenu(TbPoint{int16_t(window.top + rect.top + where.v), int16_t(window.left + rect.left + where.h)});
    return;
  }
  SelectionChanged(name, 0);
}

void ExplorerWindow::SelectionChanged(const std::string&, int16_t) {
  UpdateButtons();
  RefreshPreview();
}

void OpenExplorer(int16_t page) {
  if (ExplorerWindow* open = TheExplorer()) {
    open->BringToFront();
    if (page) open->SwitchPage(page, false);
    return;
  }
  CurrentExplorerState().page = page;
  auto* explorer = new ExplorerWindow;
  if (!explorer) return;
  // The user's last place, when it lies inside the frame's client area.
  const TbRect last = ReadExplorerState().window;
  TbRect client{};
  GetMainClientBounds(&client, true);
  if (last.bottom > last.top + kTitleStrip && last.right > last.left && last.top >= client.top &&
      last.left >= client.left && last.bottom <= client.bottom && last.right <= client.right)
    explorer->SetWindowBounds(last.left, last.top, int16_t(last.right - last.left), int16_t(last.bottom - last.top));
  explorer->Open(0, 0);
  delete explorer;
}

void ExplorerModelChanged() {
  ExplorerWindow* explorer = TheExplorer();
  if (!explorer || CurrentExplorerState().listRefreshes > 0 || !explorer->IsOpen()) return;
  explorer->RebuildLists();
  explorer->UpdateButtons();
}

void ApplyExplorerNotices() {
  GroupMgr* mgr = TheGroupMgr();
  const ServerConnection* connection = CurrentServerConnection();
  if (!mgr || !connection) return;
  std::vector<uint8_t>& design = ReceivedServerNotices().design;
  std::vector<uint8_t> mine, others;
  for (size_t at = 0; at + kDesignNoticeBytes <= design.size(); at += kDesignNoticeBytes) {
    const uint8_t* notice = design.data() + at;
    const int16_t kind = int16_t(connection->reversed ? (notice[0] << 8 | notice[1]) : (notice[1] << 8 | notice[0]));
    std::vector<uint8_t>& into = kind == kNoticeItems ? mine : others;
    into.insert(into.end(), notice, notice + kDesignNoticeBytes);
  }
  design.swap(others);
  for (size_t at = 0; at < mine.size(); at += kDesignNoticeBytes) mgr->HandleDesignNotice(mine.data() + at);
}
