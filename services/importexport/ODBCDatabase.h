// CODBCDatabase: one connection to an ODBC data source through the driver manager: its
// environment and connection handles, the names it connected with, its attributes, and the record
// sets made on it, which it detaches when it disconnects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/importexport/ODBCError.h"

class CODBCRecordSet;

class CODBCDatabase {
 public:
  CODBCDatabase() = default;
  ~CODBCDatabase();
  CODBCDatabase(const CODBCDatabase&) = delete;
  CODBCDatabase& operator=(const CODBCDatabase&) = delete;

  int16_t AllocateHandles();
  // An empty data source keeps the stored names; the password is kept only as long as the
  // connection and wiped when it ends.
  int16_t Connect(const std::string& dataSource, const std::string* user, const std::string* password);
  // The same through the driver manager's connection string, without its prompt: the user and
  // password in braces and a data source name that could end its attribute refused, so that no
  // value adds attributes of its own; the string is wiped once used.
  int16_t DriverConnect(const std::string& dataSource, const std::string& user, const std::string& password);
  int16_t Disconnect();
  int16_t Commit();
  int16_t Rollback();
  int16_t SetAutoCommitOn();
  int16_t SetConnectionTimeout(int32_t seconds);
  int16_t GetConnectionTimeout(int32_t* seconds);
  int16_t SetAsyncEnable(bool on);
  int16_t GetAsyncEnable(bool* on);
  // 0 none, 1 per connection, 2 per statement.
  int16_t GetAsyncMode();
  // The names of the data sources the driver manager knows: the user's, then with all the system's.
  int16_t DataSourceNames(std::vector<std::string>* names, bool all = true);
  // The tables and views of the connected data source, as its catalog lists them.
  int16_t TableNames(std::vector<std::string>* names);
  // "DSN=name;UID=user": never the password.
  std::string GetConnectionText() const;
  // The driver describes a statement's parameters.
  bool SupportsDescribeParam();
  // The driver lists a table's columns.
  bool SupportsColumns();
  // The driver's identifier quote (a blank when it has none); 1 when it could not say.
  int16_t GetIdentifierQuoteChar(char* quote);

  OdbcHandle environment = nullptr;
  OdbcHandle connection = nullptr;
  std::vector<CODBCRecordSet*> recordSets;
  bool connected = false;
  bool autoCommitOn = true;
  std::string dataSourceName, userName;
  CODBCError error;
  int32_t connectionTimeout = 0;

 private:
  int16_t Failed(OdbcHandle handle, int16_t type);
  void WipePassword();
  std::string fPassword;
};
