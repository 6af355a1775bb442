// Sorting: the sort of a table's current selection in the calling process by its stored order (the
// criteria a sort request leaves in the table's state, used once): by the field's index when one
// indexed field decides and the selection is not a small part of the table, else by the criteria's
// keys. Every key is computed once: the fields of the sorted table from the records' stored
// contents, read in data-file order; fields of related tables and formulas with the record
// current. Equal keys keep the selection's order (one field: ascending record numbers, descending
// when the criterion is); the sort stops with -9996 when the process's stack runs short.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

// One criterion of a stored order: a field (of the sorted table when table is 0) or a formula's
// tokenised code, which the order owns.
struct SortCriterion {
  uint8_t ascending = 1;
  uint8_t isField = 1;
  int16_t field = 0;
  int16_t table = 0;
  TbHandle formula = nullptr;
};

// Stores the table's sort order (a sort request); it replaces one that was not used.
void SetSortCriteria(int16_t table, const std::vector<SortCriterion>& criteria);
void DiscardSortCriteria(int16_t table);
// Sorts the current selection by the stored order; false when it was interrupted (stack, user). With
// report-only nothing is sorted and the refusal (item 3, inside a transaction 4, of string list
// 160) is shown.
bool EngineSortSelection(int16_t table, bool checkOnly, bool reportOnly);
