// VObjectElements: what the value arrays whose elements are objects they own (strings, pictures)
// share: deleting the objects of a run of elements and replacing every object by a copy.
#pragma once

#include "toolbox/values/VArrayValue.h"

// Deletes the objects of the elements first .. first + count - 1 that lie within 1..limit and
// leaves null in them.
void DeleteObjectElements(VArrayValue& array, int32_t first, int32_t count, int32_t limit);
// Replaces every non-null element object of the block's whole capacity by its clone.
void CloneObjectElements(VArrayValue& array);
