// StructureNumbering: the tables as the structure selectors number them. No virtual structure is
// kept by this program, so the user's numbering (911) is the structure's own, and 912 counts only
// the visible tables with a visible field that is not a subtable field.
#pragma once

#include <cstdint>

// The table's entry in the structure's table list: its access groups (load, save, add, delete
// and owner, in that order from 1), its invisible byte. 0 when the list has no such entry.
enum : int32_t {
  kTableEntryLoadGroup = 2,
  kTableEntrySaveGroup = 4,
  kTableEntryInvisible = 12,
  kTableEntryDeletionNotSecured = 13,
};
bool HasTableListEntry(int16_t table);
int16_t TableListWord(int16_t table, int32_t offset);
uint8_t TableListByte(int16_t table, int32_t offset);

// The table is not invisible and has a field that is neither invisible nor a subtable field.
bool IsVisibleTable(int16_t table);
// The structure's number of table n in the mode's numbering; 0 outside it.
int16_t RealTable(int16_t n, intptr_t mode);
