// The runtime explorer's activity drawings read by their pixels: the oscilloscope's curve stands at
// each sample's load over its baseline with the states in their colours below, the gauge lights its
// segment pairs up to the process's share with the peak above, and the peak falls back after ten
// refreshes; the process page feeds both in each open row with the row's own process.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/ActivityGauges.h"
#include "app/shell/tests/ExplorerTabs.h"
#include "toolbox/looks/VI_Manager.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "app/shell/tests/RuntimeExplorerFixture.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/views/HelpTip.h"

namespace {

class ActivityGauges : public RuntimeExplorerFixture {
 protected:
  // On its process page, which holds the drawings.
  ARuntimeExplorer* Opened() {
    OpenRuntimeExplorerWindow(true);
    ExplorerShown();
    ARuntimeExplorer* e = OpenExplorer();
    if (!e) return nullptr;
    TbPoint tab = TabPoint(e, kExplorerPageProcesses);
    TbPort* saved = TbGetPort();
    TbSetPort(&e->GetWindowRecord()->port);
    TbLocalToGlobal(&tab);
    TbSetPort(saved);
    DisplayInjectMouseDown(DisplayPoint{.v = tab.v, .h = tab.h});
    DisplayInjectMouseUp(DisplayPoint{.v = tab.v, .h = tab.h});
    Drive([e] { return e->Page() == kExplorerPageProcesses && DisplayPendingInputCount() == 0; });
    // The form's own drawing of the page done first: the tests draw the views over it.
    for (int i = 0; i < 10; ++i) RunSchedulerPass(true);
    return e;
  }
  // The first process's row opened: its oscilloscope and gauge show in its detail row.
  bool OpenFirstRow(ARuntimeExplorer* e) {
    if (!Drive([e] {
          e->Refresh();
          return !e->Processes().empty() && e->ProcessView() != nullptr;
        }))
      return false;
    if (!e->RowRecords()[0].expanded) e->ToggleProcessRow(0, 0);
    return e->DetailOscilloscope(0) && e->DetailOscilloscope(0)->IsVisible() && e->DetailGauge(0)->IsVisible();
  }
  // The pixel of the window at a point of its own, as r, g, b.
  static COLORREF Pixel(ARuntimeExplorer* e, int16_t h, int16_t v) {
    return GetPixel(TbGetPortHDCOf(&e->GetWindowRecord()->port), h, v) & 0xFFFFFF;
  }
  static COLORREF Of(const TbRGBColor& c) { return RGB(uint8_t(c.red >> 8), uint8_t(c.green >> 8), uint8_t(c.blue >> 8)); }
};

TEST_F(ActivityGauges, TheOscilloscopeDrawsTheLoadsAndStatesNewestAtTheRight) {
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(OpenFirstRow(e));
  TROscilloscope* scope = e->DetailOscilloscope(0);
  std::vector<int16_t> states(kActivityHistory + 1, 2);
  std::vector<int32_t> loads(kActivityHistory + 1, 0);
  // Newest first: index 10 busy and executing, 9 busy and paused, 8 and older idle and waiting.
  loads[10] = 40;
  loads[9] = 40;
  states[10] = 0;
  states[9] = 5;
  scope->SetSamples(states, loads, 10, 40, 0);
  e->DrawItems();
  const TbRect r = scope->GetBounds();
  const int16_t w = int16_t(r.right - r.left), h = int16_t(r.bottom - r.top);
  const int16_t baseline = int16_t(r.top + h - 13);
  const COLORREF curve = RGB(0, 200, 0);
  struct Case {
    const char* what;
    int16_t x, y;
    COLORREF colour;
  };
  const Case kCases[] = {
      {"the newest sample at its load's height", int16_t(r.left + w - 9), int16_t(baseline - TROscilloscope::HeightOfLoad(40)), curve},
      {"the sample before it at the same height", int16_t(r.left + w - 10), int16_t(baseline - TROscilloscope::HeightOfLoad(40)), curve},
      {"the step down to the idle samples", int16_t(r.left + w - 10), int16_t(baseline - 5), curve},
      {"an idle sample on the baseline", int16_t(r.left + w - 30), baseline, curve},
      {"the newest state", int16_t(r.left + w - 9), int16_t(r.top + h - 6), Of(ProcessStateColor(0))},
      {"the paused state before it", int16_t(r.left + w - 10), int16_t(r.top + h - 6), Of(ProcessStateColor(5))},
      {"an older waiting state", int16_t(r.left + w - 40), int16_t(r.top + h - 6), Of(ProcessStateColor(2))},
      {"the grid's horizontal line", int16_t(r.left + w / 2 + 1), int16_t(r.top + 6), RGB(0, 50, 0)},
      {"above the curve, between the grid lines", int16_t(r.left + w - 30), int16_t(r.top + 8), RGB(0, 0, 0)},
  };
  for (const Case& c : kCases) EXPECT_EQ(Pixel(e, c.x, c.y), c.colour) << c.what;
}

TEST_F(ActivityGauges, TheGaugeLightsItsShareAndItsPeakFallsBack) {
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(OpenFirstRow(e));
  TRLed* led = e->DetailGauge(0);
  const TbRect r = led->GetBounds();
  const int16_t h = int16_t(r.bottom - r.top), centre = int16_t(r.left + (r.right - r.left) / 2);
  // One busy process of 30 ticks a second: the full scale stays 60, half of it.
  led->SetValue(30, 30, 0);
  EXPECT_EQ(led->Percent(), 50);
  const int16_t pairs = led->Pairs();
  ASSERT_EQ(pairs, (h - 23) / 4 + 1);
  EXPECT_EQ(led->LitPairs(), pairs * 30 / 60);
  e->DrawItems();
  for (int16_t i = 0; i < pairs; ++i) {
    const int16_t y = int16_t(r.top + h - 20 - 4 * i);
    const COLORREF expected = i == led->PeakPair() ? RGB(255, 255, 0) : i <= led->LitPairs() ? RGB(0, 255, 0) : RGB(0, 100, 0);
    EXPECT_EQ(Pixel(e, int16_t(centre - 7), y), expected) << "left segment of pair " << i;
    EXPECT_EQ(Pixel(e, int16_t(centre + 7), y), expected) << "right segment of pair " << i;
    EXPECT_EQ(Pixel(e, centre, y), RGB(0, 0, 0)) << "the gap between the segments of pair " << i;
  }
  const int16_t peak = led->PeakPair();
  for (int i = 0; i < 9; ++i) led->SetValue(0, 0, 0);
  EXPECT_EQ(led->PeakPair(), peak) << "held for nine refreshes";
  led->SetValue(0, 0, 0);
  led->SetValue(0, 0, 0);
  EXPECT_EQ(led->PeakPair(), 0) << "then back at the current value";
  led->SetValue(500, 100, 0);
  EXPECT_EQ(led->Percent(), 100) << "clamped";
  EXPECT_EQ(led->LitPairs(), pairs - 1);
}

TEST_F(ActivityGauges, TheProcessPageFeedsAnOpenRowWithItsOwnProcess) {
  bool release = false;
  const int16_t spinning = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(Drive([&] {
    for (const ExplorerProcessRow& r : e->Processes())
      if (r.process == spinning) return true;
    return false;
  }));
  const auto row = std::find_if(e->Processes().begin(), e->Processes().end(),
                                [&](const ExplorerProcessRow& p) { return p.process == spinning; });
  ASSERT_NE(row, e->Processes().end());
  const int32_t index = int32_t(row - e->Processes().begin());
  e->ToggleProcessRow(index, 0);
  e->Refresh();
  e->DrawItems();
  ASSERT_NE(e->DetailOscilloscope(index), nullptr);
  EXPECT_EQ(e->DetailOscilloscope(index)->Process(), spinning);
  const TbRect r = e->DetailOscilloscope(index)->GetBounds();
  const int16_t w = int16_t(r.right - r.left), h = int16_t(r.bottom - r.top);
  // The refresh may have added rows: the process's row read again.
  EXPECT_EQ(Pixel(e, int16_t(r.left + w - 9), int16_t(r.top + h - 6)), Of(ProcessStateColor(e->Processes()[size_t(index)].state)))
      << "the newest sample is the process's state at the refresh";
  EXPECT_GE(e->DetailGauge(index)->Percent(), 0);
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(spinning); }));
}

// Each process row draws its opening mark, which turns down once the row is open, and the icon of
// the process's state in the state's colour: a paused process's red, an ended one's gray.
TEST_F(ActivityGauges, TheProcessRowsDrawTheirOpeningMarkAndTheirStatesIcon) {
  bool release = false, end = false;
  const int16_t paused = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  const int16_t ending = Spawn([&end](LanguageTask*) {
    while (!end) YieldToScheduler();
  });
  const int16_t chosen = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  auto rowOf = [&](int16_t process) {
    for (size_t i = 0; i < e->Processes().size(); ++i)
      if (e->Processes()[i].process == process) return int32_t(i);
    return -1;
  };
  ASSERT_TRUE(Drive([&] {
    e->Refresh();
    return rowOf(paused) >= 0 && rowOf(ending) >= 0 && rowOf(chosen) >= 0;
  }));
  PauseProcess(paused);
  end = true;
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(ending); }));
  e->SelectProcess(chosen);  // a chosen row is drawn inverted
  e->Refresh();
  e->DrawItems();
  const int16_t left = e->ProcessView()->GetBounds().left;
  // The icons' corners in a row; the point of each icon read, inside its disc or beside its mark.
  auto iconTop = [&](int32_t row) { return int16_t(e->ProcessView()->PointOfRow(row).v - 6); };
  const struct {
    int16_t process;
    int16_t state;
    COLORREF colour;
  } kCases[] = {{paused, 5, RGB(0xFF, 0, 0)}, {ending, kProcessStateNotAlive, RGB(0xC0, 0xC0, 0xC0)}};
  for (const auto& c : kCases) {
    const int32_t row = rowOf(c.process);
    EXPECT_EQ(e->Processes()[size_t(row)].state, c.state);
    EXPECT_EQ(StateIconOf(c.state), c.state < 0 ? kEndedStateIcon : kFirstStateIcon + c.state);
    EXPECT_EQ(Pixel(e, int16_t(left + kTriangleWidth - 6 + 3), int16_t(iconTop(row) + 5)), c.colour) << c.state;
  }
  const int32_t row = rowOf(paused);
  const TbPoint corner{.v = iconTop(row), .h = int16_t(left + 4)};
  EXPECT_EQ(Pixel(e, int16_t(corner.h + 4), int16_t(corner.v + 5)), RGB(0, 0, 0)) << "the closed mark points right";
  EXPECT_EQ(Pixel(e, int16_t(corner.h + 1), int16_t(corner.v + 3)), RGB(0xFF, 0xFF, 0xFF));
  e->ToggleProcessRow(row, 0);
  e->DrawItems();
  EXPECT_EQ(Pixel(e, int16_t(corner.h + 1), int16_t(corner.v + 3)), RGB(0, 0, 0)) << "the open mark points down";
  EXPECT_EQ(Pixel(e, int16_t(left + 8), int16_t(e->ProcessView()->DetailRect(row).top + 10)), RGB(0, 0, 0))
      << "the tree line runs down the open row's detail";
  ResumeProcess(paused);
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(paused) && !ProcessIsAlive(chosen); }));
}

// A press in the oscilloscope reads the sample under the mouse: a gray line there and a label with
// the process's state then, the state beyond the recorded samples past them; the drag follows the
// mouse and the release ends it.
TEST_F(ActivityGauges, ADragOverTheOscilloscopeReadsThePastStates) {
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  e->SetRefreshSpeed(0);
  ASSERT_TRUE(OpenFirstRow(e));
  TROscilloscope* scope = e->DetailOscilloscope(0);
  std::vector<int16_t> states(kActivityHistory + 1, 2);
  std::vector<int32_t> loads(kActivityHistory + 1, 0);
  states[10] = 0;
  states[9] = 5;
  const int16_t process = 1;
  e->Refresh();
  scope->SetSamples(states, loads, 10, 0, 0, 10, process);
  const TbRect r = scope->GetBounds();
  const int16_t w = int16_t(r.right - r.left), middle = int16_t((r.top + r.bottom) / 2);
  auto global = [&](int16_t h) {
    TbPoint p{.v = middle, .h = h};
    TbPort* saved = TbGetPort();
    TbSetPort(&e->GetWindowRecord()->port);
    TbLocalToGlobal(&p);
    TbSetPort(saved);
    return DisplayPoint{.v = p.v, .h = p.h};
  };
  // The mouse reads the sample 9 pixels to its left: at the right edge, the one before the newest.
  DisplayInjectMouseDown(global(int16_t(r.left + w - 1)));
  ASSERT_TRUE(Drive([&] { return scope->Dragger() != nullptr; }, 200));
  EXPECT_EQ(scope->Dragger()->SamplesBack(), 1);
  EXPECT_EQ(scope->Dragger()->Label(), ProcessStateText(5, process, nullptr, true)) << "paused before the newest";
  e->DrawItems();
  EXPECT_EQ(Pixel(e, int16_t(r.left + w - 10), int16_t(r.bottom - 20)), RGB(125, 125, 125)) << "the line at the sample";
  DisplayMoveMouse(global(int16_t(r.left + w - 2)));
  ASSERT_TRUE(Drive([&] { return scope->Dragger() && scope->Dragger()->SamplesBack() == 2; }, 200));
  EXPECT_EQ(scope->Dragger()->Label(), ProcessStateText(2, process, nullptr, true)) << "waiting before that";
  DisplayMoveMouse(global(int16_t(r.left + w - 40 + 9)));
  ASSERT_TRUE(Drive([&] { return scope->Dragger() && scope->Dragger()->SamplesBack() == 31; }, 200));
  EXPECT_EQ(scope->Dragger()->Label(), ProcessStateText(7, process, nullptr, true)) << "past the ten samples taken";
  DisplayMoveMouse(global(int16_t(r.right + 40)));
  for (int i = 0; i < 20; ++i) RunSchedulerPass(true);
  EXPECT_EQ(scope->Dragger()->SamplesBack(), 31) << "a move out of the range is ignored";
  DisplayInjectMouseUp(global(int16_t(r.right + 40)));
  EXPECT_TRUE(Drive([&] { return scope->Dragger() == nullptr; }, 200)) << "the release ends the drag";
}

// The mouse resting on the gauge brings its tip "CPU Usage" (at once, no other tip being shown);
// leaving the gauge hides it.
TEST_F(ActivityGauges, TheGaugesTipComesWithTheMouseAndGoesWhenItLeaves) {
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(OpenFirstRow(e));
  TRLed* led = e->DetailGauge(0);
  const TbRect r = led->GetBounds();
  auto global = [&](int16_t v, int16_t h) {
    TbPoint p{.v = v, .h = h};
    TbPort* saved = TbGetPort();
    TbSetPort(&e->GetWindowRecord()->port);
    TbLocalToGlobal(&p);
    TbSetPort(saved);
    return DisplayPoint{.v = p.v, .h = p.h};
  };
  DisplayMoveMouse(global(int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)));
  ASSERT_TRUE(Drive([&] { return HelpTipShown(); }, 300)) << "the tip over the gauge";
  const HelpTipState& tip = CurrentHelpTipState();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tip.text + 1), tip.text[0]), "CPU Usage");
  EXPECT_EQ(led->Tip(), TRLed::kTipShown);
  DisplayMoveMouse(global(int16_t(r.top - 30), int16_t(r.left - 60)));
  EXPECT_TRUE(Drive([&] { return !HelpTipShown() && led->Tip() == TRLed::kTipNone; }, 300)) << "gone with the mouse";
}

}  // namespace

namespace {

// Each page's tab clicked, the form draws the view its area holds into the window: the lists' lines
// show as dark text inside the area, which an area left to the form alone would not have.
TEST_F(ActivityGauges, EveryPageOfTheFormDrawsItsAreasView) {
  AddMethod(1, "short", {"a:=1", "b:=2"});
  ASSERT_GT(TheBreakManager().AddBreakpoint(AProcDesc(1, true), 1, true), 0);
  ASSERT_NE(TheBreakManager().AddCatchCommand(41), nullptr);
  // A process for the process page to list.
  bool release = false;
  const int16_t waiting = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  OpenRuntimeExplorerWindow(true);
  ASSERT_TRUE(ExplorerShown());
  ARuntimeExplorer* e = OpenExplorer();
  static const struct {
    int16_t page;
    const char* area;
  } kPages[] = {{kExplorerPageProcesses, "vZoneScript"},
                {kExplorerPageWatches, "xWatches"},
                {kExplorerPageBreakpoints, "xBreaks"},
                {kExplorerPageCatches, "xCatches"}};
  for (const auto& p : kPages) {
    SCOPED_TRACE(p.area);
    TbPoint tab = TabPoint(e, p.page);
    TbPort* saved = TbGetPort();
    TbSetPort(&e->GetWindowRecord()->port);
    TbLocalToGlobal(&tab);
    TbSetPort(saved);
    DisplayInjectMouseDown(DisplayPoint{.v = tab.v, .h = tab.h});
    DisplayInjectMouseUp(DisplayPoint{.v = tab.v, .h = tab.h});
    ASSERT_TRUE(Drive([&] { return e->Page() == p.page && DisplayPendingInputCount() == 0; }));
    for (int i = 0; i < 20; ++i) RunSchedulerPass(true);
    const TbRect r = e->Dialog()->ObjectRect(p.area);
    int32_t dark = 0;
    for (int16_t v = int16_t(r.top + 3); v < r.bottom - 3; ++v)
      for (int16_t h = int16_t(r.left + 3); h < r.right - 3; ++h) {
        const COLORREF c = Pixel(e, h, v);
        if (GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80) ++dark;
      }
    EXPECT_GT(dark, 40) << "the lines of the page's list";
  }
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(waiting); }));
}

}  // namespace
