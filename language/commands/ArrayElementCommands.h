// ArrayElementCommands: INSERT ELEMENT (227) and DELETE ELEMENT (228): elements made in or taken out of
// an array variable of any kind, one or two dimensions (rows), at a position, by a count.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// count elements inserted before the position (an insert past the last element appends), or deleted
// from it (a delete running past the end is cut there). Nothing for a negative position or a count
// below 1; 0, 53 for a delete starting past the last element, or 62 when memory ran out (reported).
int16_t InsertOrDeleteArrayElements(LangValue& array, int32_t count, bool insert, int32_t position);

struct VariableRef;
// The same for another command's array parameter, which is then written back through its reference:
// a count of INT32_MAX from element 1 empties the array. Deleting from an empty array changes nothing.
int16_t DeleteParamArrayElements(LangValue& array, int32_t count, bool insert, const VariableRef& token, int32_t first);

void RegisterArrayElementCommands();
