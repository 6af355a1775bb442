/*
 * Maps SQL data types, the language's field types and its value kinds onto one another, and moves
 * single values between a binding's buffer and a language value. On the way in, the caller tags
 * the value with a kind and ColumnToLangValue fills it by that tag. On the way out, a kind gives
 * the C and SQL types to bind with, and LangValueToParameter converts by the parameter's C type.
 * Text is UTF-8 on the driver's side and Mac Roman in the values, so both directions convert it.
 * No state is kept between calls.
 */
#include "services/importexport/ODBCTypes.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "services/importexport/ODBCBind.h"
#include "services/importexport/ODBCDatabase.h"
#include "services/xml/SoapValues.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"

// The smaller integer types widen to a long field. Types without a case, timestamps among them,
// become alpha fields and so are read as text.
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
  char quote = 0;
  // A driver without quotes still gets names quoted in the standard's way.
  if (connection.GetIdentifierQuoteChar(&quote) != 0 || quote == 0 || quote == ' ') return '"';
  return quote;
}

bool IsCharacterSqlType(int16_t sqlType) {
  return sqlType == SQL_CHAR || sqlType == SQL_VARCHAR || sqlType == SQL_LONGVARCHAR;
}

// The ranges take in 1 to 12, 91 to 93 and -7 to -1. The wide character types lie outside them:
// SQL_WCHAR, -8, gives 1.
int16_t IsUnknownSqlType(int16_t sqlType) {
  const bool standard = (sqlType >= 1 && sqlType <= 12) || (sqlType >= 91 && sqlType <= 93) ||
                        (sqlType >= -7 && sqlType <= -1);
  return standard ? 0 : 1;
}

// Differs from FieldTypeOfSqlType: a SMALLINT is an integer here and a timestamp a fixed string. A
// type without a case gives kLangUndefined, and ColumnToLangValue reads a value tagged so as text.
uint8_t SqlTypeToValueKind(int16_t sqlType) {
  switch (sqlType) {
    case SQL_CHAR: case SQL_VARCHAR: return kLangShortString;
    case SQL_NUMERIC: case SQL_DECIMAL: case SQL_FLOAT: case SQL_REAL: case SQL_DOUBLE: return kLangReal;
    case SQL_INTEGER: case SQL_TINYINT: case SQL_BIGINT: return kLangLong;
    case SQL_SMALLINT: return kLangInteger;
    case SQL_TYPE_DATE: return kLangDate;
    case SQL_TYPE_TIME: return kLangTime;
    case SQL_TYPE_TIMESTAMP: return kLangFixedString;
    case SQL_LONGVARCHAR: case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR: return kLangText;
    case SQL_BIT: return kLangBoolean;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return kLangBlob;
    default: return kLangUndefined;
  }
}

// An array kind gets the type of its elements, since a parameter holds one element per row. Kinds
// without a case are bound as characters, which LangValueToParameter fills with the value's text
// form.
int16_t ValueKindToCType(int32_t kind) {
  switch (uint8_t(kind)) {
    case kLangReal: case kLangRealArray: return SQL_C_DOUBLE;
    case kLangText: return SQL_C_CHAR;
    case kLangCompound: case kLangPicture: return SQL_C_BINARY;
    case kLangDate: case kLangDateArray: return SQL_C_TYPE_DATE;
    case kLangBoolean: case kLangBooleanArray: return SQL_C_BIT;
    case kLangInteger: case kLangIntegerArray: return SQL_C_SHORT;
    case kLangLong: case kLangLongArray: return SQL_C_SLONG;
    case kLangTime: case kLangTimeArray: return SQL_C_TYPE_TIME;
    case kLangPictureArray: case kLangBlob: case kLangBlobArray: return SQL_C_BINARY;
    default: return SQL_C_CHAR;
  }
}

int16_t ValueKindToSqlType(int32_t kind) {
  switch (uint8_t(kind)) {
    case kLangReal: case kLangRealArray: return SQL_DOUBLE;
    case kLangText: return SQL_LONGVARCHAR;
    case kLangCompound: case kLangPicture: return SQL_CHAR;
    case kLangDate: case kLangDateArray: return SQL_DATE;
    case kLangBoolean: case kLangBooleanArray: return SQL_BIT;
    case kLangInteger: case kLangIntegerArray: return SQL_SMALLINT;
    case kLangLong: case kLangLongArray: return SQL_INTEGER;
    case kLangTime: return SQL_TIME;
    case kLangTimeArray: return SQL_CHAR;
    case kLangPictureArray: case kLangBlob: case kLangBlobArray: return SQL_LONGVARBINARY;
    default: return SQL_CHAR;
  }
}

namespace {

// Below 32767, so that the length still fits the 16-bit text.length.
constexpr size_t kMostTextCharacters = 32760;

// Writes the length byte, then the characters, so the buffer needs most + 1 bytes and most may not
// pass 255. The cut comes after the conversion because Mac Roman has one byte per character:
// cutting the UTF-8 could split one.
void StoreShortString(const std::string& native, unsigned char* string, size_t most) {
  std::string mac = TbUtf8ToMacRomanApproximately(native);
  if (mac.size() > most) mac.resize(most);
  string[0] = uint8_t(mac.size());
  std::memcpy(string + 1, mac.data(), mac.size());
}

}  // namespace

// For texts and BLOBs the value's handle must be null or its own, because the old one is disposed
// before the new one is made. A tag without a case leaves the value as it was and still returns 0.
int16_t ColumnToLangValue(CODBCBind& column, LangValue& value) {
  switch (value.tag) {
    case kLangShortString:
      StoreShortString(column.GetText(1), value.string, 255);
      return 0;
    case kLangFixedString: {
      // A capacity of zero or less counts as unset and allows the full 255 characters.
      const size_t most = value.fixed.capacity > 0 ? size_t(std::min<int16_t>(value.fixed.capacity, 255)) : 255;
      StoreShortString(column.GetText(1), value.fixed.string, most);
      return 0;
    }
    case kLangText: case kLangUndefined: {
      std::string native = column.GetText(1);
      const size_t zero = native.find('\0');
      // The text ends at the first zero byte, whatever the binding holds after it.
      if (zero != std::string::npos) native.resize(zero);
      std::string mac = TbUtf8ToMacRomanApproximately(native);
      if (mac.size() > kMostTextCharacters) mac.resize(kMostTextCharacters);
      if (value.tag == kLangUndefined) {
        value.tag = kLangText;
        // An untagged value has no text handle yet; without this null the dispose below would be
        // given whatever the field held.
        value.text.handle = nullptr;
      }
      if (value.text.handle) TbDisposeHandle(value.text.handle);
      value.text.handle = nullptr;
      value.text.length = 0;
      if (mac.empty()) return 0;
      value.text.handle = NewMemHandleQuiet(int32_t(mac.size()));
      // The handle is null and the length 0 by now, so a failed allocation leaves a valid empty
      // text.
      if (!value.text.handle) return 1;
      std::memcpy(*value.text.handle, mac.data(), mac.size());
      value.text.length = int16_t(mac.size());
      return 0;
    }
    // Read through its digits as text, which keeps all 64 bits; a column without leading digits
    // gives 0.
    case kLangLong8: value.long8 = std::strtoll(column.GetText(1).c_str(), nullptr, 10); return 0;
    case kLangReal: value.real = column.GetReal(1); return 0;
    case kLangInteger: value.integer = column.GetShort(1); return 0;
    case kLangLong: value.longValue = column.GetLong(1); return 0;
    case kLangBoolean: value.boolean = column.GetBoolean(1) ? 1 : 0; return 0;
    case kLangDate: {
      int16_t y = 0, m = 0, d = 0;
      column.GetDate(&y, &m, &d, 1);
      value.date.day = d, value.date.month = m, value.date.year = y;
      return 0;
    }
    case kLangTime: {
      int16_t h = 0, m = 0, s = 0;
      column.GetTime(&h, &m, &s, 1);
      // A time is held as seconds since midnight: 13:05:09 gives 46800 + 300 + 9 = 47109.
      value.longValue = h * 3600 + m * 60 + s;
      return 0;
    }
    case kLangCompound: case kLangPicture: case kLangBlob: {
      int64_t length = 0;
      const uint8_t* bytes = column.GetBinary(&length, 1);
      if (value.sized.handle) TbDisposeHandle(value.sized.handle);
      value.sized.handle = nullptr;
      value.sized.size = 0;
      // A NULL or empty column leaves an empty value with no handle, and that counts as success.
      if (!bytes || length <= 0) return 0;
      value.sized.handle = NewMemHandleQuiet(int32_t(length));
      if (!value.sized.handle) return 1;
      std::memcpy(*value.sized.handle, bytes, size_t(length));
      value.sized.size = int32_t(length);
      return 0;
    }
    default: return 0;
  }
}

std::string LangValueToAnsiText(const LangValue& value) { return TbMacRomanToUtf8(SoapValueToText(value)); }

int16_t LangValueToParameter(CODBCBind& p, const LangValue& value, int16_t row) {
  double real = 0;
  const bool isNumber = LangValueNumber(value, &real);
  // Reals lose their fraction toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
  auto whole = [&] { return value.tag == kLangReal ? std::trunc(value.real) : real; };
  switch (p.cType) {
    case SQL_C_SHORT: case SQL_C_SSHORT: return p.SetShort(int16_t(int32_t(whole())), row);
    // Values outside the 32-bit range stop at its ends: 3000000000 is sent as 2147483647.
    case SQL_C_SLONG: return p.SetLong(int32_t(std::clamp(whole(), -2147483648.0, 2147483647.0)), row);
    case SQL_C_FLOAT: return p.SetFloat(float(real), row);
    case SQL_C_DOUBLE: return p.SetDouble(real, row);
    case SQL_C_DATE: case SQL_C_TYPE_DATE:
      // Only a date converts to a date; a value of another kind is sent as year, month and day 0.
      if (value.tag != kLangDate) return p.SetDate(0, 0, 0, row);
      return p.SetDate(value.date.year, value.date.month, value.date.day, row);
    case SQL_C_TIME: case SQL_C_TYPE_TIME: {
      const int32_t s = value.tag == kLangTime ? value.longValue : int32_t(real);
      // The reverse of the sum in ColumnToLangValue: 47109 splits into 13 hours, 309 / 60 = 5
      // minutes and 9 seconds.
      return p.SetTime(int16_t(s / 3600), int16_t(s % 3600 / 60), int16_t(s % 60), row);
    }
    case SQL_C_TYPE_TIMESTAMP: case SQL_C_TIMESTAMP:
      if (value.tag == kLangDate) return p.SetTimestamp(value.date.year, value.date.month, value.date.day, 0, 0, 0, 0, row);
      if (value.tag == kLangTime) {
        const int32_t s = value.longValue;
        // A time has no day of its own, so the first day of year 1 fills the date part.
        return p.SetTimestamp(1, 1, 1, int16_t(s / 3600), int16_t(s % 3600 / 60), int16_t(s % 60), 0, row);
      }
      return p.SetTimestamp(0, 0, 0, 0, 0, 0, 0, row);
    // Other kinds count as true when they give a number that is not zero.
    case SQL_C_BIT: return p.SetBit(value.tag == kLangBoolean ? value.boolean : uint8_t(isNumber && real != 0), row);
    case SQL_C_BINARY: {
      const bool sized = value.tag == kLangBlob || value.tag == kLangPicture;
      const TbHandle h = sized ? value.sized.handle : nullptr;
      // The length is taken from the handle itself, not from sized.size. Kinds other than BLOB and
      // picture give a null pointer and length 0.
      const int32_t n = h ? TbGetHandleSize(h) : 0;
      return p.SetBinary(h ? *h : nullptr, n, row);
    }
    default: {
      const std::string text = LangValueToAnsiText(value);
      return p.SetText(text.data(), int32_t(text.size()), row);
    }
  }
}
