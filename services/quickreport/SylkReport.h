// SylkReport: a computed report as text in the SYLK exchange format, which the spreadsheet-area
// output builds: a header record, one number-format record per column, font records, a format
// record and a cell record per cell, the end record. Records are separated by a carriage return;
// texts are written as they are, without quotes or escapes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pairs (key, record number), kept sorted by key; a lookup answers the 1-based position, 0 when absent.
class SylkRefList {
 public:
  void Add(int32_t key, int32_t record);
  int32_t Find(int32_t key) const;
  int32_t RecordAt(int32_t position) const { return fRefs[size_t(position - 1)].second; }
  int32_t Count() const { return int32_t(fRefs.size()); }

 private:
  std::vector<std::pair<int32_t, int32_t>> fRefs;
};

class SylkReport {
 public:
  void WriteHeader();
  void AddNumberFormat(int32_t key, const std::string& format);
  void AddFont(int32_t key, const std::string& name, int32_t size, uint8_t style);
  void WriteCellFormat(int32_t row, int32_t column, int32_t formatKey, int32_t fontKey, char alignment);
  void WriteCell(int32_t row, int32_t column, const std::string& text);
  void WriteEnd();

  const std::string& Text() const { return fText; }
  int32_t LastRow() const { return fLastRow; }

 private:
  void Record(const std::string& record);
  std::string Position(int32_t row, int32_t column);

  std::string fText;  // Windows ANSI
  SylkRefList fFonts;
  SylkRefList fFormats;
  int32_t fLastColumn = 0;
  int32_t fLastRow = 0;
};
