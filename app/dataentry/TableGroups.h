// TableGroups: what the current user may do with a table's records, by the access groups the
// structure's table list gives each table (reading, changing, adding, deleting). Group 0, or a
// table the list lacks, admits everybody.
#pragma once

#include <cstdint>

bool UserMayReadTable(int16_t table);
bool UserMayChangeTable(int16_t table);
bool UserMayAddToTable(int16_t table);
bool UserMayDeleteFromTable(int16_t table);

// The data entry messages: item 1 a table without a form, 2 a related table the user may not read,
// 5 a table the user may not add records to.
constexpr int16_t kEntryAccessStrings = 160;
constexpr int16_t kRelatedTableRefused = 2;
constexpr int16_t kAddingRefused = 5;
// Says the item of the data entry messages in an attention alert, when alerts are allowed.
void TellEntryAccessRefused(int16_t item);
