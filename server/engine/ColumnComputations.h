// ColumnComputations: the sum, average, maximum and minimum of a numeric field over a table's
// current selection in the calling process, read record by record. One record of the selection may
// be skipped, its value given by the caller instead (the current record as it is in memory).
#pragma once

#include <cstdint>

enum : int16_t {
  kColumnSum = 1,
  kColumnAverage = 2,
  kColumnMaximum = 3,
  kColumnMinimum = 4,
};

// The result; a table or field of 0 answers 0, a field that is not real, integer, long integer,
// time or 64-bit integer answers `value`; an empty selection answers 0. `skipped` is -1 for none.
double ComputeColumn(int16_t kind, int16_t table, int16_t field, int32_t skipped, double value);
