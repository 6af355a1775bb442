// BreakCriteria: the criteria of a table's current sort order, which the breaks of form printing
// follow: the engine's stored order on the server, the client's own list in a client. A formula
// criterion is kept with field 0 and never breaks.
#pragma once

#include <cstdint>
#include <vector>

struct BreakCriterion {
  int16_t field = 0;
  int16_t table = 0;  // 0: the printed table
};

std::vector<BreakCriterion> SortCriteriaOf(int16_t table);
// The client's part, in a file of its own: the two sides' criterion records share a name.
std::vector<BreakCriterion> ClientSortCriteriaOf(int16_t table);
