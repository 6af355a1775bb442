// A quick report drawn as a chart: its chart output collects the sums of each break of the outer
// sort level and opens them as a chart in a window of its own, with the built-in chart's area; a
// report that cannot give a chart opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/PluginLoading.h"
#include "app/shell/tests/ChartPeopleFixture.h"
#include "language/commands/DatabaseAccess.h"
#include "services/charts/ChartColumns3D.h"
#include "services/charts/ChartComponent.h"
#include "services/charts/ChartPicture.h"
#include "services/charts/ChartsState.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/CQR_Graph_Output.h"
#include "services/quickreport/QuickReportCodes.h"
#include "toolbox/values/VText.h"

namespace {

class ChartReport : public ChartPeopleFixture {
 protected:
  void TearDown() override {
    EndCharts();
    ShellCommandFixture::TearDown();
  }
};

// The window's chart: the newest chart of an area, null when there is none.
ChartRecord* NewestAreaChart() {
  ChartRecord* chart = nullptr;
  for (auto& [reference, c] : CurrentChartsState().charts)
    if (c.areaData != 0) chart = &c;
  return chart;
}

VText T(const std::string& text) {
  VText t;
  t.AppendBytes(text.data(), int32_t(text.size()), kCharSetMac);
  return t;
}

// A quick report of the people by city with its chart output: the ages and salaries summed per
// city are a chart of one category per city and one series per summed column, in a window of its
// own; a report without a sort order cannot give a chart and sets OK to 0.
TEST_F(ChartReport, AQuickReportsChartOutputOpensItsChart) {
  struct Case {
    const char* what;
    bool sorted;
    bool ran;
  } cases[] = {{"sorted by city", true, true}, {"unsorted", false, false}};
  for (const Case& k : cases) {
    int32_t windowsBefore = 0, windowsAfter = 0;
    std::vector<std::string> categories, series;
    std::vector<std::vector<double>> values;
    bool ran = false;
    RunInProcess([&](LanguageTask*) {
      SelectEveryRecord(kPeople);
      FinishSelectionChange(kPeople);
      CQR_BuilderPlugin area(kPeople, true);
      CQR_Document& r = area.Report();
      ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
      ASSERT_TRUE(r.InsertColumn(1, T("[People]Age")));
      ASSERT_TRUE(r.InsertColumn(2, T("[People]Salary")));
      if (k.sorted) r.SetSortOrder({1});
      for (int32_t level = 0; level < r.BreakLevels(); ++level) {
        r.SetBreakOperations(1, level, kQRSum);
        r.SetBreakOperations(2, level, kQRSum);
      }
      r.SetOutput(new CQR_Graph_Output(r));
      windowsBefore = CurrentChartsState().chartWindowCount;
      ran = r.Run();
      windowsAfter = CurrentChartsState().chartWindowCount;
      if (windowsAfter > windowsBefore) {
        const ChartRecord* chart = NewestAreaChart();
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->plots.size(), 1u);
        categories = chart->plots[0].categories;
        series = chart->plots[0].seriesNames;
        values = chart->plots[0].values;
      }
    });
    EXPECT_EQ(ran && windowsAfter == windowsBefore + 1, k.ran) << k.what;
    if (!k.ran) {
      EXPECT_EQ(windowsAfter, windowsBefore) << k.what;
      continue;
    }
    EXPECT_EQ(categories, (std::vector<std::string>{"Lyon", "Oslo"})) << k.what;
    EXPECT_EQ(series.size(), 2u) << k.what;
    EXPECT_EQ(values, (std::vector<std::vector<double>>{{40, 20}, {400, 200}})) << "series after series";
  }
}

}  // namespace

namespace {

// A cross table of the people, their cities across and their names down, the salaries summed in
// its cells, sent to the chart output: a window of its own shows a 3-D column chart whose
// categories are the cities, whose series (one row of boxes each) are the names, and whose boxes
// are the cells' sums (0 for an empty cell, which keeps the rows in step with the columns), drawn.
TEST_F(ChartReport, ACrossTablesChartIsA3DColumnChartOfItsCells) {
  std::vector<std::string> categories, series;
  std::vector<std::vector<double>> values;
  int16_t type = 0;
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  bool ran = false;
  RunInProcess([&](LanguageTask*) {
    SelectEveryRecord(kPeople);
    FinishSelectionChange(kPeople);
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    r.SetReportKind(kQRCrossTable);
    ASSERT_TRUE(r.SetReferenceFromText(0, T("[People]City"), 1));
    ASSERT_TRUE(r.SetReferenceFromText(1, T("[People]Name"), 2));
    ASSERT_TRUE(r.SetReferenceFromText(2, T("[People]Salary"), 3));
    r.SetBreakOperations(1, 1, kQRSum);
    r.SetBreakOperations(2, 1, kQRSum);
    r.SetBreakOperations(1, 2, kQRSum);
    r.SetOutput(new CQR_Graph_Output(r));
    const int32_t before = CurrentChartsState().chartWindowCount;
    ran = r.Run();
    ASSERT_EQ(CurrentChartsState().chartWindowCount, before + 1);
    ChartRecord* chart = NewestAreaChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->plots.size(), 1u) << "the chart component made the plot";
    type = chart->plots[0].type;
    categories = chart->plots[0].categories;
    series = chart->plots[0].seriesNames;
    values = chart->plots[0].values;
    EXPECT_TRUE(DrawChartPixels(*chart, nullptr, &pixels, &width, &height));
  });
  ASSERT_TRUE(ran);
  EXPECT_EQ(type, kChart3DColumn);
  EXPECT_EQ(categories, (std::vector<std::string>{"Lyon", "Oslo"}));
  EXPECT_EQ(series, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], (std::vector<double>{100, 0})) << "Ann in Lyon, and none in Oslo: an empty cell stands as 0";
  EXPECT_EQ(values[1][1], 200) << "Bob in Oslo";
  EXPECT_EQ(values[2][0], 300) << "Cy in Lyon";
  // Each name's row of boxes shows its front faces.
  for (size_t s = 0; s < 3; ++s) {
    const TbRGBColor c = Chart3DFaceColor(s, 0);
    const uint32_t packed = (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | (c.blue >> 8);
    int32_t shown = 0;
    for (uint32_t p : pixels) shown += (p & 0xFFFFFF) == packed;
    EXPECT_GT(shown, 20) << series[s];
  }
}

}  // namespace
