// SelectionArrays: the server's side of moving data between a table's current selection and array
// variables: the field values of a range of selected records into arrays (one array per field, in
// selection order), and arrays written back into the selected records, creating records for the
// elements beyond the selection. Arrays are the language's values (LangValue arrays): reals,
// 16-bit and 32-bit integers, dates, texts (one handle per element, or of a fixed width) and
// Booleans (bits), element 1 first. Records another process holds are skipped and become
// "LockedSet".
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/LangValue.h"

// One column: a field of the table (0: the record number) and the array it fills or is read from.
struct ArrayColumn {
  int16_t field = 0;
  int16_t table = 0;
  LangValue* array = nullptr;
};

constexpr int16_t kArraysOfDifferentSizes = 52;
enum : int16_t {
  kPlaceArrayText = 62,
  kPlaceArraysRead = 66,
  kPlaceArraysWrite = 67,
  kPlaceArraysTableFull = 87,
};

// Positions from 0; a negative first becomes 0, a last beyond the selection its end, a last before
// the first an empty range. 0, or the error (-9991 when the table cannot be read).
int16_t SelectionRangeToArrays(int16_t table, std::vector<ArrayColumn>& columns, int32_t first, int32_t last,
                               bool silent);
bool CanUseFastArrayPath(int16_t table, const std::vector<ArrayColumn>& columns);
// 0, -9991, 52 (the arrays differ in size) or the record errors.
int16_t ArraysToSelection(int16_t table, std::vector<ArrayColumn>& columns, bool silent);
// Element i goes to the record at position i - 1 of the selection (skipped into "LockedSet" when
// another process holds it) or, beyond the selection, to a new record appended to the selection,
// written as its stored contents when the record form can write them. A table that already holds
// 16,777,215 records takes no more (-9938, reported unless quiet). 0 or the last record error.
int16_t WriteArraysToRecords(int16_t table, const std::vector<ArrayColumn>& columns, int32_t count, bool silent);
