// FieldComparisons: a field's raw value compared with a value of the field's kind (made one by
// FieldKindValues): texts in the language's order with its wildcard (or the plain order of sorts), reals
// within the real-comparison level, dates by year, month and day, the others as numbers.
#pragma once

#include <cstdint>

#include "language/core/FieldKindValues.h"
#include "toolbox/values/LangValue.h"

// The field types a query can search.
bool IsSearchable(uint8_t type);
// -1, 0 or 1: the field's raw value against a value of the field's kind.
int CompareToValue(uint8_t type, const LangValue& raw, const LangValue& value, bool language);
