#include "services/importexport/ODBCTypes.h"

#include <sql.h>
#include <sqlext.h>

#include "language/core/TableDescriptors.h"
#include "services/importexport/ODBCDatabase.h"
#include "toolbox/values/LangValue.h"

uint8_t FieldTypeOfSqlType(int16_t sqlType) {
  switch (sqlType) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: return kFieldLong;
    case SQL_BIGINT: return kFieldLong8;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL: return kFieldReal;
    case SQL_BIT: return kFieldBoolean;
    case SQL_TYPE_DATE: case SQL_DATE: return kFieldDate;
    case SQL_TYPE_TIME: case SQL_TIME: return kFieldTime;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return kFieldBlob;
    case SQL_LONGVARCHAR: case SQL_WLONGVARCHAR: return kFieldText;
    default: return kFieldAlpha;
  }
}

uint8_t ValueKindOfFieldType(uint8_t type) {
  switch (type) {
    case kFieldReal: return kLangReal;
    case kFieldInteger: return kLangInteger;
    case kFieldLong: return kLangLong;
    case kFieldLong8: return kLangLong8;
    case kFieldDate: return kLangDate;
    case kFieldTime: return kLangTime;
    case kFieldBoolean: return kLangBoolean;
    case kFieldBlob: return kLangBlob;
    default: return kLangText;
  }
}

char IdentifierQuote(CODBCDatabase& connection) {
  SQLCHAR quote[4] = {0};
  SQLSMALLINT length = 0;
  if (connection.connection &&
      SQLGetInfo(connection.connection, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length) == SQL_SUCCESS &&
      length == 1 && quote[0] != ' ')
    return char(quote[0]);
  return '"';
}
