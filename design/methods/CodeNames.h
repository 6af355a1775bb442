// CodeNames: field reference tokens turned into their table descriptor and field, and the names of
// tokens the callers show (named constants).
#pragma once

#include <cstdint>

#include "design/methods/LineStream.h"
#include "platform/porting/TbTypes.h"

// For a table number within range, the path followed from the table down (each level a subtable
// field): the last descriptor and field; no descriptor for table 0 or out of range, with the field
// number as stored.
void ResolveReference(const TokenRecord& reference, TbHandle* descriptor, int16_t* field);
// A field parameter's table and field number; field 0 when the token is no field reference.
void ResolveFieldParameter(const TokenRecord& token, int16_t* table, int16_t* field);
// The name of a named-constant token (or the token's own name for another named token).
void ConstantNameFromToken(unsigned char* name, const TokenRecord& token);
