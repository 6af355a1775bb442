// The multiple selection of a hierarchical list, kept in its items' selected flags while it is
// active, and the type-ahead that moves the single selection to the item whose text the user began
// to type. Both read the lines through the line index, rebuilt first when the items changed.
#include <algorithm>

#include "toolbox/grids/GridsState.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/NameComparison.h"

namespace {

constexpr int16_t kCompareBefore = 2;
constexpr int16_t kTypeAheadCompared = 35;  // the characters of an item's text the type-ahead compares

HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

void MarkLine(HierList* list, int32_t line, bool selected) {
  if (HierItem item = GetHierListLineItem(list, line)) P(item)->selected = selected ? 1 : 0;
}

// Every line but the anchor loses its mark.
void ClearMarksButAnchor(HierList* list) {
  UpdateHierListLines(list);
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (line != list->selectedLine) MarkLine(list, line, false);
}

bool IsMarked(HierList* list, int32_t line) {
  HierItem item = GetHierListLineItem(list, line);
  return item && P(item)->selected;
}

// The text cut to what the type-ahead compares.
void CutText(HierItem item, unsigned char* text) {
  GetHierListItemText(item, text);
  text[0] = uint8_t(std::min<int16_t>(text[0], kTypeAheadCompared));
}

bool SortsBefore(const unsigned char* a, const unsigned char* b) { return CompareNames(a, b) == kCompareBefore; }

}  // namespace

HierTypeAhead& HierListTypeAhead() { return CurrentGridsState().typeAhead; }

HierItem GetHierListSelectionNeighbour(HierList* list) {
  if (!IsValidHierList(list) || list->selectedLine == 0) return nullptr;
  UpdateHierListLines(list);
  if (HierItem after = GetHierListLineItem(list, list->selectedLine + 1)) return after;
  return GetHierListLineItem(list, list->selectedLine - 1);
}

bool IsHierListLineSelected(int32_t line, HierList* list) {
  return IsValidHierList(list) && IsHierListItemSelected(GetHierListLineItem(list, line), list);
}

void MoveHierListSelectionMark(HierList* list, int32_t oldLine, int32_t newLine) {
  if (!IsValidHierList(list)) return;
  MarkLine(list, oldLine, false);
  MarkLine(list, newLine, true);
}

bool IsHierListMultiSelectAllowed(const HierList* list) { return list && list->multiSelectAllowed; }

void SetHierListMultiSelectAllowed(HierList* list, bool allowed) {
  if (IsValidHierList(list)) list->multiSelectAllowed = allowed ? 1 : 0;
}

bool IsHierListMultiSelectActive(const HierList* list) { return list && list->multiSelectActive; }

void SetHierListMultiSelectActive(HierList* list, bool active) {
  if (!IsValidHierList(list)) return;
  if (active || list->multiSelectActive) ClearMarksButAnchor(list);
  if (active) MarkLine(list, list->selectedLine, true);
  list->multiSelectActive = active ? 1 : 0;
}

int32_t GetHierListMarkedSelectedLine(HierList* list) {
  if (!IsValidHierList(list)) return 0;
  if (!list->multiSelectActive) return list->selectedLine;
  return GetHierListFirstMarkedLine(list) != 0 ? list->selectedLine : 0;
}

int32_t GetHierListFirstMarkedLine(HierList* list) {
  if (!IsValidHierList(list)) return 0;
  if (!list->multiSelectActive) return list->selectedLine;
  UpdateHierListLines(list);
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (IsMarked(list, line)) return line;
  return 0;
}

void SelectAllHierListLines(HierList* list) {
  if (!IsValidHierList(list) || !list->multiSelectActive) return;
  UpdateHierListLines(list);
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (line != list->selectedLine) MarkLine(list, line, true);
}

bool SelectHierListItemByKindAndData(HierList* list, void* data, int16_t kind, HierItem item, bool expand) {
  if (!IsValidHierList(list)) return false;
  const HierItem anyMark = reinterpret_cast<HierItem>(-1);
  bool found = false;
  if (item) {
    found = SelectHierListItem(list, item, expand, anyMark);
    if (found && P(item)->data == data && (kind == kAnyHierKind || P(item)->kind == kind)) return true;
  }
  if (HierItem match = FindHierListItemByKindAndData(list, data, kind))
    found = SelectHierListItem(list, match, expand, anyMark) || found;
  return found;
}

int32_t FindHierListTypeAheadLine(HierList* list, HierItem current) {
  if (!IsValidHierList(list)) return 0;
  UpdateHierListLines(list);
  if (list->lineCount == 0) return 0;
  // The level: the current item's children when they show, else the current item's own level.
  HierItem parent = nullptr;
  if (current && IsHierListItemExpanded(current, list) && GetHierListItemChildren(current)) parent = current;
  else if (current) parent = P(current)->parent;
  int32_t line = parent ? GetHierListItemLine(list, parent) + 1 : 1;
  if (parent && line == 1) return 0;  // the parent is not shown
  const unsigned char* typed = HierListTypeAhead().text;
  int32_t best = 0;
  unsigned char bestText[256] = {0};
  for (; line <= list->lineCount; ++line) {
    HierItem item = GetHierListLineItem(list, line);
    if (P(item)->parent != parent) break;  // the level's lines end, also at an expanded sibling's children
    unsigned char text[256];
    CutText(item, text);
    if (SortsBefore(text, typed)) continue;
    if (best == 0 || SortsBefore(text, bestText)) {
      best = line;
      std::copy(text, text + text[0] + 1, bestText);
    }
  }
  return best;
}

bool TypeAheadHierList(HierList* list) {
  if (!IsValidHierList(list)) return false;
  const int32_t line = FindHierListTypeAheadLine(list, GetHierListSelectedItem(list));
  if (line == 0 || line == list->selectedLine) return false;
  return SelectHierListItem(list, GetHierListLineItem(list, line), false, reinterpret_cast<HierItem>(-1)) &&
         (list->selectionEvent = 1);
}
