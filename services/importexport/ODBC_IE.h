// CODBC_IE: an import from, or an export into, a table of an ODBC data source through the process's
// ODBC connection: every row of the source table read into records, or one row inserted per
// record. The table's name is quoted as an identifier and every value is a bound parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/importexport/IE.h"

class CODBCDatabase;
class CODBCRecordSet;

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

 private:
  CODBCDatabase& fConnection;
  std::unique_ptr<CODBCRecordSet> fStatement;
  bool fImporting;
  std::string fTable;  // native text
  std::vector<uint8_t> fColumnKinds;
  std::vector<size_t> fFieldItems;  // the export items that are fields, in parameter order
  std::string fFault;
};
