/*
 * Shows runtime objects as rows of a two-column tree and makes a row's children when the row is
 * expanded. The tree keeps a number with each row, fItems maps that number to the item, and
 * ItemOfRow goes from one to the other. The tree reports expanding, collapsing and deleting to
 * Notice, which builds children, refreshes the row or erases the item, so rows have to be removed
 * through the tree and not from fItems alone. New rows pass through InsertItem, which stores the
 * item first and lets FillRow read the texts last. UpdateRows brings the rows up to date after a
 * change of process or context.
 */
#include "services/debugger/AWatchTreeView.h"

#include <algorithm>
#include <cstring>

#include "app/network/NetworkCounters.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AWatchItems.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/dialogs/AWindowDesc.h"

namespace {

// Tree kind 2 (drawn, the Windows look); edits, selection by click, two columns, deletions told.
constexpr int32_t kWatchTreeKind = 2;
constexpr uint32_t kWatchTreeStyle = 107;
constexpr int16_t kBoxSide = 16;
constexpr int16_t kContextMenuID = 3877;  // the view's own pop-up menu

// Writes a length byte and then the characters, so the buffer needs room + 1 bytes: "Name" becomes
// 4, N, a, m, e. Longer text is cut at room, and a negative room counts as 0.
void CopyTitle(const char* text, unsigned char* to, int16_t room) {
  const size_t n = std::min<size_t>(std::strlen(text), size_t(std::max<int16_t>(room, 0)));
  to[0] = uint8_t(n);
  std::memcpy(to + 1, text, n);
}

}  // namespace

AWatchTreeView::AWatchTreeView(AStack* stack, bool lineObjects)
    : ATreeListView(&AWatchTreeView::Notice, kWatchTreeKind, kWatchTreeStyle, true), fStack(stack), fLineObjects(lineObjects) {}

// Members are destroyed before the base class part, so a notice sent while the base goes would
// reach an fItems that no longer exists.
AWatchTreeView::~AWatchTreeView() {
  // The tree tells of the rows it deletes while this view is going: nothing is left to answer it.
  if (ATreeView* tree = GetTreeView()) tree->notify = nullptr;
}

bool AWatchTreeView::InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) {
  if (!ATreeListView::InitFromAttributes(title, attributes)) return false;
  BuildCategories();
  return true;
}

void AWatchTreeView::GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) {
  CopyTitle("Name", first, room);
  CopyTitle("Value", second, room);
}

bool AWatchTreeView::Notice(ATreeViewNotice* block, ATreeView* tree, int16_t code, ATreeViewNotice*) {
  auto* view = static_cast<AWatchTreeView*>(GetTreeOwner(tree));
  if (!view) return false;
  switch (code) {
    case kTreeCollapsed: {
      AWatch* item = view->ItemOfRow(block->item);
      // The deletions come back here as kTreeDeleting and free the children's items. FillRow must
      // follow, because it marks the now empty row as having children to be made later.
      if (!item || item->Collapsed()) tree->DeleteChildren(block->item);
      view->FillRow(block->item);
      return true;
    }
    case kTreeWillExpand:
      // A row that already has children, such as a category's fixed ones, expands with those and
      // is not built twice.
      if (tree->GetNextItem(block->item, kTreeFirstChild) == -1) view->BuildChildren(block->item);
      return true;
    case kTreeWillEditFirst:
    case kTreeWillEditSecond: return true;  // refused: the categories' rows are not edited
    case kTreeDeleting: view->fItems.erase(block->info.userValue); return false;
    default: return false;
  }
}

int32_t AWatchTreeView::InsertItem(int32_t parent, int32_t after, std::unique_ptr<AWatch> item) {
  ATreeView* tree = GetTreeView();
  if (!tree || !item) return -1;
  // Numbers only go up and are not reused after a failed insertion, so an old number cannot lead
  // to a newer item.
  const int32_t number = fNextNumber++;
  ATreeViewItemInfo info;
  const unsigned char none = 0;
  info.text = &none;
  info.userValue = number;
  if (item->HasChildren(fStack, fFrame)) info.flags |= kTreeInfoChildrenLater;
  // The item must be in the map before the row exists, since ItemOfRow and FillRow find it through
  // the row's number. HasChildren is asked above because the move leaves the pointer empty.
  fItems[number] = std::move(item);
  const int32_t row = tree->InsertItem(parent, after, info);
  if (row == -1) {
    fItems.erase(number);
    return -1;
  }
  // A category gets its fixed children at once, by a recursive call for each, without waiting to
  // be expanded.
  if (auto* category = dynamic_cast<AWatchCategory*>(ItemOfRow(row))) {
    WatchChildren fixed;
    category->AddFixedChildren(&fixed);
    int32_t after = -1;
    for (std::unique_ptr<AWatch>& child : fixed) {
      const int32_t inserted = InsertItem(row, after, std::move(child));
      // A child that could not be inserted is passed over; the next one goes after the last that
      // succeeded, which keeps the order.
      if (inserted != -1) after = inserted;
    }
  }
  FillRow(row);
  return row;
}

void AWatchTreeView::SetWatchedProcess(int16_t process) {
  ATreeView* tree = GetTreeView();
  if (tree)
    for (int32_t row : ChildRows(-1)) {
      AWatch* item = ItemOfRow(row);
      // Done before fWatchedProcess changes, so children made for the old process are gone when
      // UpdateRows reads the rows for the new one.
      if (!item || item->Collapsed()) tree->DeleteChildren(row);
    }
  fWatchedProcess = process;
  fStack = nullptr;
  SetContext(nullptr);
  UpdateRows();
}

void AWatchTreeView::FillRow(int32_t row) {
  // Lives to the end of the method, so the name, the value and the question about children are all
  // asked under the watched process.
  ATaskSwitcher watched(fWatchedProcess);
  ATreeView* tree = GetTreeView();
  AWatch* item = ItemOfRow(row);
  ATreeViewItemInfo info;
  if (!item || !tree->GetItemInfo(row, &info)) return;
  // name and value have to outlive SetItemInfo, as info only points into them. A name of 300
  // characters is cut to 255.
  const std::string name = item->GetName().substr(0, 255);
  std::string value;
  if (!item->GetValueText(fStack, fFrame, &value)) value.clear();
  value = value.substr(0, 255);
  info.text = reinterpret_cast<const unsigned char*>(name.data());
  info.textLength = int16_t(name.size());
  info.secondText = reinterpret_cast<const unsigned char*>(value.data());
  info.secondTextLength = int16_t(value.size());
  info.flags &= ~uint32_t(kTreeInfoExpanded);
  const bool children = item->HasChildren(fStack, fFrame);
  // Three cases: children not yet made set the mark, no children clear it, and children already in
  // the tree leave it as it was.
  if (children && tree->GetNextItem(row, kTreeFirstChild) == -1) info.flags |= kTreeInfoChildrenLater;
  if (!children) info.flags &= ~uint32_t(kTreeInfoChildrenLater);
  tree->SetItemInfo(row, info);
}

void AWatchTreeView::BuildChildren(int32_t row) {
  AWatch* item = ItemOfRow(row);
  if (!item) return;
  WatchChildren children;
  {
    ATaskSwitcher watched(fWatchedProcess);
    // The scope ends before the rows are inserted; FillRow sets up its own switch for each row.
    AStack* stack = fWatchedProcess != 0 ? StackOfProcess(fWatchedProcess) : fStack;
    item->ExpandingIn(stack, fFrame, fLine, &children);
  }
  ATreeView* tree = GetTreeView();
  // The two LockUpdates calls belong together: a return placed between them would leave the tree's
  // updates switched off.
  tree->LockUpdates(false);
  int32_t after = -1;
  for (std::unique_ptr<AWatch>& child : children) {
    const int32_t inserted = InsertItem(row, after, std::move(child));
    if (inserted != -1) after = inserted;
  }
  tree->LockUpdates(true);
  Invalidate();
}

void AWatchTreeView::BuildCategories() {
  if (!GetTreeView()) return;
  int32_t after = -1;
  for (std::unique_ptr<AWatch>& category : WatchCategories(fLineObjects)) {
    // A category already shown becomes the anchor for the next: with A and C in the tree and A, B,
    // C in the list, B is inserted after A.
    const int32_t found = FindRow(*category);
    after = found != -1 ? found : InsertItem(-1, after, std::move(category));
  }
  Invalidate();
}

void AWatchTreeView::UpdateRows() {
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
      tree->DeleteChildren(row);
      BuildChildren(row);
    }
    FillRow(row);
    // Children are listed only after a possible rebuild, so pending receives the new rows and not
    // the deleted ones.
    for (int32_t child : ChildRows(row)) pending.push_back(child);
  }
  Invalidate();
}

int32_t AWatchTreeView::FindRow(const AWatch& item) const {
  std::vector<int32_t> pending = ChildRows(-1);
  // Goes by index because pending grows inside the loop. Rows are searched level by level, so a
  // match among the top rows wins over a deeper one.
  for (size_t i = 0; i < pending.size(); ++i) {
    const AWatch* held = ItemOfRow(pending[i]);
    if (held && held->IsSame(item)) return pending[i];
    for (int32_t child : ChildRows(pending[i])) pending.push_back(child);
  }
  return -1;
}

std::vector<int32_t> AWatchTreeView::ChildRows(int32_t row) const {
  std::vector<int32_t> rows;
  ATreeView* tree = GetTreeView();
  if (!tree) return rows;
  // The rows are gathered before the caller acts on them, which lets it delete rows while going
  // through the list.
  for (int32_t r = tree->GetNextItem(row, kTreeFirstChild); r != -1; r = tree->GetNextItem(r, kTreeNextSibling))
    rows.push_back(r);
  return rows;
}

AWatch* AWatchTreeView::ItemOfRow(int32_t row) const {
  ATreeView* tree = GetTreeView();
  ATreeViewItemInfo info;
  if (!tree || row < 0 || !tree->GetItemInfo(row, &info)) return nullptr;
  const auto found = fItems.find(info.userValue);
  // fItems keeps ownership: the pointer is good only until the row is deleted or collapsed away.
  return found == fItems.end() ? nullptr : found->second.get();
}

std::string AWatchTreeView::NameOfRow(int32_t row) const {
  ATreeViewItemInfo info;
  if (!GetTreeView() || !GetTreeView()->GetItemInfo(row, &info) || !info.text) return {};
  return std::string(reinterpret_cast<const char*>(info.text), size_t(std::max<int16_t>(0, info.textLength)));
}

std::string AWatchTreeView::ValueOfRow(int32_t row) const {
  ATreeViewItemInfo info;
  if (!GetTreeView() || !GetTreeView()->GetItemInfo(row, &info) || !info.secondText) return {};
  return std::string(reinterpret_cast<const char*>(info.secondText), size_t(std::max<int16_t>(0, info.secondTextLength)));
}

void AWatchTreeView::ContextClick(TbPoint point) {
  const unsigned char noTitle[1] = {0};
  TbMenuHandle menu = TbNewMenu(kContextMenuID, noTitle);
  if (!menu) return;
  unsigned char text[256];
  CopyTitle("Detailed counters", text, 255);
  TbAppendMenuItem(menu, text);
  TbCheckMenuItem(menu, 1, DetailedCountersOn());
  TbInsertMenu(menu, kTbHierarchicalMenu);
  TbPoint global = point;
  TbLocalToGlobal(&global);
  const int32_t choice = TbPopUpMenuSelect(menu, int16_t(global.v + 2), int16_t(global.h + 2), 1);
  TbDeleteMenu(kContextMenuID);
  TbDisposeMenu(menu);
  // The low word of the choice is the entry and the high word the menu, so 1 here means the single
  // entry was picked; 0 means none.
  if ((choice & 0xFFFF) == 1) ToggleDetailedCounters();
}

void AWatchTreeView::ToggleDetailedCounters() {
  SetDetailedCounters(!DetailedCountersOn());
  BuildCategories();
}

bool AWatchTreeView::Expand(int32_t row, bool expand) {
  if (!ItemOfRow(row)) return false;
  GetTreeView()->Expand(row, expand ? kTreeExpand : kTreeCollapse);
  Invalidate();
  return true;
}

bool AWatchTreeView::PointsOfRow(int32_t row, TbPoint* box, TbPoint* text) const {
  auto* tree = dynamic_cast<ATreeView_Mac*>(GetTreeView());
  if (!tree) return false;
  const std::vector<int32_t> order = tree->DisplayOrder();
  const auto at = std::find(order.begin(), order.end(), row);
  if (at == order.end()) return false;
  int16_t depth = 0;
  // Climbs to the top by looking for the row that lists r among its children; each step up adds
  // one to depth.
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
  const int16_t top = int16_t(c.top + int16_t(at - order.begin()) * tree->GetLineHeight() - tree->GetScrollOffset());
  const int16_t left = int16_t(c.left + 3 + depth * tree->GetIndent());
  *box = TbPoint{int16_t(top + kBoxSide / 2), int16_t(left + kBoxSide / 2)};
  *text = TbPoint{int16_t(top + tree->GetLineHeight() / 2), int16_t(left + kBoxSide + 12)};
  return true;
}

bool AWatchTreeView::DoubleClick(TbPoint, uint16_t) {
  ATreeView* tree = GetTreeView();
  AWatch* item = tree ? ItemOfRow(tree->GetNextItem(-1, kTreeSelected)) : nullptr;
  if (item && fWindow) {
    // The copy is deleted when this block ends, so the window has to clone what it wants to keep
    // before ReceiveMessage returns.
    std::unique_ptr<AWatch> copy(item->Clone());
    fWindow->ReceiveMessage(this, kMsgWatchItem, reinterpret_cast<intptr_t>(copy.get()), 0);
  }
  return true;
}
