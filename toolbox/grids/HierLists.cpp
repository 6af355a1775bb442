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
#include "toolbox/system/NameComparison.h"

namespace {

constexpr int16_t kTextLimitMax = 255;
constexpr int32_t kNoColour = -1;
constexpr int32_t kDefaultBackColour = -4;
constexpr int16_t kDefaultOpenButton = 1;
constexpr int16_t kDefaultExpandButton = 2;
constexpr int16_t kDefaultThirdButton = 3;
constexpr int16_t kCompareAfter = 1;
constexpr int16_t kCompareBefore = 2;

struct HierListsState {
  HierList* head = nullptr;
  uint32_t nextReference = 1;  // never reused, so a disposed list's reference stays refused
  std::unordered_map<uint32_t, HierList*> byReference;
};
HierListsState gLists;

HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

int32_t ItemSize(int32_t length) {
  return int32_t(offsetof(HierListItem, text)) + 1 + std::max(length, kHierTextRoom);
}

int16_t CutLength(const HierList* list, const unsigned char* text) {
  return text ? std::min<int16_t>(text[0], list->textLimit) : 0;
}

// Runs f on every item depth first, children through the live attached list; stops when f answers true.
template <typename F>
HierItem Walk(HierItem first, F f) {
  for (HierItem item = first; item; item = P(item)->next) {
    if (f(item)) return item;
    if (HierItem found = Walk(GetHierListItemChildren(item), f)) return found;
  }
  return nullptr;
}

void DisposeItems(HierItem first, bool keepSubLists) {
  for (HierItem item = first; item;) {
    HierItem next = P(item)->next;
    HierList* sub = P(item)->subList;
    if (sub && IsValidHierList(sub)) {
      if (!keepSubLists) {
        DisposeItems(sub->firstItem, keepSubLists);
        sub->firstItem = nullptr;
        DisposeHierList(sub);
        delete sub;
      }
    } else {
      DisposeItems(P(item)->firstChild, keepSubLists);
    }
    TbDisposeHandle(item);
    item = next;
  }
}

HierItem LastOf(HierItem first) {
  HierItem last = first;
  while (last && P(last)->next) last = P(last)->next;
  return last;
}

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
  list->lineIndex = TbNewHandle(int32_t(lines.size() * sizeof(HierItem)));
  if (list->lineIndex && !lines.empty()) std::memcpy(*list->lineIndex, lines.data(), lines.size() * sizeof(HierItem));
  list->lineCount = list->lineIndex ? int16_t(std::min<size_t>(lines.size(), INT16_MAX)) : 0;
}

// Step 4 of the rebuild over one chain: answers whether some item of the chain has children.
void CollectLines(HierList* list, HierItem first, int16_t depth, HierItem parent, std::vector<HierItem>& lines) {
  std::vector<HierItem> chain;
  bool anyChildren = false;
  for (HierItem item = first; item;) {
    HierListItem* p = P(item);
    if (p->proxy) {
      if (p->subList && IsValidHierList(p->subList)) {
        item = p->subList->firstItem;
        continue;
      }
      item = p->next;
      continue;
    }
    p->depth = depth;
    p->parent = parent;
    lines.push_back(item);
    chain.push_back(item);
    if (p->subList && !IsValidHierList(p->subList)) {
      p->subList = nullptr;
      p->firstChild = nullptr;
    } else if (p->subList) {
      p->firstChild = p->subList->firstItem;
    }
    p->levelHasParents = 0;
    if (p->firstChild) {
      anyChildren = true;
      list->hasParents = 1;
      const size_t before = lines.size();
      if (p->expanded || list->displayMode == 0) CollectLines(list, p->firstChild, int16_t(depth + 1), item, lines);
      if (p->subList) {
        p->subList->lineCount = int16_t(lines.size() - before);
        p->subList->needsRebuild = 0;
      }
    }
    item = P(item)->next;
  }
  if (anyChildren)
    for (HierItem item : chain) P(item)->levelHasParents = 1;
}

// The parents of children reached through firstChild are fixed by the rebuild; a search for an item's
// parent therefore walks the tree.
HierItem ParentOf(HierList* list, HierItem item) {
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

bool InTree(HierList* list, HierItem item) {
  return item && Walk(list->firstItem, [item](HierItem c) { return c == item; }) != nullptr;
}

// The chain's first item as its owner keeps it: the parent's (and its attached list's) or the list's.
void SetChainHead(HierList* list, HierItem parent, HierItem first) {
  if (!parent) {
    list->firstItem = first;
    return;
  }
  P(parent)->firstChild = first;
  if (HierList* sub = P(parent)->subList; sub && IsValidHierList(sub)) {
    sub->firstItem = first;
    sub->needsRebuild = 1;
  }
}

// Unlinks the item from its chain; false when it is not in the tree.
bool Unlink(HierList* list, HierItem item) {
  if (!InTree(list, item)) return false;
  HierItem parent = ParentOf(list, item);
  HierItem first = parent ? GetHierListItemChildren(parent) : list->firstItem;
  if (first == item) {
    SetChainHead(list, parent, P(item)->next);
  } else {
    for (HierItem c = first; c; c = P(c)->next)
      if (P(c)->next == item) {
        P(c)->next = P(item)->next;
        break;
      }
  }
  P(item)->next = nullptr;
  return true;
}

bool SortsBefore(HierItem a, HierItem b, bool ascending) {
  const int16_t order = CompareNames(P(a)->text, P(b)->text);
  return ascending ? order == kCompareBefore : order == kCompareAfter;
}

void QuickSort(std::vector<HierItem>& items, int32_t low, int32_t high, bool ascending) {
  while (low < high) {
    HierItem pivot = items[size_t(low + (high - low) / 2)];
    int32_t i = low, j = high;
    while (i <= j) {
      while (SortsBefore(items[size_t(i)], pivot, ascending)) ++i;
      while (SortsBefore(pivot, items[size_t(j)], ascending)) --j;
      if (i <= j) std::swap(items[size_t(i++)], items[size_t(j--)]);
    }
    if (low < j) QuickSort(items, low, j, ascending);
    low = i;
  }
}

void ExchangeSort(std::vector<HierItem>& items, bool ascending) {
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
    if (p->subList && IsValidHierList(p->subList)) p->subList->firstItem = children;
  }
  return items.front();
}

void Sort(HierList* list, bool ascending, bool stable) {
  if (!IsValidHierList(list)) return;
  HierItem selected = GetHierListSelectedItem(list);
  list->needsRebuild = 1;
  list->firstItem = SortChain(list->firstItem, ascending, stable);
  list->lastAdded = LastOf(list->firstItem);
  if (list->lineIndex) {
    RebuildHierListLines(list);
    if (selected) SelectHierListItem(list, selected, false, reinterpret_cast<HierItem>(-1));
  }
}

}  // namespace

void InitHierList(HierList* list, bool centreSelection, int16_t textLimit) {
  if (!list || IsValidHierList(list)) return;
  *list = HierList{};
  list->signature = kHierListSignature;
  list->displayMode = 1;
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
  list->nextList = gLists.head;
  if (gLists.head) gLists.head->previousList = list;
  gLists.head = list;
  list->reference = gLists.nextReference++;
  gLists.byReference[list->reference] = list;
}

bool IsValidHierList(const HierList* list) {
  if (!list) return false;
  for (HierList* l = gLists.head; l; l = l->nextList)
    if (l == list) return true;
  return false;
}

HierList* HierListFromReference(uint32_t reference) {
  auto it = gLists.byReference.find(reference);
  return it == gLists.byReference.end() ? nullptr : it->second;
}

uint32_t HierListReference(const HierList* list) { return IsValidHierList(list) ? list->reference : 0; }

void DisposeHierList(HierList* list) {
  if (!IsValidHierList(list)) return;
  if (list->previousList) list->previousList->nextList = list->nextList;
  if (list->nextList) list->nextList->previousList = list->previousList;
  if (gLists.head == list) gLists.head = list->nextList;
  gLists.byReference.erase(list->reference);
  if (list->lineIndex) TbDisposeHandle(list->lineIndex);
  list->lineIndex = nullptr;
  list->needsRebuild = 0;
  HierItem first = list->firstItem;
  list->firstItem = nullptr;
  DisposeItems(first, list->keepSubLists);
  list->signature = 0;
  list->nextList = list->previousList = nullptr;
  list->lastAdded = list->lastRevealed = nullptr;
}

void ClearHierList(HierList* list) {
  if (!IsValidHierList(list)) return;
  if (list->lineIndex) TbDisposeHandle(list->lineIndex);
  list->lineIndex = nullptr;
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
  p->colour = kNoColour;
  p->text[0] = uint8_t(length);
  if (length) std::memcpy(p->text + 1, text + 1, size_t(length));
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
  if (item) list->lastAdded = item;
  return item;
}

HierItem AppendHierListChild(HierList* list, HierItem parent, const unsigned char* text, int16_t kind) {
  if (!IsValidHierList(list) || !InTree(list, parent)) return nullptr;
  HierItem first = GetHierListItemChildren(parent);
  HierItem last = LastOf(first);
  HierItem item = AppendHierListItem(list, text, kind, 0, nullptr, nullptr, false, false, 0, &first, &last);
  if (item) SetChainHead(list, parent, first);
  return item;
}

void InsertHierListItemBefore(HierList* list, HierItem existing, HierItem item) {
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
  DisposeItems(item, !disposeAttachedLists);
  if (list->lastRevealed == item) list->lastRevealed = nullptr;
  list->lastAdded = LastOf(list->firstItem);
  list->needsRebuild = 1;
}

void DeleteHierListItem(HierList* list, HierItem item) {
  if (!IsValidHierList(list) || !Unlink(list, item)) return;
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
  if (reference == 0 && !search) return list->lastAdded;
  return Walk(list->firstItem, [reference](HierItem c) { return P(c)->reference == reference; });
}

HierItem FindHierListItemByKindAndData(HierList* list, void* data, int16_t kind) {
  if (!IsValidHierList(list)) return nullptr;
  return Walk(list->firstItem,
              [&](HierItem c) { return P(c)->data == data && (kind == kAnyHierKind || P(c)->kind == kind); });
}

HierItem FindHierListItemByKind(HierList* list, int16_t kind) {
  if (!IsValidHierList(list)) return nullptr;
  return Walk(list->firstItem, [kind](HierItem c) { return P(c)->kind == kind; });
}

HierItem GetHierListItemChildren(HierItem item) {
  if (!item) return nullptr;
  HierList* sub = P(item)->subList;
  return sub && IsValidHierList(sub) ? sub->firstItem : (sub ? nullptr : P(item)->firstChild);
}

bool IsHierListItemExpanded(HierItem item, HierList*) { return item && P(item)->expanded; }

void SetHierListItemExpanded(HierItem item, HierList* list, bool expanded) {
  if (!item) return;
  P(item)->expanded = expanded ? 1 : 0;
  if (IsValidHierList(list)) list->needsRebuild = 1;
}

int16_t GetHierListItemDepth(HierItem item, HierList*) { return item ? P(item)->depth : 0; }

int32_t GetHierListItemColour(HierItem item, HierList*) { return item ? P(item)->colour : kNoColour; }

void SetHierListItemColour(HierItem item, HierList*, int32_t colour) {
  if (item) P(item)->colour = colour;
}

void SetHierListItemText(HierList* list, HierItem item, const unsigned char* text) {
  if (!IsValidHierList(list) || !item) return;
  const int16_t length = CutLength(list, text);
  TbSetHandleSize(item, ItemSize(length));
  if (TbMemError() != 0) return;
  P(item)->text[0] = uint8_t(length);
  if (length) std::memcpy(P(item)->text + 1, text + 1, size_t(length));
  list->needsRebuild = 1;
}

void GetHierListItemText(HierItem item, unsigned char* text) {
  text[0] = 0;
  if (item) std::memcpy(text, P(item)->text, size_t(P(item)->text[0]) + 1);
}

void SetHierListItemReference(HierItem item, int32_t reference) {
  if (item) P(item)->reference = reference;
}
int32_t GetHierListItemReference(HierItem item) { return item ? P(item)->reference : 0; }

int32_t CountHierListItems(HierList* list) {
  int32_t count = 0;
  if (IsValidHierList(list)) Walk(list->firstItem, [&count](HierItem) { return ++count, false; });
  return count;
}

void MarkHierListChanged(HierList* list) {
  if (IsValidHierList(list)) list->needsRebuild = 1;
}

bool ExpandHierListPath(HierItem, HierItem item, bool* changed, HierList* list) {
  if (changed) *changed = false;
  if (!IsValidHierList(list) || !InTree(list, item)) return false;
  for (HierItem parent = ParentOf(list, item); parent; parent = ParentOf(list, parent)) {
    if (!P(parent)->expanded && changed) *changed = true;
    P(parent)->expanded = 1;
  }
  return true;
}

void AttachHierListToItem(HierItem item, HierList* subList) {
  if (!item) return;
  P(item)->subList = IsValidHierList(subList) ? subList : nullptr;
  P(item)->firstChild = P(item)->subList ? subList->firstItem : nullptr;
}

void RebuildHierListLines(HierList* list) {
  if (!IsValidHierList(list)) return;
  list->hasParents = 0;
  std::vector<HierItem> lines;
  CollectLines(list, list->firstItem, 0, nullptr, lines);
  StoreLines(list, lines);
  list->needsRebuild = 0;
  ++list->rebuildCount;
}

bool UpdateHierListLines(HierList* list) {
  if (!IsValidHierList(list)) return false;
  if (!list->needsRebuild && !(list->firstItem && !list->lineIndex)) return false;
  RebuildHierListLines(list);
  return true;
}

HierItem GetHierListLineItem(HierList* list, int32_t line) {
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
  return it == lines.end() ? 0 : int32_t(it - lines.begin()) + 1;
}

bool IsHierListItemSelected(HierItem item, HierList* list) {
  if (!IsValidHierList(list) || !item) return false;
  if (list->multiSelectActive) return P(item)->selected != 0;
  return list->selectedLine != 0 && GetHierListItemLine(list, item) == list->selectedLine;
}

void CollapseHierListItemTree(HierItem item, HierList* list) {
  if (!item) return;
  P(item)->expanded = 0;
  Walk(GetHierListItemChildren(item), [](HierItem c) { return P(c)->expanded = 0, false; });
  if (IsValidHierList(list)) list->needsRebuild = 1;
}

void ToggleHierListLine(HierList* list, int32_t line) {
  if (!IsValidHierList(list)) return;
  UpdateHierListLines(list);
  HierItem item = GetHierListLineItem(list, line == -1 ? list->selectedLine : line);
  if (!item || !GetHierListItemChildren(item)) return;
  list->collapsedEvent = list->expandedEvent = 0;
  if (P(item)->expanded) {
    CollapseHierListItemTree(item, list);
    list->collapsedEvent = 1;
  } else {
    P(item)->expanded = 1;
    list->expandedEvent = 1;
  }
  HierItem selected = GetHierListSelectedItem(list);
  RebuildHierListLines(list);
  list->selectedLine = int16_t(GetHierListItemLine(list, selected));
}

bool SelectHierListItem(HierList* list, HierItem item, bool expand, HierItem revealMark) {
  if (!IsValidHierList(list)) return false;
  bool changed = false;
  if (!ExpandHierListPath(list->firstItem, item, &changed, list)) return false;
  if (changed) list->needsRebuild = 1;
  if (expand && GetHierListItemChildren(item) && !P(item)->expanded) {
    P(item)->expanded = 1;
    list->needsRebuild = 1;
  }
  UpdateHierListLines(list);
  const int32_t line = GetHierListItemLine(list, item);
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
  HierItem found = Walk(list->firstItem, [text](HierItem c) { return CompareNames(P(c)->text, text) == 0; });
  return found && SelectHierListItem(list, found, expand, reinterpret_cast<HierItem>(-1));
}

void SortHierList(HierList* list, bool ascending) { Sort(list, ascending, false); }
void SortHierListStable(HierList* list, bool ascending) { Sort(list, ascending, true); }
