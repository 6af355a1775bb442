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
#include "services/charts/ChartComponent.h"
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
        // The window's chart: the newest chart of an area.
        const ChartRecord* chart = nullptr;
        for (const auto& [reference, c] : CurrentChartsState().charts)
          if (c.areaData != 0) chart = &c;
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
