/*
 * Shows watched objects and expressions in a two-column tree whose names and values can be typed
 * over, copied, pasted and dragged. Each row carries a number under which fItems holds a reference
 * to its item; the tree's notices arrive in Notice, which builds children, refuses edits and drops
 * references. Menu choices and keys lead to DoCommand or to the edit state, which is fEditRow,
 * fEditValue, fEditText and fEditFresh, opened by BeginEdit and closed by EndEdit. Options live in
 * fOptions and reach an item when its row is filled or expanded, so a change to them needs
 * UpdateRows or a collapse. Expression mode is fixed at construction and decides which menu, edits
 * and drops the view takes.
 */
#include "services/debugger/AWatchView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "app/network/NetworkCounters.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "design/methods/FormulaEditor.h"
#include "design/methods/LineStream.h"
#include "design/methods/MethodTexts.h"
#include "language/core/CommandMenus.h"
#include "language/core/ValueDisplayTexts.h"
#include "platform/porting/TbTime.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AStackView.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/WatchItemStreams.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/dialogs/AWindowDesc.h"

namespace {

// Tree kind 2 (drawn, the Windows look); edits, selection by click, two columns, deletions told.
constexpr int32_t kWatchTreeKind = 2;
constexpr uint32_t kWatchTreeStyle = 107;
constexpr int16_t kBoxSide = 16;
constexpr int16_t kContextMenuID = 3877;  // the view's own pop-up menu
constexpr int16_t kExpressionMenuList = 854, kCategoryMenuList = 853;
// The views' texts; item 17 names the expression menu's second entry, a new expression without the editor.
constexpr int16_t kWatchTextsList = 852, kDefaultExpressionText = 1, kNewPlainExpressionText = 17,
                  kNewPlainExpressionEntry = 2;
// The expression menu's command part after its own entries: a separator and the themes' menu.
constexpr int16_t kCommandsSeparatorEntry = 15, kCommandsEntry = 16;
// Added to the style and not or-ed in, which works because 107 has this bit clear: 107 + 16 = 123.
constexpr uint32_t kExpressionModeStyle = 16;
constexpr int32_t kFormulaOfExpression = 0;  // the editor's kind of a formula that only reads: no assignment
constexpr uint8_t kReturn = 13, kEnter = 3, kEscape = 27, kBackspace = 8, kDelete = 127;

// The entries of the two menus and the commands they give (0: a separator or nothing).
constexpr int32_t kExpressionMenuCommands[] = {kWatchNewExpressionWithEditor, kWatchNewExpression, 0, kWatchDeleteAll,
                                               kWatchBuildCategories, kWatchCollapseAll, kWatchExpandAll, 0,
                                               kWatchToggleTypes, kWatchToggleNumbers, kWatchToggleIcons,
                                               kWatchToggleByName, kWatchToggleHexadecimal,
                                               kWatchToggleDetailedCounters};
// Entry n of a menu runs the command at index n - 1, and its text is item n of the menu's string
// list, so table and list must keep the same order. The expression table has 14 entries, which is
// why the commands part starts at 15.
constexpr int32_t kCategoryMenuCommands[] = {kWatchCollapseAll, kWatchExpandAll, 0, kWatchToggleTypes, kWatchToggleNumbers,
                                             kWatchToggleIcons, kWatchToggleByName, kWatchToggleHexadecimal,
                                             kWatchToggleDetailedCounters};

// The result is a length byte followed by the characters, so the buffer must hold room + 1 bytes;
// callers with a 256 byte buffer pass 255.
void CopyTitle(const char* text, unsigned char* to, int16_t room) {
  const size_t n = std::min<size_t>(std::strlen(text), size_t(std::max<int16_t>(room, 0)));
  to[0] = uint8_t(n);
  std::memcpy(to + 1, text, n);
}

}  // namespace

AWatchView::AWatchView(AStack* stack, bool lineObjects, bool expressionMode)
    : ATreeListView(&AWatchView::Notice, kWatchTreeKind, kWatchTreeStyle + (expressionMode ? kExpressionModeStyle : 0), true),
      fStack(stack),
      fLineObjects(lineObjects),
      fOptions(kWatchShowIcons | (expressionMode ? uint32_t(kWatchExpressionMode) : 0u)) {}

// fItems goes before the base class part does, so the callback must be cut off here, while the
// view is still whole.
AWatchView::~AWatchView() {
  // The tree tells of the rows it deletes while this view is going: nothing is left to answer it.
  if (ATreeView* tree = GetTreeView()) tree->notify = nullptr;
}

bool AWatchView::InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) {
  if (!ATreeListView::InitFromAttributes(title, attributes)) return false;
  // Rows can be made only once the base class has succeeded, as BuildCategories does nothing
  // without a tree.
  BuildCategories();
  return true;
}

void AWatchView::GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) {
  CopyTitle("Name", first, room);
  CopyTitle("Value", second, room);
}

bool AWatchView::Notice(ATreeViewNotice* block, ATreeView* tree, int16_t code, ATreeViewNotice*) {
  auto* view = static_cast<AWatchView*>(GetTreeOwner(tree));
  if (!view) return false;
  switch (code) {
    case kTreeCollapsed: {
      // Held for the time of the call: what the item does may take its row's reference away.
      AWatchRef held;
      ATreeViewItemInfo info;
      if (tree->GetItemInfo(block->item, &info)) view->WatchItemFromID(info.userValue, &held);
      // Deleting the children sends kTreeDeleting for them; FillRowInfo then finds the row empty
      // and marks it as expandable again.
      if (!held.Get() || held.Get()->Collapsed()) tree->DeleteChildren(block->item);
      view->FillRowInfo(block->item);
      return true;
    }
    case kTreeWillExpand:
      // Children still in the tree are kept, so only an empty row asks its item for them.
      if (tree->GetNextItem(block->item, kTreeFirstChild) == -1) view->BuildChildren(block->item);
      return true;
    case kTreeWillEditFirst: return !view->MayEditName(block->item);  // true: refused
    case kTreeWillEditSecond: return !view->MayEditValue(block->item);
    case kTreeDeleting:
      // An edit open on the row ends with it, without storing the text; otherwise fEditRow would
      // name a row that is gone.
      if (block->item == view->fEditRow) view->fEditRow = -1;
      // Gives up the view's reference only. An item that a drag still holds lives on.
      view->fItems.erase(block->info.userValue);
      return false;
    default: return false;
  }
}

int32_t AWatchView::InsertItem(int32_t parent, int32_t after, std::unique_ptr<AWatch> item) {
  ATreeView* tree = GetTreeView();
  if (!tree || !item) return -1;
  ATreeViewItemInfo info;
  const unsigned char none = 0;
  info.text = &none;
  // Asked before GetItemID, which takes the item out of the pointer.
  if (item->HasChildren(fStack, fFrame)) info.flags |= kTreeInfoChildrenLater;
  const int32_t id = GetItemID(std::move(item));
  info.userValue = id;
  const int32_t row = tree->InsertItem(parent, after, info);
  if (row == -1) {
    // No row means no kTreeDeleting notice later, so the reference has to be dropped here.
    fItems.erase(id);
    return -1;
  }
  // A category's fixed children are inserted right away by recursion; they are there before the
  // row is ever expanded.
  if (auto* category = dynamic_cast<AWatchCategory*>(ItemOfRow(row))) {
    WatchChildren fixed;
    category->AddFixedChildren(&fixed);
    int32_t after = -1;
    for (std::unique_ptr<AWatch>& child : fixed) {
      const int32_t inserted = InsertItem(row, after, std::move(child));
      // After a failed insertion the anchor stays at the last good row, so the children that
      // follow keep their order.
      if (inserted != -1) after = inserted;
    }
  }
  FillRowInfo(row);
  return row;
}

void AWatchView::SetWatchedProcess(int16_t process) {
  ATreeView* tree = GetTreeView();
  if (tree)
    for (int32_t row : ChildRows(-1)) {
      AWatch* item = ItemOfRow(row);
      // The old process's children go while fWatchedProcess still names it; UpdateRows then starts
      // from the rows that are left.
      if (!item || item->Collapsed()) tree->DeleteChildren(row);
    }
  fWatchedProcess = process;
  fStack = nullptr;
  SetContext(nullptr);
  UpdateRows();
}

void AWatchView::FillRowInfo(int32_t row) {
  // Covers the whole method, because the name, the value and HasChildren may each read the watched
  // process's data.
  ATaskSwitcher watched(fWatchedProcess);
  ATreeView* tree = GetTreeView();
  AWatch* item = ItemOfRow(row);
  ATreeViewItemInfo info;
  if (!item || !tree->GetItemInfo(row, &info)) return;
  // Options are handed over on each fill, before the name is asked for. That is why a changed
  // fOptions shows after a plain UpdateRows.
  item->SetViewOptions(fOptions);
  const std::string name = item->GetNameIn(WatchedStack(), fFrame).substr(0, 255);
  std::string value;
  // Set on each fill, also to 0, so hexadecimal display goes away again when the option is
  // switched off.
  item->SetValueTextFlags((fOptions & kWatchHexadecimal) ? kValueTextHexadecimal : 0);
  // An item that gives no value shows an empty second column, even if it had already written part
  // of a text.
  if (!item->GetValueText(fStack, fFrame, &value)) value.clear();
  value = value.substr(0, 255);
  info.text = reinterpret_cast<const unsigned char*>(name.data());
  info.textLength = int16_t(name.size());
  info.secondText = reinterpret_cast<const unsigned char*>(value.data());
  info.secondTextLength = int16_t(value.size());
  info.flags &= ~uint32_t(kTreeInfoExpanded);
  const bool children = item->HasChildren(fStack, fFrame);
  // The mark is set for children not yet made and cleared below for an item without any; if child
  // rows exist it stays as the tree had it.
  if (children && tree->GetNextItem(row, kTreeFirstChild) == -1) info.flags |= kTreeInfoChildrenLater;
  if (!children) info.flags &= ~uint32_t(kTreeInfoChildrenLater);
  tree->SetItemInfo(row, info);
}

void AWatchView::BuildChildren(int32_t row) {
  AWatch* item = ItemOfRow(row);
  if (!item) return;
  WatchChildren children;
  {
    ATaskSwitcher watched(fWatchedProcess);
    AStack* stack = fWatchedProcess != 0 ? StackOfProcess(fWatchedProcess) : fStack;
    // The item gets the options before it makes its children, since they can decide what it lists.
    item->SetViewOptions(fOptions);
    item->ExpandingIn(stack, fFrame, fLine, &children);
  }
  ATreeView* tree = GetTreeView();
  // Pairs with the call after the loop; leaving in between would keep the tree's updates off.
  tree->LockUpdates(false);
  int32_t after = -1;
  for (std::unique_ptr<AWatch>& child : children) {
    const int32_t inserted = InsertItem(row, after, std::move(child));
    if (inserted != -1) after = inserted;
  }
  tree->LockUpdates(true);
  Invalidate();
}

void AWatchView::BuildCategories() {
  if (!GetTreeView()) return;
  int32_t after = -1;
  for (std::unique_ptr<AWatch>& category : WatchCategories(fLineObjects)) {
    const int32_t found = FindRow(*category);
    // Categories already in the tree serve as anchors. If A and C are shown and the list is A, B,
    // C, only B is inserted, after A.
    after = found != -1 ? found : InsertItem(-1, after, std::move(category));
  }
  Invalidate();
}

void AWatchView::UpdateRows() {
  ATreeView* tree = GetTreeView();
  if (!tree) return;
  std::vector<int32_t> pending = ChildRows(-1);
  while (!pending.empty()) {
    const int32_t row = pending.back();
    pending.pop_back();
    AWatch* item = ItemOfRow(row);
    if (!item) continue;
    const bool expanded = tree->GetNextItem(row, kTreeFirstChild) != -1;
    if (expanded && item->NeedsRebuild()) {
      // The children are dropped first, so BuildChildren does not add a second set beside the old
      // one.
      tree->DeleteChildren(row);
      BuildChildren(row);
    }
    FillRowInfo(row);
    // Listed after the rebuild, so the rows waiting in pending still exist when their turn comes.
    for (int32_t child : ChildRows(row)) pending.push_back(child);
  }
  Invalidate();
}

int32_t AWatchView::FindRow(const AWatch& item) const {
  std::vector<int32_t> pending = ChildRows(-1);
  // An index is used because the loop appends to pending. The search goes level by level and
  // returns the first match, so a top row is found before a nested one.
  for (size_t i = 0; i < pending.size(); ++i) {
    const AWatch* held = ItemOfRow(pending[i]);
    if (held && held->IsSame(item)) return pending[i];
    for (int32_t child : ChildRows(pending[i])) pending.push_back(child);
  }
  return -1;
}

std::vector<int32_t> AWatchView::ChildRows(int32_t row) const {
  std::vector<int32_t> rows;
  ATreeView* tree = GetTreeView();
  if (!tree) return rows;
  for (int32_t r = tree->GetNextItem(row, kTreeFirstChild); r != -1; r = tree->GetNextItem(r, kTreeNextSibling))
    rows.push_back(r);
  return rows;
}

// Every identifier stands for an item the view holds: the items' own numbers would not fit a row's
// 32 bits on this machine, so the view keeps each item under a number of its own.
int32_t AWatchView::GetItemID(std::unique_ptr<AWatch> item) {
  const int32_t id = fNextNumber++;
  // The reference takes over the released pointer; from here the item is freed through references
  // and must not be deleted directly.
  fItems[id].Set(item.release());
  return id;
}

void AWatchView::WatchItemFromID(int32_t id, AWatchRef* holder) const {
  const auto found = fItems.find(id);
  // An unknown number empties the holder, so the caller cannot go on using an item it held before.
  holder->Set(found == fItems.end() ? nullptr : found->second.Get());
}

AWatch* AWatchView::ItemOfRow(int32_t row) const {
  ATreeView* tree = GetTreeView();
  ATreeViewItemInfo info;
  if (!tree || row < 0 || !tree->GetItemInfo(row, &info)) return nullptr;
  const auto found = fItems.find(info.userValue);
  // The plain pointer adds no reference. Code that may delete or rename the row while using the
  // item should hold an AWatchRef, as Notice does.
  return found == fItems.end() ? nullptr : found->second.Get();
}

std::string AWatchView::NameOfRow(int32_t row) const {
  ATreeViewItemInfo info;
  if (!GetTreeView() || !GetTreeView()->GetItemInfo(row, &info) || !info.text) return {};
  // Gives the text of the last FillRowInfo as the tree holds it; the item is not asked again.
  return std::string(reinterpret_cast<const char*>(info.text), size_t(std::max<int16_t>(0, info.textLength)));
}

std::string AWatchView::ValueOfRow(int32_t row) const {
  ATreeViewItemInfo info;
  if (!GetTreeView() || !GetTreeView()->GetItemInfo(row, &info) || !info.secondText) return {};
  return std::string(reinterpret_cast<const char*>(info.secondText), size_t(std::max<int16_t>(0, info.secondTextLength)));
}

void AWatchView::ContextMenu(TbPoint point) {
  const bool expressions = InExpressionMode();
  const int16_t list = expressions ? kExpressionMenuList : kCategoryMenuList;
  const unsigned char noTitle[1] = {0};
  TbMenuHandle menu = TbNewMenu(kContextMenuID, noTitle);
  if (!menu) return;
  const int16_t count = int16_t(expressions ? std::size(kExpressionMenuCommands) : std::size(kCategoryMenuCommands));
  for (int16_t entry = 1; entry <= count; ++entry) {
    unsigned char text[256] = {0};
    TbGetIndString(text, list, entry);
    // An entry without a text becomes a separator, so the menu keeps its count and the entry
    // numbers still match the command table.
    if (text[0] == 0) CopyTitle("-", text, 255);
    TbAppendMenuItem(menu, text);
  }
  UpdateMenu(menu);
  // In expression mode the language's commands by theme, each adding an expression of its name.
  CommandMenus commands;
  TbMenuHandle themes = nullptr;
  if (expressions) {
    BuildCommandMenus(commands);
    themes = NewCommandThemesMenu(commands);
  }
  // Without a themes menu, entries 15 and 16 are left out and the rest of the menu works as usual.
  if (themes) {
    TbInsertMenu(themes, kTbHierarchicalMenu);
    for (int16_t entry = kCommandsSeparatorEntry; entry <= kCommandsEntry; ++entry) {
      unsigned char text[256] = {0};
      TbGetIndString(text, list, entry);
      if (text[0] == 0) CopyTitle(entry == kCommandsEntry ? "Commands" : "-", text, 255);
      TbAppendMenuItem(menu, text);
    }
    TbSetMenuItemCommand(menu, kCommandsEntry, kTbHierarchicalCommand);
    // For an entry whose command says it is hierarchical, the mark holds the number of the
    // submenu, so it must equal the number under which themes is inserted.
    TbSetMenuItemMark(menu, kCommandsEntry, kThemeMenuOffset);
  }
  TbInsertMenu(menu, kTbHierarchicalMenu);
  TbPoint global = point;
  TbLocalToGlobal(&global);
  const int32_t choice = TbPopUpMenuSelect(menu, int16_t(global.v + 2), int16_t(global.h + 2), 1);
  // A menu is taken out of the menu list before its memory is freed, here and for the themes menu.
  TbDeleteMenu(kContextMenuID);
  TbDisposeMenu(menu);
  if (themes) {
    TbDeleteMenu(kThemeMenuOffset);
    TbDisposeMenu(themes);
  }
  // Runs after the menus are gone and needs nothing but the number, so a command may open a dialog
  // or change rows freely.
  TakeMenuChoice(choice);
}

void AWatchView::UpdateMenu(TbMenuHandle menu) const {
  const int16_t count = int16_t(InExpressionMode() ? std::size(kExpressionMenuCommands) : std::size(kCategoryMenuCommands));
  // Stops at the shorter of table and menu, so a menu with fewer entries can be passed in.
  for (int16_t entry = 1; entry <= count && entry <= TbCountMenuItems(menu); ++entry) {
    bool mark = false;
    switch (CommandOfMenuEntry(entry)) {
      case kWatchToggleIcons: mark = fOptions & kWatchShowIcons; break;
      case kWatchToggleNumbers: mark = fOptions & kWatchShowNumbers; break;
      case kWatchToggleTypes: mark = fOptions & kWatchShowTypes; break;
      case kWatchToggleByName: mark = fOptions & kWatchByName; break;
      case kWatchToggleHexadecimal: mark = fOptions & kWatchHexadecimal; break;
      case kWatchToggleDetailedCounters: mark = DetailedCountersOn(); break;
      default: break;
    }
    // Entries that are not toggles are set as well, to unmarked.
    TbCheckMenuItem(menu, entry, mark);
  }
  if (!InExpressionMode() || TbCountMenuItems(menu) < kNewPlainExpressionEntry) return;
  unsigned char text[256] = {0};
  TbGetIndString(text, kWatchTextsList, kNewPlainExpressionText);
  // An empty text in the list leaves the entry as the menu's own list named it.
  if (text[0] != 0) TbSetMenuItemText(menu, kNewPlainExpressionEntry, text);
}

bool AWatchView::TakeMenuChoice(int32_t choice) {
  // The high word is the menu and the low word the entry: 0x0F250001 is menu 3877, entry 1.
  const int16_t from = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  // Menus numbered above kThemeMenuOffset belong to the themes; their entries name language
  // commands and not the view's own.
  if (InExpressionMode() && from != kContextMenuID && from > kThemeMenuOffset) {
    const int16_t command = CommandOfMenuItem(true, from, item);
    if (command <= 0) return false;
    unsigned char name[256] = {0};
    CommandName(command, name);
    return name[0] > 0 && NewExpressionFromText(std::string(reinterpret_cast<const char*>(name + 1), name[0])) != -1;
  }
  if (from != kContextMenuID) return false;
  const int32_t command = CommandOfMenuEntry(item);
  // Separators give command 0 and are reported as not handled.
  return command != 0 && DoCommand(command, 0, 0);
}

void AWatchView::SetRefreshInterval(uint32_t ticks) {
  // Counting starts now, so the first refresh comes a full interval later. An interval of 0 turns
  // the timed refresh off.
  fRefreshInterval = ticks;
  fLastRefresh = TbTickCount();
}

bool AWatchView::Idle() {
  const uint32_t now = TbTickCount();
  // The distance is taken in either direction. If the tick count wraps from near its maximum to a
  // small number, the difference is huge and the rows are refreshed at once instead of waiting for
  // a very long time.
  const uint32_t elapsed = now >= fLastRefresh ? now - fLastRefresh : fLastRefresh - now;
  // The interval has to be exceeded: with 60 ticks, about a second, 60 elapsed does nothing and 61
  // refreshes.
  if (fRefreshInterval > 0 && elapsed > fRefreshInterval) {
    fLastRefresh = now;
    UpdateRows();
  }
  // The rows of a process that ended show nothing more.
  const bool ended = fWatchedProcess != 0 && !ProcessIsAlive(fWatchedProcess);
  // fWatchedEnded remembers the last answer, so the rows are collapsed once when the process ends
  // and not on every idle call.
  if (ended && !fWatchedEnded) ExpandTopRows(false);
  fWatchedEnded = ended;
  return ATreeListView::Idle();
}

int32_t AWatchView::CommandOfMenuEntry(int16_t entry) const {
  if (entry < 1) return 0;
  if (InExpressionMode())
    return size_t(entry) <= std::size(kExpressionMenuCommands) ? kExpressionMenuCommands[entry - 1] : 0;
  return size_t(entry) <= std::size(kCategoryMenuCommands) ? kCategoryMenuCommands[entry - 1] : 0;
}

void AWatchView::SetOptions(uint32_t options) {
  // Expression mode belongs to the view as it was made.
  fOptions = (options & ~uint32_t(kWatchExpressionMode)) | (fOptions & kWatchExpressionMode);
  UpdateRows();
}

bool AWatchView::DoCommand(int32_t command, intptr_t value, intptr_t data) {
  auto toggle = [this](uint32_t option) {
    // Flips the one option; UpdateRows then passes the new set to the items as it refills their
    // rows.
    fOptions ^= option;
    UpdateRows();
    return true;
  };
  switch (command) {
    case kWatchDeleteAll:
      // Taken as handled in either mode, but only a list of expressions is emptied.
      if (InExpressionMode()) ClearRows();
      return true;
    case kWatchBuildCategories:
      BuildCategories();
      return true;
    case kWatchNewExpressionWithEditor:
    case kWatchNewExpression:
      if (InExpressionMode()) NewExpression(command == kWatchNewExpressionWithEditor);
      return true;
    case kWatchCollapseAll: ExpandTopRows(false); return true;
    case kWatchExpandAll: ExpandTopRows(true); return true;
    case kWatchToggleTypes: return toggle(kWatchShowTypes);
    case kWatchToggleNumbers: return toggle(kWatchShowNumbers);
    case kWatchToggleIcons: return toggle(kWatchShowIcons);
    case kWatchToggleByName:
      fOptions ^= kWatchByName;
      // Collapsing drops children the items let go, and they are built with the new option when
      // next expanded. Refilling the rows alone would not make them again.
      ExpandTopRows(false);
      return true;
    case kWatchToggleHexadecimal: return toggle(kWatchHexadecimal);
    case kWatchToggleDetailedCounters:
      ToggleDetailedCounters();
      // The toggle only adds missing categories; the rows already shown need this to follow the
      // setting.
      UpdateRows();
      return true;
    case kEditCommandCopy:
    case kEditCommandPaste:
      // The text being typed over a row takes them.
      if (fEditRow != -1) return ATreeListView::DoCommand(command, value, data);
      if (command == kEditCommandCopy) CopyRows();
      else PasteRows();
      return true;
    default: return ATreeListView::DoCommand(command, value, data);
  }
}

TbHandle AWatchView::WriteItems(bool selectedOnly) const {
  ATreeView* tree = GetTreeView();
  if (!tree) return nullptr;
  std::vector<int32_t> rows;
  if (selectedOnly) {
    // Walks the whole tree, so selected rows at any depth are written; without selectedOnly just
    // the top rows are.
    for (int32_t r = tree->GetNextItem(-1, kTreeNextInOrder); r != -1; r = tree->GetNextItem(r, kTreeNextInOrder)) {
      ATreeViewItemInfo info;
      if (tree->GetItemInfo(r, &info) && (info.flags & kTreeInfoSelected)) rows.push_back(r);
    }
  } else {
    rows = ChildRows(-1);
  }
  // The layout is a header, then for each item a byte 1, the item and its flags, and a byte 0 at
  // the end. ReadItems depends on exactly this order.
  VHandleStreamVIT stream;
  int32_t err = stream.WriteHeader();
  const uint8_t more = 1, end = 0;
  for (int32_t row : rows) {
    const AWatch* item = ItemOfRow(row);
    ATreeViewItemInfo info;
    // Tested before the byte 1 goes out, since that byte promises an item to the reader.
    if (!item || !tree->GetItemInfo(row, &info)) continue;
    if (!err) err = stream.WriteBytes(&more, 1);
    if (!err) err = WriteWatchItem(*item, stream);
    if (!err) err = stream.PutLong(int32_t(info.flags));
    if (err) break;
  }
  if (!err) err = stream.WriteBytes(&end, 1);
  TbHandle out = nullptr;
  stream.DetachHandle(&out);
  // The handle passes to the caller, who disposes of it as CopyRows does.
  return out;
}

void AWatchView::ReadItems(TbHandle items) {
  ATreeView* tree = GetTreeView();
  if (!tree || !items) return;
  TbHandle copy = items;
  // The stream is given a duplicate, so the caller's handle stays the caller's to dispose of.
  if (TbHandToHand(&copy) != 0 || !copy) return;
  VHandleStreamVIT stream;
  if (stream.AttachHandle(copy) != 0 || stream.ReadHeader() != 0) return;
  for (;;) {
    uint8_t more = 0;
    if (stream.ReadBytes(&more, 1) != 0 || more == 0) break;
    std::unique_ptr<AWatch> item = ReadWatchItem(stream);
    if (!item) break;
    int32_t row = FindRow(*item);
    // An item found anywhere in the tree is not added again; its existing row is used for the
    // steps below.
    if (row == -1) row = InsertItem(-1, -1, std::move(item));
    int32_t flags = 0;
    // The flags are read for a found row too, because the next item's byte follows them in the
    // stream.
    const int32_t err = stream.GetLong(&flags);
    if (row == -1 || err) break;
    tree->EnsureVisible(row, false);
    // Only the expanded state is restored. Expanding makes the tree notify the view, which builds
    // the children.
    if (flags & kTreeInfoExpanded) tree->Expand(row, kTreeExpand);
  }
  Invalidate();
}

void AWatchView::CopyRows() {
  ATreeView* tree = GetTreeView();
  const int32_t row = tree ? tree->GetNextItem(-1, kTreeSelected) : -1;
  if (row == -1) return;
  const std::string name = NameOfRow(row).substr(0, 255);
  // The scrap is emptied once, before both kinds are put, so that they stand side by side.
  TbZeroScrap();
  // Only the first selected row gives the text, while the items below cover the whole selection.
  TbPutScrap(int32_t(name.size()), kTbScrapText, name.data());
  if (TbHandle items = WriteItems(true)) {
    TbPutScrap(TbGetHandleSize(items), kWatchItemsScrap, *items);
    TbDisposeHandle(items);
  }
}

// Items before text: a copy from a watch view holds both.
void AWatchView::PasteRows() {
  for (const uint32_t kind : {kWatchItemsScrap, kTbScrapText}) {
    int32_t offset = 0;
    // A first call without a handle just asks for the size; 0 or less means this kind is absent
    // and the next is tried.
    const int32_t size = TbGetScrap(nullptr, kind, &offset);
    if (size <= 0) continue;
    TbHandle data = NewMemHandle(size);
    if (!data) return;
    if (TbGetScrap(data, kind, &offset) == size) {
      if (kind == kWatchItemsScrap) ReadItems(data);
      else AddItemFromText(std::string(*data, size_t(std::min<int32_t>(size, 255))));
    }
    TbDisposeHandle(data);
    // Leaves after the first kind present, so a copy that holds both kinds is pasted once.
    return;
  }
}

int32_t AWatchView::DragRow() const {
  ATreeView* tree = GetTreeView();
  if (!tree) return -1;
  const int32_t row = tree->GetNextItem(-1, kTreeDragItem);
  // Falls back to the selected row when the tree names no dragged one.
  return row != -1 ? row : tree->GetNextItem(-1, kTreeSelected);
}

void AWatchView::StartDrag(TbPoint point, ADropDataHandler* handler) {
  if (DragRow() == -1) return;
  // Offered only after a row is known to exist, since GetDragData will be asked to deliver it.
  handler->AddKind(kDragKindWatch);
  ATreeListView::StartDrag(point, handler);
}

uint32_t AWatchView::AcceptDrop(TbPoint, AView* source, TbRegion*, ADropDataHandler* handler) {
  // Dropping a view's rows on itself is refused, and category lists take no drops.
  if (!InExpressionMode() || source == this || !handler) return kDragReject;
  // Only the debugger's own lists put a holder of an item in the block.
  if (handler->HasKind(kDragKindWatch) && (dynamic_cast<AWatchView*>(source) || dynamic_cast<AStackView*>(source)))
    return kDragKindWatch;
  if (handler->HasKind(kDragKindText)) return kDragKindText;
  return kDragReject;
}

bool AWatchView::GetDragData(uint32_t kind, void** data, int32_t* length) {
  const int32_t row = DragRow();
  const AWatch* item = ItemOfRow(row);
  if (!item) return false;
  if (kind == kDragKindWatch) {
    // The block holds a holder of the row's item itself: the item outlives its row while dragged.
    auto** held = static_cast<AWatchRef**>(std::malloc(sizeof(AWatchRef*)));
    if (!held) return false;
    *held = new AWatchRef(const_cast<AWatch*>(item));
    *data = held;
    *length = int32_t(sizeof(AWatchRef*));
    return true;
  }
  if (kind == kDragKindText) {
    const std::string name = NameOfRow(row).substr(0, 255);
    *data = std::malloc(std::max<size_t>(1, name.size()));
    // At least one byte is asked for, because malloc(0) may return null and an empty name would
    // then look like a failure.
    if (!*data) return false;
    std::memcpy(*data, name.data(), name.size());
    *length = int32_t(name.size());
    return true;
  }
  return ATreeListView::GetDragData(kind, data, length);
}

void AWatchView::Drop(AView*, TbPoint, const void* data, int32_t length, uint32_t kind) {
  if (!data) return;
  // The length must be that of one pointer, 8 bytes on a 64-bit machine, before the block is read
  // as one.
  if (kind == kDragKindWatch && length == int32_t(sizeof(AWatchRef*))) {
    const AWatchRef* held = *static_cast<AWatchRef* const*>(data);
    // AddItem clones the item, and the holder stays with the drag until DisposeDragData deletes
    // it.
    if (const AWatch* item = held ? held->Get() : nullptr) AddItem(*item);
  } else if (kind == kDragKindText && length > 0) {
    AddItemFromText(std::string(static_cast<const char*>(data), size_t(std::min<int32_t>(length, 255))));
  }
}

void AWatchView::DisposeDragData(uint32_t kind, void* data) {
  // Must come before the base class call: the pointer to the holder is read from the block, which
  // may be gone afterwards.
  if (kind == kDragKindWatch && data) delete *static_cast<AWatchRef**>(data);
  ATreeListView::DisposeDragData(kind, data);
}

void AWatchView::ExpandTopRows(bool expand) {
  ATreeView* tree = GetTreeView();
  if (!tree) return;
  // Works on the top rows alone; rows nested below them get no call of their own.
  for (int32_t row : ChildRows(-1)) tree->Expand(row, expand ? kTreeExpand : kTreeCollapse);
  Invalidate();
}

int32_t AWatchView::AddItem(const AWatch& item) {
  ATreeView* tree = GetTreeView();
  if (!tree) return -1;
  int32_t row = FindRow(item);
  // The caller keeps its item and the row gets a clone. If an equal item is already shown, no row
  // is added and that one is scrolled into view.
  if (row == -1) row = InsertItem(-1, -1, std::unique_ptr<AWatch>(item.Clone()));
  if (row != -1) tree->EnsureVisible(row, false);
  Invalidate();
  return row;
}

int32_t AWatchView::AddItemFromText(const std::string& text) {
  // A typed or dropped name watches its object; anything else is an expression.
  std::unique_ptr<AWatch> item = WatchItemFromTokens(TokeniseDebugText(text, nullptr));
  if (!item) return -1;
  // The parsed item lives only in this method; AddItem has cloned it if a row was needed.
  return AddItem(*item);
}

int32_t AWatchView::AddExpression(TbHandle tokens, bool edit) {
  ATreeView* tree = GetTreeView();
  if (!tokens) return -1;
  std::unique_ptr<AWatchExpression> item = AWatchExpression::FromTokens(tokens);
  // Code that is not valid or has no name to show makes no row.
  if (!tree || !item->IsValid() || item->GetName().empty()) return -1;
  // The row holds its own copy of the code.
  const int32_t row = InsertItem(-1, -1, std::unique_ptr<AWatch>(item->Clone()));
  if (row == -1) return -1;
  tree->EnsureVisible(row, false);
  // Opens the name, not the value. If the edit is refused the row stays.
  if (edit) BeginEdit(row, false);
  Invalidate();
  return row;
}

int32_t AWatchView::NewExpressionFromText(const std::string& text) {
  // The new row opens for typing with its text marked fresh, so the first key replaces it.
  return AddExpression(TokeniseDebugText(text, nullptr), true);
}

int32_t AWatchView::NewExpression(bool withEditor) {
  // A server takes the default text in place of the editor, whatever the caller asked for.
  if (!withEditor || ProgramIsServer()) {
    unsigned char text[256] = {0};
    TbGetIndString(text, kWatchTextsList, kDefaultExpressionText);
    return NewExpressionFromText(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
  }
  if (!GetTreeView()) return -1;
  TbHandle tokens = nullptr;
  // The editor is no modal dialog of the process's own: its mark is put back when the editor goes.
  LanguageTask* task = CurrentLanguageTask();
  const uint8_t mark = task ? std::exchange(task->modalDialogMark, uint8_t(0)) : 0;
  const bool accepted = EditFormulaTokens(0, &tokens, kFormulaOfExpression, true);
  // Put back before the result is looked at, so a cancelled editor restores the mark as well.
  if (task) task->modalDialogMark = mark;
  if (!accepted) return -1;
  // Not opened for typing, as the text was just written in the editor.
  return AddExpression(tokens, false);
}

void AWatchView::ClearRows() {
  ATreeView* tree = GetTreeView();
  if (!tree) return;
  // The typed text is discarded first: its row is about to go.
  EndEdit(false);
  tree->LockUpdates(false);
  // ChildRows has gathered the rows beforehand, so deleting does not disturb the walk. The items
  // are released through the kTreeDeleting notices.
  for (int32_t row : ChildRows(-1)) tree->DeleteItem(row);
  tree->LockUpdates(true);
  Invalidate();
}

AStack* AWatchView::WatchedStack() const {
  // Looked up anew on each call, so nothing is kept from a process that was watched before.
  return fWatchedProcess != 0 ? StackOfProcess(fWatchedProcess) : fStack;
}

bool AWatchView::MayEditName(int32_t row) const {
  ATreeView* tree = GetTreeView();
  AWatch* item = ItemOfRow(row);
  ATreeViewItemInfo info;
  if (!InExpressionMode() || !item || !tree->GetItemInfo(row, &info)) return false;
  // Only a row of its own: a row listed under another is what its parent makes it.
  if (tree->GetNextItem(row, kTreeParent) != -1) return false;
  // A row that shows or promises children is not renamed, because its children would belong to the
  // old item.
  if (info.flags & (kTreeInfoHasChildren | kTreeInfoChildrenLater)) return false;
  return !item->IsContainer() && item->IsNameEditable();
}

bool AWatchView::MayEditValue(int32_t row) {
  AWatch* item = ItemOfRow(row);
  if (!item) return false;
  // The question is put under the watched process, just as EndEdit does when it stores. Unlike
  // names, values can be open to editing in nested rows and outside expression mode.
  ATaskSwitcher watched(fWatchedProcess);
  return item->IsValueEditableIn(WatchedStack(), fFrame);
}

bool AWatchView::BeginEdit(int32_t row, bool value) {
  ATreeView* tree = GetTreeView();
  if (!tree || !ItemOfRow(row)) return false;
  // One edit at a time: text still open on another row is stored first.
  EndEdit(true);
  ATreeViewNotice notice;
  notice.item = row;
  tree->GetItemInfo(row, &notice.info);
  // Asks through the tree, so Notice applies the same rules as for an edit the tree starts itself;
  // true means refused.
  if (tree->Notify(value ? kTreeWillEditSecond : kTreeWillEditFirst, &notice)) return false;
  fEditRow = row;
  fEditValue = value;
  fEditText = value ? ValueOfRow(row) : NameOfRow(row);
  // While fresh, the first character typed replaces the old text and does not extend it.
  fEditFresh = true;
  if (fWindow) fWindow->SetFocus(this);
  Invalidate();
  return true;
}

bool AWatchView::EndEdit(bool keep) {
  if (fEditRow == -1) return false;
  const int32_t row = fEditRow;
  const std::string text = fEditText.substr(0, 255);
  // Cleared before anything is stored, because storing can refresh or delete rows and lead back
  // here; a second call then finds no edit open. The result is true only if the text was taken.
  fEditRow = -1;
  Invalidate();
  ATreeView* tree = GetTreeView();
  AWatch* item = ItemOfRow(row);
  if (!keep || !tree || !item) return false;
  if (!fEditValue) {
    // The row becomes what the text names (a field, a variable, an element, else an expression); the
    // text the parser refuses leaves the row as it was.
    std::unique_ptr<AWatch> renamed = WatchItemFromTokens(TokeniseDebugText(text, fFrame));
    if (!renamed) return false;
    ATreeViewItemInfo info;
    tree->GetItemInfo(row, &info);
    // The new item takes the old one's number, so the row keeps its place and the old reference is
    // dropped.
    fItems[info.userValue].Set(renamed.release());
    FillRowInfo(row);
    return true;
  }
  bool stored;
  {
    ATaskSwitcher watched(fWatchedProcess);
    // Asked again at storing time: the value may have stopped being editable since the edit was
    // opened.
    stored = item->IsValueEditableIn(WatchedStack(), fFrame) && item->SetValueFromTextIn(WatchedStack(), fFrame, text);
  }
  if (!stored) return false;
  // The window is told after the task switch has ended; other lists may show the same value.
  if (fWindow) fWindow->DoCommand(kWatchRefreshCommand, 0, 0);
  UpdateRows();
  return true;
}

bool AWatchView::CellRect(int32_t row, bool value, TbRect* rect) const {
  TbPoint box{}, text{};
  auto* tree = dynamic_cast<ATreeView_Mac*>(GetTreeView());
  if (!tree || !PointsOfRow(row, &box, &text)) return false;
  int16_t first = 0, divider = 0, second = 0, right = 0;
  tree->GetColumnPositions(&first, &divider, &second, &right);
  // The text point lies in the middle of the line, so half a line up and down gives the cell: with
  // a middle of 35 and a height of 18, from 26 to 44.
  const int16_t half = int16_t(tree->GetLineHeight() / 2);
  *rect = TbRect{int16_t(text.v - half), value ? second : int16_t(text.h - 2), int16_t(text.v + half),
                 value ? right : divider};
  // False if the cell has no width, as when a deeply indented name starts to the right of the
  // divider.
  return rect->right > rect->left;
}

void AWatchView::Click(TbPoint point, uint16_t modifiers, bool mouseUp) {
  ATreeView* tree = GetTreeView();
  if (!tree) return;
  if (mouseUp) {
    ATreeListView::Click(point, modifiers, mouseUp);
    return;
  }
  TbRect cell{};
  // A click inside the cell being typed in is swallowed and the edit goes on; any other press
  // stores the text first.
  if (fEditRow != -1 && CellRect(fEditRow, fEditValue, &cell) && TbPtInRect(point, &cell)) return;
  EndEdit(true);
  // A click on the name or value of the row already selected opens it for typing.
  const int32_t selected = tree->GetNextItem(-1, kTreeSelected);
  int16_t part = kTreePartNone;
  const int32_t hit = tree->HitTest(point, &part);
  // The first click on a row fails this test and only selects it through the base class. A refused
  // edit falls through to the same path.
  if (!(modifiers & kTbControlKey) && hit != -1 && hit == selected && (part == kTreePartText || part == kTreePartSecondText) &&
      BeginEdit(hit, part == kTreePartSecondText))
    return;
  ATreeListView::Click(point, modifiers, mouseUp);
}

bool AWatchView::KeyDown(uint8_t character, uint16_t modifiers) {
  ATreeView* tree = GetTreeView();
  if (fEditRow == -1) {
    // Return opens the selected row's value, else its name, for typing.
    if ((character == kReturn || character == kEnter) && tree) {
      const int32_t selected = tree->GetNextItem(-1, kTreeSelected);
      // The value is tried first; the name gets its turn only if the value refuses.
      if (selected != -1 && (BeginEdit(selected, true) || BeginEdit(selected, false))) return true;
    }
    if ((character == kBackspace || character == kDelete) && InExpressionMode() && tree) {
      const int32_t selected = tree->GetNextItem(-1, kTreeSelected);
      // Only a top row can be removed by key. A nested row is its parent's and the key goes to the
      // base class.
      if (selected != -1 && tree->GetNextItem(selected, kTreeParent) == -1) {
        tree->DeleteItem(selected);
        Invalidate();
        return true;
      }
    }
    return ATreeListView::KeyDown(character, modifiers);
  }
  switch (character) {
    case kReturn:
    case kEnter: EndEdit(true); break;
    case kEscape: EndEdit(false); break;
    case kBackspace:
      // On fresh text Backspace clears the whole of it; afterwards it takes one character at a
      // time.
      if (fEditFresh) fEditText.clear();
      else if (!fEditText.empty()) fEditText.pop_back();
      break;
    default:
      // Control characters such as the arrow keys, 28 to 31, type nothing but still end the fresh
      // state: the old text stays and the next character is added to it.
      if (character < 32 || character == kDelete) break;
      if (fEditFresh) fEditText.clear();
      // Typing stops at 255 characters, the most that a length byte can hold. With "count" fresh,
      // x gives "x" and then y gives "xy".
      if (fEditText.size() < 255) fEditText.push_back(char(character));
      break;
  }
  fEditFresh = false;
  Invalidate();
  // While an edit is open each key is taken here, so none reaches the tree.
  return true;
}

void AWatchView::DrawContent() {
  ATreeListView::DrawContent();
  TbRect cell{};
  // The edit cell is painted over the finished tree, so the base class has to draw first. A row
  // that is not displayed has no cell, though its edit stays open.
  if (fEditRow == -1 || !CellRect(fEditRow, fEditValue, &cell)) return;
  TbEraseRect(&cell);
  TbFrameRect(&cell);
  TbMoveTo(int16_t(cell.left + 3), int16_t(cell.bottom - 3));
  unsigned char text[256];
  CopyTitle(fEditText.c_str(), text, 255);
  TbDrawString(text);
}

void AWatchView::ToggleDetailedCounters() {
  // Adds the categories the setting brings; BuildCategories removes none when it is switched off.
  SetDetailedCounters(!DetailedCountersOn());
  BuildCategories();
}

bool AWatchView::Expand(int32_t row, bool expand) {
  if (!ItemOfRow(row)) return false;
  // The tree needs no test here, because ItemOfRow gives an item only when there is one.
  GetTreeView()->Expand(row, expand ? kTreeExpand : kTreeCollapse);
  Invalidate();
  return true;
}

bool AWatchView::PointsOfRow(int32_t row, TbPoint* box, TbPoint* text) const {
  auto* tree = dynamic_cast<ATreeView_Mac*>(GetTreeView());
  if (!tree) return false;
  const std::vector<int32_t> order = tree->DisplayOrder();
  const auto at = std::find(order.begin(), order.end(), row);
  if (at == order.end()) return false;
  int16_t depth = 0;
  // Finds the parent by searching the child lists of the displayed rows and counts a level for
  // each step, until a top row has none.
  for (int32_t r = row; r != -1;) {
    int32_t parent = -1;
    for (int32_t candidate : order)
      for (int32_t child : ChildRows(candidate))
        if (child == r) parent = candidate;
    if (parent == -1) break;
    ++depth;
    r = parent;
  }
  const TbRect c = tree->ContentRect();
  // The line's place in display order gives its height on screen: index 3 with lines of 16, a
  // content top of 20 and no scroll starts at 20 + 48 = 68.
  const int16_t top = int16_t(c.top + int16_t(at - order.begin()) * tree->GetLineHeight() - tree->GetScrollOffset());
  // Depth 2 with an indent of 16 and a content left of 0 gives 3 + 32 = 35; the box centre is then
  // at 43 and the text point at 63.
  const int16_t left = int16_t(c.left + 3 + depth * tree->GetIndent());
  *box = TbPoint{int16_t(top + kBoxSide / 2), int16_t(left + kBoxSide / 2)};
  *text = TbPoint{int16_t(top + tree->GetLineHeight() / 2), int16_t(left + kBoxSide + 12)};
  return true;
}

bool AWatchView::DoubleClick(TbPoint, uint16_t) {
  ATreeView* tree = GetTreeView();
  const int32_t selected = tree ? tree->GetNextItem(-1, kTreeSelected) : -1;
  // On no row, a new expression; a list of expressions keeps its rows to itself.
  if (selected == -1) return DoCommand(kWatchNewExpression, 0, 0);
  if (InExpressionMode()) return true;
  AWatch* item = ItemOfRow(selected);
  if (item && fWindow) {
    // The copy is freed at the end of the block, so the window must clone the item during the call
    // if it is to keep it.
    std::unique_ptr<AWatch> copy(item->Clone());
    fWindow->ReceiveMessage(this, kMsgWatchItem, reinterpret_cast<intptr_t>(copy.get()), 0);
  }
  return true;
}
