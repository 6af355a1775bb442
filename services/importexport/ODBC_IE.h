// CODBC_IE: an import from, or an export into, a table of an ODBC data source through the process's
// ODBC connection: every row of the source table read into records, or one row inserted per
// record. The table's name is quoted as an identifier and every value is a bound parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/importexport/IE.h"
#include "services/importexport/IE_Settings.h"

class CODBCDatabase;
class ExportTable;
class ImportTable;
class ListColumn;
struct ColumnsInfo;

constexpr uint8_t kFormatOdbc = 7;

class CODBC_IE : public IE {
 public:
  CODBC_IE(IE_Settings& settings, CODBCDatabase& connection, bool importing, std::string table);
  ~CODBC_IE() override;

  bool IsImport() const override { return fImporting; }
  int16_t Recognise() override { return 0; }
  int16_t AnalyseFile() override;
  int16_t Rewind() override;
  int16_t ReadRecord() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;
  bool WriteTrailer() override { return true; }
  std::string ReaderFault() const override { return fFault; }
  bool RunExport() override;

  // The name in the connection's identifier quotes, a quote in it doubled.
  std::string QuotedName(const std::string& name) const;

  // The data source's table of the run and its columns, as the dialogs and the header ask them.
  bool HasTable() const { return !fTable.empty(); }
  void SetTable(const std::string& name);
  void GetTable(std::string* name) const { *name = fTable; }
  // The data source's tables, as its catalog listed them when first asked.
  const std::vector<std::string>& TableList();
  // -1 without a column list; the column's description and name (none and empty without one).
  int16_t ColumnCount();
  const ColumnsInfo* ColumnInfo(int16_t n);
  std::string ColumnName(int16_t n);
  // The column's SQL data type; VARCHAR for a column without a description.
  int16_t ColumnSQLType(int16_t n);
  // The kind and size in which the reader reads a column of the table.
  int16_t SetColumn(int16_t column, uint8_t kind, int16_t size);

 private:
  CODBCDatabase& fConnection;
  std::unique_ptr<ListColumn> fColumns;
  std::unique_ptr<ImportTable> fImport;
  std::unique_ptr<ExportTable> fExport;
  bool fImporting;
  std::string fTable;  // native text
  std::vector<std::string> fTableNames;
  bool fTablesListed = false;
  std::vector<uint8_t> fColumnKinds;
  std::vector<size_t> fFieldItems;  // the export items that are fields, in parameter order
  std::string fFault;
};

// ODBC_IE_Settings: the settings of a run between a table and a table of a data source: the
// connection (that of the process's ODBC commands, or one the settings made and own) and the data
// source's table. Its transfer object is the settings' format object (format 7).
class ODBC_IE_Settings : public IE_Settings {
 public:
  explicit ODBC_IE_Settings(int16_t table);
  ~ODBC_IE_Settings();

  // The connection while it is connected, else null.
  CODBCDatabase* Connection() const;
  // The process's ODBC commands' connection, when they hold an open one.
  bool UseCommandsConnection();
  // A connection of the settings' own to the data source, made without a password; false, with the
  // driver's message, when it was refused (the one before is kept then).
  bool ConnectODBC(const std::string& dataSource, std::string* message);
  // A connection made elsewhere (the login dialog's) becomes the settings' own.
  void TakeConnection(std::unique_ptr<CODBCDatabase> connection);
  // The connection of a run: the ODBC commands' one when asked for and open, else one made in the
  // login dialog. 0 connected, 2 the login cancelled (the connection before is kept), 1 none.
  int16_t ConnectODBC(bool useCommandsConnection);
  // Connected, the transfer object is a new import (export) of no table yet, and the columns are
  // made again. A cancelled login answers 2 and says nothing; any other failure says that the data
  // source could not be reached and answers 1.
  int16_t ConnectForImport(bool useCommandsConnection);
  int16_t ConnectForExport(bool useCommandsConnection);
  // On the connection there is, a new transfer object of no table (the columns made again); false
  // without a connection.
  bool UseTransfer(bool importing);
  // The import's source table: its columns made from the table's. Settings of a data file change
  // nothing (true); a table that cannot be read is said so, and false.
  bool UseImportTable(const std::string& name);
  // A new transfer object reading the source table (its columns made from the table's), or writing
  // into the destination table; false without a connection, or (import) when the table cannot be read.
  bool SetImportTable(const std::string& name);
  bool SetExportTable(const std::string& name);

  // The settings as a BLOB keeps them (the settings file's form with the source table and the column
  // list, which `odbcFields` then holds) and back; false, with the settings as they were, for bytes
  // that are none.
  void Write(std::vector<uint8_t>* blob) const;
  bool Read(const std::vector<uint8_t>& blob);
  // The list read binds the import's columns in order, as far as both go (a field that is gone binds
  // its column to the entry's text); an export's list gives its fields as the items (one gone is
  // dropped, or with `keepPlaces` left as an item of no field, as the export dialog's columns keep
  // their places).
  void BindImportColumns();
  void AddExportFields(bool keepPlaces = false);

  // The column list the settings last read, in the data source's column order.
  std::vector<std::unique_ptr<IE_ODBCBaseField>> odbcFields;
  std::string sourceTable;  // native text

 private:
  std::unique_ptr<CODBCDatabase> fOwn;
  CODBCDatabase* fConnection = nullptr;
};
