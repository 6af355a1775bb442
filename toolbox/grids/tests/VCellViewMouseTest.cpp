// The mouse and the keys of the cell view on the headless screen: presses and drags by the selection mode,
// resizing from a header edge and automatic scrolling, all driven by injected input while the trackers
// run; and the keyboard moves of the current cell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <poll.h>

#include <deque>
#include <string>

#include "platform/host/HostWaitPoint.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellDraggers.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// Puts a cell view with both headers into a window on the headless screen. The helpers turn cells
// into screen points, inject the press and write the selection out as text, so that a test can be
// read as a list of mouse positions and results.
class VCellViewMouseTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(20, 40, 400, 300);
    const VRect place(0, 0, 340, 240);
    // Six columns of 80 and 1000 rows of 20 are larger than this place in both directions, so
    // there is something to scroll.
    view = new VCellView(window, &place, 6, 1000, true, true, false);
    view->SetHighlightShown(true);
  }
  // The screen point of a content point of a pane.
  DisplayPoint OnScreen(VCellScrolledView* pane, int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0, ox = 0, oy = 0;
    pane->GetScreenPosition(&sx, &sy);
    pane->GetScrollOrigin(&ox, &oy);
    // The scroll origin is taken off and the pane's place on the screen added. The result holds
    // for the scroll position at the time of the call, so points worked out beforehand do not
    // follow later scrolling.
    return {.v = int16_t(sy + y - oy), .h = int16_t(sx + x - ox)};
  }
  // The point lies 10 to the right of and 10 below the cell's top left corner, which is half the
  // height of a default row but near the left edge of a column, not its middle.
  DisplayPoint CellCentre(int32_t column, int32_t row) {
    return OnScreen(view->GetCellsPane(), view->GetColumnLeft(column, true) + 10, view->GetRowTop(row, true) + 10);
  }
  // A press at a content point of the pane, then a drag along the path: the tracker of the press runs
  // until the script lets the button go.
  VClic Press(VCellScrolledView* pane, int32_t x, int32_t y, bool ctrl = false, bool shift = false, int16_t clicks = 1) {
    // The screen gets the button press in its own coordinates, while the click handed to the view
    // holds the content point. Both have to name the same place, as the tracker goes on from the
    // click with the injected mouse.
    DisplayInjectMouseDown(OnScreen(pane, x, y));
    return VClic(x, y, 0, false, false, ctrl, false, shift, clicks, 0);
  }
  // The script has to be alive while StartSelectionDrag runs, because that call returns only after
  // the button is let go. An empty path makes a plain click.
  void DragCells(int32_t column, int32_t row, std::deque<DisplayPoint> path, bool ctrl = false, bool shift = false) {
    const VClic clic = Press(view->GetCellsPane(), view->GetColumnLeft(column, true) + 10,
                             view->GetRowTop(row, true) + 10, ctrl, shift);
    InputScript script(std::move(path));
    view->StartSelectionDrag(view->GetCellsPane(), clic);
  }
  // Writes each range as first column,first row-last column,last row with blanks between them, and
  // an empty string for no selection. Ranges count from 1 and the first index that is refused ends
  // the loop.
  std::string Selection() {
    std::string out;
    VCellRange r;
    for (int32_t i = 1; view->GetSelectedRange(r, i); ++i)
      out += (i > 1 ? " " : "") + std::to_string(r.GetFirstColumn()) + "," + std::to_string(r.GetFirstRow()) + "-" +
             std::to_string(r.GetLastColumn()) + "," + std::to_string(r.GetLastRow());
    return out;
  }
  std::string Current() {
    int32_t c = 0, r = 0;
    view->GetCurrentCell(&c, &r);
    return std::to_string(c) + "," + std::to_string(r);
  }
  VWindow* window = nullptr;
  VCellView* view = nullptr;
};

TEST_F(VCellViewMouseTest, ADragInBlockModeSelectsFromThePressedCellToTheMouse) {
  view->SetSelectionMode(8);
  DragCells(1, 1, {CellCentre(2, 2), CellCentre(3, 4)});
  EXPECT_EQ(Selection(), "1,1-3,4");
  EXPECT_EQ(Current(), "1,1");
  // Shift-click extends from the current cell; a click on a selected cell moves only the current cell.
  DragCells(2, 6, {}, false, true);
  EXPECT_EQ(Selection(), "1,1-2,6");
  DragCells(2, 3, {});
  EXPECT_EQ(Selection(), "1,1-2,6");
  EXPECT_EQ(Current(), "2,3");
}

TEST_F(VCellViewMouseTest, ACtrlDragFromASelectedCellRemovesInMode10AndAddsInMode9) {
  view->SetSelectionMode(10);
  // SelectCells takes first and last column and then first and last row, unlike VCellRange, which
  // takes the two corners. Here it is the block from 1,1 to 4,4.
  view->SelectCells(1, 4, 1, 4, 0, 1, 1, true);
  DragCells(2, 2, {CellCentre(3, 3)}, true);
  EXPECT_EQ(view->IsCellSelected(2, 2), false);
  EXPECT_EQ(view->IsCellSelected(3, 3), false);
  // Only the dragged block from 2,2 to 3,3 is taken out; the cells around it stay, though no
  // single range can describe them any more.
  EXPECT_EQ(view->IsCellSelected(1, 1), true);
  EXPECT_EQ(view->IsCellSelected(4, 4), true);
  view->SetSelectionMode(9);
  DragCells(1, 1, {CellCentre(2, 2)}, true);
  EXPECT_EQ(view->IsCellSelected(2, 2), true) << "mode 9 adds even from a selected cell";
  // This drag ended at 2,2, so 3,3 is still missing from the first drag.
  EXPECT_EQ(view->IsCellSelected(3, 3), false);
}

TEST_F(VCellViewMouseTest, PressesByModeAndPane) {
  struct Case {
    int16_t mode;
    bool header;  // the column header, otherwise the row header
    int16_t effective;
  };
  // A press on a header can select only whole lines, so the mode is translated: 8 becomes 5 on the
  // column header and 2 on the row header. A mode for the other direction becomes 0, and then the
  // press selects nothing.
  const Case kCases[] = {{2, true, 0}, {8, true, 5}, {10, true, 6}, {8, false, 2}, {9, false, 3}, {5, false, 0}};
  for (const Case& c : kCases)
    EXPECT_EQ(VCellSelectionDragger::EffectiveMode(
                  c.mode, c.header ? VCellSelectionDragger::Kind::kColumnHeader : VCellSelectionDragger::Kind::kRowHeader),
              c.effective)
        << "mode " << c.mode;
  view->SetSelectionMode(2);
  const VClic clic = Press(view->GetColumnHeaderPane(), 100, 5);
  {
    // The inner block ends this script before the next press is injected, so that two scripts
    // never feed the mouse at once.
    InputScript script({});
    view->StartSelectionDrag(view->GetColumnHeaderPane(), clic);
  }
  EXPECT_EQ(Selection(), "") << "a column header press in a row mode selects nothing";
  const VClic row = Press(view->GetRowHeaderPane(), 5, 45);
  InputScript script({OnScreen(view->GetRowHeaderPane(), 5, 105)});
  view->StartSelectionDrag(view->GetRowHeaderPane(), row);
  // With rows of 20, y 45 lies in row 3 and y 105 in row 6. Whole rows have an open last column,
  // which prints as the largest 32-bit number.
  EXPECT_EQ(Selection(), "1,3-2147483647,6");
}

TEST_F(VCellViewMouseTest, ModeOneCtrlClickRemovesASelectedRowOnlyWhenAllowed) {
  view->SetSelectionMode(1);
  view->SelectWholeRows(3, 1, 0, 1, 3, true);
  // With this off, a ctrl-click on the selected row leaves it selected; with it on, the same click
  // empties the selection.
  view->SetCtrlClickDeselects(false);
  DragCells(2, 3, {}, true);
  EXPECT_EQ(Selection(), "1,3-2147483647,3");
  view->SetCtrlClickDeselects(true);
  DragCells(2, 3, {}, true);
  EXPECT_EQ(Selection(), "");
}

TEST_F(VCellViewMouseTest, DraggingBelowThePaneScrollsInWholeRows) {
  view->SetSelectionMode(8);
  VCellScrolledView* cells = view->GetCellsPane();
  const DisplayPoint below = OnScreen(cells, 30, cells->GetHeight() + 5);
  // The second point is one lower than the first, so the mouse moves once more while it is outside
  // the pane.
  DragCells(1, 1, {below, {.v = int16_t(below.v + 1), .h = below.h}});
  int32_t ox = 0, oy = 0;
  cells->GetScrollOrigin(&ox, &oy);
  EXPECT_GT(oy, 0);
  // Rows are 20 high, so any remainder would mean a row cut off at the top.
  EXPECT_EQ(oy % 20, 0) << "whole rows";
  VCellRange range;
  ASSERT_TRUE(view->GetSelectedRange(range, 1));
  EXPECT_GT(range.GetLastRow(), 10) << "the selection followed the scrolling";
}

TEST_F(VCellViewMouseTest, ResizingAColumnFromItsHeaderEdge) {
  VCellScrolledView* header = view->GetColumnHeaderPane();
  view->SetColumnLimits(30, 150, 2);
  int32_t column = 0;
  int16_t width = 0;
  struct Case {
    int32_t to;  // the mouse's move from the edge
    int16_t expected;
  };
  // Column 2 is 80 wide with limits of 30 and 150. A move of 30 gives 110, one of -70 would give
  // 10 and is raised to 30, and one of 200 would give 280 and is lowered to 150.
  const Case kCases[] = {{30, 110}, {-70, 30}, {200, 150}};
  for (const Case& c : kCases) {
    // The right edge of column 2 is at 160, so this press is 2 short of it. The expected widths
    // come from the distance moved, not from where the mouse ends up.
    const VClic clic = Press(header, 158, 5);
    const DisplayPoint at = OnScreen(header, 158, 5);
    InputScript script({{.v = at.v, .h = int16_t(at.h + c.to / 2)}, {.v = at.v, .h = int16_t(at.h + c.to)}});
    // The tracker only reports the new width and leaves the column alone. That is why each case
    // can start again from 80 with the edge still at 160.
    EXPECT_TRUE(view->TrackColumnResize(header, clic, &column, &width));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(width, c.expected) << "moved " << c.to;
  }
  // Just right of column 3's left edge resizes column 2; a double click on an edge gives the default back,
  // one in the middle of the header cell the best width.
  EXPECT_TRUE(view->TrackColumnResize(header, Press(header, 161, 5, false, false, 2), &column, &width));
  EXPECT_EQ(column, 2);
  EXPECT_EQ(width, -1);
  // No script is running here to let the button go, so the test does it before the next press.
  DisplayInjectMouseUp(DisplayGetMouse());
  EXPECT_TRUE(view->TrackColumnResize(header, Press(header, 120, 5, false, false, 2), &column, &width));
  EXPECT_EQ(width, 80);
  DisplayInjectMouseUp(DisplayGetMouse());
  // A single press in the middle of a header cell is not on an edge and starts no resizing.
  EXPECT_FALSE(view->TrackColumnResize(header, Press(header, 120, 5), &column, &width));
  DisplayInjectMouseUp(DisplayGetMouse());
  EXPECT_EQ(view->CursorInColumnHeader(header, VPoint(2, 5)), 0)
      << "no resize zone at column 1's left edge";
  // 78 is 2 short of the right edge of column 1, so this point is in a resize zone and gets a
  // cursor, while the same distance from the left edge of column 1 has no column before it to
  // resize.
  EXPECT_EQ(view->CursorInColumnHeader(header, VPoint(78, 5)), 9008);
}

TEST_F(VCellViewMouseTest, TheCellUnderAPointOfTheView) {
  int32_t column = -1, row = -1;
  // The points are in the whole view, headers included, so their sizes are added to reach the
  // cells. Then 85 falls into column 2, from 80 to 159, and 45 into row 3, from 40 to 59.
  const int32_t left = view->GetRowHeaderWidth(true), top = view->GetColumnHeaderHeight(true);
  view->HitTestCell(VPoint(left + 85, top + 45), &column, &row);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 3);
  view->HitTestCell(VPoint(left + 85, 5), &column, &row);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 0) << "the column header gives only the column";
  view->HitTestCell(VPoint(5, top + 45), &column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 3);
}

// Moving the current cell needs neither a window nor a screen, so this view stands alone, with 4
// columns and 5 rows.
class VCellViewKeysTest : public ::testing::Test {
 protected:
  VCellView view{nullptr, nullptr, 4, 5, false, false, false};
  std::string Current() {
    int32_t c = 0, r = 0;
    view.GetCurrentCell(&c, &r);
    return std::to_string(c) + "," + std::to_string(r);
  }
};

TEST_F(VCellViewKeysTest, NextAndPreviousWrapAndSkip) {
  view.SetSelectionMode(8);
  view.SelectCell(4, 5, 0, 4, 5, false);
  view.MoveToNextCell(true, false, false, 0);
  EXPECT_EQ(Current(), "1,1") << "from the bottom right back to the first cell";
  EXPECT_TRUE(view.IsSelectionCurrentCellOnly());
  view.MoveToPreviousCell(true, false, false, 0);
  EXPECT_EQ(Current(), "4,5");
  view.SetColumnShown(2, false, 0);
  view.SelectCell(1, 1, 0, 1, 1, false);
  view.MoveToNextCell(true, false, true, 0);
  EXPECT_EQ(Current(), "3,1") << "over the hidden column";
  // With the first argument false the move goes down the column instead of along the row.
  view.MoveToNextCell(false, false, false, 0);
  EXPECT_EQ(Current(), "3,2") << "down the column";
}

TEST_F(VCellViewKeysTest, InsideASelectionOfTwoRangesTheCurrentCellWalksThrough) {
  view.SetSelectionMode(8);
  view.SelectCells(1, 2, 1, 1, 0, 1, 1, false);      // (1,1)-(2,1)
  view.AddToSelection(VCellRange(3, 3, 3, 4), 1, 1, false);
  // The walk finishes one range, goes on to the first cell of the next and returns to the start
  // after the last. Cells between the ranges, such as 3,1, are never visited.
  const char* kSteps[] = {"2,1", "3,3", "3,4", "1,1"};
  for (const char* expected : kSteps) {
    view.MoveToNextCell(true, false, false, 0);
    EXPECT_EQ(Current(), expected);
  }
  EXPECT_EQ(view.CountSelectedRanges(), 2) << "the selection stays";
  view.MoveToPreviousCell(true, false, false, 0);
  EXPECT_EQ(Current(), "3,4");
}

// With nothing selected there is no cell to move from. In a column mode the next cell becomes the
// first column, in a row mode the previous one becomes the last row, and in mode 0 nothing gets
// selected.
TEST_F(VCellViewKeysTest, AnEmptySelectionGetsItsFirstLineByMode) {
  view.SetSelectionMode(4);
  view.MoveToNextCell(true, false, false, 0);
  EXPECT_TRUE(view.IsWholeColumnSelected(1));
  view.DeselectAll(0, 0, false);
  view.SetSelectionMode(2);
  view.MoveToPreviousCell(true, false, false, 0);
  EXPECT_TRUE(view.IsWholeRowSelected(5));
  view.DeselectAll(0, 0, false);
  view.SetSelectionMode(0);
  view.MoveToNextCell(true, false, false, 0);
  EXPECT_EQ(view.CountSelectedRanges(), 0);
}

}  // namespace
