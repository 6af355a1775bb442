// SortTableSelection: which sort table orders the texts of the open database: the structure's
// 'TRI2' -3, or the program's 'TRI2' 3, by the first 16-bit word of the resource (17476 when it is
// absent). The data file's indexes record the number they were built with, so that a change of
// sort table asks for them to be rebuilt.
#pragma once

#include <cstdint>

constexpr int16_t kDefaultSortTableNumber = 17476;

// Makes the structure's (true) or the program's (false) sort table the current one; its number.
int16_t SelectSortTable(bool fromStructure);
int16_t CurrentSortTable();
// The program's own sort table, without selecting it.
int16_t ProgramSortTable();

// At start-up, with the program's resource file current: the program's sort table is the current one
// when it names one (not 0) and texts are not of a double-byte script; otherwise there is none (0).
void InitSortOrder();
// At the opening of a database: the structure's (true) or the program's (false) sort table becomes
// current, unless texts of a double-byte script compare by the script's tables (then none, 0).
int16_t SelectSortOrder(bool database);
