// The grid's column mover and its click recorder. VGridColumnDragger follows a press on a column header:
// once the mouse has gone more than 4 pixels from the press, the headers are drawn again with a bar where
// the column would land and the dragged header half transparent over them; it scrolls the header
// sideways in whole columns. VGridEventRecorder keeps a grid's last click, so that entry can begin when no
// second click follows it in the double-click time.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/views/VClic.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/VDragger.h"

class VCellScrolledView;
class VGridView;
class VOffscreenPainter;

class VGridColumnDragger : public VDragger {
 public:
  static constexpr int32_t kMoveThreshold = 4;
  static constexpr uint8_t kHeaderOpacity = 128;

  // clic in the header pane's visible coordinates; drops at or before firstDropColumn are refused.
  VGridColumnDragger(VGridView* grid, VCellScrolledView* pane, const VClic& clic, int32_t column,
                     int32_t firstDropColumn);
  ~VGridColumnDragger() override;

  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;
  void ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) override;

  // The column before which the mouse would drop (the column count + 1 after the last), 0 outside the
  // visible headers.
  int32_t DropColumnAt() const;
  // Where the dragged column goes once taken out, 0 for no move.
  int32_t GetDropColumn() const;
  bool HasMoved() const { return fMoved; }
  int32_t GetCurrentX() const { return currentX; }

 private:
  int32_t ScrollX() const;
  void RedrawStrip();
  void ShowFeedback(VPainter& painter);

  VGridView* fGrid;
  VCellScrolledView* fPane;
  int32_t fColumn;
  int32_t fFirstDropColumn;
  bool fMoved = false;
  int32_t fStartX;
  int32_t currentX;
  VRect dragRect;  // the dragged header, in the strip's coordinates
  int32_t stripLeft = 0;
  int32_t stripRight = 0;
  std::unique_ptr<VOffscreenPainter> headerImage;
  std::unique_ptr<VOffscreenPainter> stripImage;
};

// Follows a press on a row of the cells pane: past 4 pixels the rows around the mouse are drawn again with
// a bar where the row would land and the dragged row half transparent over them; it scrolls up and down
// in whole rows.
class VGridRowDragger : public VDragger {
 public:
  static constexpr int32_t kMoveThreshold = 4;
  static constexpr uint8_t kRowOpacity = 125;
  static constexpr int32_t kStripRows = 7;

  // clic in the cells pane's visible coordinates.
  VGridRowDragger(VGridView* grid, VCellScrolledView* pane, const VClic& clic, int32_t row);
  ~VGridRowDragger() override;

  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;
  void ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) override;

  // The row before which the mouse would drop (the row count + 1 after the last), 0 outside the rows.
  int32_t DropRowAt() const;
  // Where the dragged row goes once taken out, 0 for no move.
  int32_t GetDropRow() const;
  bool HasMoved() const { return fMoved; }

 private:
  int32_t ScrollY() const;
  void RedrawStrip();
  void ShowFeedback(VPainter& painter);
  void DrawRow(VPainter& painter, int32_t row, int32_t y);

  VGridView* fGrid;
  VCellScrolledView* fPane;
  int32_t fRow;
  bool fMoved = false;
  int32_t fStartY;
  int32_t currentY;
  int32_t lastRedrawY;
  VRect dragRect;  // the dragged row at the default height, in the pane's visible coordinates
  // The rows' band in the pane: the column header is a pane of its own, so the rows begin at 0.
  int32_t topLimit = 0;
  int32_t bottomLimit = 0;
  int32_t fStripFirst = 1;
  int32_t fStripLast = 0;
  int32_t fStripTop = 0;  // in the pane's visible coordinates
  int32_t fStripHeight = 0;
  std::unique_ptr<VOffscreenPainter> rowImage;
  std::unique_ptr<VOffscreenPainter> stripImage;
};

// Follows a press on the right edge of a column's header: the column takes the start width plus the mouse's
// move at once, within its limits, and is drawn so; the pane scrolls in whole columns, the edge's allowed
// range (leftLimit, rightLimit, in the pane's visible coordinates) moving with it.
class VGridColumnSizer : public VDragger {
 public:
  // clic in the pane's visible coordinates; widths scaled.
  VGridColumnSizer(VGridView* grid, VCellScrolledView* pane, const VClic& clic, int32_t column, int32_t width,
                   int32_t minimum, int32_t maximum);

  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter&, VFrame*, int32_t*) override {}
  void ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) override;

  int32_t GetWidth() const { return fWidth; }
  int32_t GetLeftLimit() const { return leftLimit; }
  int32_t GetRightLimit() const { return rightLimit; }

 private:
  int32_t ScrollX() const;

  VGridView* fGrid;
  VCellScrolledView* fPane;
  int32_t fColumn;
  int32_t fStartWidth;
  int32_t fMinimum;
  int32_t fMaximum;
  int32_t fMoved = 0;  // the mouse's move and the scrolling since the press
  int32_t fWidth;
  int32_t leftLimit = 0;
  int32_t rightLimit = 0;
};

class VGridEventRecorder {
 public:
  static constexpr int32_t kMoveThreshold = 4;

  explicit VGridEventRecorder(VGridView* grid) : fGrid(grid) {}

  // The click, the modifiers it carried and where the mouse was on the screen.
  void RecordClick(const VClic& clic);
  const VClic& GetClick() const { return fClick; }
  void SetCell(int32_t column, int32_t row) {
    fColumn = column;
    fRow = row;
  }
  int32_t GetColumn() const { return fColumn; }
  int32_t GetRow() const { return fRow; }
  void SetPane(VCellScrolledView* pane) { fPane = pane; }
  VCellScrolledView* GetPane() const { return fPane; }
  void SetClickTime(uint32_t ticks) { clickTime = ticks; }
  uint32_t GetClickTime() const { return clickTime; }
  static bool IsButtonDown();
  static bool IsButtonUp() { return !IsButtonDown(); }
  // More ticks than the double-click time since the click.
  bool IsDoubleClickTimeOver() const;
  // The mouse left the click's place by more than 4 pixels; false while the button is up.
  bool HasLeftClickPlace() const;
  // The mouse is over the clicked column's header; false while the button is down.
  bool IsInClickedHeader() const;

 private:
  VGridView* fGrid;
  int32_t fColumn = -1;
  int32_t fRow = -1;
  VClic fClick;
  VCellScrolledView* fPane = nullptr;
  uint32_t clickTime = 0;
  int16_t fScreenX = 0;
  int16_t fScreenY = 0;
};
