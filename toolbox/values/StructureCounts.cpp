/*
 * Holds the counts in the current values state and answers for tables numbered from 1: table 3
 * reads element 2, and a number outside the range gives 0.
 */
#include "toolbox/values/StructureCounts.h"

#include <cstddef>
#include <utility>

#include "toolbox/values/ValuesState.h"

namespace {
std::vector<int16_t>& Counts() { return CurrentValuesState().structureCounts; }
}  // namespace

void SetStructureCounts(std::vector<int16_t> fieldCounts) { Counts() = std::move(fieldCounts); }

int32_t StructureTableCount() { return int32_t(Counts().size()); }

int32_t StructureFieldCount(int32_t table) {
  if (table < 1 || table > StructureTableCount()) return 0;
  return Counts()[size_t(table - 1)];
}
