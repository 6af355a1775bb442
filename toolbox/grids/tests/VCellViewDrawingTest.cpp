// Drawing of a cell view in a window of the headless screen, checked by pixels: only visible cells are
// drawn, and a selection change inverts exactly the cells whose state changed without drawing any cell.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/grids/tests/GridScreenPixels.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// A cell view that fills each cell with a colour of its own and counts the cells it draws.
class CountingCellView : public VCellView {
 public:
  using VCellView::VCellView;
  void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column, int32_t row,
                int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer) override {
    ++drawn;
    painter.SetFillRGB(RGB(40 * (column % 5), 30 * (row % 7), 200));
    painter.FillRectCoords(x, y, width, height);
    VCellView::DrawCell(painter, region, pane, column, row, x, y, width, height, layer);
  }
  int64_t drawn = 0;
};

class VCellViewDrawingTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(20, 40, 400, 300);
    const VRect place(0, 0, 340, 240);
    view = new CountingCellView(window, &place, 6, 1000000, false, false, false);
  }
  void PaintNow() { PaintWindowNow(window); }
  // The pixels of the middle of a cell, where the grid lines do not reach.
  COLORREF CellPixel(int32_t column, int32_t row) { return CellPixelIn(window, *view, view->GetCellsPane(), column, row); }
  std::vector<COLORREF> Snapshot() {
    std::vector<COLORREF> pixels;
    for (int32_t c = 1; c <= 4; ++c)
      for (int32_t r = 1; r <= 10; ++r) pixels.push_back(CellPixel(c, r));
    return pixels;
  }
  VWindow* window = nullptr;
  CountingCellView* view = nullptr;
};

TEST_F(VCellViewDrawingTest, OnlyTheVisibleCellsOfAMillionRowsAreDrawn) {
  PaintNow();
  const VCellScrolledView* cells = view->GetCellsPane();
  const int64_t columns = cells->GetWidth() / 80 + 1, rows = cells->GetHeight() / 20 + 1;
  EXPECT_GT(view->drawn, 0);
  EXPECT_LE(view->drawn, columns * rows) << "a pane of " << cells->GetWidth() << " x " << cells->GetHeight();
  EXPECT_EQ(CellPixel(2, 3), RGB(80, 90, 200));
}

TEST_F(VCellViewDrawingTest, ASelectionChangeInvertsOnlyTheCellsThatChanged) {
  PaintNow();
  view->SetHighlightShown(true);
  const std::vector<COLORREF> before = Snapshot();
  const int64_t drawnBefore = view->drawn;
  view->SelectCells(2, 2, 3, 3, 0, 2, 3, true);  // columns 2-3, rows 3-5
  std::vector<COLORREF> after = Snapshot();
  for (int32_t c = 1; c <= 4; ++c)
    for (int32_t r = 1; r <= 10; ++r) {
      const size_t i = size_t((c - 1) * 10 + (r - 1));
      const bool selected = c >= 2 && c <= 3 && r >= 3 && r <= 5;
      if (selected)
        EXPECT_EQ(after[i], before[i] ^ 0xFFFFFFu) << "cell " << c << "," << r << " is not inverted";
      else
        EXPECT_EQ(after[i], before[i]) << "cell " << c << "," << r << " changed";
    }
  // Moving the selection by one row inverts only the row that leaves and the row that joins.
  view->SelectCells(2, 2, 4, 3, 0, 2, 4, true);
  after = Snapshot();
  for (int32_t c = 1; c <= 4; ++c)
    for (int32_t r = 1; r <= 10; ++r) {
      const size_t i = size_t((c - 1) * 10 + (r - 1));
      const bool selected = c >= 2 && c <= 3 && r >= 4 && r <= 6;
      EXPECT_EQ(after[i], selected ? before[i] ^ 0xFFFFFFu : before[i]) << "cell " << c << "," << r;
    }
  EXPECT_EQ(view->drawn, drawnBefore) << "a selection change drew cells";
  // A full redraw draws the same highlight as the inversions left.
  PaintNow();
  EXPECT_EQ(Snapshot(), after);
}

TEST_F(VCellViewDrawingTest, TheCurrentCellShapeIsTheCellOnlyWhereItShowsWithTheHighlight) {
  const VCellScrolledView* cells = view->GetCellsPane();
  struct Case {
    const char* what;
    bool highlight;
    int32_t column, row;
    bool shown;
  } cases[] = {
      {"a visible cell", true, 2, 3, true},
      {"the highlight hidden", false, 2, 3, false},
      {"a row below the pane", true, 2, 5000, false},
  };
  for (const Case& c : cases) {
    view->SetHighlightShown(c.highlight);
    VRect shape(1, 1, 5, 5);
    view->GetCurrentCellShape(cells, c.column, c.row, shape, true);
    EXPECT_EQ(!shape.IsEmpty(), c.shown) << c.what;
    if (!c.shown) continue;
    VRect bounds;
    view->GetCellBounds(c.column, c.row, bounds, true);
    EXPECT_EQ(shape.GetLeft(), bounds.GetLeft()) << c.what;
    EXPECT_EQ(shape.GetTop(), bounds.GetTop()) << c.what;
    EXPECT_EQ(shape.GetWidth(), bounds.GetWidth()) << c.what;
    EXPECT_EQ(shape.GetHeight(), bounds.GetHeight()) << c.what;
  }
}

TEST_F(VCellViewDrawingTest, ScrollingToTheLastRowDrawsAsFewCells) {
  view->SelectCell(3, 999990, 0, 3, 999990, false);
  view->ScrollToCurrentCell(1, true, kRedrawNone);
  view->drawn = 0;
  PaintNow();
  const VCellScrolledView* cells = view->GetCellsPane();
  EXPECT_LE(view->drawn, int64_t(cells->GetWidth() / 80 + 1) * (cells->GetHeight() / 20 + 1));
  EXPECT_EQ(CellPixel(3, 999990), RGB(120, 30 * (999990 % 7), 200));
}

}  // namespace
