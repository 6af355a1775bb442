// StructureCounts: the description of the open structure that the toolbox reads, set by the
// language core: the number of tables and each table's number of fields. Empty while no structure
// is open.
#pragma once

#include <cstdint>
#include <vector>

// Element i holds the field count of table i + 1.
void SetStructureCounts(std::vector<int16_t> fieldCounts);
int32_t StructureTableCount();
int32_t StructureFieldCount(int32_t table);  // 0 outside 1..table count
