// SelectionSorting: a table's current selection ordered by a list of criteria. When every criterion
// is a field the engine sorts it (the stored order and the engine's sort); when one is a formula the
// caller's process sorts it through a SortContext, exchanging the selection's positions. The
// criteria are those the order-by editor leaves with the table.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/engine/Sorting.h"

// What a sort with the keep flag hands back: the first criterion's value of every record in
// selection order, in elements of the width (the caller owns the handle); null when not every
// value was had.
struct KeptSortValues {
  TbHandle values = nullptr;
  int16_t width = 0;
};

// OK: true when sorted and not cancelled. With refuse the refusal is shown and nothing sorted; with
// ask, or without criteria, the user chooses them in the order-by editor first: cancelling it sorts
// nothing and OK is false, and accepting no criteria sorts nothing.
bool SortSelection(int16_t table, const std::vector<SortCriterion>& criteria, bool keep, bool refuse, bool ask,
                   KeptSortValues* kept = nullptr);
