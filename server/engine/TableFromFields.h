// TableFromFields: a table added to the open structure from a list of 66-byte field descriptions,
// as a plug-in hands them: each field keeps its name, type, length and the attributes a designer
// sets in the field's properties (invisible, enterable, modifiable, mandatory, unique, the trigger
// option, a picture's compression); its relation, index, choice list, colours and place in the
// record start afresh. The table's box in the structure window is as tall as its fields, at most
// 20 rows. The client builds the same description before it sends it, and the server checks it
// again whatever the client did.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kFieldDescriptionSize = 66;
constexpr int16_t kMaxTableFieldCount = 101;  // the structure editor adds fields while a table has 100
constexpr int16_t kMaxStructureTables = 255;
constexpr int16_t kMaxBoxRows = 20;

// 0, or 4003 when the description is not one of a field a table can take: a name of 1 to 31
// characters (unique in `previous`, the fields before it), a type of the structure other than a
// subtable (whose own fields a flat list cannot give), an alphanumeric length of 2 to 80.
int16_t CheckFieldDescription(const uint8_t* description, const uint8_t* previous, int16_t previousCount);
// The entry of a new field made from a description (both 66 bytes, host order).
void CopyDesignerFieldDescription(const uint8_t* from, uint8_t* to);
// The height of the box of a table with that many fields.
int16_t TableBoxHeight(int16_t fields);

// A new table definition of `count` fields from the descriptions (host order), in a new handle the
// caller owns; its box at the place's top, left and right (top, left, bottom, right), its bottom
// from the fields. Null when memory lacks.
TbHandle NewDefinitionFromFields(const uint8_t* descriptions, int16_t count, int16_t table, const int16_t place[4]);

// Checks the descriptions and the name (empty: the default name), then adds the table to the
// structure and the data file; 0 and the new table's number, or 4001 (the structure is full), 4003
// (too many fields or a bad one), -50 (a name of more than 31 characters), -4 without a structure,
// -108, or the data file's error. Nothing changes when a check fails.
int16_t CreateTableFromFields(const uint8_t* descriptions, int16_t count, const unsigned char* name, int16_t* table);
