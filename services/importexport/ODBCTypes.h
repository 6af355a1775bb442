// ODBCTypes: the field types that SQL data types map to, the language's value kinds that field types
// read as, and the identifier quote of a connection (its driver's, else the double quote).
#pragma once

#include <cstdint>

class CODBCDatabase;

uint8_t FieldTypeOfSqlType(int16_t sqlType);
uint8_t ValueKindOfFieldType(uint8_t type);
char IdentifierQuote(CODBCDatabase& connection);
