// SYLK_IE: the symbolic-link spreadsheet format, one line per cell ("C;Y<row>;X<column>;K<value>")
// after an "ID;" header line, ended by an "E" line; row r holds record r. A quoted value is a text
// (it ends at its first quote, so a quote inside a text does not survive), an unquoted one a number.
#pragma once

#include <cstdint>
#include <string>

#include "services/importexport/IE.h"

// The longest line read; the rest of a longer one is read as the next line.
constexpr int32_t kMostSylkLine = 255;
// Row numbers beyond this are refused rather than read as a run of empty records.
constexpr int32_t kMostSylkRow = 1 << 20;

// The program's label and version ("8.0.3") written in SYLK and DIF headers.
std::string VersionLabel();

class SYLK_IE : public IE {
 public:
  using IE::IE;
  int16_t Recognise() override;
  int16_t AnalyseFile() override;
  int16_t ReadRecord() override;
  int16_t SkipRecord() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;
  bool WriteTrailer() override;
  std::string ReaderFault() const override { return fault; }

 private:
  // The line just read as a SYLK record: 'C', 'F', 'E' or another type; its Y, or 0 without one.
  struct Line {
    char type = 0;
    int32_t row = 0;
  };
  Line Classify(const std::string& text);
  // Ends the record before the line at `start` when it belongs to a later row.
  bool BelongsToLaterRow(const Line& line, int64_t start);
  void WriteCell(const class IE_Field& item, int32_t element);

  int64_t lineNumber = 1;
  std::string fault;
};
