// CodeNames: field reference tokens turned into their table descriptor and field and back, the full
// names of fields and subtable fields as the language writes them ("[Table]Sub'Field"), and the
// names of tokens the callers show (named constants, plug-in commands).
#pragma once

#include <cstdint>

#include "design/methods/LineStream.h"
#include "platform/porting/TbTypes.h"

struct NameTranslation;

// For a table number within range, the path followed from the table down (each level a subtable
// field): the last descriptor and field; no descriptor for table 0 or out of range, with the field
// number as stored.
void ResolveReference(const TokenRecord& reference, TbHandle* descriptor, int16_t* field);
// A field parameter's table and field number; field 0 when the token is no field reference.
void ResolveFieldParameter(const TokenRecord& token, int16_t* table, int16_t* field);
// The name of a named-constant token (or the token's own name for another named token).
void ConstantNameFromToken(unsigned char* name, const TokenRecord& token);
// The bracketed table name for field 0 of a table; the bracketed table and the field; for a subtable,
// the subtable names from the table down joined by the path separator, the field last; empty for none.
void FieldFullName(TbHandle descriptor, int16_t field, unsigned char* text);
// The reference's name through the display names (null: the structure's), at most 255 characters.
void ReferenceDisplayName(const TokenRecord& reference, TbHandle defaultTable, const NameTranslation* names,
                          unsigned char* text);
// The reference of a field of a table or of a subtable (searched through every table, the first path
// found); a subtable in no table leaves the last table tried and depth 0.
void MakeReference(TbHandle descriptor, int16_t field, TokenRecord* reference);
// The descriptor whose subtable field leads to the subtable; null when none.
TbHandle FindParentTable(TbHandle subtable);
// The 5-byte reference of the plug-in routine (from 1) when its plug-in's identifier lies from 10000
// to 14999, else its name cut to 31.
void PluginCommandReference(int16_t routine, unsigned char* text);
