// The chart component driven through its entry as the chart commands drive it: a plot made from
// arrays, its type, options, scales, grid lines, labels and selection changed and read back, and
// the error codes of bad charts, objects, arrays and values, with their texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/commands/ChartComponentAccess.h"
#include "platform/porting/TbMemory.h"
#include "services/charts/ChartComponent.h"
#include "services/charts/ChartsState.h"

namespace {

// A command's parameter block made of values kept alive by the block itself.
struct Call {
  std::vector<int32_t> longs;
  std::vector<double> reals;
  std::vector<std::vector<unsigned char>> texts;
  std::vector<void*> pointers;
  // L and R store addresses of vector elements, so the vectors must not grow past their reserve: a
  // 33rd long or real would move the elements and leave the earlier pointers dangling.
  Call() { longs.reserve(32), reals.reserve(32), texts.reserve(32); }
  // The pointers are pushed in call order, so a chain such as L(chart).L(plot).A(&out) is the
  // command's parameter list read from left to right.
  Call& L(int32_t v) { longs.push_back(v), pointers.push_back(&longs.back()); return *this; }
  Call& R(double v) { reals.push_back(v), pointers.push_back(&reals.back()); return *this; }
  // The text goes in as a length byte followed by its characters in a 256-byte block, so s may
  // hold at most 255 bytes. "Forecast" gives p[0] = 8 and its letters from p[1].
  Call& T(const std::string& s) {
    std::vector<unsigned char> p(256, 0);
    p[0] = uint8_t(s.size());
    std::memcpy(p.data() + 1, s.data(), s.size());
    texts.push_back(std::move(p));
    pointers.push_back(texts.back().data());
    return *this;
  }
  // An array is passed by its own address and not copied, so it must outlive Run, and a command
  // that fills it changes the caller's object.
  Call& A(ChartArray* a) { pointers.push_back(a); return *this; }
  int32_t Run(int32_t command) {
    // The result starts at a number that no command here answers, so a command that writes nothing
    // can be told from one that answers 0 or -32000.
    int32_t result = -7777;
    ChartComponentEntry(command, pointers.data(), nullptr, &result);
    return result;
  }
};

ChartArray Texts(std::vector<std::string> t) {
  ChartArray a;
  a.type = 21;
  a.texts = std::move(t);
  return a;
}
// Passing an empty list makes an array for a command to fill, as the option tests do with command
// 86.
ChartArray Reals(std::vector<double> v, int16_t type = 14) {
  ChartArray a;
  a.type = type;
  a.numbers = std::move(v);
  return a;
}

// Command 13 returns the code as its result and writes the message into the buffer. Reading leaves
// the error standing, so a test may ask for the code and then for the text of the same command.
int16_t LastError() {
  unsigned char text[256] = {0};
  void* p[] = {text};
  int32_t result = 0;
  ChartComponentEntry(13, p, nullptr, &result);
  return int16_t(result);
}

std::string LastErrorText() {
  unsigned char text[256] = {0};
  void* p[] = {text};
  int32_t result = 0;
  ChartComponentEntry(13, p, nullptr, &result);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

// The component's state is global, so each test starts it afresh and ends it again; no chart,
// selection or error passes from one test to the next.
class ChartCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    int32_t result = -1;
    ChartComponentEntry(-1, nullptr, nullptr, &result);
    // A fatal failure here keeps the test body from running, so no test works on a component that
    // did not start.
    ASSERT_EQ(result, 0);
    chart = Call().Run(10);
    ASSERT_GT(chart, 0);
  }
  void TearDown() override {
    int32_t result = 0;
    ChartComponentEntry(-2, nullptr, nullptr, &result);
  }
  // A column plot of three categories and two series; its object number.
  int32_t MakePlot(int32_t type = 2) {
    // The six values are split by series: 1, 2, 3 belong to "2025" and 4, 5, 6 to "2026", one for
    // each of the three categories.
    ChartArray c = Texts({"North", "South", "East"}), s = Texts({"2025", "2026"}), v = Reals({1, 2, 3, 4, 5, 6});
    return Call().L(chart).L(type).L(3).A(&c).A(&s).A(&v).Run(27);
  }
  int32_t chart = 0;
};

TEST_F(ChartCommands, APlotMadeFromArraysIsTheChartsFirstObject) {
  const int32_t plot = MakePlot();
  EXPECT_EQ(plot, 1);
  EXPECT_EQ(LastError(), 0);
  EXPECT_EQ(Call().L(chart).L(-1).L(1).Run(64), plot) << "64 gives the object at position 1 of every object";
  EXPECT_EQ(Call().L(chart).L(plot).Run(92), 2);
  // The reference points into the chart's own list of plots, so it holds only while no command
  // adds or removes a plot.
  const ChartPlot& p = FindChart(chart)->plots.front();
  ASSERT_EQ(p.values.size(), 2u);
  EXPECT_EQ(p.values[1], (std::vector<double>{4, 5, 6})) << "values run series after series";
  EXPECT_EQ(p.seriesNames[0], "2025");
  EXPECT_EQ(p.categories[2], "East");
}

TEST_F(ChartCommands, CreationChecksAnswerTheirCodesAndMakeNothing) {
  // Three categories and two series need 3 * 2 = 6 values; five is one short, while six lets the
  // other cases fail for their own reason alone.
  ChartArray c = Texts({"a", "b", "c"}), s = Texts({"x", "y"}), five = Reals({1, 2, 3, 4, 5}), six = Reals({1, 2, 3, 4, 5, 6});
  ChartArray none = Texts({}), textValues = Texts({"1", "2", "3", "4", "5", "6"});
  struct Case {
    const char* what;
    int32_t type, option;
    ChartArray *categories, *series, *values;
    int16_t error;
  } cases[] = {
      {"three categories, two series and five values", 2, 3, &c, &s, &five, 29},
      {"no categories", 2, 3, &none, &s, &six, 27},
      {"no series", 2, 3, &c, &none, &six, 29},
      {"a type the component has not", 9, 3, &c, &s, &six, 31},
      {"a creation option out of range", 2, 4, &c, &s, &six, 32},
      {"values of texts", 2, 3, &c, &s, &textValues, 35},
  };
  // The cases share one chart, so a plot left behind by a refused creation would also show in the
  // cases after it.
  for (const Case& k : cases) {
    EXPECT_EQ(Call().L(chart).L(k.type).L(k.option).A(k.categories).A(k.series).A(k.values).Run(27), 0) << k.what;
    EXPECT_EQ(LastError(), k.error) << k.what;
    EXPECT_TRUE(FindChart(chart)->plots.empty()) << k.what;
  }
}

// A 3-D column plot is made from the same arrays; it keeps its three dimensions (a 2-D type is
// refused, as a 3-D type is for a 2-D plot) and its options are its gap modes, percentages and
// tops-only flag.
TEST_F(ChartCommands, AThreeDColumnPlotIsMadeFromArraysAndKeepsItsDimensions) {
  const int32_t plot = MakePlot(100);
  ASSERT_GT(plot, 0);
  EXPECT_EQ(LastError(), 0);
  EXPECT_EQ(Call().L(chart).L(plot).Run(92), 100);
  ChartArray out = Reals({}, 16);
  Call().L(chart).L(plot).A(&out).Run(86);
  EXPECT_EQ(out.numbers, (std::vector<double>{1, 1, 75, 75, 0}));
  // Each option is judged by itself: 0 stays 0, 5 becomes 1, 120 leaves the old 75, 40 is taken
  // and 3 becomes 1. One refused number does not hold back the rest.
  ChartArray in = Reals({0, 5, 120, 40, 3});
  Call().L(chart).L(plot).A(&in).Run(87);
  Call().L(chart).L(plot).A(&out).Run(86);
  EXPECT_EQ(out.numbers, (std::vector<double>{0, 1, 75, 40, 1})) << "flags become 0 or 1, a percentage above 100 is refused";
  Call().L(chart).L(plot).L(2).Run(93);
  EXPECT_EQ(LastError(), 31) << "a 3-D plot takes no 2-D type";
  EXPECT_EQ(Call().L(chart).L(plot).Run(92), 100);
  // The second plot joins the first in the same chart, so each is addressed by its own object
  // number from here on.
  const int32_t flat = MakePlot(2);
  Call().L(chart).L(flat).L(100).Run(93);
  EXPECT_EQ(LastError(), 31) << "a 2-D plot takes no 3-D type";
  EXPECT_EQ(Call().L(chart).L(flat).Run(92), 2);
}

TEST_F(ChartCommands, TheOptionsArrayGoesOutAndComesBack) {
  const int32_t plot = MakePlot();
  ChartArray out = Reals({}, 16);
  Call().L(chart).L(plot).A(&out).Run(86);
  EXPECT_EQ(out.numbers, (std::vector<double>{0, 0, 0, 25})) << "horizontal, stacking, overlap, gap";
  ChartArray in = Reals({0, 2, 100, 50});
  Call().L(chart).L(plot).A(&in).Run(87);
  EXPECT_EQ(LastError(), 0);
  Call().L(chart).L(plot).A(&out).Run(86);
  EXPECT_EQ(out.numbers, (std::vector<double>{0, 2, 100, 50}));
  // Only the first option is sent, so 0 becomes 1 while the 2, 100 and 50 set before must survive.
  ChartArray shorter = Reals({1});
  Call().L(chart).L(plot).A(&shorter).Run(87);
  Call().L(chart).L(plot).A(&out).Run(86);
  EXPECT_EQ(out.numbers, (std::vector<double>{1, 2, 100, 50})) << "a shorter array changes only the first options";
  ChartArray texts = Texts({"1"});
  Call().L(chart).L(plot).A(&texts).Run(87);
  EXPECT_EQ(LastError(), 35);
}

TEST_F(ChartCommands, TypesScalesGridsLabelsAndSelection) {
  const int32_t plot = MakePlot();
  Call().L(chart).L(plot).L(4).Run(93);
  EXPECT_EQ(Call().L(chart).L(plot).Run(92), 4);
  // The plot stays an XY plot for the rest of the test: the refused 104 does not change it, and
  // the selected plot is recognised further down by its type 8.
  Call().L(chart).L(plot).L(80).Run(93);
  EXPECT_EQ(Call().L(chart).L(plot).Run(92), 8) << "80 is kept as an XY plot";
  Call().L(chart).L(plot).L(104).Run(93);
  EXPECT_EQ(LastError(), 31);

  // Four automatic flags come before four numbers, matched by position: flag 0 with -10 fixes the
  // minimum and flag 0 with 50 the maximum, while -32000 fills the places whose flag is -1.
  Call().L(chart).L(plot).L(0).L(0).L(-1).L(-1).R(-10).R(50).R(-32000).R(-32000).Run(41);
  EXPECT_EQ(LastError(), 0);
  const AxisScale& v = FindChart(chart)->plots.front().valueScale;
  EXPECT_FALSE(v.autoMinimum);
  EXPECT_EQ(v.axisMinimum, -10);
  EXPECT_EQ(v.axisMaximum, 50);
  // Only the third flag is 0 here, so the third number is the one in force, and a step of 0 is
  // refused.
  Call().L(chart).L(plot).L(-1).L(-1).L(0).L(-1).R(-32000).R(-32000).R(0).R(-32000).Run(41);
  EXPECT_EQ(LastError(), 34) << "a unit of 0";
  // Command 113 takes the same eight parameters as 41 but writes the horizontal scale.
  Call().L(chart).L(plot).L(0).L(0).L(-1).L(-1).R(1).R(9).R(-32000).R(-32000).Run(113);
  EXPECT_EQ(LastError(), 0) << "the horizontal scale of an XY plot";
  EXPECT_EQ(FindChart(chart)->plots.front().horizontalScale.axisMaximum, 9);

  // The parameters after the plot are the axis, the kind of line and whether it shows. Axis 2 and
  // kind 0 are taken; axis 3 and kind 2 are refused below, each with its own code.
  Call().L(chart).L(plot).L(2).L(0).L(1).Run(32);
  EXPECT_TRUE(FindChart(chart)->plots.front().grid[2][0]);
  Call().L(chart).L(plot).L(3).L(0).L(1).Run(32);
  EXPECT_EQ(LastError(), 47);
  Call().L(chart).L(plot).L(2).L(2).L(1).Run(32);
  EXPECT_EQ(LastError(), 48);

  // Series are counted from 1 in the command but from 0 in the record, so 2 renames
  // seriesNames[1].
  Call().L(chart).L(plot).L(2).T("Forecast").Run(95);
  EXPECT_EQ(FindChart(chart)->plots.front().seriesNames[1], "Forecast");

  Call().L(chart).L(0).Run(92);
  EXPECT_EQ(LastError(), 15) << "nothing selected";
  // Here -1 stands for the objects of the chart as a whole and the last parameter switches
  // selection on or off, so the only plot becomes the selected one.
  Call().L(chart).L(-1).L(1).Run(75);
  EXPECT_EQ(Call().L(chart).L(0).Run(92), 8) << "0 names the selected plot";
  Call().L(chart).L(-1).L(0).Run(75);
  // Scope 0 looks among selected objects only. The plot still exists, but with nothing selected
  // there is no object at position 1.
  EXPECT_EQ(Call().L(chart).L(0).L(1).Run(64), -32000);
  EXPECT_EQ(LastError(), 15);
}

TEST_F(ChartCommands, BadReferencesAnswerTheirCodesWithTexts) {
  const int32_t plot = MakePlot();
  struct Case {
    const char* what;
    int32_t chartReference, plotReference;
    int16_t error;
  } cases[] = {
      {"a chart that is not open", chart + 100, plot, 1},
      {"an object of no number", chart, 7, 12},
      {"a negative object other than -1", chart, -5, 11},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Call().L(k.chartReference).L(k.plotReference).Run(92), -32000) << k.what;
    EXPECT_EQ(LastError(), k.error) << k.what;
    EXPECT_FALSE(LastErrorText().empty()) << k.what;
  }
  // The loop has called command 13 several times since its last case, object -5, yet that case's
  // message is still there.
  EXPECT_EQ(LastErrorText(), "The object reference is not valid.") << "still the last command's error";
  // A command that succeeds resets the error, so a code read later never stems from an older
  // failure.
  Call().L(chart).L(plot).Run(92);
  EXPECT_EQ(LastError(), 0);
  EXPECT_EQ(LastErrorText(), "");
  Call().L(chart).L(4).L(1).Run(24);
  EXPECT_EQ(LastError(), 62) << "display option 4 cannot be set";
  // Clearing removes the objects but keeps the chart open, so the same reference can still be used
  // below.
  Call().L(chart).Run(4);
  EXPECT_TRUE(FindChart(chart)->plots.empty()) << "4 clears the chart";
  Call().L(chart).L(-1).Run(92);
  EXPECT_EQ(LastError(), 16) << "no objects";
}

TEST_F(ChartCommands, NothingRunsBeforeTheStartAndAHiddenChartIsDisposedOf) {
  // The block is a named variable because command 11 writes back through the parameter's address,
  // and longs[0] must still exist to be read.
  Call p;
  p.L(chart);
  p.Run(11);
  EXPECT_EQ(p.longs[0], 0) << "the reference is cleared";
  // The fixture's own copy of the number is untouched, so it can still be used to prove that the
  // chart is gone.
  EXPECT_EQ(FindChart(chart), nullptr);
  int32_t result = 0;
  // TearDown sends -2 once more after this, so ending a component that has already ended must stay
  // possible.
  ChartComponentEntry(-2, nullptr, nullptr, &result);
  EXPECT_EQ(Call().Run(10), -7777) << "a command after the end writes no result";
}

}  // namespace
