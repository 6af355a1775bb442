// StructureFileOperations: what a plug-in may change in a structure file it holds open (the open
// structure or another): a table, a field, a relation, and the pass that reads the table list and
// every definition back and marks again the fields relations end on. Each answers 0 or an error and
// leaves the file's records as they were when it refuses.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Each answers -192 for a file without its own structure head, -4 for a file that is not open.
// 4001 beyond 254 tables; -50 for an empty name.
int16_t AddStructureTable(int16_t file, const unsigned char* name, bool invisible, bool deletionNotSecured,
                          int16_t left, int16_t top, int16_t* table);
// A field of a type the structure editor offers (alpha fields 20 characters long); 4001 a bad table,
// 4002 a bad subtable field, 4003 past the field limit, -50 an empty name or an unknown type.
int16_t AddStructureField(int16_t file, int16_t table, int16_t subtableField, const unsigned char* name,
                          uint8_t type, int16_t* field);
// 4001 when either table is outside the list; 4003 for fields that cannot be related.
int16_t ChangeStructureRelation(int16_t file, int16_t table, int16_t field, int16_t relatedTable,
                                int16_t relatedField);
// -192 when the head or a table's definition is missing; 4001 when a record does not hold what the
// head says (a count beyond its bytes, a name list too short, a relation to a table or field that
// does not exist).
int16_t CheckStructureFile(int16_t file);

// The server's table of the open structure: its definition with an empty field list and the box
// given, stored in the structure and taken into the data file's directory; 0 or the engine's error.
int16_t AddServerTable(const unsigned char* name, const TbRect& box, int16_t* table);
