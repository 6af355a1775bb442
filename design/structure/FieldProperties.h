// FieldProperties: the field editing of the structure window. A new field (-1) is appended to the table
// with the defaults a new field takes (its name item 4 of string list 79 and its number, length 20, the
// type last applied, flags 3168, no choice list and no index, options 16384) and applied at once; an
// existing field shows the field properties dialog (FieldPropertiesDialog.h). The index of a field is added and removed as the field menu does. Each change is made
// under the table's edit lock.
#pragma once

#include <cstdint>

#include "design/structure/StructureState.h"

constexpr int16_t kNewField = -1;
constexpr int16_t kMostFieldsOfDialog = 511;

// The field's number (the new one for -1), or 0 when nothing was done (a lock held elsewhere, room).
int16_t OpenFieldProperties(TableBox* box, int16_t field);
// The name typed for a field, trimmed and cut to 31 characters: refused (with item 120 of string list 91)
// when empty or beginning with a digit, or (item 121) when another visible field of the table that is
// not a subtable has it; false then, or when the table's lock is held elsewhere.
bool ApplyFieldName(TableBox* box, int16_t field, const unsigned char* typed);
// The same checks without the change: the trimmed name (32 bytes) in name; false after the alert.
bool CheckFieldName(TableBox* box, int16_t field, const unsigned char* typed, unsigned char* name);
// The type the next new field takes (a subtable type counts as alphanumeric).
void SetDefaultFieldType(uint8_t type);
// The field's index added (with the index options' synchronous ratio 50) or removed.
bool SetFieldIndexed(TableBox* box, int16_t field, bool indexed);
// The open dialog follows the window's selection; without a dialog there is nothing to refill.
void RefillPropertyDialogs();
