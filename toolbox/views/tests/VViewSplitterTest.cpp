// The view splitter, the pane splitter and their multi split bar on the headless screen: splits made and
// undone by drags of the real window's events, the panes' sizes and limits, the frames around an unsplit
// view, the bars' hit test, locks and drawing, and the size changes spread over the unlocked columns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VMultiSplitBar.h"
#include "toolbox/views/VPaneSplitter.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VViewSplitter.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// A view over tall and wide content, scrolled by single pixels.
VScrolledView* Content(int32_t width = 2000, int32_t height = 2000) {
  auto* view = new VScrolledView(nullptr, nullptr);
  view->SetContentSize(width, height, true, 0);
  return view;
}

// A null frame answers {0, 0}. Returning a pair lets a test compare both directions at once or
// pick one.
std::pair<int32_t, int32_t> Origin(const VFrame* frame) {
  int32_t x = 0, y = 0;
  if (frame) frame->GetScrollOrigin(&x, &y);
  return {x, y};
}

class SplitterScreen : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(40, 60, 420, 340);
  }
  // Uses the frame's position at the moment of the call. Points worked out before a drag therefore
  // stay fixed on the screen even when the drag moves the frame. The vertical part is named first
  // because designated initializers must follow the order of declaration.
  DisplayPoint OnScreen(const VFrame* frame, int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    frame->GetScreenPosition(&sx, &sy);
    return {.v = int16_t(sy + y), .h = int16_t(sx + x)};
  }
  // A press at the point, the mouse through the path while the drag waits, then the release.
  void Drag(DisplayPoint at, std::vector<DisplayPoint> path, bool twice = false) {
    std::vector<std::function<void()>> steps;
    for (const DisplayPoint& point : path) steps.push_back([point] { DisplayMoveMouse(point); });
    steps.push_back([] { DisplayInjectMouseUp(DisplayGetMouse()); });
    ScriptedInput input(steps);
    if (twice) {
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
    }
    DisplayInjectMouseDown(at);
    Deliver();
  }
  // The painter is borrowed from the window and must be given back, or the next request could find
  // it taken. A failed assertion in here leaves this helper only, not the test that called it.
  void PaintNow() {
    VPainter* painter = window->GetPainter();
    ASSERT_NE(painter, nullptr);
    window->Paint(*painter);
    window->ReleasePainter();
  }
  // Takes coordinates relative to the frame. The mask keeps the three colour bytes, so black
  // compares equal to 0 whatever the top byte holds.
  COLORREF Pixel(const VFrame* frame, int32_t x, int32_t y) {
    return GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), frame->GetWindowX() + x, frame->GetWindowY() + y) &
           0xFFFFFFu;
  }
  // A splitter with both bars and split boxes over tall content.
  VViewSplitter* Splitter(int32_t width, int32_t height) {
    const VRect place(10, 10, width, height);
    auto* splitter = new VViewSplitter(window, true, true, true, true);
    splitter->SetPosition(place.GetLeft(), place.GetTop(), kRedrawNone);
    splitter->SetSize(width, height, kRedrawNone);
    splitter->SetScrolledView(Content(), true);
    return splitter;
  }
  VWindow* window = nullptr;
};

TEST_F(SplitterScreen, AStackedSplitMakesTwoPanesThatKeepTheirProportionsAndTheLowerGoesOn) {
  VViewSplitter* splitter = Splitter(300, 300);
  // The bar takes 5 of the 300 rows: 100 above it and 300 - 100 - 5 = 195 below.
  ASSERT_TRUE(splitter->Split(true, 100));
  ASSERT_TRUE(splitter->IsSplit());
  VViewSplitter* first = splitter->GetFirstPane();
  VViewSplitter* second = splitter->GetSecondPane();
  EXPECT_EQ(first->GetHeight(), 100);
  EXPECT_EQ(second->GetHeight(), 195);
  EXPECT_EQ(splitter->GetSplitBar()->GetY(), 100);
  EXPECT_EQ(Origin(second->GetScrolledView(false)).second, 100) << "the lower pane starts 100 pixels further down";
  // Without asking for the focused view, a split splitter answers with the view of its first pane.
  EXPECT_EQ(splitter->GetScrolledView(false), first->GetScrolledView(false));
  EXPECT_EQ(splitter->GetVerticalScrollBar(), nullptr) << "a split splitter keeps no bars of its own";
  EXPECT_NE(second->GetVerticalScrollBar(), nullptr);
  std::vector<VViewSplitter*> leaves;
  splitter->CollectLeafPanes(leaves);
  EXPECT_EQ(leaves, (std::vector<VViewSplitter*>{first, second}));
  EXPECT_TRUE(first->IsTopLeftPane());
  EXPECT_TRUE(second->IsBottomRightPane());
  EXPECT_FALSE(first->IsBottomLeftPane());
  // The upper pane gets its share of the 100 new rows, 100 x 100 / 300 = 33 rounded down. The bar
  // follows at 133 and the lower pane takes the rest, 400 - 138 = 262.
  splitter->SetSize(300, 400, kRedrawNone);
  EXPECT_EQ(first->GetHeight(), 133) << "100 + 100 x 100 / 300";
  EXPECT_EQ(second->GetY(), 138);
  EXPECT_EQ(second->GetHeight(), 262);
  // The bar: one face, its far end closed by a dark line.
  PaintNow();
  const VFrame* bar = splitter->GetSplitBar();
  EXPECT_EQ(Pixel(bar, bar->GetWidth() - 1, 2), 0u);
  EXPECT_EQ(Pixel(bar, 100, 2), Pixel(bar, 200, 2));
  EXPECT_NE(Pixel(bar, 100, 2), 0u);
}

TEST_F(SplitterScreen, SplitsAreRefusedWhereTheyDoNotFit) {
  struct Case {
    const char* why;
    bool stacked;
    int32_t position;
    int32_t minWidth, minHeight;
    bool done;
  };
  // Half of the splitter is 150, so a minimum of 200 leaves no room for two panes. A minimum of -1
  // sets no limit in that direction. In the fourth case the asked position 10 becomes 40 instead
  // of being refused.
  const Case kCases[] = {
      {"a minimum height above half the splitter", true, 100, -1, 200, false},
      {"a minimum width above half the splitter", false, 100, 200, -1, false},
      {"a negative position", true, -1, -1, -1, false},
      {"the minimum raises the position", true, 10, -1, 40, true},
      {"side by side", false, 120, -1, -1, true},
  };
  for (const Case& c : kCases) {
    VViewSplitter* splitter = Splitter(300, 300);
    splitter->SetMinimumPaneSizes(c.minWidth, c.minHeight);
    EXPECT_EQ(splitter->Split(c.stacked, c.position), c.done) << c.why;
    if (c.done) {
      const int32_t at = c.stacked ? splitter->GetSplitBar()->GetY() : splitter->GetSplitBar()->GetX();
      EXPECT_EQ(at, std::max(c.position, c.stacked ? c.minHeight : c.minWidth)) << c.why;
    }
    // Position 150 would fit in both cases that get here, so the refusal comes from the splitter
    // being split already.
    if (c.done) EXPECT_FALSE(splitter->Split(c.stacked, 150)) << c.why << ": split twice";
    delete splitter;
  }
}

TEST_F(SplitterScreen, TheSplitBoxDraggedSplitsAndTheBarDraggedToAnEdgeUnsplits) {
  VViewSplitter* splitter = Splitter(300, 300);
  const VFrame* box = splitter->GetVerticalSplitArea();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetCursorId(), 9011);
  EXPECT_EQ(splitter->GetVerticalScrollBar()->GetY(), VViewSplitter::kBarSize) << "the bar makes room for the box";
  // Four pixels are not a split.
  Drag(OnScreen(box, 3, 2), {OnScreen(box, 3, 4), OnScreen(box, 3, 6)});
  EXPECT_FALSE(splitter->IsSplit());
  // Travel of 122 - 2 = 120 puts the bar at 120.
  Drag(OnScreen(box, 3, 2), {OnScreen(box, 3, 60), OnScreen(box, 3, 122)});
  ASSERT_TRUE(splitter->IsSplit());
  EXPECT_TRUE(splitter->IsStacked());
  EXPECT_EQ(splitter->GetSplitBar()->GetY(), 120);
  // The bar moved by its drag, then dragged within 16 pixels of the top: the lower pane stays.
  const VFrame* bar = splitter->GetSplitBar();
  // Travel of 40 moves the bar from 120 to 160, and the upper pane grows with it.
  Drag(OnScreen(bar, 50, 2), {OnScreen(bar, 50, 30), OnScreen(bar, 50, 42)});
  EXPECT_EQ(splitter->GetSplitBar()->GetY(), 160);
  EXPECT_EQ(splitter->GetFirstPane()->GetHeight(), 160);
  // Read before the drag, because the comparison after it needs the place the lower pane showed
  // while the split still existed.
  const auto lowerOrigin = Origin(splitter->GetSecondPane()->GetScrolledView(false));
  // Travel of -152 would put the bar at 160 - 152 = 8, inside the 16 pixels at the top where the
  // split is given up.
  Drag(OnScreen(bar, 50, 2), {OnScreen(bar, 50, -60), OnScreen(bar, 50, -150)});
  EXPECT_FALSE(splitter->IsSplit()) << (splitter->IsSplit() ? splitter->GetSplitBar()->GetY() : -1);
  EXPECT_EQ(Origin(splitter->GetScrolledView(false)), lowerOrigin) << "the lower pane was kept";
  EXPECT_NE(splitter->GetVerticalScrollBar(), nullptr);
  EXPECT_NE(splitter->GetVerticalSplitArea(), nullptr) << "the box came back with the pane";
  // A double click on a bar unsplits too.
  ASSERT_TRUE(splitter->Split(false, 100));
  // The bar is fetched anew, since the one dragged above belonged to the split that is gone.
  const DisplayPoint at = OnScreen(splitter->GetSplitBar(), 2, 50);
  for (int click = 0; click < 2; ++click) {
    HostClockAdvance(50'000'000);  // three ticks apart: the second press is a double click
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
    // Each click is delivered before the clock moves on, so the two presses reach the bar as
    // separate events three ticks apart.
    Deliver();
  }
  EXPECT_FALSE(splitter->IsSplit());
}

TEST_F(SplitterScreen, TheFocusedViewIsFoundInThePanesAndMovesToTheKeptOneAtAnUnsplit) {
  VViewSplitter* splitter = Splitter(300, 300);
  splitter->GetScrolledView(false)->SetEnabled(true);
  ASSERT_TRUE(splitter->Split(true, 100));
  VScrolledView* upper = splitter->GetFirstPane()->GetScrolledView(false);
  VScrolledView* lower = splitter->GetSecondPane()->GetScrolledView(false);
  ASSERT_NE(upper, lower);
  // Asking for the focused view gives null when no pane has the focus, where asking with false
  // would still give the first pane's view.
  EXPECT_EQ(splitter->GetScrolledView(true), nullptr) << "nothing holds the focus";
  lower->SetEnabled(true);
  ASSERT_TRUE(lower->RequestFocus());
  EXPECT_EQ(splitter->GetScrolledView(true), lower);
  EXPECT_EQ(splitter->GetFirstPane()->GetScrolledView(true), lower) << "asked from a pane, the root answers";
  // False keeps the first pane. The focus was in the lower view, which goes away, so it has to
  // move to the view that stays.
  splitter->Unsplit(false);
  EXPECT_EQ(splitter->GetScrolledView(false), upper);
  EXPECT_EQ(window->GetFocusFrame(), upper) << "the focus went to the kept pane's view";
}

TEST_F(SplitterScreen, ABarSideBySideGoesWithinSixteenPixelsOfEitherEdge) {
  struct Case {
    int32_t delta;
    bool split;
    int32_t at;
  };
  // A 300-wide splitter split at 100: the bar may go to 16 and to 300 - 16 - 5.
  const Case kCases[] = {{-84, true, 16}, {-85, false, 0}, {178, true, 278}, {185, false, 0}, {20, true, 120}};
  for (const Case& c : kCases) {
    VViewSplitter* splitter = Splitter(300, 300);
    ASSERT_TRUE(splitter->Split(false, 100));
    splitter->DragSplitBarTo(c.delta);
    EXPECT_EQ(splitter->IsSplit(), c.split) << c.delta;
    if (c.split) EXPECT_EQ(splitter->GetSplitBar()->GetX(), c.at) << c.delta;
    delete splitter;
  }
}

TEST_F(SplitterScreen, ThePanesMinimumHoldsTheBarWhereItMoves) {
  VViewSplitter* splitter = Splitter(300, 300);
  splitter->SetMinimumPaneSizes(-1, 60);
  ASSERT_TRUE(splitter->Split(true, 100));
  // The bar would land at 10 but stops at 60. The next move would take it far outside and it stops
  // at 300 - 60 - 5 = 235, leaving 60 rows below. MoveSplitBar holds the bar at the limit and
  // keeps the split, where DragSplitBarTo can end it.
  splitter->MoveSplitBar(-90);
  EXPECT_EQ(splitter->GetFirstPane()->GetHeight(), 60);
  splitter->MoveSplitBar(500);
  EXPECT_EQ(splitter->GetSecondPane()->GetHeight(), 60);
}

// A frame of a given size, to stand around the view.
VFrame* Box(int32_t width, int32_t height) {
  const VRect place(0, 0, width, height);
  return new VFrame(nullptr, &place);
}

TEST_F(SplitterScreen, TheFramesAroundTheViewTakeTheirPlacesByTheCornerModes) {
  VViewSplitter* splitter = Splitter(300, 200);
  auto* header = new VScrolledView(nullptr, nullptr);
  header->SetSize(10, 20, kRedrawNone);
  splitter->SetTopHeader(header, false);
  splitter->SetLeftHeader(Box(40, 10), false);
  // The corner is made 1 x 1 so that its final size can only come from the layout: the left
  // header's width of 40 by the top header's height of 20. The view then starts where the two
  // headers end, at (40, 20).
  splitter->SetTopLeftCorner(Box(1, 1), true);
  const VFrame* corner = splitter->GetTopLeftCorner();
  VScrolledView* view = splitter->GetScrolledView(false);
  EXPECT_EQ(std::make_pair(corner->GetWidth(), corner->GetHeight()), std::make_pair(40, 20));
  EXPECT_EQ(std::make_pair(corner->GetX(), corner->GetY()), std::make_pair(0, 0));
  EXPECT_EQ(header->GetX(), 40);
  EXPECT_EQ(std::make_pair(view->GetX(), view->GetY()), std::make_pair(40, 20));
  EXPECT_EQ(header->GetWidth(), view->GetWidth()) << "the header spans the view";
  // The header follows the content along its axis only.
  splitter->ScrollBy(30, 50, kRedrawLater);
  EXPECT_EQ(Origin(header), std::make_pair(30, 0));
  EXPECT_EQ(Origin(splitter->GetLeftHeader()), std::make_pair(0, 0)) << "a plain frame stays put";
  // Mode 2: a square of the header's height while there is no left header.
  splitter->SetTopLeftCornerMode(2);
  // A hidden frame is parked at -1000 and not removed, so the same corner object can be laid out
  // again once the left header is gone.
  EXPECT_EQ(corner->GetX(), -1000) << "hidden beside a left header";
  splitter->SetLeftHeader(nullptr, true);
  EXPECT_EQ(std::make_pair(corner->GetWidth(), corner->GetHeight()), std::make_pair(20, 20));
  EXPECT_EQ(header->GetX(), 20) << "the header starts after the corner";
  // The bar corner box fills the square between the bars.
  splitter->SetBarCornerBox(Box(1, 1), true);
  const VFrame* square = splitter->GetBarCornerBox();
  const VScrollBar* vertical = splitter->GetVerticalScrollBar();
  const VScrollBar* horizontal = splitter->GetHorizontalScrollBar();
  // The square takes its column and width from the vertical bar and its row and height from the
  // horizontal one.
  EXPECT_EQ(square->GetX(), vertical->GetX());
  EXPECT_EQ(square->GetY(), horizontal->GetY());
  EXPECT_EQ(square->GetWidth(), vertical->GetWidth());
  EXPECT_EQ(square->GetHeight(), horizontal->GetHeight());
  // Setters on a split splitter change nothing.
  ASSERT_TRUE(splitter->Split(true, 80));
  VFrame* other = Box(5, 5);
  splitter->SetTopHeader(other, true);
  EXPECT_EQ(splitter->GetTopHeader(), nullptr);
  EXPECT_EQ(splitter->GetFirstPane()->GetTopHeader(), header) << "the first pane took the frames";
  // The split splitter did not take this frame, so the test still has to delete it.
  delete other;
}

TEST_F(SplitterScreen, AMinimumOfHalfTheHeightHidesTheVerticalSplitBox) {
  VViewSplitter* splitter = Splitter(300, 200);
  splitter->SetVerticalBarBox(Box(1, 12), false);
  // Exactly half of the 200 rows is enough to hide the split box, and 99 brings it back. The bar
  // starts at 12, the height of the bar box, and moves down by kBarSize when the split box stands
  // between them.
  splitter->SetMinimumPaneSizes(-1, 100);
  splitter->UpdateScrollBars(kRedrawLater);
  EXPECT_EQ(splitter->GetVerticalSplitArea()->GetX(), -1000);
  EXPECT_EQ(splitter->GetVerticalScrollBar()->GetY(), 12) << "right below the bar box";
  splitter->SetMinimumPaneSizes(-1, 99);
  splitter->UpdateScrollBars(kRedrawLater);
  EXPECT_EQ(splitter->GetVerticalSplitArea()->GetY(), 12);
  EXPECT_EQ(splitter->GetVerticalScrollBar()->GetY(), 12 + VViewSplitter::kBarSize);
}

// A pane splitter of columns (and rows) over plain views, as the grids build theirs.
class PaneSplitterScreen : public SplitterScreen {
 protected:
  VPaneSplitter* Panes(int32_t width, int32_t height) {
    auto* splitter = new VPaneSplitter(window, nullptr);
    splitter->SetPosition(10, 10, kRedrawNone);
    splitter->SetSize(width, height, kRedrawNone);
    // The pane gets its view, bars and split boxes before it is handed to the splitter. Panes made
    // by later splits are expected to have bars like it.
    auto* pane = new VSplittedPane(splitter);
    pane->SetScrolledView(Content(), false);
    pane->SetVerticalScrollBar(true, false);
    pane->SetHorizontalScrollBar(true, false);
    pane->SetVerticalSplittable(true, false);
    pane->SetHorizontalSplittable(true, false);
    splitter->SetFirstPane(pane, true);
    return splitter;
  }
  static std::vector<int32_t> Widths(const VPaneSplitter* splitter) {
    std::vector<int32_t> widths;
    // Columns are numbered from 1, so the count itself is the last valid number.
    for (int16_t c = 1; c <= splitter->GetPaneColumnCount(); ++c) widths.push_back(splitter->GetColumnWidth(c));
    return widths;
  }
};

TEST_F(PaneSplitterScreen, SizeChangesGoToTheUnlockedColumns) {
  struct Case {
    const char* why;
    std::vector<bool> locks;
    std::vector<int32_t> widths;
  };
  // The splitter grows by 100. With the first column locked the other two get 50 each. With none
  // locked the shares are 34, 33 and 33, the odd pixel going to the first column.
  const Case kCases[] = {
      {"the first locked", {true, false, false}, {100, 150, 150}},
      {"none locked", {false, false, false}, {134, 133, 133}},
      {"all locked: the last takes the change", {true, true, true}, {100, 100, 200}},
  };
  for (const Case& c : kCases) {
    // Three columns of 100 and two bars of 5 make exactly 310. The second split gives its position
    // from the left edge of column 2, not from that of the splitter.
    VPaneSplitter* splitter = Panes(310, 200);
    ASSERT_TRUE(splitter->SplitPane(false, 1, 100, false, false));
    ASSERT_TRUE(splitter->SplitPane(false, 2, 100, false, false));
    ASSERT_EQ(Widths(splitter), (std::vector<int32_t>{100, 100, 100}));
    // The table counts from 0 and the columns from 1.
    for (int16_t i = 0; i < 3; ++i) splitter->SetColumnLocked(int16_t(i + 1), c.locks[size_t(i)]);
    splitter->SetSize(410, 200, kRedrawNone);
    EXPECT_EQ(Widths(splitter), c.widths) << c.why;
    delete splitter;
  }
}

TEST_F(PaneSplitterScreen, BarsAreHitWithinTheirThicknessAndLockedOnesStayPut) {
  VPaneSplitter* splitter = Panes(300, 300);
  ASSERT_TRUE(splitter->SplitPane(true, 1, 100, false, false));
  VMultiSplitBar* bars = splitter->GetBars();
  struct Case {
    int32_t y;
    int32_t hit;
  };
  // RowBarAt answers with the bar's position, or 0 when there is none at the point. Rows 100 to
  // 105 count as the bar, both ends included.
  for (const Case& c : {Case{99, 0}, Case{100, 100}, Case{105, 100}, Case{106, 0}})
    EXPECT_EQ(bars->RowBarAt(VPoint(50, c.y)), c.hit) << c.y;
  // FindRowBar wants the exact position, so 101 finds nothing although a point there hits the bar.
  // Its answer for no bar is -1, not 0.
  EXPECT_EQ(bars->FindRowBar(101), -1);
  EXPECT_EQ(bars->GetCursorIdAt(VPoint(50, 102)), 9011);
  splitter->SetRowLocked(1, true);
  EXPECT_EQ(bars->GetCursorIdAt(VPoint(50, 102)), 0) << "a locked row's bar shows no resize cursor";
  Drag(OnScreen(splitter, 50, 102), {OnScreen(splitter, 50, 150), OnScreen(splitter, 50, 182)});
  EXPECT_EQ(bars->GetRowBarPosition(1), 100) << "and is not dragged";
  splitter->SetRowLocked(1, false);
  // The same drag as under the lock, now with an effect: travel of 80 takes the bar from 100 to
  // 180, and the lower pane starts 5 further down.
  Drag(OnScreen(splitter, 50, 102), {OnScreen(splitter, 50, 150), OnScreen(splitter, 50, 182)});
  EXPECT_EQ(bars->GetRowBarPosition(1), 180);
  EXPECT_EQ(splitter->FindPane(1, 1)->GetHeight(), 180);
  EXPECT_EQ(splitter->FindPane(1, 2)->GetY(), 185);
  // Dragged into the upper row's minimum, the bar goes and the rows merge.
  Drag(OnScreen(splitter, 50, 182), {OnScreen(splitter, 50, 100), OnScreen(splitter, 50, 10)});
  EXPECT_EQ(splitter->GetPaneRowCount(), 1);
  EXPECT_EQ(splitter->GetPanes().size(), 1u);
}

TEST_F(PaneSplitterScreen, BarsAreDrawnRaisedOrSolidByTheirThickness) {
  VPaneSplitter* splitter = Panes(300, 300);
  ASSERT_TRUE(splitter->SplitPane(false, 1, 100, false, false));
  PaintNow();
  // Column 102 is the middle of a bar 5 wide that starts at 100. At a thickness of 3 the middle is
  // column 101, which is why the later check reads there.
  const COLORREF raised = Pixel(splitter, 102, 150);
  EXPECT_NE(raised, 0u) << "a face";
  EXPECT_EQ(Pixel(splitter, 102, 299), 0u) << "closed at its far end";
  splitter->SetBarThickness(3);
  PaintNow();
  EXPECT_EQ(Pixel(splitter, 101, 150), 0u) << "a solid dark strip";
}

TEST_F(PaneSplitterScreen, AColumnScrollsTogetherAndARowTogether) {
  VPaneSplitter* splitter = Panes(300, 300);
  ASSERT_TRUE(splitter->SplitPane(true, 1, 100, false, false));
  // The column split runs through both rows and gives a grid of two by two. FindPane takes the
  // column first and then the row.
  ASSERT_TRUE(splitter->SplitPane(false, 1, 100, false, false));
  // Reads the origin afresh on each call, so values to compare with later must be stored before
  // scrolling.
  auto origin = [&](int16_t c, int16_t r) { return Origin(splitter->FindPane(c, r)->GetScrolledView(false)); };
  const auto lower = origin(1, 2), right = origin(2, 1);
  splitter->ScrollPanes(30, 0, 1, 1, kRedrawNow);
  EXPECT_EQ(origin(1, 2).first, origin(1, 1).first) << "the pane below follows horizontally";
  EXPECT_EQ(origin(1, 2).second, lower.second);
  EXPECT_EQ(origin(2, 1), right) << "the pane to the right stays";
  splitter->ScrollPanes(0, 40, 1, 1, kRedrawNow);
  EXPECT_EQ(origin(2, 1).second, origin(1, 1).second) << "the pane to the right follows vertically";
  // The pane that follows must move its own scroll bar too, or the bar would show a place its view
  // has left.
  EXPECT_EQ(splitter->FindPane(2, 1)->GetVerticalScrollBar()->GetValue(), origin(2, 1).second);
  // The bar above the last row removed: the row left shows what the last row showed.
  const auto last = origin(1, 2);
  splitter->RemoveBar(true, 2);
  EXPECT_EQ(splitter->GetPaneRowCount(), 1);
  EXPECT_EQ(origin(1, 1).second, last.second);
}

TEST_F(PaneSplitterScreen, ASplitBoxDraggedAddsAColumnAndWidthsAreSetThroughTheBars) {
  VPaneSplitter* splitter = Panes(300, 300);
  EXPECT_FALSE(splitter->SplitPane(false, 1, 0, false, false)) << "position 0";
  const VSplitArea* box = splitter->FindPane(1, 1)->GetHorizontalSplitArea();
  ASSERT_NE(box, nullptr);
  // Travel of 120 puts the bar at 120, and the new column gets 300 - 120 - 5 = 175.
  Drag(OnScreen(box, 2, 3), {OnScreen(box, 60, 3), OnScreen(box, 122, 3)});
  ASSERT_EQ(splitter->GetPaneColumnCount(), 2);
  EXPECT_EQ(splitter->GetBars()->GetColumnBarPosition(1), 120);
  EXPECT_EQ(Widths(splitter), (std::vector<int32_t>{120, 175}));
  EXPECT_EQ(splitter->FindPane(2, 1)->GetHorizontalScrollBar() != nullptr, true);
  // Nothing lies to the right of the last column, so the bar on its left moves to 300 - 100 - 5 =
  // 195 and the first column takes up the difference.
  splitter->SetColumnWidth(2, 100);
  EXPECT_EQ(Widths(splitter), (std::vector<int32_t>{195, 100})) << "the last column moves the bar before it";
  // The two columns share 295 pixels, so 400 cannot be met. The request is dropped as a whole and
  // not cut down to what fits.
  splitter->SetColumnWidth(1, 400);
  EXPECT_EQ(Widths(splitter), (std::vector<int32_t>{195, 100})) << "wider than both";
}

}  // namespace
