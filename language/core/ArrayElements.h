// ArrayElements: one element of an array read as a value, or written from one, by the element
// kinds of each array tag. Positions run from 0 to N (element 0 exists); any other position is
// runtime error 53, a value the array does not take is error 54. A BLOB is read and written byte by
// byte like an array of long integers.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// The element as a value: with copyHandles the value owns copies, otherwise it shares the element's
// handles (texts, pictures, BLOBs) or holds the element itself (fixed strings, rows).
void GetArrayElement(const LangValue& array, int32_t element, int32_t secondElement, bool copyHandles,
                     LangValue& value);
// Writes the element named by the process's element context.
void SetArrayElement(LangValue& array, const LangValue& value);
