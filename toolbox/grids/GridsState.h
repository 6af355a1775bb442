// GridsState: the grids' mutable state in one record, reached through CurrentGridsState(): the table of
// hierarchical lists, the type-ahead buffer they share, the grids' default fonts and format, and the
// counter that orders the cell views' drawing. ResetGridsState disposes of every hierarchical list and
// empties the buffer; the defaults (what the start or the preferences set) and the counter stay.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "toolbox/grids/HierLists.h"
#include "toolbox/grids/VGridStyles.h"

struct HierListTable {
  HierList* head = nullptr;
  uint32_t nextReference = 1;  // never reused, so a disposed list's reference stays refused
  std::unordered_map<uint32_t, HierList*> byReference;
};

struct GridsState {
  HierListTable hierLists;
  HierTypeAhead typeAhead;
  VGridFont defaultColumnFont;
  VGridFont defaultHeaderFont;
  VGridFormat defaultFormat;
  int32_t nextDrawCounter = 1024;  // every pane area takes its first count from it, going down
};

GridsState& CurrentGridsState();

void ResetGridsState();
