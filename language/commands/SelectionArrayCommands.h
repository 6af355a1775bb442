// SelectionArrayCommands: commands 260 (every selected record) and 368 (a range of positions, from
// 1) copying fields of a table's selection into array variables, one array per field, in one
// exchange. The dispatcher's routines read the parameters (a field reference, then an array
// variable by reference, per pair) into these and raise the runtime error they answer.
#pragma once

#include <cstdint>
#include <vector>

#include "language/commands/ACVCritArray.h"
#include "toolbox/values/LangValue.h"

// One (field; array) parameter pair: the field reference as the dispatcher read it.
struct FieldArrayPair {
  int16_t table = 0;
  int16_t field = 0;
  bool insideSubtable = false;  // a field reference into a subtable's records
  LangValue* array = nullptr;
};

constexpr int16_t kSelectionArraysBadField = 2;  // runtime error: a subtable field or a reference into one

// The selection read is that of the first pair's table. 0, or the runtime error to raise, with
// nothing filled; a fetch error goes to the report.
int16_t CmdSelectionToArrays(const std::vector<FieldArrayPair>& pairs, CritArrayReport* report);
// An end before the start fills empty arrays.
int16_t CmdSelectionRangeToArrays(int32_t firstPosition, int32_t lastPosition,
                                  const std::vector<FieldArrayPair>& pairs, CritArrayReport* report);

// 260 and 368 in the command table.
void RegisterSelectionArrayCommands();
