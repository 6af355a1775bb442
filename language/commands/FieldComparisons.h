// FieldComparisons: values made values of a field's type, and a field's raw value compared with
// one: texts in the language's order with its wildcard (or the plain order of sorts), reals
// within the real-comparison level, dates by year, month and day, the others as numbers.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// The field types a query can search.
bool IsSearchable(uint8_t type);
// A value's number (0 for values that are no number).
double Number(const LangValue& v);
// The value made a value of the field's type: texts as short strings of at most 80 characters,
// numbers of their kind; false when it does not fit.
bool ToFieldKind(const LangValue& value, uint8_t type, LangValue& out);
// -1, 0 or 1: the field's raw value against a value of the field's kind.
int CompareToValue(uint8_t type, const LangValue& raw, const LangValue& value, bool language);
