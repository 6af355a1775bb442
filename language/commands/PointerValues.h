// PointerValues: the pointer values commands build and read: a table or field (kind 0: field,
// table and the subtable path) or a variable (kind 1: scope, name, element), each in a new 42-byte
// block that the value owns.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// False (value undefined) when memory is short.
bool MakePointerValue(const PointerRecord& record, LangValue& value);
PointerRecord TablePointerRecord(int16_t table, int16_t field, int16_t subfield);
PointerRecord VariablePointerRecord(uint8_t scope, const unsigned char* name, int32_t element);
PointerRecord NilPointerRecord();
// The record of a pointer value (a nil record for a value without one); false when it is nil.
bool PointerRecordOf(const LangValue& value, PointerRecord& record);
bool IsNilPointerRecord(const PointerRecord& record);
