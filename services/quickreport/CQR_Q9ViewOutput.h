// CQR_Q9ViewOutput: the output that writes a computed report as SYLK text, one spreadsheet row per
// title row and printed line, with a number format per column and the columns' fonts, and hands it
// to the spreadsheet plug-in's area (QRSpreadsheetArea) or copies it into a text the caller gave.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/SylkReport.h"

class CQR_Q9ViewOutput : public CQR_Output {
 public:
  // destination: the text that receives the SYLK text at the end (not owned); null for the plug-in's area.
  CQR_Q9ViewOutput(CQR_Document& report, std::string* destination);

  bool Begin() override;
  void End() override;
  void BeginTitleRow() override;
  void TitleCell(const VValue* value, CQR_Column& column, int16_t level, bool first, bool last) override;
  void BeginRow(int16_t level) override;
  void Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) override;
  int32_t KindCode() const override;

 private:
  int32_t NumberOf(const CQR_Column& column) const;

  std::unique_ptr<SylkReport> fSylk;
  std::string* fDestination;
  int32_t fRow = 0;
  int32_t fColumn = 0;
};
