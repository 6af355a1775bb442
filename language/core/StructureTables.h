// StructureTables: the structure's tables as both programs read them when a database opens: the
// table list of the base parameters ('PRQ9' 0: the table count at 0, 14-byte entries from 64, entry
// t beginning with the 'FIQ9' id of table t's description), each description checked against its
// length before it becomes the table's descriptor, and the field count of every table. On a client
// the resources come from the mirror of the server's structure.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kBaseParametersType = TbFourCC("PRQ9");
constexpr TbTypeCode kTableDefinitionType = TbFourCC("FIQ9");

// 0 with every table's descriptor set and the counts made; -1 when the list or a description is
// missing or shorter than it says. The base parameters' handle is left in baseParameters (null
// when there are none).
int16_t LoadStructureTables(TbHandle* baseParameters);
