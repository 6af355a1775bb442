// The records of the hierarchical lists, the chain of live lists and the line index over their trees. An
// item's children come from its attached list while that list is live, else from its own first child; an
// attached list that is gone is treated as absent and dropped by the next rebuild.
#include "toolbox/grids/HierLists.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/grids/GridsState.h"
#include "toolbox/system/NameComparison.h"

namespace {

// The length of a text is kept in its first byte, so 255 is the largest limit that byte can hold.
constexpr int16_t kTextLimitMax = 255;
// An item of this colour has none of its own and is shown in its list's foreColour.
constexpr int32_t kNoColour = -1;
constexpr int32_t kDefaultBackColour = -4;
constexpr int16_t kDefaultOpenButton = 1;
constexpr int16_t kDefaultExpandButton = 2;
constexpr int16_t kDefaultThirdButton = 3;
// What CompareNames answers when its first name sorts after the second; equal names answer 0.
constexpr int16_t kCompareAfter = 1;
constexpr int16_t kCompareBefore = 2;

HierListTable& Lists() { return CurrentGridsState().hierLists; }

// The handle identifies an item and is what the links and indexes store. The pointer behind it is
// taken afresh after calls that may allocate, since resizing a handle can move its block.
HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

// Arrays in handles grow and shrink one entry at a time.
template <typename T>
int32_t Count(TbHandle array) {
  // A null array counts as empty, so callers may loop over a table that was never made.
  return array ? TbGetHandleSize(array) / int32_t(sizeof(T)) : 0;
}

// Copies the entry out byte by byte, so it remains valid when the array is resized later. The
// index is not checked: it must lie within 0 to Count - 1.
template <typename T>
T At(TbHandle array, int32_t index) {
  T value;
  std::memcpy(&value, *array + size_t(index) * sizeof(T), sizeof(T));
  return value;
}

template <typename T>
void Put(TbHandle array, int32_t index, const T& value) {
  std::memcpy(*array + size_t(index) * sizeof(T), &value, sizeof(T));
}

template <typename T>
bool Append(TbHandle array, const T& value) {
  // The count is taken before the handle grows, because afterwards it would include the new, still
  // unwritten slot. When the growth fails nothing is written.
  const int32_t n = Count<T>(array);
  TbSetHandleSize(array, int32_t(size_t(n + 1) * sizeof(T)));
  if (TbMemError() != 0) return false;
  Put(array, n, value);
  return true;
}

template <typename T>
void RemoveAt(TbHandle array, int32_t index) {
  // An index outside the array removes nothing. With 5 entries and index 1, the 3 entries behind
  // it move down one slot and the array shrinks to 4, the order of the rest unchanged.
  const int32_t n = Count<T>(array);
  if (index < 0 || index >= n) return;
  std::memmove(*array + size_t(index) * sizeof(T), *array + size_t(index + 1) * sizeof(T),
               size_t(n - index - 1) * sizeof(T));
  TbSetHandleSize(array, int32_t(size_t(n - 1) * sizeof(T)));
}

// Takes the handle by reference so that the owner's field is nulled too, and a second call does
// nothing.
void FreeHandle(TbHandle& h) {
  if (h) TbDisposeHandle(h);
  h = nullptr;
}

// The live views of a list.
std::vector<HierList*> LiveViews(const HierList* list) {
  // The answer is a copy, which lets callers detach views while looping although each detach
  // shortens list->views. Addresses of views that are gone are passed over.
  std::vector<HierList*> views;
  for (int32_t i = 0; i < Count<HierList*>(list->views); ++i)
    if (HierList* v = At<HierList*>(list->views, i); IsValidHierList(v)) views.push_back(v);
  return views;
}

// The item's state as the list sees it: its entry in the list's table, else its own fields.
struct ItemState {
  uint8_t expanded;
  int16_t depth;
  int32_t colour;
};

// The fallback covers a null list, a list that has no table and an item that has no entry in it.
// Views can thus hold one item open while its own field says closed.
ItemState StateOf(HierItem item, HierList* list) {
  HierListViewState entry{};
  if (list && FindHierListViewState(item, list, &entry) >= 0) return {entry.expanded, entry.depth, entry.colour};
  return {P(item)->expanded, P(item)->depth, P(item)->colour};
}

// Writes through the list's table when it has one (adding the item's entry), else into the item.
template <typename Change>
void ChangeState(HierItem item, HierList* list, Change change) {
  // A list with a table never writes the item's own fields here, so opening an item in one view
  // leaves the source list and its other views as they are.
  if (list && list->viewStates) {
    HierListViewState entry{};
    int32_t index = FindHierListViewState(item, list, &entry);
    if (index < 0) {
      AddHierListViewState(item, list->viewStates);
      index = FindHierListViewState(item, list, &entry);
      // No entry could be added, so the change is dropped rather than written into the item the
      // source list shares.
      if (index < 0) return;
    }
    ItemState state{entry.expanded, entry.depth, entry.colour};
    change(state);
    Put(list->viewStates, index, HierListViewState{item, state.expanded, state.depth, state.colour});
    return;
  }
  ItemState state{P(item)->expanded, P(item)->depth, P(item)->colour};
  change(state);
  P(item)->expanded = state.expanded;
  P(item)->depth = state.depth;
  P(item)->colour = state.colour;
}

// Does not mark the list for a rebuild; callers that change what is shown set needsRebuild
// themselves.
void SetExpanded(HierItem item, HierList* list, bool expanded) {
  ChangeState(item, list, [expanded](ItemState& s) { s.expanded = expanded ? 1 : 0; });
}

// The bytes are the fields before the text, the length byte and room for at least kHierTextRoom
// characters. Shorter texts all get the same block size, and only longer ones make it larger.
int32_t ItemSize(int32_t length) {
  return int32_t(offsetof(HierListItem, text)) + 1 + std::max(length, kHierTextRoom);
}

// A null text counts as empty. A text of 200 characters in a list limited to 31 is cut to 31.
int16_t CutLength(const HierList* list, const unsigned char* text) {
  return text ? std::min<int16_t>(text[0], list->textLimit) : 0;
}

// Runs f on every item depth first, children through the live attached list; stops when f answers true.
template <typename F>
HierItem Walk(HierItem first, F f) {
  // An item is visited before its children, and they before its next sibling. Siblings of first
  // are included, so a walk over one subtree needs an item whose next is null. Callers that want
  // every item visited pass a function ending in false.
  for (HierItem item = first; item; item = P(item)->next) {
    if (f(item)) return item;
    if (HierItem found = Walk(GetHierListItemChildren(item), f)) return found;
  }
  return nullptr;
}

// The entries the views of a list keep for an item that leaves it, and for its children; their lines
// may hold it, so they are rebuilt before they are read again.
void ForgetInViews(HierList* list, HierItem item) {
  // The item must already be unlinked: its next is then null and the walk covers it and its
  // children but not its former siblings. It must also run before the items are disposed, since it
  // reads their links.
  for (HierList* view : LiveViews(list)) {
    Walk(item, [view](HierItem c) { return RemoveHierListViewState(c, view->viewStates), false; });
    view->needsRebuild = 1;
  }
}

// Each item of the chain with its children, the lists attached to them disposed with them.
void DisposeHierListItems(HierItem first) {
  for (HierItem item = first; item;) {
    // The link is read first, as it goes with the item's block.
    HierItem next = P(item)->next;
    HierList* sub = P(item)->subList;
    // The items of the attached list go first and its firstItem is cleared, so that
    // DisposeHierList finds none to dispose a second time. The list object is then deleted, so an
    // attached list that may be disposed this way must come from new.
    if (sub && IsValidHierList(sub)) {
      DisposeHierListItems(sub->firstItem);
      sub->firstItem = nullptr;
      DisposeHierList(sub);
      delete sub;
    } else if (!sub) {
      // An attached list that is gone took its items with it: firstChild still names them.
      DisposeHierListItems(P(item)->firstChild);
    }
    TbDisposeHandle(item);
    item = next;
  }
}

// The same, the attached lists staying alive with their items.
void DisposeHierListItemsKeepSubLists(HierItem first) {
  for (HierItem item = first; item;) {
    HierItem next = P(item)->next;
    // Children are followed only where the item owns them. With an attached list, firstChild names
    // items of that list, which must outlive this chain.
    if (!P(item)->subList) DisposeHierListItemsKeepSubLists(P(item)->firstChild);
    TbDisposeHandle(item);
    item = next;
  }
}

void DisposeItems(HierItem first, bool keepSubLists) {
  if (keepSubLists)
    DisposeHierListItemsKeepSubLists(first);
  else
    DisposeHierListItems(first);
}

// Every live view of the list gets its state entry for a new item.
void AddItemToHierListViews(HierItem item, HierList* list) {
  // The entry copies the item's expansion, depth and colour, so those fields must be set before
  // this call.
  for (HierList* view : LiveViews(list)) AddHierListViewState(item, view->viewStates);
}

HierItem LastOf(HierItem first) {
  HierItem last = first;
  while (last && P(last)->next) last = P(last)->next;
  return last;
}

// Answers a copy of the index as last built, empty when there is none; it does not rebuild.
std::vector<HierItem> Lines(const HierList* list) {
  std::vector<HierItem> lines;
  if (!list->lineIndex) return lines;
  const int32_t n = TbGetHandleSize(list->lineIndex) / int32_t(sizeof(HierItem));
  lines.resize(size_t(n));
  if (n) std::memcpy(lines.data(), *list->lineIndex, size_t(n) * sizeof(HierItem));
  return lines;
}

void StoreLines(HierList* list, const std::vector<HierItem>& lines) {
  if (list->lineIndex) TbDisposeHandle(list->lineIndex);
  // An empty list still gets a handle, of size 0, which tells a list built without lines from one
  // never built.
  list->lineIndex = TbNewHandle(int32_t(lines.size() * sizeof(HierItem)));
  if (list->lineIndex && !lines.empty()) std::memcpy(*list->lineIndex, lines.data(), lines.size() * sizeof(HierItem));
  // The count is held in 16 bits and stops at 32767, however many lines the index has. Without an
  // index it is 0, so that no line number passes the range check of GetHierListLineItem.
  list->lineCount = list->lineIndex ? int16_t(std::min<size_t>(lines.size(), INT16_MAX)) : 0;
}

// The rebuild over one chain: answers whether some item of the chain has children.
void CollectLines(HierList* list, HierItem first, int16_t depth, HierItem parent, std::vector<HierItem>& lines) {
  // The items of this level are remembered because whether the level has parents is known only at
  // its end.
  std::vector<HierItem> chain;
  bool anyChildren = false;
  for (HierItem item = first; item;) {
    HierListItem* p = P(item);
    // A proxy gets no line of its own. The loop goes on with the first item of its attached list
    // at the same depth, so a view shows the source's items as its own top level. A proxy whose
    // list is gone is passed over.
    if (p->proxy) {
      if (p->subList && IsValidHierList(p->subList)) {
        item = p->subList->firstItem;
        continue;
      }
      item = p->next;
      continue;
    }
    // For a view the depth goes into its table, which may have to grow for a new entry; the item's
    // pointer is therefore taken again afterwards.
    SetHierListItemDepth(item, list, depth);
    p = P(item);
    p->parent = parent;
    lines.push_back(item);
    chain.push_back(item);
    // The items of a list that is gone went with it, so firstChild is dropped together with the
    // list. For a live list firstChild is brought up to date, since that list may have got another
    // first item meanwhile.
    if (p->subList && !IsValidHierList(p->subList)) {
      p->subList = nullptr;
      p->firstChild = nullptr;
    } else if (p->subList) {
      p->firstChild = p->subList->firstItem;
    }
    p->levelHasParents = 0;
    if (p->firstChild) {
      anyChildren = true;
      // Set for collapsed parents too, since it is read from the children and not from the lines.
      list->hasParents = 1;
      // Children of a collapsed item are not visited, so their depth and parent keep older values
      // until they are shown. Display mode 0 shows all levels whatever the expansion says. An open
      // A with children B and C, followed by D, gives the lines A, B, C, D at depths 0, 1, 1, 0.
      const size_t before = lines.size();
      if (IsHierListItemExpanded(item, list) || list->displayMode == 0)
        CollectLines(list, p->firstChild, int16_t(depth + 1), item, lines);
      p = P(item);
      if (p->subList) {
        p->subList->lineCount = int16_t(lines.size() - before);
        p->subList->needsRebuild = 0;
      }
    }
    item = P(item)->next;
  }
  // Items without children are marked as well when a sibling has some, even one that comes later
  // in the chain.
  if (anyChildren)
    for (HierItem item : chain) P(item)->levelHasParents = 1;
}

// The parents of children reached through firstChild are fixed by the rebuild; a search for an item's
// parent therefore walks the tree.
HierItem ParentOf(HierList* list, HierItem item) {
  // Null means a top-level item or one outside the tree, so callers ask InTree first where the
  // difference matters.
  HierItem parent = nullptr;
  Walk(list->firstItem, [&](HierItem candidate) {
    for (HierItem c = GetHierListItemChildren(candidate); c; c = P(c)->next)
      if (c == item) {
        parent = candidate;
        return true;
      }
    return false;
  });
  return parent;
}

// The handle is compared and not dereferenced, so the answer does not depend on what it points to.
bool InTree(HierList* list, HierItem item) {
  return item && Walk(list->firstItem, [item](HierItem c) { return c == item; }) != nullptr;
}

// The chain's first item as its owner keeps it: the parent's (and its attached list's) or the list's.
void SetChainHead(HierList* list, HierItem parent, HierItem first) {
  if (!parent) {
    list->firstItem = first;
    return;
  }
  // An attached list names the same chain in its own firstItem. Both must change together, or the
  // next rebuild would restore the old head from the list.
  P(parent)->firstChild = first;
  if (HierList* sub = P(parent)->subList; sub && IsValidHierList(sub)) {
    sub->firstItem = first;
    sub->needsRebuild = 1;
  }
}

HierItem PredecessorIn(HierItem first, HierItem owner, HierItem item, HierItem* parent, bool* found) {
  // The item before in the chain, null for a chain's first item. As null also means absent, found
  // tells them apart: under B with children B1 and B2, B2 answers B1, while B1 answers null with
  // found set and B as the parent.
  HierItem before = nullptr;
  for (HierItem c = first; c; before = c, c = P(c)->next) {
    if (c == item) {
      *found = true;
      *parent = owner;
      return before;
    }
    HierItem inside = PredecessorIn(GetHierListItemChildren(c), c, item, parent, found);
    // Tested by found and not by the answer, as a first child is found with a null predecessor.
    if (*found) return inside;
  }
  return nullptr;
}

// Unlinks the item from its chain; false when it is not in the tree.
bool Unlink(HierList* list, HierItem item) {
  HierItem parent = nullptr;
  bool found = false;
  HierItem before = FindHierListItemPredecessor(list->firstItem, item, &parent, &found);
  if (!found) return false;
  if (before)
    P(before)->next = P(item)->next;
  else
    SetChainHead(list, parent, P(item)->next);
  // With next cleared, later walks and disposals started at the item stay within it and its
  // children.
  P(item)->next = nullptr;
  return true;
}

// Equal names answer false in both directions: the exchange sort then leaves them in place, and
// the scans of the quick sort stop at them.
bool SortsBefore(HierItem a, HierItem b, bool ascending) {
  const int16_t order = CompareNames(P(a)->text, P(b)->text);
  return ascending ? order == kCompareBefore : order == kCompareAfter;
}

void QuickSort(std::vector<HierItem>& items, int32_t low, int32_t high, bool ascending) {
  while (low < high) {
    // The middle item is the pivot, so a chain already in order splits evenly. For C, A, B the
    // pivot A swaps with C to give A, C, B; the right part is then sorted with pivot C to A, B, C.
    // Items with equal names may change places.
    HierItem pivot = items[size_t(low + (high - low) / 2)];
    int32_t i = low, j = high;
    while (i <= j) {
      while (SortsBefore(items[size_t(i)], pivot, ascending)) ++i;
      while (SortsBefore(pivot, items[size_t(j)], ascending)) --j;
      if (i <= j) std::swap(items[size_t(i++)], items[size_t(j--)]);
    }
    // Only the left part recurses; the right one is handled by the outer loop with a new low.
    if (low < j) QuickSort(items, low, j, ascending);
    low = i;
  }
}

void ExchangeSort(std::vector<HierItem>& items, bool ascending) {
  // Passes repeat until one makes no swap. Only neighbours strictly out of order change places, so
  // equal names keep their order, and a sorted chain costs a single pass.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 1; i < items.size(); ++i)
      if (SortsBefore(items[i], items[i - 1], ascending)) {
        std::swap(items[i], items[i - 1]);
        swapped = true;
      }
  }
}

// Sorts a chain and every chain of children; answers the new first item.
HierItem SortChain(HierItem first, bool ascending, bool stable) {
  // The chain is sorted as an array of handles and then linked anew in that order, so the items
  // themselves stay where they are.
  std::vector<HierItem> items;
  for (HierItem c = first; c; c = P(c)->next) items.push_back(c);
  if (items.empty()) return nullptr;
  if (stable) ExchangeSort(items, ascending);
  else QuickSort(items, 0, int32_t(items.size()) - 1, ascending);
  for (size_t i = 0; i < items.size(); ++i) {
    HierListItem* p = P(items[i]);
    p->next = i + 1 < items.size() ? items[i + 1] : nullptr;
    HierItem children = SortChain(GetHierListItemChildren(items[i]), ascending, stable);
    p->firstChild = children;
    // The attached list is sorted along with its item, so its own head has to follow the new
    // order.
    if (p->subList && IsValidHierList(p->subList)) p->subList->firstItem = children;
  }
  return items.front();
}

void Reselect(HierList* list, HierItem selected) {
  // A list whose lines were never built has no line to select again; it is left for its first
  // rebuild.
  if (!list->lineIndex) return;
  RebuildHierListLines(list);
  if (selected) SelectHierListItem(list, selected, false, reinterpret_cast<HierItem>(-1));
}

void Sort(HierList* list, bool ascending, bool stable) {
  if (!IsValidHierList(list)) return;
  // Selections are remembered as items, here and for the views, because a line number would name
  // another item once the order has changed.
  HierItem selected = GetHierListSelectedItem(list);
  std::vector<std::pair<HierList*, HierItem>> viewSelections;
  for (HierList* view : LiveViews(list)) viewSelections.emplace_back(view, GetHierListSelectedItem(view));
  list->needsRebuild = 1;
  MarkHierListViewsChanged(list);
  list->firstItem = SortChain(list->firstItem, ascending, stable);
  list->lastAdded = LastOf(list->firstItem);
  Reselect(list, selected);
  for (auto& [view, item] : viewSelections) {
    // The proxy still names the first item from before the sort; it has to be set before the
    // view's lines are rebuilt.
    if (HierItem proxy = view->lastAdded; proxy && P(proxy)->subList == list) P(proxy)->firstChild = list->firstItem;
    Reselect(view, item);
  }
}

// Copies a chain, children first cleared and then the copies of the children; answers the first copy.
HierItem CopyChain(HierItem first) {
  HierItem head = nullptr, last = nullptr;
  for (HierItem item = first; item; item = P(item)->next) {
    HierItem copy = item;
    // TbHandToHand replaces the handle with one to a duplicate of the block. An item that cannot
    // be copied is left out with its children, and the copy goes on with the next one.
    if (TbHandToHand(&copy) != 0 || !copy) continue;
    HierListItem* p = P(copy);
    // The duplicate carries the source's links, which must not stay in it. Without an attached
    // list, the copies of that list's items become the item's own children. The data pointer and
    // draw procedure are kept, so both items refer to the same data.
    p->next = p->firstChild = p->parent = nullptr;
    p->subList = nullptr;
    p->selected = 0;
    HierItem children = CopyChain(GetHierListItemChildren(item));
    P(copy)->firstChild = children;
    if (last) P(last)->next = copy;
    else head = copy;
    last = copy;
  }
  return head;
}

}  // namespace

void InitHierList(HierList* list, bool centreSelection, int16_t textLimit) {
  // A list already live is left untouched, since clearing its fields would cut the chain of live
  // lists behind it.
  if (!list || IsValidHierList(list)) return;
  *list = HierList{};
  list->signature = kHierListSignature;
  list->displayMode = 1;
  // Negative limits become 0 and larger ones 255, so that a cut length fits the length byte.
  list->textLimit = std::clamp<int16_t>(textLimit, 0, kTextLimitMax);
  list->inToolboxDialog = 1;
  list->openButton = kDefaultOpenButton;
  list->thirdButton = kDefaultThirdButton;
  list->expandButton = kDefaultExpandButton;
  list->needsRebuild = 1;
  list->enabled = 1;
  list->doubleClickExpands = 1;
  list->backColour = kDefaultBackColour;
  list->centreSelection = centreSelection ? 1 : 0;
  // New lists go in at the head of the chain; from here on IsValidHierList answers true for this
  // one.
  list->nextList = Lists().head;
  if (Lists().head) Lists().head->previousList = list;
  Lists().head = list;
  list->reference = Lists().nextReference++;
  Lists().byReference[list->reference] = list;
}

// The address is looked up in the chain without reading through it, so a pointer to a list that
// was disposed can be asked about. The cost grows with the number of live lists.
bool IsValidHierList(const HierList* list) {
  if (!list) return false;
  for (HierList* l = Lists().head; l; l = l->nextList)
    if (l == list) return true;
  return false;
}

HierList* HierListFromReference(uint32_t reference) {
  auto it = Lists().byReference.find(reference);
  return it == Lists().byReference.end() ? nullptr : it->second;
}

uint32_t HierListReference(const HierList* list) { return IsValidHierList(list) ? list->reference : 0; }

void DisposeHierList(HierList* list) {
  if (!IsValidHierList(list)) return;
  // A view's proxy carries the list it shows, which outlives the view; the views of a list that
  // goes show nothing more.
  if (list->viewStates) DetachHierListView(list);
  // Each detach removes the view from list->views, so this loop needs the copy LiveViews makes.
  for (HierList* view : LiveViews(list)) DetachHierListView(view);
  // The list leaves the chain before its items are disposed. Code reached from the disposal that
  // asks about it is told that it is gone.
  if (list->previousList) list->previousList->nextList = list->nextList;
  if (list->nextList) list->nextList->previousList = list->previousList;
  if (Lists().head == list) Lists().head = list->nextList;
  Lists().byReference.erase(list->reference);
  FreeHandle(list->lineIndex);
  FreeHandle(list->views);
  list->needsRebuild = 0;
  HierItem first = list->firstItem;
  list->firstItem = nullptr;
  // The flag decides whether lists attached to the items survive. The list object itself is not
  // freed here; that is left to its owner.
  DisposeItems(first, list->keepSubLists);
  list->signature = 0;
  list->nextList = list->previousList = nullptr;
  list->lastAdded = list->lastRevealed = nullptr;
  list->formObject = nullptr;
}

bool AttachHierListToFormObject(HierList* list, const void* object) {
  if (!IsValidHierList(list)) return false;
  // A list is shown by one form object at a time: another is refused until the first is detached.
  // The same object may attach again, and a null object clears the link.
  if (object && list->formObject && list->formObject != object) return false;
  list->formObject = object;
  return true;
}

const void* DetachHierListFromFormObject(HierList* list, const void* object) {
  if (!IsValidHierList(list)) return nullptr;
  // The answer is the object that showed the list before the call, also when another object asked
  // and nothing was detached.
  const void* shown = list->formObject;
  if (object == kAnyFormObject || object == shown) list->formObject = nullptr;
  return shown;
}

// Empties the list but keeps it live, with its reference and settings. As in DisposeHierList, a
// view lets go of its source first, so that the source's items are not disposed through the proxy.
void ClearHierList(HierList* list) {
  if (!IsValidHierList(list)) return;
  if (list->viewStates) DetachHierListView(list);
  for (HierList* view : LiveViews(list)) DetachHierListView(view);
  FreeHandle(list->lineIndex);
  FreeHandle(list->views);
  HierItem first = list->firstItem;
  list->firstItem = list->lastAdded = list->lastRevealed = nullptr;
  DisposeItems(first, list->keepSubLists);
  list->lineCount = 0;
  list->needsRebuild = 1;
}

HierItem NewHierListItem(HierList* list, const unsigned char* text, int16_t kind, int16_t annotation, void* data,
                         HierDrawProc drawProc, bool openEnabled, bool thirdButtonEnabled, uint8_t style) {
  if (!IsValidHierList(list)) return nullptr;
  list->needsRebuild = 1;
  list->useDatabaseResources = 0;
  const int16_t length = CutLength(list, text);
  // The block starts zeroed, so the links, the reference and the expansion need no setting here.
  // The item is in no chain yet: the caller has to link it.
  HierItem item = TbNewHandleClear(ItemSize(length));
  if (!item) return nullptr;
  HierListItem* p = P(item);
  p->annotation = annotation;
  p->kind = kind;
  p->data = data;
  p->drawProc = drawProc;
  p->style = style;
  p->openEnabled = openEnabled ? 1 : 0;
  p->thirdButtonEnabled = thirdButtonEnabled ? 1 : 0;
  // Has to be set explicitly, because the zero of the cleared block would count as a colour of its
  // own.
  p->colour = kNoColour;
  p->text[0] = uint8_t(length);
  if (length) std::memcpy(p->text + 1, text + 1, size_t(length));
  // Done last, because the views' entries copy the expansion, depth and colour set above.
  AddItemToHierListViews(item, list);
  return item;
}

HierItem AppendHierListItem(HierList* list, const unsigned char* text, int16_t kind, int16_t annotation,
                            void* data, HierDrawProc drawProc, bool openEnabled, bool thirdButtonEnabled,
                            uint8_t style, HierItem* first, HierItem* last) {
  if (!IsValidHierList(list)) return nullptr;
  list->needsRebuild = 1;
  HierItem item = NewHierListItem(list, text, kind, annotation, data, drawProc, openEnabled, thirdButtonEnabled,
                                  style);
  if (!item) return nullptr;
  // An empty chain gets the item as its head. Otherwise it follows *last, or when that is null the
  // end found by walking from *first. A caller that keeps last between calls spares that walk.
  if (!*first) *first = item;
  else if (*last) P(*last)->next = item;
  else P(LastOf(*first))->next = item;
  *last = item;
  return item;
}

HierItem AppendHierListTopItem(HierList* list, const unsigned char* text, int16_t kind) {
  if (!IsValidHierList(list)) return nullptr;
  HierItem last = GetHierListLastTopItem(list);
  HierItem item = AppendHierListItem(list, text, kind, 0, nullptr, nullptr, false, false, 0, &list->firstItem, &last);
  // The newest top item is what AttachHierListView later uses as the proxy of a view.
  if (item) list->lastAdded = item;
  return item;
}

HierItem AppendHierListChild(HierList* list, HierItem parent, const unsigned char* text, int16_t kind) {
  if (!IsValidHierList(list) || !InTree(list, parent)) return nullptr;
  HierItem first = GetHierListItemChildren(parent);
  HierItem last = LastOf(first);
  HierItem item = AppendHierListItem(list, text, kind, 0, nullptr, nullptr, false, false, 0, &first, &last);
  // Written back even when the head did not change, which also marks a live attached list for its
  // rebuild.
  if (item) SetChainHead(list, parent, first);
  return item;
}

void InsertHierListItemBefore(HierList* list, HierItem existing, HierItem item) {
  // An item already in the tree is refused, as a second link to it would join two places of the
  // tree. The item should come alone: its next is overwritten.
  if (!IsValidHierList(list) || !item || !InTree(list, existing) || InTree(list, item)) return;
  HierItem parent = ParentOf(list, existing);
  HierItem first = parent ? GetHierListItemChildren(parent) : list->firstItem;
  P(item)->next = existing;
  if (first == existing) {
    SetChainHead(list, parent, item);
  } else {
    for (HierItem c = first; c; c = P(c)->next)
      if (P(c)->next == existing) {
        P(c)->next = item;
        break;
      }
  }
  list->needsRebuild = 1;
}

void RemoveHierListItem(HierList* list, HierItem item, bool disposeAttachedLists) {
  if (!IsValidHierList(list) || !Unlink(list, item)) return;
  // The order matters: the unlinked item is still readable here, and its entries in the views must
  // go before its handle does.
  ForgetInViews(list, item);
  DisposeItems(item, !disposeAttachedLists);
  if (list->lastRevealed == item) list->lastRevealed = nullptr;
  // Set to the last top item whatever was removed, so it cannot name a disposed one.
  list->lastAdded = LastOf(list->firstItem);
  list->needsRebuild = 1;
}

void DeleteHierListItem(HierList* list, HierItem item) {
  if (!IsValidHierList(list) || !Unlink(list, item)) return;
  ForgetInViews(list, item);
  DisposeItems(item, true);
  if (list->lastRevealed == item) list->lastRevealed = nullptr;
  if (list->lastAdded == item) list->lastAdded = LastOf(list->firstItem);
  list->needsRebuild = 1;
  RebuildHierListLines(list);
  list->selectedLine = std::min(list->selectedLine, list->lineCount);
}

void DeleteHierListSelectedItem(HierList* list) {
  if (HierItem item = GetHierListSelectedItem(list)) DeleteHierListItem(list, item);
}

HierItem GetHierListLastTopItem(HierList* list) { return IsValidHierList(list) ? LastOf(list->firstItem) : nullptr; }

HierItem GetHierListItemByRef(HierList* list, int32_t reference, bool search) {
  if (!IsValidHierList(list)) return nullptr;
  // Reference 0 names the item added last, unless a search is asked for; then it finds the first
  // item whose reference is 0. Items within collapsed parents are searched too.
  if (reference == 0 && !search) return list->lastAdded;
  return Walk(list->firstItem, [reference](HierItem c) { return P(c)->reference == reference; });
}

HierItem FindHierListItemByKindAndData(HierList* list, void* data, int16_t kind) {
  if (!IsValidHierList(list)) return nullptr;
  // Answers the first match in depth-first order, whether or not it has a line at present.
  return Walk(list->firstItem,
              [&](HierItem c) { return P(c)->data == data && (kind == kAnyHierKind || P(c)->kind == kind); });
}

HierItem FindHierListItemByKind(HierList* list, int16_t kind) {
  if (!IsValidHierList(list)) return nullptr;
  return Walk(list->firstItem, [kind](HierItem c) { return P(c)->kind == kind; });
}

HierItem FindHierListItemPredecessor(HierItem first, HierItem item, HierItem* parent, bool* found) {
  *parent = nullptr;
  *found = false;
  return item ? PredecessorIn(first, nullptr, item, parent, found) : nullptr;
}

HierItem GetHierListItemChildren(HierItem item) {
  if (!item) return nullptr;
  HierList* sub = P(item)->subList;
  // A live attached list gives its current first item. For one that is gone the answer is none,
  // since firstChild would name items disposed with it. Only an item with no attached list uses
  // its own firstChild.
  return sub && IsValidHierList(sub) ? sub->firstItem : (sub ? nullptr : P(item)->firstChild);
}

bool IsHierListItemExpanded(HierItem item, HierList* list) { return item && StateOf(item, list).expanded; }

void SetHierListItemExpanded(HierItem item, HierList* list, bool expanded) {
  if (!item) return;
  SetExpanded(item, list, expanded);
  // The lines are not rebuilt at once; several changes can be made before the next
  // UpdateHierListLines.
  if (IsValidHierList(list)) list->needsRebuild = 1;
}

int16_t GetHierListItemDepth(HierItem item, HierList* list) { return item ? StateOf(item, list).depth : 0; }

void SetHierListItemDepth(HierItem item, HierList* list, int16_t depth) {
  // Does not mark the list changed: the rebuild itself calls this for the lines it collects.
  if (item) ChangeState(item, list, [depth](ItemState& s) { s.depth = depth; });
}

int32_t GetHierListItemColour(HierItem item, HierList* list) { return item ? StateOf(item, list).colour : kNoColour; }

int32_t GetHierListItemEffectiveColour(HierItem item, HierList* list, int32_t line) {
  // With a null item the line picks it. An item without a colour, or no item at all, answers the
  // list's foreColour; only without a list can kNoColour come back.
  if (!item && IsValidHierList(list)) item = GetHierListLineItem(list, line);
  const int32_t colour = item ? GetHierListItemColour(item, list) : kNoColour;
  return colour == kNoColour && list ? list->foreColour : colour;
}

void SetHierListItemColour(HierItem item, HierList* list, int32_t colour) {
  if (item) ChangeState(item, list, [colour](ItemState& s) { s.colour = colour; });
}

void SetHierListItemText(HierList* list, HierItem item, const unsigned char* text) {
  if (!IsValidHierList(list) || !item) return;
  const int16_t length = CutLength(list, text);
  // The block is resized before anything is written, so a failure leaves the old text whole. The
  // handle stays the same, so links and line index need no change.
  TbSetHandleSize(item, ItemSize(length));
  if (TbMemError() != 0) return;
  P(item)->text[0] = uint8_t(length);
  if (length) std::memcpy(P(item)->text + 1, text + 1, size_t(length));
  list->needsRebuild = 1;
}

void GetHierListItemText(HierItem item, unsigned char* text) {
  text[0] = 0;
  // Copies the length byte and the characters without a terminator; 256 bytes of room take any
  // text.
  if (item) std::memcpy(text, P(item)->text, size_t(P(item)->text[0]) + 1);
}

void SetHierListItemReference(HierItem item, int32_t reference) {
  if (item) P(item)->reference = reference;
}
int32_t GetHierListItemReference(HierItem item) { return item ? P(item)->reference : 0; }

int32_t CountHierListItems(HierList* list) {
  int32_t count = 0;
  // Counts items under collapsed parents and in live attached lists too, so the result can exceed
  // lineCount.
  if (IsValidHierList(list)) Walk(list->firstItem, [&count](HierItem) { return ++count, false; });
  return count;
}

void MarkHierListChanged(HierList* list) {
  if (IsValidHierList(list)) list->needsRebuild = 1;
}

bool ExpandHierListPath(HierItem, HierItem item, bool* changed, HierList* list) {
  if (changed) *changed = false;
  if (!IsValidHierList(list) || !InTree(list, item)) return false;
  // Climbs from the item's parent to the top; the item itself is not opened. The list is not
  // marked for a rebuild, which callers do when changed comes back true.
  for (HierItem parent = ParentOf(list, item); parent; parent = ParentOf(list, parent)) {
    if (!IsHierListItemExpanded(parent, list) && changed) *changed = true;
    SetExpanded(parent, list, true);
  }
  return true;
}

void AttachHierListToItem(HierItem item, HierList* subList) {
  if (!item) return;
  // Null or a list that is gone detaches and leaves the item without children. An item does not
  // know which list holds it, so the caller has to mark that list changed.
  P(item)->subList = IsValidHierList(subList) ? subList : nullptr;
  P(item)->firstChild = P(item)->subList ? subList->firstItem : nullptr;
}

void RebuildHierListLines(HierList* list) {
  if (!IsValidHierList(list)) return;
  // CollectLines only ever sets this flag, so it must be cleared here or it would outlast the last
  // parent.
  list->hasParents = 0;
  std::vector<HierItem> lines;
  CollectLines(list, list->firstItem, 0, nullptr, lines);
  StoreLines(list, lines);
  list->needsRebuild = 0;
  // Compared by the look taken before a press or key, so a rebuild in between shows up even when
  // the counts agree.
  ++list->rebuildCount;
  // The views take their lines from the same items, so theirs are stale as well.
  MarkHierListViewsChanged(list);
}

bool UpdateHierListLines(HierList* list) {
  if (!IsValidHierList(list)) return false;
  // The second test catches a list that has items but no index although it is not marked.
  if (!list->needsRebuild && !(list->firstItem && !list->lineIndex)) return false;
  RebuildHierListLines(list);
  return true;
}

HierItem GetHierListLineItem(HierList* list, int32_t line) {
  // Lines count from 1, so a selectedLine of 0 answers null. The index is read as last built;
  // callers that changed the tree update the lines first.
  if (!IsValidHierList(list) || line < 1 || line > list->lineCount) return nullptr;
  return Lines(list)[size_t(line - 1)];
}

HierItem GetHierListSelectedItem(HierList* list) {
  return IsValidHierList(list) ? GetHierListLineItem(list, list->selectedLine) : nullptr;
}

int32_t GetHierListItemLine(HierList* list, HierItem item) {
  if (!IsValidHierList(list) || !item) return 0;
  const std::vector<HierItem> lines = Lines(list);
  auto it = std::find(lines.begin(), lines.end(), item);
  // 0 means the item has no line: it lies under a collapsed parent or is not in the list.
  return it == lines.end() ? 0 : int32_t(it - lines.begin()) + 1;
}

bool IsHierListItemSelected(HierItem item, HierList* list) {
  if (!IsValidHierList(list) || !item) return false;
  if (list->multiSelectActive) return P(item)->selected != 0;
  return list->selectedLine != 0 && GetHierListItemLine(list, item) == list->selectedLine;
}

void CollapseHierListItemTree(HierItem item, HierList* list) {
  if (!item) return;
  SetExpanded(item, list, false);
  // The items below are closed as well, so opening this one again shows just its direct children.
  Walk(GetHierListItemChildren(item), [list](HierItem c) { return SetExpanded(c, list, false), false; });
  if (IsValidHierList(list)) list->needsRebuild = 1;
}

void ToggleHierListLine(HierList* list, int32_t line) {
  if (!IsValidHierList(list)) return;
  UpdateHierListLines(list);
  // Line -1 stands for the selected line.
  HierItem item = GetHierListLineItem(list, line == -1 ? list->selectedLine : line);
  if (!item || !GetHierListItemChildren(item)) return;
  // Cleared only once it is certain that something toggles, so that exactly one of the two flags
  // is set afterwards.
  list->collapsedEvent = list->expandedEvent = 0;
  if (IsHierListItemExpanded(item, list)) {
    CollapseHierListItemTree(item, list);
    list->collapsedEvent = 1;
  } else {
    SetExpanded(item, list, true);
    list->expandedEvent = 1;
  }
  HierItem selected = GetHierListSelectedItem(list);
  RebuildHierListLines(list);
  list->selectedLine = int16_t(GetHierListItemLine(list, selected));
}

bool SelectHierListItem(HierList* list, HierItem item, bool expand, HierItem revealMark) {
  if (!IsValidHierList(list)) return false;
  bool changed = false;
  // An item outside the tree ends the call with selection and lines unchanged; otherwise its
  // parents are now open, so that it gets a line.
  if (!ExpandHierListPath(list->firstItem, item, &changed, list)) return false;
  if (changed) list->needsRebuild = 1;
  if (expand && GetHierListItemChildren(item) && !IsHierListItemExpanded(item, list)) {
    SetExpanded(item, list, true);
    list->needsRebuild = 1;
  }
  // Must come before the line is looked up, as opening parents shifts the lines below them.
  UpdateHierListLines(list);
  const int32_t line = GetHierListItemLine(list, item);
  // Moving to another line ends a multiple selection and clears the mark of every item; selecting
  // the current line again keeps it.
  if (line != list->selectedLine && list->multiSelectActive) {
    Walk(list->firstItem, [](HierItem c) { return P(c)->selected = 0, false; });
    list->multiSelectActive = 0;
  }
  list->selectedLine = int16_t(line);
  list->lastRevealed = revealMark;
  return true;
}

bool SelectHierListItemByText(HierList* list, const unsigned char* text, bool expand) {
  if (!IsValidHierList(list) || !text) return false;
  // Takes the first item with an equal name in depth-first order, also below collapsed parents,
  // which the selection then opens.
  HierItem found = Walk(list->firstItem, [text](HierItem c) { return CompareNames(P(c)->text, text) == 0; });
  return found && SelectHierListItem(list, found, expand, reinterpret_cast<HierItem>(-1));
}

void SortHierList(HierList* list, bool ascending) { Sort(list, ascending, false); }
void SortHierListStable(HierList* list, bool ascending) { Sort(list, ascending, true); }

HierItem RevealHierListItemByKindAndData(HierList* list, void* data, int16_t kind) {
  HierItem found = FindHierListItemByKindAndData(list, data, kind);
  if (found) {
    bool changed = false;
    ExpandHierListPath(list->firstItem, found, &changed, list);
    // The item is not selected and the lines are not rebuilt here; the list is only marked, and
    // only when a parent was really closed.
    if (changed) list->needsRebuild = 1;
  }
  return found;
}

void CopyHierList(HierList* source, HierList* destination) {
  if (!IsValidHierList(source) || !IsValidHierList(destination) || source == destination) return;
  // The destination loses its items and its views but keeps its settings. Copying a list onto
  // itself is refused above, because this step would empty the source.
  ClearHierList(destination);
  destination->firstItem = CopyChain(source->firstItem);
  destination->lastAdded = LastOf(destination->firstItem);
  destination->needsRebuild = 1;
}

void AddHierListViewState(HierItem item, TbHandle table) {
  if (!item || !table) return;
  Append(table, HierListViewState{item, P(item)->expanded, P(item)->depth, P(item)->colour});
}

void AddHierListViewStates(HierItem first, TbHandle table) {
  if (!table) return;
  // The walk passes through live attached lists, so starting at a view's first item also makes
  // entries for the source's items behind the proxy.
  Walk(first, [table](HierItem c) { return AddHierListViewState(c, table), false; });
}

// Answers the entry's index, or -1 with state left unwritten. The index holds only until an entry
// is added or removed.
int32_t FindHierListViewState(HierItem item, HierList* list, HierListViewState* state) {
  if (!item || !list || !list->viewStates) return -1;
  const int32_t n = Count<HierListViewState>(list->viewStates);
  for (int32_t i = 0; i < n; ++i) {
    const HierListViewState entry = At<HierListViewState>(list->viewStates, i);
    if (entry.item != item) continue;
    if (state) *state = entry;
    return i;
  }
  return -1;
}

void RemoveHierListViewState(HierItem item, TbHandle table) {
  const int32_t n = Count<HierListViewState>(table);
  for (int32_t i = 0; i < n; ++i)
    if (At<HierListViewState>(table, i).item == item) {
      RemoveAt<HierListViewState>(table, i);
      return;
    }
}

void AttachHierListView(HierList* source, HierList* view) {
  if (!IsValidHierList(source) || !IsValidHierList(view) || source == view || !view->lastAdded) return;
  // The view must already have an item, since its last added one serves as the proxy that carries
  // the source.
  HierItem proxy = view->lastAdded;
  if (P(proxy)->subList && IsValidHierList(P(proxy)->subList)) DetachHierListView(view);
  P(proxy)->subList = source;
  P(proxy)->firstChild = source->firstItem;
  if (view->firstItem) {
    P(view->firstItem)->expanded = 1;
    P(view->firstItem)->proxy = 1;
  }
  if (!source->views) source->views = TbNewHandle(0);
  if (!source->views || !Append(source->views, view)) return;
  if (!view->viewStates) view->viewStates = TbNewHandle(0);
  // Needs the source to be attached already, as its items are reached through the proxy. Each
  // entry starts with the item's own expansion and colour, and the two go separate ways from then
  // on.
  AddHierListViewStates(view->firstItem, view->viewStates);
  view->needsRebuild = 1;
}

void DetachHierListView(HierList* view) {
  if (!IsValidHierList(view)) return;
  if (HierItem proxy = view->lastAdded) {
    HierList* source = P(proxy)->subList;
    P(proxy)->subList = nullptr;
    P(proxy)->firstChild = nullptr;
    // The source may be gone already, and its array of views with it. The loop runs backwards
    // because each removal moves later entries down into slots already checked.
    if (IsValidHierList(source))
      for (int32_t i = Count<HierList*>(source->views); i-- > 0;)
        if (At<HierList*>(source->views, i) == view) RemoveAt<HierList*>(source->views, i);
  }
  // What was opened or coloured in this view alone is lost with the table.
  FreeHandle(view->viewStates);
  FreeHandle(view->lineIndex);
  view->lineCount = 0;
  view->needsRebuild = 1;
}

void MarkHierListViewsChanged(HierList* list) {
  if (!IsValidHierList(list)) return;
  // Only marks them; each view rebuilds its lines when they are next updated.
  for (HierList* view : LiveViews(list)) view->needsRebuild = 1;
}
