// FieldKindValues: a value made a value of a field's type, as a criterion compares it with the
// field's stored values, and the kind of array a field of each type takes. The commands that build
// criteria and the server's handlers of requests that carry values for criteria share them.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// A value's number (0 for values that are no number).
double Number(const LangValue& v);
// The value made a value of the field's type: texts as short strings of at most 80 characters,
// numbers of their kind; false when it does not fit.
bool ToFieldKind(const LangValue& value, uint8_t type, LangValue& out);
// Whether an array of the tag holds values of a field of the type: real, integer, long (long and
// time fields), date, text and string (alpha fields), Boolean and 64-bit arrays.
bool ArrayFitsField(uint8_t arrayTag, uint8_t type);
