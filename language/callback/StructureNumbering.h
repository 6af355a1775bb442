// StructureNumbering: the tables and fields as the structure selectors number them. The user's
// numbering (911) goes through the virtual structure when methods have defined one (the first set
// of table and field titles: its tables in their order, each table's titled fields in theirs);
// without one it is the structure's own, and 912 then counts only the visible tables with a visible
// field that is not a subtable field.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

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

// The virtual structure: defined once a method gave titles; its tables in their order (number order
// when only fields were titled).
bool VirtualStructureDefined();
std::vector<int16_t> VirtualTables();
// The table count and a table's field count in the mode's numbering.
int16_t TableCountInMode(intptr_t mode);
int16_t FieldCountInMode(TbHandle descriptor, intptr_t mode);
// The real field of field n of the descriptor in the mode's numbering; 0 outside it.
int16_t RealField(TbHandle descriptor, int16_t n, intptr_t mode);
// The virtual positions of a real table and field; 0 when the virtual structure leaves them out. A
// table without titled fields keeps its field numbers.
int16_t VirtualTableOf(int16_t table);
int16_t VirtualFieldOf(TbHandle descriptor, int16_t field);
// Whether the mode numbers through the virtual structure now.
bool ThroughVirtualStructure(intptr_t mode);
