// StructureCache: the client's copies of the structure's description (the properties record
// 'PRQ9' 0, the table names 'WNQ9' 0 and one descriptor 'FIQ9' per table with its field list and
// subtables), kept current while other clients change the structure: the periodic check, the
// structure-change notifications, the use counts of descriptors, and every process's table states
// brought in line with a changed description. The runner reads the strict-condition flag here.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kStructurePropertiesType = TbFourCC("PRQ9");
constexpr TbTypeCode kTableNamesType = TbFourCC("WNQ9");
constexpr TbTypeCode kTableDescriptorType = TbFourCC("FIQ9");
constexpr TbTypeCode kFieldListType = TbFourCC("TFQ9");

// Fetches the structure properties and the table names again; true while the properties are busy
// (held by another user) or being reloaded already.
bool ReloadStructureProperties();
// The structure properties in memory (null before a structure is read).
TbHandle StructureProperties();
// Bit 0 of byte 3 of the properties: a condition that is not a Boolean is runtime error 55.
bool StrictConditionFlag();
int16_t PropertiesTableCount();
// The name of table t (1-based) from the table names, "" when absent.
void StructureTableName(int16_t table, unsigned char* name);
