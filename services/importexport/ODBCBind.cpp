/*
 * Ties columns and parameters of an ODBC statement to value buffers and moves the values that are
 * not tied. Bind either gives the driver the buffer's address and sets bound, or, when deferred,
 * leaves the value to TransferData. For a column that means reading after the fetch, for a
 * parameter sending during execution. Driver errors are gathered into the record set, if there is
 * one.
 */
#include "services/importexport/ODBCBind.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "services/importexport/ODBCRecordSet.h"
#include "services/importexport/ODBCWaits.h"

namespace {

// The largest buffer a binding asks for: a longer value is read or sent by parts.
constexpr int32_t kMostBindSize = 32700;
// The growth of a column whose driver cannot tell the whole length.
constexpr int32_t kUnknownLengthStep = 10000;

// An asynchronous statement is polled by making the same call again until the driver stops
// answering SQL_STILL_EXECUTING; other processes run in between.
template <typename Call>
SQLRETURN Repeated(Call call) {
  SQLRETURN r = call();
  while (r == SQL_STILL_EXECUTING) {
    LetOtherProcessesRun();
    r = call();
  }
  return r;
}

// Must follow the failed call directly, since another call on the statement would replace its
// diagnostics.
int16_t Fail(CODBCRecordSet* set, OdbcHandle statement) {
  if (set) {
    set->error.kind = 1;
    set->error.GatherDiagnostics(statement, SQL_HANDLE_STMT);
  }
  return 1;
}

}  // namespace

CODBCBind::CODBCBind(CODBCRecordSet* owner, int16_t n, int16_t c, int16_t s, int32_t size, int16_t rows)
    : recordSet(owner), number(n), cType(c), sqlType(s), columnSize(size), rowCount(rows) {
  // Only the buffer's description is made here; its memory comes from Allocate, which must run
  // before Bind. A size of 100000 is cut to 32700, while columnSize keeps the full value.
  buffer = std::make_unique<CODBCVariant>(c, std::clamp(size, 0, kMostBindSize), rows);
}

int16_t CODBCColumn::Bind(OdbcHandle statement, bool deferred) {
  bound = false;
  if (deferred) return 0;
  const SQLRETURN r = SQLBindCol(statement, SQLUSMALLINT(number), cType, buffer->Element(1),
                                 SQLLEN(buffer->elementSize), reinterpret_cast<SQLLEN*>(buffer->Indicator(1)));
  if (!OdbcSucceeded(r)) return Fail(recordSet, statement), int16_t(r);
  bound = true;
  return int16_t(r);
}

int16_t CODBCColumn::TransferData(OdbcHandle statement) {
  if (bound) return 0;
  CODBCVariant& b = *buffer;
  const bool text = cType == SQL_C_CHAR;
  uint8_t* into = b.Element(1);
  SQLLEN room = b.elementSize;
  SQLLEN part = 0;
  int64_t whole = 0;
  bool grown = false;
  for (;;) {
    const SQLRETURN r = Repeated([&] { return SQLGetData(statement, SQLUSMALLINT(number), cType, into, room, &part); });
    if (!OdbcSucceeded(r)) return Fail(recordSet, statement);
    if (part == SQL_NULL_DATA) {
      *b.Indicator(1) = SQL_NULL_DATA;
      return 0;
    }
    // The first part's indicator is kept as the driver gave it; a value read in several parts gets
    // its summed length at the end.
    if (!grown) *b.Indicator(1) = part;
    // A part that fits ends the value; the driver tells what is still to come otherwise.
    const SQLLEN held = text ? room - 1 : room;
    if (part != SQL_NO_TOTAL && part <= held) {
      whole += part;
      break;
    }
    whole += held;
    const int32_t more = part == SQL_NO_TOTAL ? kUnknownLengthStep : int32_t(part - held);
    // Characters: each part starts on the terminator of the one before.
    uint8_t* added = b.Grow(text ? more + 1 : more);
    if (!added) return 1;
    grown = true;
    into = text ? added - 1 : added;
    room = text ? more + 1 : more;
    if (text) room += 1;
  }
  if (grown) *b.Indicator(1) = whole;
  return 0;
}

CODBCParameter::CODBCParameter(CODBCRecordSet* owner, int16_t n, int16_t io, int16_t c, int16_t s, int32_t size,
                               int16_t rows)
    : CODBCBind(owner, n, c, s, size, rows), ioType(io) {}

int16_t CODBCParameter::Bind(OdbcHandle statement, bool deferred) {
  bound = false;
  SQLRETURN r;
  if (deferred) {
    // The driver reads this indicator through its address at execution, so it is a member and not
    // a local.
    executionIndicator = SQL_DATA_AT_EXEC;
    // The number is the token the driver hands back when it asks for the value.
    r = SQLBindParameter(statement, SQLUSMALLINT(number), ioType, cType, sqlType, SQLULEN(columnSize), decimalDigits,
                         reinterpret_cast<SQLPOINTER>(intptr_t(number)), 0,
                         reinterpret_cast<SQLLEN*>(&executionIndicator));
  } else {
    r = SQLBindParameter(statement, SQLUSMALLINT(number), ioType, cType, sqlType, SQLULEN(columnSize), decimalDigits,
                         buffer->Element(1), SQLLEN(buffer->elementSize),
                         reinterpret_cast<SQLLEN*>(buffer->Indicator(1)));
    if (OdbcSucceeded(r)) bound = true;
  }
  if (!OdbcSucceeded(r)) return Fail(recordSet, statement);
  return 0;
}

int16_t CODBCParameter::TransferData(OdbcHandle statement) {
  if (bound) return 1;
  int64_t length = std::max<int64_t>(buffer->IndicatorOf(1), 0);
  length = std::min<int64_t>(length, int64_t(buffer->data.size()));
  // Gives the driver a valid address to go with a length of 0 when the buffer has no bytes.
  uint8_t none = 0;
  uint8_t* at = buffer->data.empty() ? &none : buffer->data.data();
  const SQLRETURN r = Repeated([&] { return SQLPutData(statement, at, SQLLEN(length)); });
  if (!OdbcSucceeded(r)) return Fail(recordSet, statement);
  return 0;
}
