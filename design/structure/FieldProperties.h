// FieldProperties: the field editing of the structure window. A new field (-1) is offered in the field
// properties dialog (FieldPropertiesDialog.h) with the defaults a new field takes (its name item 4 of
// string list 79 and its number, length 20, the type last applied, flags 3168, no choice list and no
// index, options 16384) and added by its "apply"; an existing field shows the same dialog. The index of a field is added and removed as the field menu does. Each change is made
// under the table's edit lock.
#pragma once

#include <cstdint>

#include "design/structure/StructureState.h"

constexpr int16_t kNewField = -1;
constexpr int16_t kMostFieldsOfDialog = 511;

// The field's dialog: the field's number, or for -1 the last field the dialog added; 0 when none.
int16_t OpenFieldProperties(TableBox* box, int16_t field);
// A new field with the defaults appended at once, without the dialog: its number, or 0 when nothing
// was done (a lock held elsewhere, room).
int16_t AppendNewField(TableBox* box);
// A new field's name: item 4 of string list 79 followed by its number.
void NewFieldName(int16_t number, unsigned char* out);
// The name typed for a field, trimmed and cut to 31 characters: refused (with item 120 of string list 91)
// when empty or beginning with a digit, or (item 121) when another visible field of the table that is
// not a subtable has it; false then, or when the table's lock is held elsewhere.
bool ApplyFieldName(TableBox* box, int16_t field, const unsigned char* typed);
// The same checks without the change: the trimmed name (32 bytes) in name; false after the alert.
bool CheckFieldName(TableBox* box, int16_t field, const unsigned char* typed, unsigned char* name);
// The checks of the field to come; an invisible one may share another field's name.
bool CheckNewFieldName(TableBox* box, const unsigned char* typed, bool invisible, unsigned char* name);
// The type the next new field takes (a subtable type counts as alphanumeric).
void SetDefaultFieldType(uint8_t type);
// The field's index added (with the index options' synchronous ratio 50) or removed.
bool SetFieldIndexed(TableBox* box, int16_t field, bool indexed);
// The open dialog follows the window's selection; without a dialog there is nothing to refill.
void RefillPropertyDialogs();
