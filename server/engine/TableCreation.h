// TableCreation: the server's part of adding a table to the structure: its definition ('FIQ9') and
// its form list ('TFQ9') become resources of the structure, the structure's table list ('PRQ9' 0)
// and table names ('WNQ9' 0) take the new table, and the data file's directory its entry.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kTableDefinitionType = TbFourCC("FIQ9");
constexpr TbTypeCode kFormListType = TbFourCC("TFQ9");
constexpr TbTypeCode kStructureHeadType = TbFourCC("PRQ9");
constexpr TbTypeCode kTableNamesType = TbFourCC("WNQ9");

// 0, or -4 without an open structure, -108, or the data file's error. The definition comes back
// in *definition (the structure keeps it).
int16_t CreateTable(TbHandle* definition, int16_t left, int16_t top);

// The steps of CreateTable for a definition that a caller fills: the next table's number, its
// default name (item 15 of string list 22 followed by the number), a new empty definition at the
// table's default place, and the definition added to the structure under the name given
// (length-prefixed, 1 to 31 characters) with the data file's directory entry. The structure takes
// the definition (it is disposed of when it cannot be stored).
int16_t NextTableNumber();
void DefaultTableName(int16_t table, unsigned char name[256]);
TbHandle NewTableDefinition(int16_t table, int16_t left, int16_t top, const unsigned char* name);
int16_t AddTableDefinition(TbHandle definition, const unsigned char* name);
