// Queries: a query finds the records of one table that satisfy its criterion lines (QueryCriteria)
// and delivers them, by the process's query options, as the table's current selection, a set, a
// named selection or a count. The lines an index can answer are answered first, each into a bitmap
// of records combined by the lines' conjunctions; the others are tested record by record on the
// candidates that remain, read in data-file order when they can be tested on their stored contents.
#pragma once

#include <cstdint>
#include <vector>

#include "server/records/QueryCriteria.h"

enum : int16_t {
  kQueryToSelection = 0,
  kQueryToSet = 1,
  kQueryToNamedSelection = 2,
  kQueryCountOnly = 3,
};

// The number of records found (main and transaction records), or -1 when the query could not run
// (the error left pending). Within the selection: the candidates are its records.
int32_t RunQuery(int16_t table, const std::vector<CriterionLine>& lines, bool inSelection);
