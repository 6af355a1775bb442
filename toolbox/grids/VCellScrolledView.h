// VCellScrolledView: one area of a cell view's pane: the cells, the column header, the row header or the
// column footer. It draws the cells it shows through the cell view's hooks, visible cells only, counts its
// drawing passes (so that tests and callers can tell a redraw from none), measures scroll distances in
// whole cells and hands clicks and cursors to the cell view by its kind.
#pragma once

#include <cstdint>

#include "toolbox/views/VScrolledView.h"

#include "toolbox/grids/VCellRange.h"
class VCellView;

class VCellScrolledView : public VScrolledView {
 public:
  VCellScrolledView(VCellView* cellView, const VShape* shape);

  void Draw(VPainter& painter) override;
  bool HandleClick(VClic& clic) override;
  int32_t GetCursorIdAt(const VPoint& point) override;
  void MouseMoved(VClic& clic, bool entered) override;
  void MouseLeft() override;
  void HandleWheel(VClic& clic) override;
  int32_t GetVerticalLineStep(bool upward) const override;
  int32_t GetHorizontalLineStep(bool leftward) const override;
  int32_t AdjustVerticalScroll(int32_t dy) override;
  int32_t AdjustHorizontalScroll(int32_t dx) override;
  // The strips follow the cells' scroll position.
  void ShiftOrigin(int32_t dx, int32_t dy) override;
  void SetOrigin(int32_t x, int32_t y, bool notify, intptr_t parameter) override;
  // A child leaving the view leaves the cell that listed it.
  void RemoveChild(VFrame* child) override;

  // Draws the cells of the region (in content coordinates), or every cell the painter finds visible.
  void DrawCells(VPainter& painter, const VRegion* region);
  // Draws again the cells of the ranges that this view shows, through all layers.
  void RedrawRanges(VPainter& painter, const VCellRangeList& ranges);

  VCellView* GetCellView() const { return fCellView; }
  // A view made for a new pane: the source's first scrollable column and a copy of each of its cells' frames.
  void CopyFramesFrom(const VCellScrolledView* source);
  // A new view of the same cell view for a new pane, a copy of this one (its frames copied in).
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  int32_t GetDrawCounter() const { return drawCounter; }
  // The cells drawn by the last pass: a redraw costs what it shows.
  int64_t GetCellsDrawnLastPass() const { return fCellsDrawnLastPass; }
  void SetFirstScrollableColumn(int32_t column) { firstScrollableColumn = column; }
  // With columns before the first scrollable one, the bar measures only the columns from it on.
  void GetHorizontalScrollInfo(int32_t* value, int32_t* maximum, int32_t* page) override;
  int32_t GetFirstScrollableColumn() const { return firstScrollableColumn; }

 private:
  // Cells of first..last columns and rows through the layers; region or painter decides which are drawn.
  void DrawCellBlock(VPainter& painter, const VRegion* region, int32_t firstColumn, int32_t lastColumn,
                     int32_t firstRow, int32_t lastRow, bool stretch);
  void Followed();

  VCellView* fCellView;
  int32_t firstScrollableColumn = 1;
  int32_t drawCounter;
  int64_t fCellsDrawnLastPass = 0;
};
