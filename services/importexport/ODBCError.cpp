/*
 * Takes the first diagnostic record of a failed ODBC handle and keeps its state, native code and
 * text, converting the text to Mac Roman only when a caller asks for it.
 */
#include "services/importexport/ODBCError.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/porting/TbTextConversion.h"

int16_t CODBCError::GatherDiagnostics(OdbcHandle handle, int16_t type) {
  std::vector<SQLCHAR> text(256);
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLCHAR state[6] = {0};
  SQLRETURN r = SQLGetDiagRec(SQLSMALLINT(type), handle, 1, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
  // A 300-byte message reports length 300 against the 256-byte buffer, so the buffer grows to 301,
  // terminator included, and the same record is read again whole.
  if (OdbcSucceeded(r) && length + 1 > SQLSMALLINT(text.size())) {
    text.resize(size_t(length) + 1);
    r = SQLGetDiagRec(SQLSMALLINT(type), handle, 1, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
  }
  if (!OdbcSucceeded(r)) return 1;
  std::memcpy(sqlState, state, sizeof sqlState);
  sqlState[5] = 0;
  nativeError = native;
  message.assign(reinterpret_cast<const char*>(text.data()), size_t(std::max<SQLSMALLINT>(length, 0)));
  return 0;
}

void CODBCError::Clear() {
  kind = 0;
  std::memset(sqlState, 0, sizeof sqlState);
  message.clear();
  nativeError = 0;
}

int16_t CODBCError::GetMessageText(std::string* out) const {
  if (!out || message.empty()) return 1;
  *out = TbUtf8ToMacRomanApproximately(message);
  return 0;
}

int16_t CODBCError::GetSqlState(char* buffer, int32_t size) const {
  // Without a usable buffer nothing is written and the answer is the same 0 as for a small one.
  if (!buffer || size <= 0) return 0;
  std::memcpy(buffer, sqlState, size_t(std::min<int32_t>(size, sizeof sqlState)));
  return size > int32_t(sizeof sqlState) ? 2 : 0;
}
