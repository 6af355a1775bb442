// The language's chart commands run in methods against charts of the component: a chart built
// from arrays and from plain variables into the chart an area variable names, its picture's
// columns standing as the values ask, the scales, grid lines and series names changed, a chart
// type of the language mapped to the component's with its variant, and the commands' own
// runtime errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/commands/ChartComponentAccess.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/tests/CommandFixture.h"
#include "services/charts/ChartComponent.h"
#include "services/charts/ChartDrawing.h"
#include "services/charts/ChartPicture.h"
#include "services/charts/ChartsState.h"

namespace {

class ChartMethods : public CommandFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the component starts and ends while
    // the language environment exists.
    CommandFixture::SetUp();
    int32_t result = 0;
    ChartComponentEntry(-1, nullptr, nullptr, &result);
    int32_t reference = 0;
    ChartComponentEntry(10, nullptr, nullptr, &reference);
    chart = reference;
    // A new chart has no area, and the picture takes its size from this rectangle; DrawChartPixels
    // depends on it below.
    FindChart(chart)->areaRect = TbRect{0, 0, 200, 320};
  }
  void TearDown() override {
    int32_t result = 0;
    ChartComponentEntry(-2, nullptr, nullptr, &result);
    CommandFixture::TearDown();
  }
  // The language sees the chart only through a variable holding its reference: for chart 1 the
  // line is "vArea:=1".
  std::string Area() const { return "vArea:=" + std::to_string(chart) + ""; }
  // Fetch the plot anew after each run, since charting again clears the old plots and leaves
  // earlier references dangling. With no plot, at() throws and the test fails instead of reading
  // past the list.
  const ChartPlot& Plot() { return FindChart(chart)->plots.at(0); }
  int32_t chart = 0;
};

// Runs a command of the chart and the reference alone.
void Block(int32_t chart, int32_t command) {
  // Commands take addresses, so the reference needs a local copy. The result is dropped; a caller
  // that cares must read the error through command 13.
  int32_t c = chart, result = 0;
  void* p[] = {&c};
  ChartComponentEntry(command, p, nullptr, &result);
}

// North is a real array and South a long one, so both number types must arrive as the same doubles
// in the plot.
const std::vector<std::string> kSalesArrays = {
    "%DECLARE TEXT ARRAY%(aMonths;3)", "aMonths{1}:=\"Jan\"", "aMonths{2}:=\"Feb\"", "aMonths{3}:=\"Mar\"",
    "%DECLARE REAL ARRAY%(aNorth;3)",  "aNorth{1}:=10",       "aNorth{2}:=20",       "aNorth{3}:=40",
    "%DECLARE LONG ARRAY%(aSouth;3)",  "aSouth{1}:=5",        "aSouth{2}:=15",       "aSouth{3}:=25",
};

TEST_F(ChartMethods, AChartOfArraysIsDrawnInTheAreasChart) {
  std::vector<std::string> lines = kSalesArrays;
  lines.push_back(Area());
  // The first array after the type gives the categories and each further one a series, named after
  // its variable.
  lines.push_back("%CHART FROM DATA%(vArea;1;aMonths;aNorth;aSouth)");
  const Outcome o = RunLines(lines, {});
  ASSERT_EQ(o.error, 0);
  ASSERT_EQ(FindChart(chart)->plots.size(), 1u);
  const ChartPlot& p = Plot();
  EXPECT_EQ(p.type, kChartColumn);
  EXPECT_EQ(p.categories, (std::vector<std::string>{"Jan", "Feb", "Mar"}));
  EXPECT_EQ(p.seriesNames, (std::vector<std::string>{"aNorth", "aSouth"}));
  EXPECT_EQ(p.values[1], (std::vector<double>{5, 15, 25}));
  EXPECT_FALSE(FindChart(chart)->menuBar) << "the chart is made plain first";

  // The picture: the tallest column of North (40) stands twice as high as that of South's 25 minus
  // the axis minimum 5, on the automatic scale from 5 to 40.
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(DrawChartPixels(*FindChart(chart), nullptr, &pixels, &width, &height));
  // Each 16-bit colour part is cut to its high byte and packed as red, green, blue, so full red
  // 0xFFFF, 0, 0 becomes 0xFF0000, the form of the picture's pixels.
  auto count = [&](const TbRGBColor& c) {
    const uint32_t packed = (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | (c.blue >> 8);
    size_t n = 0;
    for (uint32_t px : pixels) n += px == packed;
    return n;
  };
  // Only pixels of exactly the series colour count. The columns' frames are left out, which takes
  // a little from each area, so the ratio is compared with a tolerance and not exactly.
  const size_t north = count(ChartSeriesColor(0)), south = count(ChartSeriesColor(1));
  EXPECT_GT(north, 0u);
  EXPECT_GT(south, 0u);
  // Same widths, so the areas are as the heights above the minimum: (5 + 15 + 35) to (0 + 10 + 20).
  EXPECT_NEAR(double(north) / double(south), 55.0 / 30.0, 0.25);
}

TEST_F(ChartMethods, LanguageTypesMapToTheComponentsTypesAndVariants) {
  // Language types 1, 2 and 3 are one component type told apart by stacking, and the numbers do
  // not run in step: 2 gives stacking 2 and 3 gives stacking 1.
  struct Case {
    int language;
    int16_t type;
    int16_t stacking;
  } cases[] = {{1, kChartColumn, 0}, {2, kChartColumn, 2}, {3, kChartColumn, 1}, {4, kChartLine, 0},
               {5, kChartArea, 0},   {7, kChartPie, 0},    {8, kChartPicture, 0}};
  for (const Case& k : cases) {
    std::vector<std::string> lines = kSalesArrays;
    lines.push_back(Area());
    lines.push_back("%CHART FROM DATA%(vArea;" + std::to_string(k.language) + ";aMonths;aNorth;aSouth)");
    ASSERT_EQ(RunLines(lines, {}).error, 0) << k.language;
    ASSERT_EQ(FindChart(chart)->plots.size(), 1u) << "the chart is cleared before each";
    EXPECT_EQ(Plot().type, k.type) << k.language;
    // Option 1 is the stacking only for columns; other types keep something else at that place, so
    // it is not compared for them.
    if (k.type == kChartColumn) EXPECT_EQ(Plot().options.at(1), k.stacking) << k.language;
  }
}

TEST_F(ChartMethods, PlainVariablesMakeOneSeriesEach) {
  // With plain variables there is no category array: the first variable is already a series, so
  // 700 and 250.5 become two series of one value each.
  const Outcome o = RunLines({Area(), "vRent:=700", "vFood:=250.5", "%CHART FROM DATA%(vArea;1;vRent;vFood)"}, {});
  ASSERT_EQ(o.error, 0);
  ASSERT_EQ(FindChart(chart)->plots.size(), 1u);
  EXPECT_EQ(Plot().seriesNames, (std::vector<std::string>{"vRent", "vFood"}));
  EXPECT_EQ(Plot().values, (std::vector<std::vector<double>>{{700}, {250.5}}));
}

TEST_F(ChartMethods, TheCommandsOwnErrors) {
  // These codes are the runtime errors a method run ends with, not the component's last error that
  // command 13 reports. Too few parameters is no error at all, yet no plot is made.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int16_t error;
    size_t plots;
  } cases[] = {
      {"an area variable of 0", {"vArea:=0", "%CHART FROM DATA%(vArea;1;aMonths;aNorth)"}, 59, 0},
      {"a text among numbers", {Area(), "vText:=\"x\"", "vOne:=1", "%CHART FROM DATA%(vArea;1;vOne;vText)"}, 4, 0},
      {"only three parameters draw nothing", {Area(), "%CHART FROM DATA%(vArea;1;aMonths)"}, 0, 0},
  };
  for (const Case& k : cases) {
    // The arrays are declared before each case's own lines, so a case naming aMonths or aNorth
    // fails for its stated reason and not for an undefined array.
    std::vector<std::string> lines = kSalesArrays;
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    EXPECT_EQ(RunLines(lines, {}).error, k.error) << k.what;
    EXPECT_EQ(FindChart(chart)->plots.size(), k.plots) << k.what;
  }
}

TEST_F(ChartMethods, ScalesGridLinesAndLabelsAreSetOnTheAreasChart) {
  std::vector<std::string> lines = kSalesArrays;
  lines.push_back(Area());
  lines.push_back("%CHART FROM DATA%(vArea;1;aMonths;aNorth;aSouth)");
  // After the area come the horizontal minimum and maximum, then those of the value axis: 0 and 0,
  // then 0 and 100. Comparisons such as (1=0) and (1=1) serve as false and true, and the closing
  // texts rename the series in order.
  lines.push_back("%CHART SET SCALES%(vArea;0;0;0;100;(1=0);(1=0);(1=1);\"North\";\"South\")");
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  // This reference serves only up to the next RunLines, which rebuilds the plot; the checks after
  // that call Plot() again.
  const ChartPlot& p = Plot();
  EXPECT_FALSE(p.valueScale.autoMaximum);
  EXPECT_EQ(p.valueScale.axisMinimum, 0);
  EXPECT_EQ(p.valueScale.axisMaximum, 100);
  EXPECT_TRUE(p.grid[2][0]) << "the value axis's grid lines";
  EXPECT_FALSE(p.grid[0][0]);
  EXPECT_EQ(p.seriesNames, (std::vector<std::string>{"North", "South"}));

  // A line chart becomes an XY chart with both scales set; all bounds 0 make both automatic.
  lines = kSalesArrays;
  lines.push_back(Area());
  lines.push_back("%CHART FROM DATA%(vArea;4;aMonths;aNorth)");
  // Now the horizontal pair, 1 and 3, is not zero as well, and this is what turns the line chart
  // into an XY chart.
  lines.push_back("%CHART SET SCALES%(vArea;1;3;0;50;(1=1);(1=1);(1=0))");
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  EXPECT_EQ(Plot().type, kChartXY);
  EXPECT_EQ(Plot().options, (std::vector<int16_t>{1, 1, 0})) << "points joined by lines";
  EXPECT_EQ(Plot().horizontalScale.axisMaximum, 3);
  EXPECT_EQ(Plot().valueScale.axisMaximum, 50);
  EXPECT_TRUE(Plot().grid[0][0]);
  // The line is appended, so the whole list runs again: the line chart is rebuilt, becomes XY, and
  // only then gets the zero bounds. Run alone on a fresh line chart, it would not test the way
  // back.
  lines.push_back("%CHART SET SCALES%(vArea;0;0;0;0;(1=0);(1=0);(1=0))");
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  EXPECT_EQ(Plot().type, kChartLine) << "back to lines, as the options joined the points";
  // Four zeros are read as a request for automatic scales, not as an axis running from 0 to 0.
  EXPECT_TRUE(Plot().valueScale.autoMinimum && Plot().valueScale.autoMaximum);
}

TEST_F(ChartMethods, TheSubrecordsOfTheCurrentRecordGiveLabelsAndSeries) {
  // The two subrecords hang on a new record that is current but not stored by these lines. Each
  // case runs them again, so it starts with a new parent and just Kim, 4 and Lou, 7.
  const std::vector<std::string> kids = {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"",
                                         "%APPEND SUBRECORD%([1:6])", "[1:6:1]:=\"Kim\"", "[1:6:2]:=4",
                                         "%APPEND SUBRECORD%([1:6])", "[1:6:1]:=\"Lou\"", "[1:6:2]:=7", Area()};
  // A path such as [1:6:2] names table 1, its subtable field 6 and subfield 2. The failing cases
  // each spoil one part: the value type, the label's field or the value's field.
  struct Case {
    const char* what;
    std::string line;
    int16_t error;
  } cases[] = {
      {"names and ages", "%CHART FROM DATA%(vArea;1;[1:6:1];[1:6:2])", 0},
      {"a name as values", "%CHART FROM DATA%(vArea;1;[1:6:1];[1:6:1])", 18},
      {"a field of no subtable", "%CHART FROM DATA%(vArea;1;[1:2];[1:6:2])", 41},
      {"a field of the parent among the values", "%CHART FROM DATA%(vArea;1;[1:6:1];[1:2])", 22},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines = kids;
    lines.push_back(k.line);
    EXPECT_EQ(RunLines(lines, {}).error, k.error) << k.what;
    if (k.error != 0) {
      // The first case left a plot in this same chart, so an empty list here shows that a failing
      // command also leaves none of the earlier plots.
      EXPECT_TRUE(FindChart(chart)->plots.empty()) << k.what;
      continue;
    }
    ASSERT_EQ(FindChart(chart)->plots.size(), 1u);
    EXPECT_EQ(Plot().categories, (std::vector<std::string>{"Kim", "Lou"}));
    EXPECT_EQ(Plot().seriesNames, (std::vector<std::string>{"KidAge"}));
    EXPECT_EQ(Plot().values, (std::vector<std::vector<double>>{{4, 7}}));
  }
}

TEST_F(ChartMethods, APlotIsMadeFromATablesSelectionGroupedOrNot) {
  std::vector<std::string> lines;
  const char* names[] = {"Ann", "Bob", "Ann", "Cy"};
  // The records are Ann 10, Bob 20, Ann 30 and Cy 40. The name that comes twice is what sets
  // grouping apart: Ann's 10 and 30 become 40, and three categories remain.
  for (int i = 0; i < 4; ++i)
    lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", std::string("[1:1]:=\"") + names[i] + "\"",
                               "[1:2]:=" + std::to_string(10 * (i + 1)), "[1:3]:=" + std::to_string(i + 0.5),
                               "%STORE CURRENT RECORD%([1])"});
  // The records are stored once and read by each case below; the cases change only the chart and
  // the selection.
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  struct Case {
    const char* what;
    int32_t grouped;
    std::vector<std::string> categories;
    // These are the values of the first series only; the second field is checked by its series
    // name.
    std::vector<double> ages;
    int32_t valueField;
    int16_t error;
  } cases[] = {
      {"one category a record", 0, {"Ann", "Bob", "Ann", "Cy"}, {10, 20, 30, 40}, kSalary, 0},
      {"equal categories summed", 1, {"Ann", "Bob", "Cy"}, {40, 20, 40}, kSalary, 0},
      {"a text field cannot give values", 0, {}, {}, kNotes, 7},
  };
  for (const Case& k : cases) {
    // Neither -1 is an expected answer, so if the work inside the process never ran, the checks
    // after it would fail.
    int32_t plot = -1;
    int16_t error = -1;
    RunInProcess([&](LanguageTask*) {
      // The plot is made from the table's current selection, so the selection must be complete
      // before command 26 runs.
      SelectEveryRecord(kPeople);
      FinishSelectionChange(kPeople);
      // Clearing the chart between cases lets the new plot be object 1 again and the one that
      // Plot() returns.
      Block(chart, 4);
      ChartArray fields;
      fields.type = 16;
      // The table number lies above the low 16 bits that hold the field: table 1 and field 2 give
      // 65538, which a double holds exactly.
      fields.numbers = {double((kPeople << 16) | kAge), double(k.valueField)};
      int32_t c = chart, type = 2, option = 2, grouped = k.grouped, table = kPeople, category = kName;
      // The order here is the command's parameter order: chart, type, creation option, grouping,
      // table, category field and the array of value fields.
      void* p[] = {&c, &type, &option, &grouped, &table, &category, &fields};
      ChartComponentEntry(26, p, nullptr, &plot);
      unsigned char text[256];
      void* q[] = {text};
      int32_t code = 0;
      // The error must be read right after command 26, since another chart command in between
      // would replace it.
      ChartComponentEntry(13, q, nullptr, &code);
      error = int16_t(code);
    });
    EXPECT_EQ(error, k.error) << k.what;
    if (k.error != 0) {
      // A refused plot answers 0, so the command did write its result over the -1.
      EXPECT_EQ(plot, 0) << k.what;
      continue;
    }
    ASSERT_EQ(plot, 1) << k.what;
    EXPECT_EQ(Plot().categories, k.categories) << k.what;
    EXPECT_EQ(Plot().values.at(0), k.ages) << k.what;
    EXPECT_EQ(Plot().seriesNames, (std::vector<std::string>{"Age", "Salary"})) << k.what;
  }
}

}  // namespace
