/*
 * Runs SQL statements over a database's connection: prepares, binds parameters and columns,
 * executes, fetches rows and reads single values. The statement handle is made on first need by
 * AllocateStatement, and driver calls that can run asynchronously go through Repeated until they
 * finish. A prepared statement is executed, then fetched until endOfData is true; Close drops the
 * bindings and the text but keeps the handle for the next Prepare. The driver holds the addresses
 * of bound buffers, so they are released in the driver before they are freed here. Once detached
 * is set, the handle is no longer used.
 */
#include "services/importexport/ODBCRecordSet.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "services/importexport/ODBCDatabase.h"
#include "services/importexport/ODBCWaits.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// The longest text or BLOB a column gives: a larger one is cut, as a language text is.
constexpr size_t kMostColumnBytes = 32767;
// 64 << 20 is 67,108,864 bytes, which still fits the int32_t sizes that memory handles are made
// with.
constexpr size_t kMostBlobBytes = size_t(64) << 20;

bool IsText(uint8_t kind) { return kind == 0 || kind == 2 || kind == 24 || kind == kLangUndefined; }

}  // namespace

// The database keeps a plain pointer to this object; the destructor takes it out again, or the
// list would point to a destroyed record set.
CODBCRecordSet::CODBCRecordSet(CODBCDatabase* db) : connection(db) {
  if (connection) connection->recordSets.push_back(this);
}

CODBCRecordSet::~CODBCRecordSet() {
  if (!detached) {
    Close();
    // SQLDisconnect frees the statements of its connection, so the handle is freed here only while
    // the connection is up.
    if (connection && connection->connected && statement != nullptr) SQLFreeHandle(SQL_HANDLE_STMT, statement);
  }
  if (connection) {
    auto& list = connection->recordSets;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

// Makes the call again with the same arguments while it is still executing, as ODBC asks of
// asynchronous statements, and lets other processes run in between. A synchronous statement goes
// through once. The answer is the raw ODBC code, which the caller has to judge.
template <typename Call>
int CODBCRecordSet::Repeated(Call call) {
  SQLRETURN r = call();
  while (r == SQL_STILL_EXECUTING) {
    LetOtherProcessesRun();
    r = call();
  }
  return r;
}

// Has to come before any other call on the statement, which would replace its diagnostics. It
// answers 1 so that callers can return it directly.
int16_t CODBCRecordSet::Failed() {
  error.kind = 1;
  error.GatherDiagnostics(statement, SQL_HANDLE_STMT);
  return 1;
}

// The record set's own error wins; only when it has none does the connection's error answer.
const CODBCError& CODBCRecordSet::GetError() const {
  return error.kind != 0 || !connection ? error : connection->error;
}

// Harmless to call repeatedly: an existing handle is kept, so callers use it as their opening
// check.
int16_t CODBCRecordSet::AllocateStatement() {
  if (!connection || !connection->connected || detached) return 1;
  if (statement != nullptr) return 0;
  if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_STMT, connection->connection, &statement))) {
    statement = nullptr;
    error.kind = 1;
    // There is no statement to ask, so the diagnostic is read from the connection handle that
    // refused it.
    error.GatherDiagnostics(connection->connection, SQL_HANDLE_DBC);
    return 1;
  }
  return 0;
}

int16_t CODBCRecordSet::Prepare(const std::string& sql) {
  if (AllocateStatement() != 0) return 1;
  // SQLPrepare takes a pointer to non-const text; this copy lives through all the repeated calls.
  std::string text = sql;
  const int r = Repeated([&] { return SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS); });
  if (!OdbcSucceeded(r)) {
    prepared = false;
    return Failed();
  }
  sqlText = sql;
  prepared = true;
  endOfData = false;
  return OnPrepared();
}

int16_t CODBCRecordSet::Execute() {
  if (!prepared || detached) return 1;
  // A value sent at execution tells its length first: some drivers make room for no more.
  for (auto& p : parameters)
    if (!p->bound) p->executionIndicator = SQL_LEN_DATA_AT_EXEC(std::max<int64_t>(p->buffer->IndicatorOf(1), 0));
  const int r = Repeated([&] { return SQLExecute(statement); });
  // SQL_NEED_DATA means that the driver waits for deferred values, and the statement finishes only
  // once they are sent. SQL_NO_DATA is no failure: an UPDATE or DELETE that matches no row answers
  // it.
  if (r == SQL_NEED_DATA) {
    if (SendDataAtExecution() != 0) return 1;
  } else if (!OdbcSucceeded(r) && r != SQL_NO_DATA) {
    return Failed();
  }
  // Only a statement with result columns opens a cursor. Without them, as after an INSERT,
  // endOfData is true at once and a fetch loop has nothing to do.
  if (CountResultColumns() == 0 && resultColumns > 0) cursorOpen = true;
  endOfData = resultColumns == 0;
  return 0;
}

int16_t CODBCRecordSet::CountResultColumns() {
  SQLSMALLINT n = 0;
  const int r = Repeated([&] { return SQLNumResultCols(statement, &n); });
  if (!OdbcSucceeded(r)) {
    resultColumns = 0;
    return Failed();
  }
  resultColumns = n;
  return 0;
}

// The end of the rows answers 0 as a fetched row does, so a loop must test endOfData and not only
// the answer. A failure sets endOfData too, which ends such a loop.
int16_t CODBCRecordSet::Fetch() {
  if (detached || statement == nullptr) {
    endOfData = true;
    return 1;
  }
  const int r = Repeated([&] { return SQLFetch(statement); });
  if (r == SQL_NO_DATA) {
    endOfData = true;
    return 0;
  }
  if (!OdbcSucceeded(r)) {
    endOfData = true;
    return Failed();
  }
  endOfData = false;
  // SQLFetch itself has filled the bound columns; the others are taken from the row it has just
  // reached.
  return ReadUnboundColumns();
}

int16_t CODBCRecordSet::MoreResults() {
  if (detached || statement == nullptr) {
    endOfData = true;
    return 1;
  }
  const int r = Repeated([&] { return SQLMoreResults(statement); });
  if (r == SQL_NO_DATA) {
    endOfData = true;
    return 0;
  }
  if (!OdbcSucceeded(r)) {
    endOfData = true;
    return Failed();
  }
  endOfData = false;
  // The next result may have other columns than the last, so they are counted anew.
  CountResultColumns();
  return 0;
}

// Goes through the columns in the order they were added and stops at the first that fails. The
// order matters because many drivers give unbound columns only by increasing number.
int16_t CODBCRecordSet::ReadUnboundColumns() {
  for (auto& c : columns) {
    if (!c) return 1;
    if (const int16_t r = c->TransferData(statement)) return r;
  }
  return 0;
}

// Each SQLParamData finishes the value before and names the next one wanted by its token. When it
// stops answering SQL_NEED_DATA, the statement has run and its code is the execution's own result.
int16_t CODBCRecordSet::SendDataAtExecution() {
  for (;;) {
    SQLPOINTER token = nullptr;
    const int r = Repeated([&] { return SQLParamData(statement, &token); });
    if (r != SQL_NEED_DATA) {
      if (!OdbcSucceeded(r) && r != SQL_NO_DATA) return Failed();
      return 0;
    }
    const intptr_t n = reinterpret_cast<intptr_t>(token);
    // The token is a place counted from 1: token 2 gives parameters[1], whose own number must also
    // be 2 before its data is sent.
    if (n >= 1 && size_t(n) <= parameters.size()) {
      CODBCParameter* p = parameters[size_t(n - 1)].get();
      if (p && p->number == n && p->TransferData(statement) != 0) return Failed();
    }
  }
}

// Each release is tried only if the one before succeeded, but Reset runs in any case. Reset also
// clears the error, so the answer is what tells of a failure.
int16_t CODBCRecordSet::Close() {
  if (detached) return 0;
  int16_t answer = CloseCursor();
  if (answer == 0) answer = UnbindColumns();
  if (answer == 0) answer = ResetParameters();
  // Rows of parameters are the one execution's: the next statement sends one row again.
  if (parameterArraySize != 1 && statement != nullptr)
    SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(intptr_t(1)), 0);
  parameterArraySize = 1;
  Reset();
  return answer;
}

// Forgets this side's state without calling the driver. It frees the buffers, which is why Close
// first has the driver let go of them. The statement handle and the parameter array size are not
// touched.
void CODBCRecordSet::Reset() {
  descriptions.clear();
  parameters.clear();
  columns.clear();
  fParameters.clear();
  describedParameters = boundParameters = boundColumns = 0;
  resultColumns = 0;
  fLastColumnFound = fLastParameterFound = 0;
  sqlText.clear();
  error.Clear();
  prepared = false;
  endOfData = true;
}

int16_t CODBCRecordSet::UnbindColumns() {
  if (!connection || statement == nullptr || columns.empty() || detached) return 0;
  // The driver would write the next row into the columns' buffers, so they are unbound before
  // clear frees them; if that fails the columns stay.
  if (!OdbcSucceeded(SQLFreeStmt(statement, SQL_UNBIND))) return Failed();
  columns.clear();
  boundColumns = 0;
  fLastColumnFound = 0;
  return 0;
}

// Needs a prepared statement and a driver that supports SQLDescribeParam. The list ends up either
// complete or empty: one parameter that cannot be described discards the others.
int16_t CODBCRecordSet::DescribeParameters() {
  if (AllocateStatement() != 0) return 1;
  descriptions.clear();
  SQLSMALLINT count = 0;
  if (!OdbcSucceeded(Repeated([&] { return SQLNumParams(statement, &count); }))) {
    describedParameters = 0;
    return Failed();
  }
  describedParameters = count;
  if (count <= 0) return 0;
  descriptions.resize(size_t(count));
  for (SQLSMALLINT n = 1; n <= count; ++n) {
    SQLSMALLINT type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!OdbcSucceeded(Repeated([&] { return SQLDescribeParam(statement, SQLUSMALLINT(n), &type, &size, &digits, &nullable); }))) {
      descriptions.clear();
      return Failed();
    }
    // The size is cut to what an int32_t holds: a driver reporting 4294967295 for an unlimited
    // column gives 2147483647.
    descriptions[size_t(n - 1)] = {n, type, int32_t(std::min<SQLULEN>(size, 0x7fffffff)), digits, nullable};
  }
  return 0;
}

// Answers -1 on failure because 0 is a proper count. It needs only SQLNumParams, so it also works
// where parameters cannot be described.
int16_t CODBCRecordSet::CountParameters() {
  if (AllocateStatement() != 0) return -1;
  SQLSMALLINT count = 0;
  if (!OdbcSucceeded(Repeated([&] { return SQLNumParams(statement, &count); }))) return -1;
  return count;
}

// Describes the parameters on the first request and reuses the list afterwards. The pointer leads
// into that list, so it is good only until the next DescribeParameters or Reset.
const ODBCParameterDescription* CODBCRecordSet::GetParameterDescription(int16_t n) {
  if (descriptions.empty() && DescribeParameters() != 0) return nullptr;
  return n >= 1 && size_t(n) <= descriptions.size() ? &descriptions[size_t(n - 1)] : nullptr;
}

int16_t CODBCRecordSet::AddParameter(int16_t number, int16_t ioType, int16_t cType, int16_t sqlType,
                                     int32_t columnSize, bool deferred) {
  if (AllocateStatement() != 0) return 1;
  auto p = std::make_unique<CODBCParameter>(this, number, ioType, cType, sqlType, columnSize, parameterArraySize);
  // The buffer is made before the list is touched, so a lack of memory leaves an earlier parameter
  // of this number in place.
  if (const int16_t r = p->buffer->Allocate()) {
    error.kind = 2;
    return r;
  }
  // A number added again replaces the old parameter. Its buffer is freed before Bind gives the
  // driver the new address, so the statement must not be executed in between.
  for (auto it = parameters.begin(); it != parameters.end();) {
    if ((*it)->number == number) {
      it = parameters.erase(it);
      --boundParameters;
    } else {
      ++it;
    }
  }
  // The move into the list empties p, so the plain pointer is taken first.
  CODBCParameter* added = p.get();
  // Kept in the order of their numbers: the token of a value asked for at execution is its place.
  auto at = std::find_if(parameters.begin(), parameters.end(), [&](const auto& q) { return q->number > number; });
  // With 1 and 3 in the list, 2 goes before 3; without a higher number it goes to the end.
  parameters.insert(at, std::move(p));
  const int16_t r = added->Bind(statement, deferred);
  if (r == 0) ++boundParameters;
  return r;
}

// Unlike AddParameter it neither sorts nor replaces: columns stay in the order they were added,
// which is the order ReadUnboundColumns reads them in.
int16_t CODBCRecordSet::AddColumn(int16_t number, int16_t cType, int32_t columnSize, bool deferred) {
  if (AllocateStatement() != 0) return 1;
  auto c = std::make_unique<CODBCColumn>(this, number, cType, int16_t(0), columnSize, columnRowCount);
  if (const int16_t r = c->buffer->Allocate()) {
    error.kind = 2;
    return r;
  }
  CODBCColumn* added = c.get();
  columns.push_back(std::move(c));
  const int16_t r = added->Bind(statement, deferred);
  if (OdbcSucceeded(r)) ++boundColumns;
  return OdbcSucceeded(r) ? 0 : r;
}

template <typename Binding>
Binding* CODBCRecordSet::Find(std::vector<std::unique_ptr<Binding>>& list, size_t& last, int16_t number) {
  if (list.empty()) return nullptr;
  // From the one after the last found: walking by increasing numbers costs a step each.
  const size_t start = last + 1 >= list.size() ? 0 : last + 1;
  // With five entries and last at 2, the first pass looks at 3 and 4 and the second at 0 to 2. A
  // last left beyond a shortened list makes start 0.
  for (size_t pass = 0; pass < 2; ++pass) {
    const size_t from = pass == 0 ? start : 0, to = pass == 0 ? list.size() : start;
    for (size_t i = from; i < to; ++i) {
      if (!list[i]) return nullptr;
      if (list[i]->number == number) {
        last = i;
        return list[i].get();
      }
    }
    // Starting at 0, the first pass has already seen the whole list.
    if (start == 0) break;
  }
  return nullptr;
}

CODBCColumn* CODBCRecordSet::FindColumn(int16_t number) { return Find(columns, fLastColumnFound, number); }
CODBCParameter* CODBCRecordSet::FindParameter(int16_t number) { return Find(parameters, fLastParameterFound, number); }

// Parameters take the array size in force when AddParameter makes them, so it has to be set before
// they are added.
int16_t CODBCRecordSet::SetParamsetSize(int16_t n) {
  if (AllocateStatement() != 0) return 1;
  // ODBC passes an integer attribute in the pointer argument itself, not as an address.
  const SQLRETURN r = SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(intptr_t(n)), 0);
  if (r != SQL_SUCCESS) {
    SQLULEN kept = 0;
    // A driver may answer success with info and put its own size in place of the one asked for.
    // Asked for 100 and keeping 1, it is refused and the statement goes back to one row; if it
    // kept 100, the size stands.
    if (!OdbcSucceeded(SQLGetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, &kept, SQL_IS_INTEGER, nullptr)) ||
        kept != SQLULEN(n)) {
      SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(intptr_t(1)), 0);
      parameterArraySize = 1;
      return 1;
    }
  }
  parameterArraySize = n;
  return 0;
}

int16_t CODBCRecordSet::GetParamsetSize(int32_t* n) { return GetAttribute(SQL_ATTR_PARAMSET_SIZE, n); }

int16_t CODBCRecordSet::CloseCursor() {
  if (!cursorOpen || detached || statement == nullptr) return 0;
  // SQL_CLOSE drops the pending rows but keeps the prepared statement and its bindings, so it can
  // be executed again.
  if (!OdbcSucceeded(SQLFreeStmt(statement, SQL_CLOSE))) return Failed();
  cursorOpen = false;
  return 0;
}

// SQL_RESET_PARAMS releases all parameters of the statement, so the lists filled by
// AddInputParameter and by AddParameter are emptied together, and only after the driver has let go
// of the buffers.
int16_t CODBCRecordSet::ResetParameters() {
  if (detached || statement == nullptr || (fParameters.empty() && parameters.empty())) return 0;
  if (!OdbcSucceeded(SQLFreeStmt(statement, SQL_RESET_PARAMS))) return Failed();
  fParameters.clear();
  parameters.clear();
  boundParameters = 0;
  fLastParameterFound = 0;
  return 0;
}

bool CODBCRecordSet::DescribeColumn(int16_t n, std::string* name, int16_t* sqlType) {
  SQLCHAR text[256] = {0};
  SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  if (!OdbcSucceeded(SQLDescribeCol(statement, SQLUSMALLINT(n), text, sizeof text, &length, &type, &size, &digits, &nullable))) {
    Failed();
    return false;
  }
  // The driver reports the full length even when it cuts the name: for 300 bytes the buffer holds
  // 255 and a terminator, and the clamp keeps the copy inside it.
  name->assign(reinterpret_cast<const char*>(text), size_t(std::clamp<SQLSMALLINT>(length, 0, 255)));
  *sqlType = type;
  return true;
}

// Binds a copy of one language value. The driver reads the bytes and the indicator only at
// execution, so both live in a Parameter of their own on the heap, which stays at its address
// while the list of pointers grows.
int16_t CODBCRecordSet::AddInputParameter(int16_t number, const LangValue& value) {
  if (AllocateStatement() != 0) return 1;
  auto p = std::make_unique<Parameter>();
  p->number = number;
  SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR;
  SQLULEN size = 0;
  auto put = [&p](const void* bytes, size_t n) {
    p->bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + n);
  };
  switch (value.tag) {
    case kLangShortString: case kLangText: case kLangFixedString: {
      const uint8_t* text = nullptr;
      int32_t length = 0;
      LangValueText(value, &text, &length);
      const std::string native = TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text), size_t(length)));
      put(native.data(), native.size());
      p->bytes.push_back(0);
      // The lengths are those of the converted text: "café" has 4 bytes in Mac Roman and 5 in
      // UTF-8, so the indicator is 5, without the terminator that makes the buffer 6.
      p->indicator = SQLLEN(native.size());
      // An empty text still declares a size of 1, since a column size of 0 can be refused as
      // invalid.
      size = std::max<SQLULEN>(native.size(), 1);
      break;
    }
    case kLangReal:
      cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, size = 15;
      put(&value.real, sizeof value.real);
      // For a C type of fixed length the driver ignores a length given here, so 0 only says that
      // the value is not NULL.
      p->indicator = 0;
      break;
    case kLangInteger: case kLangLong: case kLangBoolean: {
      // The three kinds are widened to one 32-bit integer, and the driver converts it to the SQL
      // type named below.
      const SQLINTEGER n = value.tag == kLangInteger ? value.integer : value.tag == kLangLong ? value.longValue : value.boolean;
      cType = SQL_C_SLONG, sqlType = value.tag == kLangBoolean ? SQL_BIT : SQL_INTEGER, size = 10;
      put(&n, sizeof n);
      p->indicator = 0;
      break;
    }
    case kLangLong8:
      cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT, size = 19;
      put(&value.long8, sizeof value.long8);
      p->indicator = 0;
      break;
    case kLangDate: {
      SQL_DATE_STRUCT d{value.date.year, SQLUSMALLINT(value.date.month), SQLUSMALLINT(value.date.day)};
      cType = SQL_C_TYPE_DATE, sqlType = SQL_TYPE_DATE, size = 10;
      put(&d, sizeof d);
      // The empty date 0/0/0 is no valid SQL date and goes out as NULL.
      p->indicator = value.date.day == 0 && value.date.month == 0 && value.date.year == 0 ? SQL_NULL_DATA : 0;
      break;
    }
    case kLangTime: {
      const int32_t s = value.longValue;
      // The value counts seconds from midnight: 45296 gives 12:34:56. The remainder by 24 wraps
      // longer times, so 90000 (25 hours) becomes 1:00:00.
      SQL_TIME_STRUCT t{SQLUSMALLINT(s / 3600 % 24), SQLUSMALLINT(s / 60 % 60), SQLUSMALLINT(s % 60)};
      cType = SQL_C_TYPE_TIME, sqlType = SQL_TYPE_TIME, size = 8;
      put(&t, sizeof t);
      p->indicator = 0;
      break;
    }
    case kLangBlob: case kLangPicture: {
      const int32_t n = value.sized.handle ? TbGetHandleSize(value.sized.handle) : 0;
      cType = SQL_C_BINARY, sqlType = SQL_LONGVARBINARY, size = SQLULEN(std::max(n, 1));
      if (n > 0) put(*value.sized.handle, size_t(n));
      // Without a handle, or with an empty one, the indicator is 0: a value of no bytes, not NULL.
      p->indicator = n;
      break;
    }
    default:
      error.kind = 2;
      return 1;
  }
  // The data pointer of an empty vector may be null; one spare byte gives the driver a real
  // address while the indicator still says 0.
  if (p->bytes.empty()) p->bytes.push_back(0);
  // From here the driver knows the addresses of bytes and indicator, so bytes must not grow any
  // more.
  const SQLRETURN r = SQLBindParameter(statement, SQLUSMALLINT(number), SQL_PARAM_INPUT, cType, sqlType, size, 0,
                                       p->bytes.data(), SQLLEN(p->bytes.size()), reinterpret_cast<SQLLEN*>(&p->indicator));
  if (!OdbcSucceeded(r)) return Failed();
  fParameters.push_back(std::move(p));
  return 0;
}

// Reads from the row last fetched, whose column must not be bound. NULL gives an empty or zero
// value, not a failure; false means that the driver failed or the kind is not handled.
bool CODBCRecordSet::ReadColumn(int16_t n, uint8_t kind, LangValue* value) {
  *value = LangValue();
  SQLLEN indicator = 0;
  auto get = [&](SQLSMALLINT cType, void* into, SQLLEN size) {
    return Repeated([&] { return SQLGetData(statement, SQLUSMALLINT(n), cType, into, size, &indicator); });
  };
  if (IsText(kind) || kind == kLangBlob || kind == 30) {
    // Read by parts until the driver has given the whole value.
    const bool binary = !IsText(kind);
    // Text may take several UTF-8 bytes for one Mac Roman character, so up to 4 * 32767 = 131068
    // bytes are gathered before the final cut.
    const size_t most = binary ? kMostBlobBytes : kMostColumnBytes * 4;
    std::string bytes;
    std::vector<char> part(4096);
    for (;;) {
      const SQLRETURN r = get(binary ? SQL_C_BINARY : SQL_C_CHAR, part.data(), SQLLEN(part.size()));
      // After at least one part this only says that nothing is left; as the very first answer it
      // is treated as a failure.
      if (r == SQL_NO_DATA && !bytes.empty()) break;
      if (!OdbcSucceeded(r)) {
        Failed();
        return false;
      }
      if (indicator == SQL_NULL_DATA) break;
      const size_t room = binary ? part.size() : part.size() - 1;
      // The indicator tells what was left before this call, or that the driver does not know. A
      // text of 10000 bytes comes as 4095, 4095 and 1810, since each part of 4096 gives one byte
      // to the terminator.
      const size_t got = indicator == SQL_NO_TOTAL || size_t(indicator) > room ? room : size_t(indicator);
      bytes.append(part.data(), got);
      // Plain success means that the rest fitted; success with info means that the part was cut
      // and more follows.
      if (r == SQL_SUCCESS || bytes.size() >= most) break;
    }
    if (binary) {
      value->tag = kLangBlob;
      value->sized.size = int32_t(bytes.size());
      value->sized.handle = NewMemHandleQuiet(int32_t(bytes.size()));
      if (value->sized.handle && !bytes.empty()) std::memcpy(*value->sized.handle, bytes.data(), bytes.size());
      return true;
    }
    // The cut comes after the conversion, when a character is one byte; 32767 is also the largest
    // length the int16_t field holds.
    const std::string mac = TbUtf8ToMacRomanApproximately(bytes).substr(0, kMostColumnBytes);
    value->tag = kLangText;
    value->text.length = int16_t(mac.size());
    value->text.handle = mac.empty() ? nullptr : NewMemHandleQuiet(int32_t(mac.size()));
    // An empty text and a failed allocation both leave a null handle, and the length is then 0 to
    // match.
    if (value->text.handle) std::memcpy(*value->text.handle, mac.data(), mac.size());
    else value->text.length = 0;
    return true;
  }
  switch (kind) {
    case kLangReal: {
      double d = 0;
      // The comma records the driver's error and still answers false.
      if (!OdbcSucceeded(get(SQL_C_DOUBLE, &d, sizeof d))) return Failed(), false;
      value->tag = kLangReal;
      value->real = indicator == SQL_NULL_DATA ? 0 : d;
      return true;
    }
    case kLangInteger: case kLangLong: case kLangBoolean: {
      SQLINTEGER i = 0;
      if (!OdbcSucceeded(get(SQL_C_SLONG, &i, sizeof i))) return Failed(), false;
      if (indicator == SQL_NULL_DATA) i = 0;
      value->tag = kind;
      if (kind == kLangInteger) value->integer = int16_t(i);
      else if (kind == kLangLong) value->longValue = i;
      else value->boolean = i != 0;
      return true;
    }
    case kLangLong8: {
      SQLBIGINT i = 0;
      if (!OdbcSucceeded(get(SQL_C_SBIGINT, &i, sizeof i))) return Failed(), false;
      value->tag = kLangLong8;
      value->long8 = indicator == SQL_NULL_DATA ? 0 : i;
      return true;
    }
    case kLangDate: {
      SQL_DATE_STRUCT d{};
      if (!OdbcSucceeded(get(SQL_C_TYPE_DATE, &d, sizeof d))) return Failed(), false;
      value->tag = kLangDate;
      // NULL leaves the date as the fresh LangValue has it.
      if (indicator != SQL_NULL_DATA) {
        value->date.day = int16_t(d.day);
        value->date.month = int16_t(d.month);
        value->date.year = d.year;
      }
      return true;
    }
    case kLangTime: {
      SQL_TIME_STRUCT t{};
      if (!OdbcSucceeded(get(SQL_C_TYPE_TIME, &t, sizeof t))) return Failed(), false;
      value->tag = kLangTime;
      // The reverse of AddInputParameter's split: 12:34:56 becomes 43200 + 2040 + 56 = 45296.
      value->longValue = indicator == SQL_NULL_DATA ? 0 : t.hour * 3600 + t.minute * 60 + t.second;
      return true;
    }
    default:
      error.kind = 2;
      return false;
  }
}

// Remembers in kept the value the driver accepted, or -1 when it refused; without a statement kept
// is left alone.
int16_t CODBCRecordSet::SetAttribute(int32_t attribute, int32_t value, int32_t* kept) {
  if (AllocateStatement() != 0) return 1;
  if (!OdbcSucceeded(SQLSetStmtAttr(statement, attribute, reinterpret_cast<SQLPOINTER>(intptr_t(value)), 0))) {
    *kept = -1;
    return Failed();
  }
  *kept = value;
  return 0;
}

int16_t CODBCRecordSet::GetAttribute(int32_t attribute, int32_t* value) {
  if (AllocateStatement() != 0) return 1;
  // The driver writes a full SQLULEN, 8 bytes on 64-bit systems, so a 32-bit variable would be
  // overrun; the value is narrowed afterwards.
  SQLULEN v = 0;
  if (!OdbcSucceeded(SQLGetStmtAttr(statement, attribute, &v, SQL_IS_INTEGER, nullptr))) return Failed();
  *value = int32_t(v);
  return 0;
}

int16_t CODBCRecordSet::SetMaxRows(int32_t n) { return SetAttribute(SQL_ATTR_MAX_ROWS, n, &fMaxRows); }
// The getters ask the driver and do not answer from the remembered members.
int16_t CODBCRecordSet::GetMaxRows(int32_t* n) { return GetAttribute(SQL_ATTR_MAX_ROWS, n); }
int16_t CODBCRecordSet::SetMaxLength(int32_t n) { return SetAttribute(SQL_ATTR_MAX_LENGTH, n, &fMaxLength); }
int16_t CODBCRecordSet::GetMaxLength(int32_t* n) { return GetAttribute(SQL_ATTR_MAX_LENGTH, n); }
int16_t CODBCRecordSet::SetQueryTimeout(int32_t n) { return SetAttribute(SQL_ATTR_QUERY_TIMEOUT, n, &fQueryTimeout); }
int16_t CODBCRecordSet::GetQueryTimeout(int32_t* n) { return GetAttribute(SQL_ATTR_QUERY_TIMEOUT, n); }

// Once this is on, calls on the statement may answer SQL_STILL_EXECUTING, which Repeated waits
// out. A refusal answers 1 without recording an error.
int16_t CODBCRecordSet::SetAsyncEnable(bool on) {
  if (AllocateStatement() != 0) return 1;
  return OdbcSucceeded(SQLSetStmtAttr(statement, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(intptr_t(on ? 1 : 0)), 0))
             ? 0
             : 1;
}

int16_t CODBCRecordSet::GetAsyncEnable(bool* on) {
  int32_t v = 0;
  // When the attribute cannot be read v is still 0, so on becomes false and the answer tells of
  // the failure.
  const int16_t r = GetAttribute(SQL_ATTR_ASYNC_ENABLE, &v);
  *on = v != 0;
  return r;
}
