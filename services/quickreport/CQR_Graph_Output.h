// CQR_Graph_Output: a computed quick report drawn as a chart instead of printed: a list report gives
// one series per column (up to 8) whose break lines of the outer level compute something, and one
// category per outer break from its label column (the first alpha, text, date or time column); a
// cross table gives its row headings and values. At the end the chart opens in a window of its own.
// A report that cannot give a chart is refused with a message and OK set to 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/quickreport/CQR_Output.h"

class CQR_Graph_Output : public CQR_Output {
 public:
  explicit CQR_Graph_Output(CQR_Document& report) : CQR_Output(report) {}

  bool Begin() override;
  void End() override;
  void TitleCell(const VValue* value, CQR_Column& column, int16_t level, bool first, bool last) override;
  void Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) override;
  int32_t KindCode() const override;

 private:
  static constexpr int32_t kMostSeries = 8;
  // The column's position in the report; -1 when it is none of its columns.
  int32_t PositionOf(const CQR_Column& column) const;
  int32_t SeriesIndexOf(int32_t position) const;

  std::vector<int32_t> fSeriesColumns;
  int32_t fLabelColumn = -1;
  bool fStarted = false;
  std::vector<std::string> fSeriesNames;
  std::vector<std::string> fLabels;
  std::vector<double> fValues;  // in the order the report gives them
  std::string fLabelText;
};
