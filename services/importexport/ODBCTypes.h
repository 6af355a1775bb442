// ODBCTypes: the field types that SQL data types map to, the language's value kinds that field types
// read as, the C and SQL types a value kind is bound with, the moves between a binding's buffer and
// a language value, and the identifier quote of a connection (its driver's, else the double quote).
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/LangValue.h"

class CODBCDatabase;
class CODBCBind;

uint8_t FieldTypeOfSqlType(int16_t sqlType);
uint8_t ValueKindOfFieldType(uint8_t type);
char IdentifierQuote(CODBCDatabase& connection);

bool IsCharacterSqlType(int16_t sqlType);
// 0 for a standard SQL type, else 1 (the size a parameter of no size of its own is bound with).
int16_t IsUnknownSqlType(int16_t sqlType);
uint8_t SqlTypeToValueKind(int16_t sqlType);
// By the low byte of the kind.
int16_t ValueKindToCType(int32_t kind);
int16_t ValueKindToSqlType(int32_t kind);
// Row 1 of the column into the value, by the value's tag (which the caller sets); 1 on no memory.
int16_t ColumnToLangValue(CODBCBind& column, LangValue& value);
// The value into the row of the parameter, by the parameter's C type.
int16_t LangValueToParameter(CODBCBind& parameter, const LangValue& value, int16_t row);
// The value's text form in the driver's characters.
std::string LangValueToAnsiText(const LangValue& value);
