// CODBCError: the last error of an ODBC connection or statement: its kind (0 none, 1 a driver call
// failed, 2 memory or a binding could not be made) and, for a driver failure, the first diagnostic
// record of the handle that failed.
#pragma once

#include <cstdint>
#include <string>

// The driver manager's handles, kept opaque here: its headers name types that the platform layer's
// headers name too, so that only the ODBC files include them.
using OdbcHandle = void*;

class CODBCError {
 public:
  // 1 when no diagnostic could be read: the previous message stays.
  int16_t GatherDiagnostics(OdbcHandle handle, int16_t type);
  void Clear();
  // The driver's text in the program's Macintosh characters, replacing out's; 1 without an out
  // text or a message (an error of kind 2 has none).
  int16_t GetMessageText(std::string* out) const;
  // At most six bytes of the SQLSTATE (its five characters and the terminator), fewer into a
  // smaller buffer; 2 when the buffer is larger than six bytes, else 0.
  int16_t GetSqlState(char* buffer, int32_t size) const;

  int16_t kind = 0;
  char sqlState[6] = {0};
  std::string message;  // the driver's text, in the system's code page (UTF-8)
  int32_t nativeError = 0;
};

// SQL_SUCCESS and SQL_SUCCESS_WITH_INFO.
inline bool OdbcSucceeded(int r) { return r == 0 || r == 1; }
