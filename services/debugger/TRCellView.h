// TRCellView: the process page's grid: three columns (the marks, the activity, the gauge) and two
// rows per process, its own row (20 pixels) and the detail row below it (50 pixels while open, 0
// closed), whose second and third cells show the process's oscilloscope and CPU gauge. A process
// row draws across the whole row: its opening mark, its state's icon, the process in bold (struck
// once it ended) and, at the right, its state and running time. The rows' contents are the
// explorer's; the grid draws them and turns clicks into the explorer's commands.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/porting/TbTypes.h"
#include "toolbox/grids/VCellView.h"

class ARuntimeExplorer;
class VIcon;

class TRCellView : public VCellView {
 public:
  enum : int16_t { kProcessRowHeight = 20, kMarksWidth = 40, kGaugeColumnWidth = 45 };

  // The rows come from the open explorer, which may go before the grid does (then none is drawn).
  TRCellView(VFrame* parent, const VShape* shape);
  ~TRCellView() override;

  // Two rows a process, the detail rows open or closed as the records say.
  void FitRows();
  // The activity column takes the width the marks and the gauge leave, less the scroll bar's.
  void FitColumns(int32_t width);

  // The row chosen, from 1 (0 none); the process index it stands for, from 0 (-1 none).
  int32_t SelectedRow() const { return fSelectedRow; }
  int32_t Selected() const { return fSelectedRow > 0 ? (fSelectedRow + 1) / 2 - 1 : -1; }
  void Select(int32_t processIndex);

  // In the window's coordinates: the grid's, a point in a process's row (past its opening mark),
  // the rectangle of its detail row (empty when closed) and of that row's activity and gauge cells.
  TbRect GetBounds() const;
  TbPoint PointOfRow(int32_t processIndex) const;
  TbRect DetailRect(int32_t processIndex) const;
  TbRect DetailCellRect(int32_t processIndex, int32_t column) const;
  // The cells' part of the window the grid shows now.
  TbRect VisibleCellsRect() const;

  void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column, int32_t row,
                int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer) override;
  bool ClickInCells(VCellScrolledView* pane, VClic& clic) override;

 private:
  static ARuntimeExplorer* Explorer();
  void DrawProcessRow(VPainter& painter, int32_t index, int32_t left, int32_t top, int32_t width);
  void DrawDetailCell(VPainter& painter, int32_t index, int32_t column, int32_t x, int32_t y, int32_t width,
                      int32_t height);
  VIcon& StateIcon(int16_t state);
  // Content coordinates to the window's.
  void WindowOrigin(int32_t* x, int32_t* y) const;

  int32_t fSelectedRow = 0;
  int16_t fDrawnState = -100;  // the state the icon below was made for
  std::unique_ptr<VIcon> fStateIcon, fClosedIcon, fOpenIcon;
};
