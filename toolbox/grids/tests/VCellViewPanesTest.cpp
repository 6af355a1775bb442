// The cell view as a pane splitter on the headless screen: a split by dragging the split box, the strips
// placed by the panes' places, each pane scrolling on its own along the axis it does not share, the
// selection and the current cell shown in every pane, and a random run of splits, moves and scrolls after
// which the panes still tile the view, share their axes and hold their strips by place.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VMultiSplitBar.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/grids/tests/GridScreenPixels.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

using Strip = SplitterFrame;

// Gives a cell a colour that tells it from its neighbours: the red repeats after 5 columns and the
// green after 7 rows. Cell (4, 12) is RGB(160, 150, 200) and cell (4, 2) is RGB(160, 60, 200), so
// a pane scrolled to the wrong row shows up in a single pixel.
COLORREF CellColour(int32_t column, int32_t row) { return RGB(40 * (column % 5), 30 * (row % 7), 200); }

class ColouredCellView : public VCellView {
 public:
  using VCellView::VCellView;
  void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column, int32_t row,
                int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer) override {
    // The colour is laid down before the base class draws, so whatever the base draws for the cell
    // lies on top of it.
    painter.SetFillRGB(CellColour(column, row));
    painter.FillRectCoords(x, y, width, height);
    VCellView::DrawCell(painter, region, pane, column, row, x, y, width, height, layer);
  }
  // Hands the press on with the pane it came from, so the selection drag works in that pane; the
  // column and row are not needed here.
  void CellClicked(VCellScrolledView* pane, int32_t, int32_t, VClic& clic) override { StartSelectionDrag(pane, clic); }
};

// Holds a 340 by 240 view of 6 columns and 1000 rows. With cells of 80 by 20 the content is 480 by
// 20000, larger than the view along both axes, so there is room to scroll either way.
class VCellViewPanesTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(20, 40, 400, 300);
    const VRect place(0, 0, 340, 240);
    // With the three flags on, the view starts with its column header, column footer and row
    // header shown, which the strip checks rely on.
    view = new ColouredCellView(window, &place, 6, 1000, true, true, true);
    // The selection tests read inverted pixels, so the highlight has to be on; the outline test
    // turns it off again for itself.
    view->SetHighlightShown(true);
  }
  // Turns a point of a frame into a screen point. The vertical coordinate comes first in
  // DisplayPoint, and the frame's position is read at the time of the call, so a point taken
  // before a scroll or split does not follow the frame.
  DisplayPoint OnScreen(const VFrame* frame, int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    frame->GetScreenPosition(&sx, &sy);
    return {.v = int16_t(sy + y), .h = int16_t(sx + x)};
  }
  void PaintNow() { PaintWindowNow(window); }
  COLORREF CellPixel(VCellScrolledView* cells, int32_t column, int32_t row) {
    return CellPixelIn(window, *view, cells, column, row);
  }
  static std::pair<int32_t, int32_t> Origin(const VFrame* frame) {
    int32_t x = 0, y = 0;
    frame->GetScrollOrigin(&x, &y);
    return {x, y};
  }
  // Pane columns and rows count from 1, as in FindPane.
  VCellScrolledView* Cells(int16_t column, int16_t row) { return VCellView::CellsOf(view->FindPane(column, row)); }
  // A strip counts as absent both when the pane has no such frame and when the frame is there but
  // hidden. The pane itself must exist, since its pointer is used without a check.
  bool HasStrip(int16_t column, int16_t row, Strip strip) {
    const VFrame* frame = view->FindPane(column, row)->GetFrame(strip);
    return frame && frame->IsVisible();
  }
  // Splits into two pane rows by dragging the split box down by the distance: the new bar lies that far
  // below the pane's top.
  void DragSplitBoxBy(int32_t distance) {
    // The assertion below leaves this helper but not the calling test, which goes on; callers
    // therefore check the pane count themselves.
    const VSplitArea* box = view->FindPane(1, 1)->GetVerticalSplitArea();
    ASSERT_NE(box, nullptr);
    // The press lies 2 pixels inside the box and the path ends 2 pixels plus the distance below
    // its top, so the pointer travels exactly the distance. For 120 it goes from 2 through 62 to
    // 122, and the bar lands at 120.
    const DisplayPoint at = OnScreen(box, 2, 2);
    PressAndDragThrough(&task, at, {OnScreen(box, 2, 2 + distance / 2), OnScreen(box, 2, 2 + distance)});
  }
  // A split at a place of the view, cut from the pane line that holds it.
  bool SplitAt(bool columns, int32_t position) {
    // The lines searched are pane columns for a vertical cut and pane rows for a horizontal one.
    const int16_t lines = columns ? view->GetPaneColumnCount() : view->GetPaneRowCount();
    for (int16_t e = 1; e <= lines; ++e) {
      // One pane stands for its whole line: the panes of a pane column share their x and width,
      // those of a pane row their y and height.
      const VSplittedPane* pane = columns ? view->FindPane(e, 1) : view->FindPane(1, e);
      const int32_t start = columns ? pane->GetX() : pane->GetY();
      const int32_t extent = columns ? pane->GetWidth() : pane->GetHeight();
      // The range is half open, so a position on a bar belongs to no pane. SplitPane is told true
      // for a split into rows, hence the inverted flag, and takes the distance from the pane's own
      // start: for a pane starting at 126, position 200 becomes 74.
      if (position >= start && position < start + extent)
        return view->SplitPane(!columns, e, position - start, false, false);
    }
    // Reached for a position on a bar or past the last pane, for example row position 300 in a
    // view 240 high.
    return false;
  }
  // Bar n lies between pane lines n and n + 1, so valid numbers run from 1 to the number of lines
  // less one.
  int32_t BarAt(bool columns, int16_t bar) {
    return columns ? view->GetBars()->GetColumnBarPosition(bar) : view->GetBars()->GetRowBarPosition(bar);
  }
  // The bar dragged to the position, as the split bar's drag tells the splitter.
  void MoveBarTo(bool columns, int16_t bar, int32_t position) {
    // The message carries the bar's present position, not its number, so it has to be read just
    // before the move.
    const int32_t at = BarAt(columns, bar);
    // The sign tells the two kinds apart: a column bar's position goes in positive, a row bar's
    // negative.
    const int32_t signedAt = columns ? at : -at;
    // Packs the signed position into the high 16 bits and the signed distance into the low 16. A
    // column bar at 150 moved to 320 gives 0x009600AA; a row bar at 120 moved to 60 gives
    // 0xFF88FFC4. The mask keeps a negative distance from running over into the position, and the
    // unsigned shift avoids shifting a negative number.
    view->MoveBar(intptr_t((uint32_t(signedAt) << 16) | (uint32_t(position - at) & 0xFFFF)));
  }
  // Scrolls a pane row to an absolute place with calls that take distances: first far enough back
  // to be stopped at the top, then down by y. Whole rows are kept, so y should be a multiple of 20
  // to be met exactly.
  void ScrollRowTo(int16_t row, int32_t y) {
    view->ScrollPanes(0, -1000000, 1, row, kRedrawNone);
    view->ScrollPanes(0, y, 1, row, kRedrawNone);
  }
  VWindow* window = nullptr;
  VCellView* view = nullptr;
};

// Follows the split box through a whole round: dragged down by 120 it makes a second pane row, and
// the new bar dragged back to the top edge takes that row away again.
TEST_F(VCellViewPanesTest, DraggingTheSplitBoxSplitsIntoPaneRowsWithTheStripsInPlace) {
  DragSplitBoxBy(120);
  ASSERT_EQ(view->GetPaneRowCount(), 2);
  EXPECT_EQ(view->GetPaneColumnCount(), 1);
  EXPECT_EQ(BarAt(false, 1), 120);
  // The column header stays with the upper pane, the footer goes to the lower one, both keep a row header.
  EXPECT_TRUE(HasStrip(1, 1, SplitterFrame::kTopHeader));
  EXPECT_FALSE(HasStrip(1, 2, SplitterFrame::kTopHeader));
  EXPECT_FALSE(HasStrip(1, 1, SplitterFrame::kBottomHeader));
  EXPECT_TRUE(HasStrip(1, 2, SplitterFrame::kBottomHeader));
  EXPECT_TRUE(HasStrip(1, 1, SplitterFrame::kLeftHeader));
  EXPECT_TRUE(HasStrip(1, 2, SplitterFrame::kLeftHeader));
  // The view answers for the footer as a whole, so it still says yes although the upper pane has
  // given the footer up.
  EXPECT_TRUE(view->IsColumnFooterVisible());
  // Only the lower pane carries the horizontal bar; both carry a vertical one.
  EXPECT_FALSE(view->FindPane(1, 1)->IsHorizontalBarVisible());
  EXPECT_TRUE(view->FindPane(1, 2)->IsHorizontalBarVisible());
  EXPECT_TRUE(view->FindPane(1, 1)->IsVerticalBarVisible());
  // The bar takes its own thickness between the panes, so the lower pane begins below 120 and not
  // at it.
  EXPECT_EQ(view->FindPane(1, 2)->GetY(), 120 + view->GetBarThickness());
  EXPECT_GT(Origin(Cells(1, 2)).second, 0) << "the lower pane goes on where the upper one ends";
  PaintNow();
  // Row 122 of the view is 2 pixels below the bar's top at 120; x 100 and 200 are both well inside
  // the bar, while 338 is almost at the view's right edge of 340.
  const COLORREF face = WindowPixel(window, view->GetWindowX() + 100, view->GetWindowY() + 122);
  EXPECT_EQ(WindowPixel(window, view->GetWindowX() + 200, view->GetWindowY() + 122), face) << "the bar is one face";
  EXPECT_EQ(WindowPixel(window, view->GetWindowX() + 338, view->GetWindowY() + 122), 0u) << "its far end closed";
  // Dragging the bar to the top edge removes the lower pane again.
  const DisplayPoint bar = OnScreen(view, 100, 122);
  PressAndDragThrough(&task, bar, {OnScreen(view, 100, 60), OnScreen(view, 100, 4)});
  EXPECT_EQ(view->GetPaneRowCount(), 1);
  // With one row left, the upper pane is also the last one and gets the footer back.
  EXPECT_TRUE(HasStrip(1, 1, SplitterFrame::kBottomHeader));
  EXPECT_TRUE(HasStrip(1, 1, SplitterFrame::kTopHeader));
}

// Checks which axis two stacked panes share: the vertical position is each pane's own, the
// horizontal one is common, and the strips follow the axis they run along.
TEST_F(VCellViewPanesTest, EachPaneScrollsOnItsOwnAlongTheAxisItDoesNotShare) {
  ASSERT_TRUE(SplitAt(false, 120));
  // A fresh split leaves the lower pane where the upper one ends, so it is brought to the top
  // first to make the expected positions exact.
  ScrollRowTo(2, 0);
  // Ten pixels short of a whole row: the distance of 190 ends at 200.
  view->ScrollPanes(0, 190, 1, 2, kRedrawNone);
  EXPECT_EQ(Origin(Cells(1, 2)), std::make_pair(0, 200)) << "whole rows of 20";
  EXPECT_EQ(Origin(Cells(1, 1)), std::make_pair(0, 0));
  EXPECT_EQ(Origin(view->FindPane(1, 2)->GetFrame(SplitterFrame::kLeftHeader)).second, 200);
  EXPECT_EQ(Origin(view->FindPane(1, 1)->GetFrame(SplitterFrame::kLeftHeader)).second, 0);
  // A horizontal scroll of the lower pane moves the upper one and its column header with it.
  view->ScrollPanes(100, 0, 1, 2, kRedrawNone);
  // Columns are kept whole too: 100 becomes 160, two columns of 80, while the vertical position
  // stays at 200.
  EXPECT_EQ(Origin(Cells(1, 2)), std::make_pair(160, 200));
  EXPECT_EQ(Origin(Cells(1, 1)), std::make_pair(160, 0));
  // Both strips scroll although the upper pane holds the header and the lower one the footer.
  EXPECT_EQ(Origin(view->FindPane(1, 1)->GetFrame(SplitterFrame::kTopHeader)).first, 160);
  EXPECT_EQ(Origin(view->FindPane(1, 2)->GetFrame(SplitterFrame::kBottomHeader)).first, 160);
  PaintNow();
  // At x origin 160 column 4, which starts at 240, is the second column shown. Rows 2 and 12 each
  // lie 20 below their pane's top, so the same spot in the two panes must show different colours.
  EXPECT_EQ(CellPixel(Cells(1, 1), 4, 2), CellColour(4, 2));
  EXPECT_EQ(CellPixel(Cells(1, 2), 4, 12), CellColour(4, 12));
  // A wheel turn over the upper pane, delivered by the window's event loop, scrolls it alone.
  DisplayInjectWheel(OnScreen(Cells(1, 1), 30, 30), -1, 0);
  // The turn is only queued until the event loop runs here; without this the positions would still
  // be the old ones.
  Deliver();
  // One notch moves three rows of 20.
  EXPECT_EQ(Origin(Cells(1, 1)).second, 60);
  EXPECT_EQ(Origin(Cells(1, 2)).second, 200);
}

// Covers the link between panes and selection: the selection belongs to the view and shows in both
// panes, while the click decides which pane is the current one and scrolls on GoToCell.
TEST_F(VCellViewPanesTest, TheSelectionAndTheCurrentCellShowInEveryPane) {
  view->SetSelectionMode(8);
  // As the checks below show, column 2 is selected at rows 3 and 12 but not at row 13, which fits
  // ten rows counted from row 3.
  view->SelectCells(2, 1, 3, 10, 0, 2, 3, false);
  ASSERT_TRUE(SplitAt(false, 100));
  // At 160 the lower pane begins with row 9, so rows 12 and 13, the last selected one and the one
  // after it, are both in sight.
  ScrollRowTo(2, 160);
  PaintNow();
  // A selected cell has all 24 colour bits flipped, which is what the exclusive-or with white
  // computes.
  EXPECT_EQ(CellPixel(Cells(1, 1), 2, 3), CellColour(2, 3) ^ 0xFFFFFFu);
  EXPECT_EQ(CellPixel(Cells(1, 2), 2, 12), CellColour(2, 12) ^ 0xFFFFFFu);
  EXPECT_EQ(CellPixel(Cells(1, 2), 2, 13), CellColour(2, 13));
  // A click in the lower pane makes it current and the change is inverted in both panes.
  int32_t sx = 0, sy = 0;
  Cells(1, 2)->GetScreenPosition(&sx, &sy);
  // Four whole rows below row 9 gives row 13; the extra 10 pixels aim well inside the cell. The
  // column needs no correction, as the panes are not scrolled sideways.
  Click(int16_t(sx + view->GetColumnLeft(4, true) + 10), int16_t(sy + 4 * 20 + 10));  // row 13 on screen
  int32_t column = 0, row = 0;
  view->GetCurrentCell(&column, &row);
  EXPECT_EQ(column, 4);
  EXPECT_EQ(row, 13);
  EXPECT_EQ(view->GetActivePane(), view->FindPane(1, 2));
  EXPECT_TRUE(view->IsCellSelected(4, 13));
  // A plain click replaces the old selection instead of adding to it.
  EXPECT_FALSE(view->IsCellSelected(2, 3));
  // PaintNow is not called again after the click, so the old cells must have lost their inversion
  // in both panes through the click's own handling.
  EXPECT_EQ(CellPixel(Cells(1, 1), 2, 3), CellColour(2, 3));
  EXPECT_EQ(CellPixel(Cells(1, 2), 2, 12), CellColour(2, 12));
  EXPECT_EQ(CellPixel(Cells(1, 2), 4, 13), CellColour(4, 13) ^ 0xFFFFFFu);
  // Going to a cell scrolls the current pane only.
  view->GoToCell(1, 40, true, true);
  // Row 40 starts at 780, out of sight in both panes, yet the upper one stays at the top because
  // the click made the lower one current.
  EXPECT_EQ(Origin(Cells(1, 1)).second, 0);
  EXPECT_GT(Origin(Cells(1, 2)).second, 160);
}

// Switches the two split boxes through all four combinations and then checks their geometry.
TEST_F(VCellViewPanesTest, SplitBoxesShowAsAsked) {
  VSplittedPane* pane = view->FindPane(1, 1);
  // The last combination is both on, and the position checks after the loops depend on that.
  for (const bool vertical : {false, true})
    for (const bool horizontal : {false, true}) {
      view->SetRowVerticalSplittable(1, vertical, true);
      view->SetColumnHorizontalSplittable(1, horizontal, true);
      EXPECT_EQ(pane->GetVerticalSplitArea() != nullptr, vertical) << vertical << horizontal;
      EXPECT_EQ(pane->GetHorizontalSplitArea() != nullptr, horizontal) << vertical << horizontal;
    }
  // A box sits where its bar starts and the bar makes room for it.
  const VSplitArea* box = pane->GetVerticalSplitArea();
  EXPECT_EQ(box->GetY(), 0);
  EXPECT_EQ(box->GetHeight(), VViewSplitter::kBarSize);
  // The bar starts exactly where the box of kBarSize ends, so the two neither overlap nor leave a
  // gap.
  EXPECT_EQ(pane->GetVerticalScrollBar()->GetY(), VViewSplitter::kBarSize);
  EXPECT_EQ(pane->GetHorizontalSplitArea()->GetX(), 0);
  EXPECT_EQ(pane->GetHorizontalScrollBar()->GetX(), VViewSplitter::kBarSize);
}

// Refused splits come first, while there is still one pane; then the view is cut into four panes
// for the checks on strips and on removing a pane column.
TEST_F(VCellViewPanesTest, SplitsKeepThePaneMarginsAndStripsAreMadeOnce) {
  EXPECT_FALSE(view->SplitPane(true, 1, 0, false, false)) << "at the pane's edge";
  EXPECT_FALSE(view->SplitPane(true, 1, 300, false, false)) << "beyond the pane";
  DragSplitBoxBy(30);
  EXPECT_EQ(view->GetPaneRowCount(), 1) << "a drag into the header and the minimum";
  // In a view 240 high this would leave less than 10 pixels for the lower pane.
  DragSplitBoxBy(230);
  EXPECT_EQ(view->GetPaneRowCount(), 1) << "a drag into the bar and the minimum";
  ASSERT_TRUE(SplitAt(true, 150));
  ASSERT_TRUE(SplitAt(false, 100));
  // The second split cuts through both pane columns, so two lines each way give four panes and not
  // three.
  EXPECT_EQ(view->GetPanes().size(), 4u);
  // Kept to compare identity: showing a header that is already shown must leave the same frame in
  // place. The pointer is not used after the header has been hidden.
  VFrame* header = view->FindPane(2, 1)->GetFrame(SplitterFrame::kTopHeader);
  view->ShowColumnHeader(true, false);
  EXPECT_EQ(view->FindPane(2, 1)->GetFrame(SplitterFrame::kTopHeader), header);
  view->ShowColumnHeader(false, false);
  EXPECT_FALSE(HasStrip(1, 1, SplitterFrame::kTopHeader));
  view->ShowColumnHeader(true, true);
  EXPECT_TRUE(HasStrip(2, 1, SplitterFrame::kTopHeader));
  // Showing the header again puts it in the first pane row only; the lower panes do not gain one.
  EXPECT_FALSE(HasStrip(2, 2, SplitterFrame::kTopHeader));
  EXPECT_TRUE(HasStrip(2, 2, SplitterFrame::kBottomHeader));
  EXPECT_FALSE(HasStrip(2, 1, SplitterFrame::kLeftHeader));
  EXPECT_EQ(view->FirstVisibleColumn(3), 0) << "no third pane column";
  // This is "at or after" in effect: if the upper pane ends with row 5, the lower may begin with
  // row 5 or later, since a row cut off by the bar may be repeated.
  EXPECT_GT(view->FirstVisibleRow(2), view->LastVisibleRow(1) - 1) << "the lower row goes on after the upper";
  // A bar moved within a margin of its neighbour's edge goes, with the panes after it.
  MoveBarTo(true, 1, 320);
  // Moving the bar from 150 to 320 leaves less than 20 of the 340 pixels for the second column, so
  // both its panes go and four become two.
  EXPECT_EQ(view->GetPaneColumnCount(), 1);
  EXPECT_EQ(view->GetPanes().size(), 2u);
}

TEST_F(VCellViewPanesTest, RandomSplitsMovesAndScrollsKeepThePaneGridWhole) {
  // The fixed seed makes a build repeat the same run, so the step number in a failure message
  // leads back to the same state.
  std::mt19937 random(40);
  for (int step = 0; step < 300; ++step) {
    // 0 asks for a split and 1 for a bar move; 2 and 3 scroll, and so does 1 while the chosen axis
    // has no bar.
    const int what = int(random() % 4);
    const bool columns = random() % 2;
    const int16_t lines = columns ? view->GetPaneColumnCount() : view->GetPaneRowCount();
    if (what == 0) {
      // Many of these are refused, being on a bar, too near an edge, or beyond the 240 pixels of
      // height. The result is ignored because a refused split must leave the grid whole as well.
      SplitAt(columns, int32_t(random() % 340));
    } else if (what == 1 && lines > 1) {
      // With three lines this picks bar 1 or 2. The test for more than one line also keeps the
      // remainder from dividing by zero.
      MoveBarTo(columns, int16_t(1 + random() % (lines - 1)), int32_t(random() % 340));
    } else {
      const int16_t c = int16_t(1 + random() % view->GetPaneColumnCount());
      const int16_t r = int16_t(1 + random() % view->GetPaneRowCount());
      // Distances run from -200 to 199 across and from -400 to 399 down, so scrolls also push
      // against the start of the content.
      view->ScrollPanes(int32_t(random() % 400) - 200, int32_t(random() % 800) - 400, c, r, kRedrawNone);
    }
    // Read again, since the step may have added lines or removed several at once.
    const int16_t pc = view->GetPaneColumnCount(), pr = view->GetPaneRowCount();
    ASSERT_EQ(view->GetPanes().size(), size_t(pc) * size_t(pr));
    for (int16_t r = 1; r <= pr; ++r)
      for (int16_t c = 1; c <= pc; ++c) {
        VSplittedPane* pane = view->FindPane(c, r);
        // A removed line must leave the remaining panes numbered without a gap, so each pane's own
        // place is compared with the place it was found at.
        ASSERT_EQ(pane->GetPaneColumn(), c);
        ASSERT_EQ(pane->GetPaneRow(), r);
        // The panes tile the view between the bars.
        const int32_t t = view->GetBarThickness();
        // A pane starts after the bar before it and ends at the bar behind it, or at the view's
        // edge. With one column bar at 150 and thickness t, the panes take 0 to 150 and 150 + t to
        // 340.
        const int32_t left = c == 1 ? 0 : BarAt(true, int16_t(c - 1)) + t;
        const int32_t top = r == 1 ? 0 : BarAt(false, int16_t(r - 1)) + t;
        const int32_t right = c == pc ? view->GetWidth() : BarAt(true, c);
        const int32_t bottom = r == pr ? view->GetHeight() : BarAt(false, r);
        ASSERT_EQ(pane->GetX(), left) << "step " << step;
        ASSERT_EQ(pane->GetY(), top) << "step " << step;
        ASSERT_EQ(pane->GetWidth(), right - left) << "step " << step;
        ASSERT_EQ(pane->GetHeight(), bottom - top) << "step " << step;
        // Shared axes agree; strips sit by place and follow their pane.
        const auto origin = Origin(Cells(c, r));
        // The first pane of the column or row serves as the reference; if every pane agrees with
        // it, they agree with one another.
        ASSERT_EQ(origin.first, Origin(Cells(c, 1)).first) << "step " << step;
        ASSERT_EQ(origin.second, Origin(Cells(1, r)).second) << "step " << step;
        ASSERT_EQ(HasStrip(c, r, SplitterFrame::kTopHeader), r == 1) << "step " << step;
        ASSERT_EQ(HasStrip(c, r, SplitterFrame::kLeftHeader), c == 1) << "step " << step;
        ASSERT_EQ(HasStrip(c, r, SplitterFrame::kBottomHeader), r == pr) << "step " << step;
        // The frame is only looked at where the check above has just found the strip, so the
        // pointer is there to use.
        if (r == 1) ASSERT_EQ(Origin(pane->GetFrame(SplitterFrame::kTopHeader)).first, origin.first);
        if (c == 1) ASSERT_EQ(Origin(pane->GetFrame(SplitterFrame::kLeftHeader)).second, origin.second);
        ASSERT_EQ(origin.second % 20, 0) << "not a whole row";
      }
  }
}


// The window's pending update covers the point (window coordinates).
bool Pending(VWindow* window, int32_t x, int32_t y) {
  // The region belongs to this function, which gets a copy of the update area in it and disposes
  // of it before returning.
  TbRegion* update = TbNewRgn();
  TbGetWindowUpdateRgn(window->GetMacWindow(), update);
  // A QuickDraw point holds the vertical coordinate first, so y goes in before x.
  const bool inside = TbPtInRgn(TbPoint{int16_t(y), int16_t(x)}, update);
  TbDisposeRgn(update);
  return inside;
}

// Empties the window's pending update by validating a rectangle far larger than the window, though
// still within 16-bit coordinates. Without it an earlier invalidation would pass for the one under
// test.
void ForgetUpdates(VWindow* window) {
  TbRegion* all = TbNewRgn();
  TbSetRectRgn(all, -30000, -30000, 30000, 30000);
  TbValidWindowRgn(window->GetMacWindow(), all);
  TbDisposeRgn(all);
}

// First checks the bounds of a column and a row in content coordinates, then which pane's pixels
// become pending for each way of invalidating.
TEST_F(VCellViewPanesTest, StripsAndCellsAreInvalidatedInTheCurrentPaneOnlyOrInEvery) {
  ASSERT_TRUE(SplitAt(false, 120));
  ScrollRowTo(2, 0);
  VRect strip;
  view->GetColumnStripBounds(2, strip);
  EXPECT_EQ(strip.GetLeft(), 80);
  EXPECT_EQ(strip.GetTop(), 0);
  EXPECT_EQ(strip.GetWidth(), 80);
  // The bounds cover the whole content, all 1000 rows, and not just the part a pane shows.
  EXPECT_EQ(strip.GetHeight(), 1000 * 20);
  view->GetRowStripBounds(3, strip);
  EXPECT_EQ(strip.GetLeft(), 0);
  EXPECT_EQ(strip.GetTop(), 40);
  EXPECT_EQ(strip.GetWidth(), 6 * 80);
  EXPECT_EQ(strip.GetHeight(), 20);

  // The middle of cell (2, 3) in each pane's cells, in the window.
  auto at = [&](int16_t paneRow, int32_t column, int32_t row) {
    // Content coordinates become window coordinates by adding the pane's place and taking off its
    // scroll origin; 40 and 10 are half a cell.
    VCellScrolledView* cells = Cells(1, paneRow);
    const auto [ox, oy] = Origin(cells);
    return std::make_pair(cells->GetWindowX() + view->GetColumnLeft(column, true) - ox + 40,
                          cells->GetWindowY() + view->GetRowTop(row, true) - oy + 10);
  };
  // Makes the lower pane the current one, so a case with the flag true must leave the upper pane
  // untouched.
  view->SetActivePane(view->FindPane(1, 2));
  // Sets the current cell that the last case invalidates without naming it.
  view->SelectCell(2, 3, 0, 2, 3, false);
  struct Case {
    const char* what;
    std::function<void()> invalidate;
    int32_t column, row;
    bool inUpper, inLower;
  };
  const Case kCases[] = {
      {"cell, current pane", [&] { view->InvalidateCell(2, 3, true, kRedrawLater); }, 2, 3, false, true},
      {"cell, every pane", [&] { view->InvalidateCell(2, 3, false, kRedrawLater); }, 2, 3, true, true},
      {"column, current pane", [&] { view->InvalidateColumn(4, true, kRedrawLater); }, 4, 2, false, true},
      {"row, every pane", [&] { view->InvalidateRow(1, false, kRedrawLater); }, 3, 1, true, true},
      {"row, current pane", [&] { view->InvalidateRow(1, true, kRedrawLater); }, 3, 1, false, true},
      {"current cell, current pane", [&] { view->InvalidateCurrentCell(true, kRedrawLater); }, 2, 3, false, true},
  };
  for (const Case& c : kCases) {
    // Comes before every case, so that what is pending afterwards stems from that case alone.
    ForgetUpdates(window);
    c.invalidate();
    const auto upper = at(1, c.column, c.row), lower = at(2, c.column, c.row);
    EXPECT_EQ(Pending(window, upper.first, upper.second), c.inUpper) << c.what << ": upper pane";
    EXPECT_EQ(Pending(window, lower.first, lower.second), c.inLower) << c.what << ": lower pane";
    // Picks a cell outside both the row and the column of the target: (1, 5) for (2, 3), (1, 4)
    // for (4, 2) and (1, 4) for (3, 1). It must stay valid even when a whole line was invalidated.
    const auto beside = at(2, c.column == 1 ? 3 : 1, c.row == 1 ? 4 : c.row + 2);
    EXPECT_FALSE(Pending(window, beside.first, beside.second)) << c.what << ": a cell beside";
  }
}

// Separates two questions: whether a strip can be seen now, which hiding the view changes, and
// whether the strip is switched on, which it does not.
TEST_F(VCellViewPanesTest, TheStripsShownFlagsAnswerBesideTheirVisibility) {
  EXPECT_TRUE(view->IsColumnHeaderVisible());
  EXPECT_TRUE(view->ColumnHeaderShownFlag());
  EXPECT_TRUE(view->RowHeaderShownFlag());
  EXPECT_TRUE(view->ColumnFooterShownFlag());
  view->SetVisible(false);
  EXPECT_FALSE(view->IsColumnHeaderVisible()) << "the view is hidden";
  EXPECT_TRUE(view->ColumnHeaderShownFlag()) << "the strip itself is still shown";
  view->SetVisible(true);
  view->ShowColumnHeader(false, false);
  view->ShowColumnFooter(false);
  EXPECT_FALSE(view->IsColumnHeaderVisible());
  EXPECT_FALSE(view->ColumnHeaderShownFlag());
  EXPECT_FALSE(view->ColumnFooterShownFlag());
  EXPECT_TRUE(view->RowHeaderShownFlag());
}

// Scroll bar values count from the first scrollable column: the value is the scroll origin less
// the width of the columns before it.
TEST_F(VCellViewPanesTest, ColumnsBeforeTheFirstScrollableOneAreLeftOutOfTheScrollValues) {
  VCellScrolledView* cells = Cells(1, 1);
  int32_t value = 0, maximum = 0, page = 0;
  cells->GetHorizontalScrollInfo(&value, &maximum, &page);
  const int32_t allMaximum = maximum;
  cells->SetFirstScrollableColumn(3);
  cells->GetHorizontalScrollInfo(&value, &maximum, &page);
  // Columns 1 and 2 take 160 pixels, and the origin jumps there at once without a scroll call.
  EXPECT_EQ(Origin(cells).first, 160) << "the position starts at the first scrollable column";
  EXPECT_EQ(value, 0);
  EXPECT_EQ(page, cells->GetWidth());
  EXPECT_EQ(maximum, std::max(cells->GetContentWidth() - 160 - 2 - cells->GetWidth(), 0));
  EXPECT_LE(maximum, allMaximum);
  cells->SetScrollPosition(200, 0);
  cells->GetHorizontalScrollInfo(&value, &maximum, &page);
  // Position 200 less the 160 left out gives 40, unless the content ends sooner.
  EXPECT_EQ(value, std::min(40, maximum));
  cells->SetScrollPosition(5000, 0);
  cells->GetHorizontalScrollInfo(&value, &maximum, &page);
  EXPECT_EQ(value, maximum) << "held at the end";
}

// Uses the fact that inverting twice restores the pixels: samples are taken before, after one
// outline, after the second, and after one with no width.
TEST_F(VCellViewPanesTest, ARangeOutlineInvertsARingOfThePenWidthAndASecondErasesIt) {
  // The highlight would invert pixels of its own under the samples.
  view->SetHighlightShown(false);
  PaintNow();
  VCellScrolledView* cells = Cells(1, 1);
  int32_t sx = 0, sy = 0;
  cells->GetScreenPosition(&sx, &sy);
  const VCellRange range(2, 2, 3, 3);
  const int32_t left = view->GetColumnLeft(2, true), top = view->GetRowTop(2, true);
  const int32_t right = view->GetColumnRight(3, true);
  const auto at = [&](int32_t x, int32_t y) {
    return DisplayGetScreenPixel(int16_t(sx + x), int16_t(sy + y)) & 0xFFFFFFu;
  };
  // Points across the left edge, the top edge and the right edge; the inner ones lie inside the pen.
  const std::vector<std::pair<int32_t, int32_t>> ring{{left, top + 9}, {left + 2, top + 9}, {left + 30, top},
                                                      {left + 30, top + 2}, {right - 1, top + 9},
                                                      {right - 3, top + 9}};
  std::vector<uint32_t> before;
  // Must be read before the first outline, because every later comparison goes back to these
  // values.
  for (auto [x, y] : ring) before.push_back(at(x, y));
  view->DrawRangeOutline(range, 2, true);
  for (size_t i = 0; i < ring.size(); ++i) {
    // The points come in pairs, first one in the pen, then one 2 pixels further in. With a pen of
    // 2 the left edge covers left and left + 1, so left + 2 must be unchanged.
    const bool inPen = i % 2 == 0;
    if (inPen) {
      EXPECT_EQ(at(ring[i].first, ring[i].second), ~before[i] & 0xFFFFFFu) << "point " << i << " is inverted";
    } else {
      EXPECT_EQ(at(ring[i].first, ring[i].second), before[i]) << "point " << i << " lies inside the ring";
    }
  }
  view->DrawRangeOutline(range, 2, true);
  for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(at(ring[i].first, ring[i].second), before[i]) << "erased " << i;
  view->DrawRangeOutline(range, 0, true);
  for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(at(ring[i].first, ring[i].second), before[i]) << "no pen " << i;
}

// Each kind of pane view reaches the view's hooks of its own kind.
class HookedCellView : public VCellView {
 public:
  using VCellView::VCellView;
  // Line hooks are called only while these answer true; they start out false.
  bool TracksColumnHeaders() const override { return tracks; }
  bool TracksColumnFooters() const override { return tracks; }
  bool TracksRowHeaders() const override { return tracks; }
  // Logs the count at the time of the call, which shows whether lines arrive singly: two new
  // columns must give two different numbers.
  void ColumnHeaderAdded(VCellScrolledView*) override { log += "h" + std::to_string(GetColumnCount()) + ";"; }
  void ColumnFooterAdded(VCellScrolledView*) override { log += "f" + std::to_string(GetColumnCount()) + ";"; }
  void RowHeaderAdded(VCellScrolledView*) override { log += "r" + std::to_string(GetRowCount()) + ";"; }
  void BeginCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer) override {
    // Counts up at the beginning and down at the end, so a kind whose layers are properly paired
    // returns to 0.
    ++layers["cells"];
    VCellView::BeginCellLayer(painter, region, pane, layer);
  }
  void EndCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer) override {
    --layers["cells"];
    VCellView::EndCellLayer(painter, region, pane, layer);
  }
  // Unlike the cells' hooks, the strips' hooks here do not call the base class.
  void BeginColumnHeaderLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) override { ++layers["header"]; }
  void EndColumnHeaderLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) override { --layers["header"]; }
  void BeginColumnFooterLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) override { ++layers["footer"]; }
  void EndColumnFooterLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) override { --layers["footer"]; }
  void BeginRowHeaderLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) override { ++layers["rows"]; }
  void EndRowHeaderLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) override { --layers["rows"]; }
  void DrawColumnHeaderCell(VPainter&, VCellScrolledView*, int32_t, int32_t, int32_t, int32_t, int32_t, int16_t) override {
    seen.insert("header");
  }
  void DrawColumnFooterCell(VPainter&, VCellScrolledView*, int32_t, int32_t, int32_t, int32_t, int32_t, int16_t) override {
    seen.insert("footer");
  }
  void DrawRowHeaderCell(VPainter&, VCellScrolledView*, int32_t, int32_t, int32_t, int32_t, int32_t, int16_t) override {
    seen.insert("rows");
  }
  // Answering true takes the press, and RowHeaderClicked is then not reached.
  bool ClickInRowHeader(VCellScrolledView*, VClic&) override {
    log += "row header press;";
    return true;
  }
  void RowHeaderClicked(VCellScrolledView*, int32_t row, VClic&) override { log += "row " + std::to_string(row) + ";"; }
  void ColumnFooterClicked(VCellScrolledView*, int32_t column, VClic&) override {
    log += "footer " + std::to_string(column) + ";";
  }
  // A recognisable cursor number, so that the test can tell the footer's answer from that of the
  // cells.
  int32_t CursorInColumnFooter(VCellScrolledView*, const VPoint& point) override { return point.GetX() > 0 ? 77 : 0; }
  void MouseDownInColumnFooter(VCellScrolledView*, const VPoint& point) override {
    log += "down footer " + std::to_string(point.GetX()) + ";";
  }
  void MouseDownInRowHeader(VCellScrolledView*, const VPoint& point) override {
    log += "down rows " + std::to_string(point.GetY()) + ";";
  }
  bool tracks = false;
  std::string log;
  std::map<std::string, int> layers;
  std::set<std::string> seen;
};

class VCellViewHooksTest : public WindowScreen {};

TEST_F(VCellViewHooksTest, EachStripReachesTheHooksOfItsKind) {
  VWindow* window = Shown(20, 40, 400, 300);
  const VRect place(0, 0, 340, 240);
  auto* view = new HookedCellView(window, &place, 3, 5, true, true, true);
  // Lines come in one at a time only while the view tracks its strips.
  view->InsertColumns(1, 2, false);
  EXPECT_EQ(view->log, "");
  view->tracks = true;
  view->InsertColumns(2, 2, false);
  view->InsertRows(1, 1, false);
  // The first insertion has brought 3 columns to 5 unlogged. The next two arrive as 6 and 7, each
  // told to the header and then the footer, and the row makes 5 rows into 6.
  EXPECT_EQ(view->log, "h6;f6;h7;f7;r6;");
  EXPECT_EQ(view->GetColumnCount(), 7);
  view->log.clear();
  PaintWindowNow(window);
  for (const char* kind : {"header", "footer", "rows"}) EXPECT_TRUE(view->seen.count(kind)) << kind;
  for (const auto& [kind, open] : view->layers) EXPECT_EQ(open, 0) << kind << ": every layer begun is ended";
  // An entry appears only when a layer is begun, so four entries prove that no kind was skipped;
  // zeros alone would not show that.
  EXPECT_EQ(view->layers.size(), 4u);
  // The footer's press reaches its click hook with the column; the row header's press is taken first.
  VCellScrolledView* footer = view->GetColumnFooterPane();
  ASSERT_NE(footer, nullptr);
  // With columns of 80, x 85 lies in column 2.
  VClic inFooter(85, 5, 0, false, false, false, false, false, 1, 0);
  footer->HandleClick(inFooter);
  VClic inRows(5, 25, 0, false, false, false, false, false, 1, 0);
  view->GetRowHeaderPane()->HandleClick(inRows);
  // In both strips the mouse-down hook comes first. The footer goes on to its click hook, while
  // the row header logs no row number, as its press was taken.
  EXPECT_EQ(view->log, "down footer 85;footer 2;down rows 25;row header press;");
  EXPECT_EQ(footer->GetCursorIdAt(VPoint(10, 5)), 77);
  EXPECT_EQ(view->GetCellsPane()->GetCursorIdAt(VPoint(10, 5)), 0);
  delete window;
}

}  // namespace
