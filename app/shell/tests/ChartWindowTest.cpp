// The table chart window on the headless screen: a window of its own opens with the built-in
// chart's area, its chart made from the table's selection and drawn in its pixels; each further
// window is placed lower and to the right, on the screen; and the client's table chart command
// checks its fields, raising their runtime errors without opening anything. The window is opened
// here as the command hands it over, in the server program whose records the fixture holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/PluginLoading.h"
#include "app/shell/tests/ChartPeopleFixture.h"
#include "language/callback/PluginWindows.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/ChartComponentAccess.h"
#include "toolbox/system/ProgramKind.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/charts/ChartComponent.h"
#include "services/charts/ChartDrawing.h"
#include "services/charts/ChartWindows.h"
#include "services/charts/ChartsState.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/VSystem.h"

namespace {

class ChartWindow : public ChartPeopleFixture {
 protected:
  void TearDown() override {
    CloseAllPluginWindows();
    EndCharts();
    ResetPluginWindows();
    ShellCommandFixture::TearDown();
  }
  // The table chart window of the people's names and ages, every person selected, in a process
  // that looks at it (its windows go with it) and ends.
  void OpenPeopleChart(int32_t type, const std::function<void()>& look = [] {}) {
    RunInProcess([&](LanguageTask*) {
      SelectEveryRecord(kPeople);
      FinishSelectionChange(kPeople);
      const int32_t ages = (int32_t(kPeople) << 16) | kAge;
      Installed<ChartComponentServices>().openTableChartWindow(kPeople, type, kName, &ages, 1);
      look();
    });
  }
  // The lines run as the client runs them; the runtime error they left.
  int16_t RunOnClient(const std::vector<std::string>& lines) {
    SetProgramIsServer(false);
    const int16_t error = RunLines(lines, {}).error;
    SetProgramIsServer(true);
    return error;
  }
};

TEST_F(ChartWindow, TheTablesChartOpensInAWindowOfItsOwn) {
  int found = 0;
  OpenPeopleChart(1, [&] {
    ASSERT_EQ(PluginWindowCount(), 1);
    const PluginWindowEntry* entry = PluginWindowAt(1);
    ChartRecord* chart = FindChart(entry->areaData);
    ASSERT_NE(chart, nullptr) << "the window's area holds its chart";
    ASSERT_EQ(chart->plots.size(), 1u);
    EXPECT_EQ(chart->plots[0].type, kChartColumn);
    EXPECT_EQ(chart->plots[0].categories, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(chart->plots[0].values[0], (std::vector<double>{10, 20, 30}));
    // The columns are in the window's pixels.
    const TbRect r = chart->areaRect;
    ASSERT_GT(r.right - r.left, 100);
    const TbRGBColor c = ChartSeriesColor(0);
    const uint32_t column = (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | (c.blue >> 8);
    HWND window = TbGetWindowHWND(entry->window);
    for (int y = r.top; y < r.bottom; y += 4)
      for (int x = r.left; x < r.right; x += 4) found += DisplayGetWindowPixel(window, x, y) == column;
    if (const char* png = std::getenv("Q9_CHART_PNG")) DisplaySaveWindowPng(window, png);
  });
  EXPECT_GT(found, 20) << "the columns are drawn";
  OpenPeopleChart(4, [] {
    const PluginWindowEntry* last = PluginWindowAt(PluginWindowCount());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(FindChart(last->areaData)->plots.at(0).type, kChartLine) << "the language's type 4";
  });
}

TEST_F(ChartWindow, EachWindowIsPlacedBelowAndRightOfTheLastOnTheScreen) {
  TbRect screen{};
  VSystem::GetScreenBounds(&screen);
  const TbRect first = NextChartWindowBounds();
  OpenPeopleChart(1);
  const TbRect second = NextChartWindowBounds();
  EXPECT_GT(second.left, first.left) << "staggered";
  EXPECT_GT(second.top, first.top);
  for (int i = 0; i < 3; ++i) OpenPeopleChart(1);
  const TbRect later = NextChartWindowBounds();
  EXPECT_LE(later.right, screen.right) << "kept on the screen";
  EXPECT_LE(later.bottom, screen.bottom);
  EXPECT_GE(later.left, screen.left);
}

TEST_F(ChartWindow, TheCommandsChecksOpenNothing) {
  struct Case {
    const char* what;
    std::string line;
    int16_t error;
  } cases[] = {
      {"a text field as values", "%CHART TABLE FIELDS%([1];1;[1:1];[1:7])", 28},
      {"a chart type without values", "%CHART TABLE FIELDS%([1];1;[1:1])", 45},
      {"a Boolean field as categories", "%CHART TABLE FIELDS%([1];1;[1:8];[1:2])", 47},
      {"a field of another table", "%CHART TABLE FIELDS%([1];1;[1:1];[2:2])", 22},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(RunOnClient({k.line}), k.error) << k.what;
    EXPECT_EQ(PluginWindowCount(), 0) << k.what;
  }
}

}  // namespace
