// FieldReferences: fields of the current record reached through field references (a table, a
// field and a path of subtable fields): resolved against the structure's table descriptors and the
// process's record contexts, read into values and written from them with the conversions of the
// field types.
#pragma once

#include <cstdint>

#include "language/core/CommandCall.h"
#include "toolbox/values/LangValue.h"

// Reads the field with keep kind taken from the keep-kind flag; an error is also left pending.
int16_t GetFieldReferenceValue(const ValueReference& field, LangValue& value);
// Converts the value to the field's type, writes it and marks the record and the field modified;
// 0 when stored, non-zero when the kinds do not fit.
int16_t SetFieldReferenceValue(const ValueReference& field, const LangValue& value);
// The keep-kind flag: set around reads that keep the value's present kind.
extern int16_t& gKeepKindFlag;

struct EvalCursor;
// The assignment of a method line into a field: with a character index of 1 to 80 one character of
// an alpha field (of a text field: within its text) is replaced; a BLOB field with an element index
// takes one byte. The value is consumed; a kind the field does not take is error 18.
void AssignField(const ValueReference& field, int32_t characterIndex, LangValue& value, EvalCursor* cursor);

// The conversions, by field type: a field's raw value (null: no current record) read into a value,
// keeping the value's present kind where keepKind allows; a value made the raw value of a field for
// a command's field parameter (non-zero when refused) and for an assignment (error 18 when refused).
int16_t FieldValueFromRaw(uint8_t type, const LangValue* raw, LangValue& value, bool keepKind);
int16_t RawForReferenceValue(const LangValue& value, uint8_t type, int16_t declaredLength, LangValue& raw);
int16_t RawForAssignment(const LangValue& value, uint8_t type, int16_t declaredLength, int32_t characterIndex,
                         const LangValue& current, LangValue& raw);
