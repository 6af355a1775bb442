/*
 * Manages one ODBC environment and one connection handle, both made on demand, and keeps the login
 * values and state flags that go with them. Methods that reach the driver call AllocateHandles
 * first or require connected; most return 0 on success and 1 on failure, with the driver's
 * diagnostics left in error by Failed. The two connect methods set connected and autoCommitOn.
 * Disconnect clears both and marks the registered record sets detached, so they stop using
 * statements that died with the connection.
 */
#include "services/importexport/ODBCDatabase.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "services/importexport/ODBCCatalog.h"
#include "services/importexport/ODBCRecordSet.h"

// ODBC wants the connection ended before its handle is freed, and that handle freed before the
// environment. A successful Disconnect has already nulled connection, so the check below covers a
// handle allocated but never connected. Record sets can outlive this object, hence their back
// pointers are cleared.
CODBCDatabase::~CODBCDatabase() {
  Disconnect();
  WipePassword();
  if (connection != nullptr) SQLFreeHandle(SQL_HANDLE_DBC, connection);
  if (environment != nullptr) SQLFreeHandle(SQL_HANDLE_ENV, environment);
  for (CODBCRecordSet* set : recordSets) set->connection = nullptr;
}

// Overwrites the characters first, because clear() alone only resets the length and leaves the
// bytes in the buffer.
void CODBCDatabase::WipePassword() {
  std::fill(fPassword.begin(), fPassword.end(), '\0');
  fPassword.clear();
}

// Call it straight after the failing call: the next ODBC call on the same handle replaces its
// diagnostics. The constant 1 lets callers return the result directly.
int16_t CODBCDatabase::Failed(OdbcHandle handle, int16_t type) {
  error.kind = 1;
  error.GatherDiagnostics(handle, type);
  return 1;
}

// Repeatable: handles that exist are kept. After a Disconnect only the connection handle is made
// anew.
int16_t CODBCDatabase::AllocateHandles() {
  if (environment == nullptr) {
    // With no environment there is no handle to read diagnostics from, so only the kind is set.
    if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
      environment = nullptr;
      error.kind = 1;
      return 1;
    }
    // The ODBC version must be declared before a connection handle can be allocated from the
    // environment.
    if (!OdbcSucceeded(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                                     SQL_IS_UINTEGER)))
      return Failed(environment, SQL_HANDLE_ENV);
  }
  if (connection == nullptr && !OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) {
    connection = nullptr;
    return Failed(environment, SQL_HANDLE_ENV);
  }
  return 0;
}

// Needs no connection, only the environment. A failure midway leaves the names gathered so far in
// the list.
int16_t CODBCDatabase::DataSourceNames(std::vector<std::string>* names, bool all) {
  names->clear();
  if (AllocateHandles() != 0) return 1;
  SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {0};
  SQLCHAR description[256] = {0};
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  SQLUSMALLINT direction = all ? SQL_FETCH_FIRST : SQL_FETCH_FIRST_USER;
  for (;;) {
    const SQLRETURN r = SQLDataSources(environment, direction, name, sizeof name, &nameLength, description,
                                       sizeof description, &descriptionLength);
    if (r == SQL_NO_DATA) return 0;
    if (!OdbcSucceeded(r)) return Failed(environment, SQL_HANDLE_ENV);
    names->emplace_back(reinterpret_cast<const char*>(name));
    // Without this switch the enumeration would restart at the first source on each pass and never
    // end.
    direction = SQL_FETCH_NEXT;
  }
}

int16_t CODBCDatabase::TableNames(std::vector<std::string>* names) {
  names->clear();
  if (!connected) return 1;
  ListTables tables(this);
  TableCursor cursor(tables);
  if (cursor.Start() != 0) {
    // The catalog query records its failure in its own object, so it is copied to where callers of
    // this class look.
    error = tables.GetError();
    return 1;
  }
  for (; !cursor.CloseAtEnd(); cursor.Next())
    if (const std::string name = cursor.CurrentName(); !name.empty()) names->push_back(name);
  return 0;
}

// An empty data source reconnects with the stored values and ignores the other two arguments.
// Otherwise a null user or password keeps the stored one, while an empty string replaces it. The
// values are stored before the attempt and so remain after a failed one.
int16_t CODBCDatabase::Connect(const std::string& dataSource, const std::string* user, const std::string* password) {
  if (!dataSource.empty()) {
    dataSourceName = dataSource;
    if (user) userName = *user;
    if (password) {
      WipePassword();
      fPassword = *password;
    }
  }
  if (AllocateHandles() != 0) return 1;
  auto text = [](const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); };
  const SQLRETURN r = SQLConnect(connection, text(dataSourceName), SQL_NTS, userName.empty() ? nullptr : text(userName),
                                 SQL_NTS, fPassword.empty() ? nullptr : text(fPassword), SQL_NTS);
  if (!OdbcSucceeded(r)) return Failed(connection, SQL_HANDLE_DBC);
  connected = true;
  // ODBC connections start in autocommit mode, so the flag is set without asking the driver.
  autoCommitOn = true;
  return 0;
}

namespace {

// Inside braces a ";" or "=" does not end the attribute; a closing brace is doubled to stay
// literal: a}b;c becomes {a}}b;c}.
std::string Braced(const std::string& value) {
  std::string braced = "{";
  for (char c : value) {
    if (c == '}') braced += '}';
    braced += c;
  }
  return braced + "}";
}

}  // namespace

int16_t CODBCDatabase::DriverConnect(const std::string& dataSource, const std::string& user,
                                     const std::string& password) {
  // The driver manager looks the data source up by its name as written: one that could end the
  // attribute is refused rather than braced.
  if (dataSource.empty() || dataSource.find_first_of(";{}=") != std::string::npos) return 1;
  if (AllocateHandles() != 0) return 1;
  std::string text = "DSN=" + dataSource;
  if (!user.empty()) text += ";UID=" + Braced(user);
  if (!password.empty()) text += ";PWD=" + Braced(password);
  SQLCHAR out[1024] = {0};
  SQLSMALLINT outLength = 0;
  // NOPROMPT makes the driver fail instead of showing a dialog when the string lacks something it
  // needs.
  const SQLRETURN r = SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out,
                                       sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
  // The completed string the driver hands back may hold the password too.
  std::fill(text.begin(), text.end(), '\0');
  std::fill(std::begin(out), std::end(out), SQLCHAR(0));
  if (!OdbcSucceeded(r)) return Failed(connection, SQL_HANDLE_DBC);
  // Unlike Connect, the values are stored only once the connection stands.
  dataSourceName = dataSource;
  userName = user;
  WipePassword();
  fPassword = password;
  connected = true;
  autoCommitOn = true;
  return 0;
}

int16_t CODBCDatabase::Disconnect() {
  if (!connected) return 0;
  // Some drivers refuse to end a connection whose statements are still allocated; the record sets
  // are detached below and never use theirs again.
  for (CODBCRecordSet* set : recordSets)
    if (set->statement != nullptr && !set->detached) {
      SQLFreeHandle(SQL_HANDLE_STMT, set->statement);
      set->statement = nullptr;
      set->cursorOpen = false;
    }
  // On failure connected and the login values stay, so a later call tries again.
  if (!OdbcSucceeded(SQLDisconnect(connection))) return Failed(connection, SQL_HANDLE_DBC);
  for (CODBCRecordSet* set : recordSets) set->detached = true;
  dataSourceName.clear();
  userName.clear();
  WipePassword();
  connected = false;
  autoCommitOn = false;
  SQLFreeHandle(SQL_HANDLE_DBC, connection);
  connection = nullptr;
  return 0;
}

int16_t CODBCDatabase::Commit() {
  // Under autocommit the driver commits each statement itself, leaving no transaction to end.
  if (autoCommitOn) return 0;
  if (AllocateHandles() != 0) return 1;
  return OdbcSucceeded(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT)) ? 0 : Failed(connection, SQL_HANDLE_DBC);
}

int16_t CODBCDatabase::Rollback() {
  if (autoCommitOn) return 0;
  if (AllocateHandles() != 0) return 1;
  return OdbcSucceeded(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK)) ? 0 : Failed(connection, SQL_HANDLE_DBC);
}

// By ODBC's rules, switching from manual commit to autocommit also commits a transaction still
// open.
int16_t CODBCDatabase::SetAutoCommitOn() {
  if (AllocateHandles() != 0) return 1;
  if (!OdbcSucceeded(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                                       SQL_IS_INTEGER)))
    return Failed(connection, SQL_HANDLE_DBC);
  autoCommitOn = true;
  return 0;
}

int16_t CODBCDatabase::SetConnectionTimeout(int32_t seconds) {
  if (AllocateHandles() != 0) return 1;
  // ODBC takes integer attributes in the pointer argument itself, so the number is widened to
  // pointer size and not passed by address.
  if (!OdbcSucceeded(SQLSetConnectAttr(connection, SQL_ATTR_CONNECTION_TIMEOUT,
                                       reinterpret_cast<SQLPOINTER>(intptr_t(seconds)), 0)))
    return Failed(connection, SQL_HANDLE_DBC);
  connectionTimeout = seconds;
  return 0;
}

// Asks the driver instead of returning connectionTimeout; the output is untouched on failure.
int16_t CODBCDatabase::GetConnectionTimeout(int32_t* seconds) {
  if (AllocateHandles() != 0) return 1;
  SQLUINTEGER value = 0;
  if (!OdbcSucceeded(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_TIMEOUT, &value, SQL_IS_INTEGER, nullptr)))
    return Failed(connection, SQL_HANDLE_DBC);
  *seconds = int32_t(value);
  return 0;
}

int16_t CODBCDatabase::SetAsyncEnable(bool on) {
  if (AllocateHandles() != 0) return 1;
  return OdbcSucceeded(SQLSetConnectAttr(connection, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(intptr_t(on ? 1 : 0)), 0))
             ? 0
             : 1;
}

int16_t CODBCDatabase::GetAsyncEnable(bool* on) {
  *on = false;
  if (AllocateHandles() != 0) return 1;
  SQLUINTEGER value = 0;
  if (!OdbcSucceeded(SQLGetConnectAttr(connection, SQL_ATTR_ASYNC_ENABLE, &value, SQL_IS_INTEGER, nullptr)))
    return Failed(connection, SQL_HANDLE_DBC);
  *on = value != 0;
  return 0;
}

// Gives 1 when asynchronous mode applies to the whole connection, 2 when it is set per statement,
// and 0 for no support or a failed query.
int16_t CODBCDatabase::GetAsyncMode() {
  if (AllocateHandles() != 0) return 0;
  SQLUINTEGER mode = 0;
  if (!OdbcSucceeded(SQLGetInfo(connection, SQL_ASYNC_MODE, &mode, sizeof mode, nullptr))) return 0;
  return mode == SQL_AM_CONNECTION ? 1 : mode == SQL_AM_STATEMENT ? 2 : 0;
}

// Leaves the password out. Source Sales with user u gives "DSN=Sales;UID=u".
std::string CODBCDatabase::GetConnectionText() const {
  std::string text;
  if (!dataSourceName.empty()) text += "DSN=" + dataSourceName + ";";
  if (!userName.empty()) text += "UID=" + userName;
  return text;
}

bool CODBCDatabase::SupportsDescribeParam() {
  if (!connected || connection == nullptr) return false;
  SQLUSMALLINT supported = SQL_FALSE;
  return OdbcSucceeded(SQLGetFunctions(connection, SQL_API_SQLDESCRIBEPARAM, &supported)) && supported == SQL_TRUE;
}

bool CODBCDatabase::SupportsColumns() {
  if (!connected || connection == nullptr) return false;
  SQLUSMALLINT supported = SQL_FALSE;
  return OdbcSucceeded(SQLGetFunctions(connection, SQL_API_SQLCOLUMNS, &supported)) && supported != SQL_FALSE;
}

// A driver without quoted identifiers reports a single space, which comes back as a blank with
// result 0; a failure leaves a zero character.
int16_t CODBCDatabase::GetIdentifierQuoteChar(char* quote) {
  *quote = 0;
  if (!connected || connection == nullptr) return 1;
  SQLCHAR text[4] = {0};
  SQLSMALLINT length = 0;
  if (!OdbcSucceeded(SQLGetInfo(connection, SQL_IDENTIFIER_QUOTE_CHAR, text, sizeof text, &length)) || length < 1)
    return 1;
  *quote = char(text[0]);
  return 0;
}
