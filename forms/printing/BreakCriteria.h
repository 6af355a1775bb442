// BreakCriteria: the criteria of a table's current sort order, which the breaks of form printing
// follow: the engine's stored order on the server, the client's own list in a client. A formula
// criterion keeps the sort order's handle of its code (field 0), valid while the order stands.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

struct BreakCriterion {
  int16_t field = 0;
  int16_t table = 0;  // 0: the printed table
  TbHandle formula = nullptr;
};

std::vector<BreakCriterion> SortCriteriaOf(int16_t table);
// The client's part, in a file of its own: the two sides' criterion records share a name.
std::vector<BreakCriterion> ClientSortCriteriaOf(int16_t table);
