// Frames shown in cells on the headless screen: placed in one pane or every pane (a copy each further
// pane), moved rather than doubled, copied into a pane made by a split, kept on their cells through size
// and structure changes, disposed of with deleted rows, and drawn where their cells show.
#include <gtest/gtest.h>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCell.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/grids/tests/GridScreenPixels.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr COLORREF kFrameColour = RGB(10, 200, 30);

int gLiveFrames = 0;

// A frame that fills itself with one colour and counts the copies alive.
class SwatchFrame : public VFrame {
 public:
  explicit SwatchFrame(VFrame* parent = nullptr) : VFrame(parent, nullptr) { ++gLiveFrames; }
  ~SwatchFrame() override { --gLiveFrames; }
  void Draw(VPainter& painter) override {
    painter.SetFillRGB(kFrameColour);
    painter.FillRectCoords(0, 0, GetWidth(), GetHeight());
  }
  VFrame* Clone(VFrame* newParent, int32_t value) override {
    auto* copy = new SwatchFrame(newParent);
    copy->CopyGeometry(newParent, *this, value);
    return copy;
  }
};

// A holder that tells its hooks.
class NoisyCell : public VCell {
 public:
  explicit NoisyCell(std::string* log) : fLog(log) {}
  void CellAttached(VCellScrolledView*, int32_t c, int32_t r) override { *fLog += "attached " + Place(c, r) + ";"; }
  void CellDetached(VCellScrolledView*, int32_t c, int32_t r) override { *fLog += "detached " + Place(c, r) + ";"; }
  void CellDisposing(VCellScrolledView*, int32_t c, int32_t r) override { *fLog += "disposing " + Place(c, r) + ";"; }

 private:
  static std::string Place(int32_t c, int32_t r) { return std::to_string(c) + "," + std::to_string(r); }
  std::string* fLog;
};

class VCellViewFramesTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    gLiveFrames = 0;
    window = Shown(20, 40, 400, 300);
    const VRect place(0, 0, 340, 240);
    view = new VCellView(window, &place, 6, 1000, false, true, false);
  }
  void TearDown() override {
    delete window;
    EXPECT_EQ(gLiveFrames, 0) << "frames outlived their window";
    WindowScreen::TearDown();
  }
  void PaintNow() { PaintWindowNow(window); }
  COLORREF CellPixel(VCellScrolledView* cells, int32_t column, int32_t row) {
    return CellPixelIn(window, *view, cells, column, row);
  }
  static std::string Bounds(const VFrame* frame) {
    return std::to_string(frame->GetX()) + "," + std::to_string(frame->GetY()) + " " +
           std::to_string(frame->GetWidth()) + "x" + std::to_string(frame->GetHeight());
  }
  std::string CellBounds(int32_t column, int32_t row) {
    VRect cell;
    view->GetCellBounds(column, row, cell, true);
    return std::to_string(cell.GetLeft()) + "," + std::to_string(cell.GetTop()) + " " +
           std::to_string(cell.GetWidth()) + "x" + std::to_string(cell.GetHeight());
  }
  VCellScrolledView* Cells(int16_t column, int16_t row) { return VCellView::CellsOf(view->FindPane(column, row)); }
  VWindow* window = nullptr;
  VCellView* view = nullptr;
};

TEST_F(VCellViewFramesTest, AFrameTakesItsCellAndMovesRatherThanDoubling) {
  const int32_t recordsBefore = view->CountColumnRecords();
  auto* frame = new SwatchFrame;
  view->SetCellFrame(2, 3, frame, false, true);
  EXPECT_EQ(frame->GetParent(), view->GetCellsPane());
  EXPECT_EQ(Bounds(frame), CellBounds(2, 3));
  EXPECT_EQ(view->GetCellFrame(2, 3, nullptr), frame);
  int32_t column = 0, row = 0;
  view->FindFrameCell(frame, &column, &row);
  EXPECT_EQ(column * 100 + row, 203);
  view->SetCellFrame(2, 3, frame, false, true);
  EXPECT_EQ(gLiveFrames, 1) << "placing it again changed something";
  // Into another cell: the first holder loses it and goes with its record.
  view->SetCellFrame(4, 7, frame, false, true);
  EXPECT_EQ(view->GetCellHolder(2, 3), nullptr);
  EXPECT_EQ(view->GetCellFrame(4, 7, nullptr), frame);
  EXPECT_EQ(Bounds(frame), CellBounds(4, 7));
  // Clearing a cell that has no holder does nothing; clearing with dispose deletes the frame.
  view->SetCellFrame(1, 1, nullptr, false, true);
  view->SetCellFrame(4, 7, nullptr, false, true);
  EXPECT_EQ(gLiveFrames, 0);
  EXPECT_EQ(view->GetCellHolder(4, 7), nullptr);
  EXPECT_EQ(view->CountColumnRecords(), recordsBefore) << "a record made for a holder stayed";
}

TEST_F(VCellViewFramesTest, EveryPaneShowsItsOwnCopyAndASplitCopiesTheFrames) {
  ASSERT_TRUE(view->SplitPane(true, 1, 120, false, false));
  view->ScrollPanes(0, -100000, 1, 2, kRedrawNone);
  auto* frame = new SwatchFrame;
  view->SetCellFrame(2, 2, frame, false, true);
  EXPECT_EQ(gLiveFrames, 2);
  VFrame* copy = view->GetCellFrame(2, 2, Cells(1, 2));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, frame);
  EXPECT_EQ(view->GetCellFrame(2, 2, Cells(1, 1)), frame);
  EXPECT_EQ(Bounds(copy), CellBounds(2, 2));
  // A pane made by a further split shows a copy in the same cell; a child no cell lists is not copied.
  new SwatchFrame(Cells(1, 1));
  ASSERT_TRUE(view->SplitPane(false, 1, 170, false, false));
  EXPECT_NE(view->GetCellFrame(2, 2, Cells(2, 1)), nullptr);
  EXPECT_NE(view->GetCellFrame(2, 2, Cells(2, 2)), nullptr);
  EXPECT_EQ(gLiveFrames, 5);
  PaintNow();
  EXPECT_EQ(CellPixel(Cells(1, 1), 2, 2), kFrameColour);
  view->ScrollPanes(-200, 0, 2, 2, kRedrawNone);
  PaintNow();
  EXPECT_EQ(CellPixel(Cells(2, 2), 2, 2), kFrameColour);
  // Clearing with dispose deletes the frame of every pane; unsplitting deletes a pane's copies with it.
  view->SetCellFrame(2, 2, nullptr, false, true);
  EXPECT_EQ(gLiveFrames, 1);
  view->SetCellFrame(3, 3, new SwatchFrame, false, true);
  EXPECT_EQ(gLiveFrames, 5);
  // The cut pane moved right of the new column: removing the bar removes it, its copies and the child
  // no cell lists.
  view->RemoveBar(false, 1);
  EXPECT_EQ(gLiveFrames, 2);
  EXPECT_NE(view->GetCellHolder(3, 3), nullptr);
  EXPECT_EQ(view->GetCellHolder(3, 3)->GetFrames().size(), 2u);
}

TEST_F(VCellViewFramesTest, AClonedPaneViewShowsTheSameCellsWithCopiesOfTheirFrames) {
  auto* frame = new SwatchFrame;
  view->SetCellFrame(2, 3, frame, false, true);
  VCellScrolledView* cells = view->GetCellsPane();
  cells->SetFirstScrollableColumn(2);
  auto* clone = static_cast<VCellScrolledView*>(cells->Clone(nullptr, 0));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetCellView(), view);
  EXPECT_EQ(clone->GetFirstScrollableColumn(), 2);
  VFrame* copy = view->GetCellFrame(2, 3, clone);
  ASSERT_NE(copy, nullptr) << "the clone shows the cell's frame";
  EXPECT_NE(copy, frame);
  EXPECT_EQ(gLiveFrames, 2);
  delete clone;
  EXPECT_EQ(gLiveFrames, 1) << "the copy went with its view";
  EXPECT_EQ(view->GetCellFrame(2, 3, cells), frame);
}

TEST_F(VCellViewFramesTest, FramesFollowTheirCellsThroughSizesAndStructure) {
  auto* frame = new SwatchFrame;
  view->SetCellFrame(3, 5, frame, false, true);
  view->SetColumnWidth(120, 1, kRedrawNone);
  view->SetRowHeight(30, 2, kRedrawNone);
  EXPECT_EQ(Bounds(frame), CellBounds(3, 5));
  view->InsertRows(2, 3, true);
  EXPECT_EQ(view->GetCellFrame(3, 8, nullptr), frame);
  EXPECT_EQ(view->GetCellHolder(3, 5), nullptr);
  EXPECT_EQ(Bounds(frame), CellBounds(3, 8));
  view->DeleteRows(1, 2, false, true);
  EXPECT_EQ(view->GetCellFrame(3, 6, nullptr), frame);
  EXPECT_EQ(Bounds(frame), CellBounds(3, 6));
  view->InsertColumns(1, 1, true);
  EXPECT_EQ(view->GetCellFrame(4, 6, nullptr), frame);
  EXPECT_EQ(Bounds(frame), CellBounds(4, 6));
  // Deleting its row deletes the frame and its holder.
  view->DeleteRows(6, 1, false, true);
  EXPECT_EQ(gLiveFrames, 0);
  EXPECT_EQ(view->GetCellHolder(4, 6), nullptr);
  // A column deleted without its frames leaves them in the pane, listed nowhere.
  auto* kept = new SwatchFrame;
  view->SetCellFrame(2, 2, kept, false, true);
  view->DeleteColumns(2, 1, false, true);
  EXPECT_EQ(gLiveFrames, 1);
  int32_t column = 0, row = 0;
  view->FindFrameCell(kept, &column, &row);
  EXPECT_EQ(column, 0);
  // A frame deleted by its owner leaves its holder.
  auto* owned = new SwatchFrame;
  view->SetCellFrame(1, 1, owned, false, true);
  delete owned;
  EXPECT_EQ(view->GetCellHolder(1, 1), nullptr);
}

TEST_F(VCellViewFramesTest, HoldersHearTheirHooksAndHeaderFramesTakeTheirStrips) {
  std::string log;
  EXPECT_EQ(view->ReplaceCellHolder(2, 2, new NoisyCell(&log), true), nullptr);
  VCell* kept = view->ReplaceCellHolder(2, 2, new NoisyCell(&log), false);
  ASSERT_NE(kept, nullptr);
  delete kept;
  view->ReplaceCellHolder(2, 2, nullptr, true);
  EXPECT_EQ(log, "attached 2,2;detached 2,2;attached 2,2;detached 2,2;disposing 2,2;");
  EXPECT_EQ(view->GetCellHolder(2, 2), nullptr);
  // Leaving a current cell drops its holder when it lists no frame.
  view->GoToCell(3, 3, false, false);
  view->MakeCellHolder(3, 3);
  view->GoToCell(4, 4, false, false);
  EXPECT_EQ(view->GetCellHolder(3, 3), nullptr);
  // A header frame takes its column's place in the header strip.
  VCellScrolledView* header = view->GetColumnHeaderPane();
  auto* swatch = new SwatchFrame;
  view->SetColumnHeaderFrameInView(header, 2, swatch, true);
  EXPECT_EQ(view->GetColumnHeaderFrame(2, nullptr), swatch);
  EXPECT_EQ(Bounds(swatch), "80,0 80x20");
  view->SetColumnWidth(100, 1, kRedrawNone);
  EXPECT_EQ(Bounds(swatch), "100,0 80x20");
  view->SetColumnHeaderFrameInView(header, 2, nullptr, true);
  EXPECT_EQ(gLiveFrames, 0);
  EXPECT_EQ(view->GetColumnHeaderHolder(2), nullptr);
}

TEST_F(VCellViewFramesTest, DisposingTheContentsDetachesEveryHolderAndLeavesTheFramesToTheirPanes) {
  std::string log;
  view->ReplaceCellHolder(2, 3, new NoisyCell(&log), true);
  auto* frame = new SwatchFrame;
  view->SetCellFrame(2, 3, frame, false, true);
  auto* header = new SwatchFrame;
  view->SetColumnHeaderFrameInView(view->GetColumnHeaderPane(), 4, header, true);
  view->SetColumnWidth(120, 5, kRedrawNone);
  view->SelectCells(1, 2, 1, 2, 0, -1, -1, false);
  log.clear();
  view->DisposeContents();
  EXPECT_EQ(log, "detached 2,3;") << "told it is detached, never disposing its frames";
  EXPECT_EQ(view->CountColumnRecords(), 0);
  EXPECT_EQ(view->CountRowRecords(), 0);
  EXPECT_EQ(view->CountSelectedRanges(), 0);
  EXPECT_EQ(view->GetCellHolder(2, 3), nullptr);
  EXPECT_EQ(gLiveFrames, 2) << "the frames stay with their pane views";
  EXPECT_EQ(frame->GetParent(), view->GetCellsPane());
  view->DisposeContents();
  EXPECT_EQ(gLiveFrames, 2) << "a second time changes nothing";
}

}  // namespace
