#include "services/importexport/ODBCError.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include <cstring>
#include <vector>

int16_t CODBCError::GatherDiagnostics(OdbcHandle handle, int16_t type) {
  std::vector<SQLCHAR> text(256);
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLCHAR state[6] = {0};
  SQLRETURN r = SQLGetDiagRec(SQLSMALLINT(type), handle, 1, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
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
