// The catalog of a data source and the moves of a whole table: ListTables and its TableCursor walk
// the tables' names, ListColumn collects one table's columns (ColumnsInfo), ImportTable reads every
// row of a table into language values, ExportTable inserts rows into a table with its values as
// parameters. Names are always quoted as identifiers (a quote in them doubled).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/importexport/ODBCRecordSet.h"
#include "toolbox/values/LangValue.h"

class CODBCDatabase;

// The name between the connection's identifier quotes (the double quote when it names none).
std::string QuoteIdentifier(const std::string& name, char quote);

class ListTables : public CODBCRecordSet {
 public:
  using CODBCRecordSet::CODBCRecordSet;
  int16_t Execute() override;
};

class TableCursor {
 public:
  explicit TableCursor(ListTables& tables) : fTables(tables) {}
  int16_t Start();
  int16_t Next() { return fTables.Fetch(); }
  // At the end the listing is closed.
  bool CloseAtEnd();
  std::string CurrentName();

 private:
  ListTables& fTables;
};

struct ColumnsInfo {
  int16_t ordinal = 0;
  std::string name;
  int16_t sqlType = 0;
  std::string typeName;
  int32_t columnSize = 0;
  int32_t decimalDigits = 0;
  std::string nullable;
};

class ListColumn : public CODBCRecordSet {
 public:
  ListColumn(CODBCDatabase* connection, const std::string* table);
  int16_t Execute() override;
  int16_t CollectColumns();
  int16_t GetColumnCount();
  // From 1; null outside the columns.
  const ColumnsInfo* GetColumnInfo(int16_t n);

 private:
  std::string fTable;
  bool fCollected = false;
  std::vector<std::unique_ptr<ColumnsInfo>> fColumns;
};

class ImportTable {
 public:
  explicit ImportTable(CODBCDatabase* connection);
  void SetColumn(int16_t column, uint8_t kind, int16_t size);
  uint8_t GetColumnKind(int16_t column) const;
  int16_t GetColumnSize(int16_t column) const;
  int16_t SetTable(const std::string& name);
  int16_t Open(int16_t columnCount);
  int16_t BindColumns(int16_t columnCount);
  int16_t Fetch();
  bool IsDone() const;
  // The column in the form of its kind (alphanumeric as a fixed string); null out: nothing read.
  int16_t GetValue(int16_t column, LangValue* out);
  CODBCRecordSet& RecordSet() { return *fRecordSet; }

 private:
  CODBCDatabase* fConnection;
  std::map<int16_t, std::pair<uint8_t, int16_t>> fColumns;
  std::string fQuotedName;
  std::string fSql;
  std::unique_ptr<CODBCRecordSet> fRecordSet;
  char fQuote;
  int16_t fError = 0;
};

class ExportTable {
 public:
  struct exportParam {
    int16_t column;
    uint8_t kind;
    int32_t size;
  };
  explicit ExportTable(CODBCDatabase* connection);
  int16_t SetTableName(const std::string& name);
  int16_t AddParam(int16_t column, uint8_t kind, int32_t size);
  int16_t Prepare(ListColumn& columns);
  // Parameter n is the n-th column added.
  int16_t SetValue(int16_t parameter, const LangValue& value);
  int16_t Execute();
  CODBCRecordSet& RecordSet() { return *fRecordSet; }

  std::vector<exportParam> columns;
  std::string tableName;
  std::string sqlText;
  std::string errorText;

 private:
  std::unique_ptr<CODBCRecordSet> fRecordSet;
  CODBCDatabase* fConnection;
  char fQuote;
};
