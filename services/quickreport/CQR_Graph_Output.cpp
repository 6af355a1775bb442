/*
 * Gathers the titles and cells of a computed report while it runs and hands them to a chart window
 * at the end. Begin chooses the columns and sets fStarted, without which the later calls gather
 * nothing; TitleCell and Cell fill the names, labels and values, and End opens the chart and
 * clears them. A list report works with the columns chosen in Begin, a cross table with the fixed
 * column positions 0 and 1. The values lie in one flat vector, so their order of arrival carries
 * their meaning.
 */
#include "services/quickreport/CQR_Graph_Output.h"

#include <algorithm>

#include "language/commands/CommandSupport.h"
#include "services/charts/ChartWindows.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/QuickReportCodes.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

// The messages of a report that cannot give a chart: items of list 138.
constexpr int16_t kChartMessages = 138;
constexpr int16_t kNoLabelColumn = 9, kNoSeriesColumn = 10, kNoSortOrder = 11, kOneBreakLevel = 12;
constexpr uint8_t kComputations = 0x3F;  // sum, average, minimum, maximum, count, standard deviation
constexpr size_t kLabelLength = 80;
constexpr int32_t kListChart = 1, kCrossChart = 100;
constexpr int16_t kCrossValueRow = 3;

bool IsLabelType(int16_t type) { return type == 0 || type == 2 || type == 4 || type == 11; }

// Encodes each 16-bit unit by itself in one to three bytes; GetUniChar counts from 1. U+00E9, for
// example, gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
std::string Utf8(const VValue& value) {
  VText text;
  value.GetString(text);
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) {
    const char16_t c = text.GetUniChar(i);
    if (c < 0x80) out.push_back(char(c));
    else if (c < 0x800) out.push_back(char(0xC0 | (c >> 6))), out.push_back(char(0x80 | (c & 0x3F)));
    else out.push_back(char(0xE0 | (c >> 12))), out.push_back(char(0x80 | ((c >> 6) & 0x3F))), out.push_back(char(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string Cut(std::string text) {
  if (text.size() > kLabelLength) text.resize(kLabelLength);
  return text;
}

}  // namespace

int32_t CQR_Graph_Output::PositionOf(const CQR_Column& column) const {
  for (int32_t i = 0; i < fReport->ColumnCount(); ++i)
    if (fReport->Column(i) == &column) return i;
  return -1;
}

int32_t CQR_Graph_Output::SeriesIndexOf(int32_t position) const {
  const auto at = std::find(fSeriesColumns.begin(), fSeriesColumns.end(), position);
  return at == fSeriesColumns.end() ? -1 : int32_t(at - fSeriesColumns.begin());
}

bool CQR_Graph_Output::Begin() {
  fSeriesNames.clear(), fLabels.clear(), fValues.clear(), fLabelText.clear();
  fSeriesColumns.clear();
  fLabelColumn = -1;
  if (fReport->ReportKind() == kQRCrossTable) {
    fStarted = true;
    return true;
  }
  for (int32_t i = 0; i < fReport->ColumnCount() && int32_t(fSeriesColumns.size()) < kMostSeries; ++i) {
    // A hidden column is neither series nor label. A column that computes something at the outer
    // break is a series even when its type would suit a label, because the label is looked for in
    // the else branch.
    if (fReport->GetHidden(i)) continue;
    if ((fReport->GetBreakOperations(i, 0) & kComputations) != 0) fSeriesColumns.push_back(i);
    else if (fLabelColumn < 0 && IsLabelType(fReport->DataTypeOfColumn(i))) fLabelColumn = i;
  }
  // The checks stand in order of precedence: a report with several shortcomings is refused for the
  // first that matches, so one alert appears.
  int16_t refused = 0;
  if (fReport->BreakLevels() <= 1) refused = kOneBreakLevel;
  else if (fSeriesColumns.empty()) refused = kNoSeriesColumn;
  else if (fReport->SortOrder().empty()) refused = kNoSortOrder;
  else if (fLabelColumn < 0) refused = kNoLabelColumn;
  if (refused != 0) {
    ShowAttentionAlert3(kChartMessages, refused, 0, 0);
    fStarted = false;
    SetOK(false);
    return false;
  }
  fStarted = true;
  return true;
}

void CQR_Graph_Output::TitleCell(const VValue* value, CQR_Column& column, int16_t, bool, bool) {
  if (!fStarted || !value) return;
  const int32_t position = PositionOf(column);
  const bool series = fReport->ReportKind() == kQRCrossTable ? position == 1 : SeriesIndexOf(position) >= 0;
  if (series) fSeriesNames.push_back(Cut(Utf8(*value)).substr(0, 255));
}

// Takes the values over and deletes them at its single exit, also when nothing was started. Of
// several values in a cell, the first counts.
void CQR_Graph_Output::Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t) {
  const VValue* value = values && values->GetCount() > 0 ? values->At(0) : nullptr;
  const int32_t position = PositionOf(column);
  if (fStarted && fReport->ReportKind() == kQRCrossTable) {
    if (level == kCrossValueRow && value && position == 0) fLabels.push_back(Cut(Utf8(*value)));
    // An empty cell stands as 0, so that every row keeps one value for each column.
    if (level == kCrossValueRow && position == 1) fValues.push_back(value ? value->GetReal() : 0);
  } else if (fStarted) {
    // The text of the latest detail row is kept until the break row, whose label cell pushes it as
    // the category; the break cell's own value plays no part in the label.
    if (level == kQRDetailRow && position == fLabelColumn && value) fLabelText = Utf8(*value);
    if (level == kQRFirstBreakRow) {
      if (SeriesIndexOf(position) >= 0 && value) fValues.push_back(value->GetReal());
      if (position == fLabelColumn) fLabels.push_back(Cut(fLabelText));
    }
  }
  delete values;
}

void CQR_Graph_Output::End() {
  if (fStarted && fReport->ReportKind() == kQRCrossTable) {
    // The columns' titles are the categories and the rows the series, whose values came row by
    // row: series after series, as the chart takes them.
    OpenReportChartWindow(fSeriesNames, fLabels, fValues, kCrossChart);
  } else if (fStarted) {
    // The chart takes its values series after series; the report gave them category after category.
    const size_t series = std::max<size_t>(1, fSeriesColumns.size());
    const size_t categories = fLabels.size();
    std::vector<double> bySeries;
    // Regrouping needs a full grid. With 2 series and 3 categories the six values arrive as a1 b1
    // a2 b2 a3 b3; c * 2 + s picks 0, 2, 4 and then 1, 3, 5, giving a1 a2 a3 b1 b2 b3. A break
    // cell without a value leaves the count short, and the values then go on as they came.
    if (fValues.size() == series * categories) {
      for (size_t s = 0; s < series; ++s)
        for (size_t c = 0; c < categories; ++c) bySeries.push_back(fValues[c * series + s]);
    } else {
      bySeries = fValues;
    }
    OpenReportChartWindow(fLabels, fSeriesNames, bySeries, kListChart);
  }
  // A second End without a new Begin finds this false and opens no chart.
  fStarted = false;
  fSeriesNames.clear(), fLabels.clear(), fValues.clear();
}

int32_t CQR_Graph_Output::KindCode() const { return kQRGraphOutput; }
