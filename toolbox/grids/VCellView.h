// VCellView: the base of every grid: a table of cells addressed (column, row), both from 1, shown in the
// panes of a pane splitter: each pane's cell view (a VCellScrolledView) scrolls over the cells, with the
// optional column header (panes of the first pane row), row header (first pane column) and column footer
// (last pane row) strips beside it following it. It keeps the records of customised columns and rows (VCellAxis), the
// selection as disjoint ranges and the current cell; it draws nothing of a cell itself but calls its hooks
// for the visible cells only, and shows the selection by inverting the pixels of the cells whose state
// changed, so that an unchanged cell is never touched.
#pragma once

#include <cstdint>

#include "toolbox/grids/VCellAxis.h"
#include "toolbox/grids/VCellRange.h"
#include "toolbox/views/VPaneSplitter.h"

class VCellScrolledView;
class VClic;
class VPainter;
class VRegion;
class VShape;
class VString;
class VPoint;
class VRect;

class VCellView : public VPaneSplitter {
 public:
  enum class PaneKind : int16_t { kCells = 0, kColumnHeader = 1, kRowHeader = 2, kColumnFooter = 3 };

  VCellView(VFrame* parent, const VShape* shape, int32_t columns, int32_t rows, bool rowHeader, bool columnHeader,
            bool columnFooter);
  ~VCellView() override;

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void PrepareToClose() override;
  void GetPaneMinimums(int16_t paneColumn, int16_t paneRow, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom) const override;
  void PanesChanged() override;

  // After those of VView, in the order of their slots.
  virtual int32_t RowScrollAmount(VCellScrolledView* view, int32_t pixels);
  virtual int32_t ColumnScrollAmount(VCellScrolledView* view, int32_t pixels);
  virtual int16_t GetBestColumnWidth(int32_t, bool, int16_t) { return fColumns.defaultSize; }
  virtual void InsertColumns(int32_t position, int32_t count, bool adjustSelection);
  virtual void DeleteColumns(int32_t position, int32_t count, bool removeFrames, bool adjustSelection);
  virtual void ColumnsChanged(int16_t redraw);
  virtual int16_t GetBestRowHeight(int32_t, bool, int16_t) { return fRows.defaultSize; }
  virtual void InsertRows(int32_t position, int32_t count, bool adjustSelection);
  virtual void DeleteRows(int32_t position, int32_t count, bool keepHeaderFrames, bool adjustSelection);
  virtual void RowsChanged(int16_t redraw);
  virtual void SetSelection(const VCellRange& range, int16_t mode, int32_t column, int32_t row, bool redraw);
  virtual void SetSelectionFromList(const VCellRangeList& list, int16_t mode, int32_t column, int32_t row,
                                    bool redraw);
  virtual void StoreCurrentCell(int32_t column, int32_t row) {
    fCurrentColumn = column;
    fCurrentRow = row;
  }
  virtual void BeginCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer);
  virtual void EndCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer);
  virtual void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column,
                        int32_t row, int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer);
  virtual void BeginColumnHeaderLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) {}
  virtual void EndColumnHeaderLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) {}
  virtual void DrawColumnHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t x, int32_t y,
                                    int32_t width, int32_t height, int16_t layer);
  virtual void BeginColumnFooterLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) {}
  virtual void EndColumnFooterLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) {}
  virtual void DrawColumnFooterCell(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t x, int32_t y,
                                    int32_t width, int32_t height, int16_t layer);
  virtual void BeginRowHeaderLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) {}
  virtual void EndRowHeaderLayer(VPainter&, const VRegion*, VCellScrolledView*, int16_t) {}
  virtual void DrawRowHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t row, int32_t x, int32_t y,
                                 int32_t width, int32_t height, int16_t layer);
  // Whether inserted lines are added one at a time, each strip view of every pane told of it.
  virtual bool TracksColumnHeaders() const { return false; }
  virtual bool TracksRowHeaders() const { return false; }
  virtual bool TracksColumnFooters() const { return false; }
  virtual void ColumnHeaderAdded(VCellScrolledView*) {}
  virtual void RowHeaderAdded(VCellScrolledView*) {}
  virtual void ColumnFooterAdded(VCellScrolledView*) {}
  // A press offered first to the view, in content coordinates; true keeps it from the pane view's cells.
  virtual bool ClickInCells(VCellScrolledView*, VClic&) { return false; }
  virtual bool ClickInColumnHeader(VCellScrolledView*, VClic&) { return false; }
  virtual bool ClickInRowHeader(VCellScrolledView*, VClic&) { return false; }
  virtual bool ClickInColumnFooter(VCellScrolledView*, VClic&) { return false; }
  virtual void CellClicked(VCellScrolledView*, int32_t, int32_t, VClic&) {}
  virtual void ColumnHeaderClicked(VCellScrolledView*, int32_t, VClic&) {}
  virtual void RowHeaderClicked(VCellScrolledView*, int32_t, VClic&) {}
  virtual void ColumnFooterClicked(VCellScrolledView*, int32_t, VClic&) {}
  // A press in a pane view, in its content coordinates, before anything else sees it.
  virtual void MouseDownInCells(VCellScrolledView*, const VPoint&) {}
  virtual void MouseDownInColumnHeader(VCellScrolledView*, const VPoint&) {}
  virtual void MouseDownInRowHeader(VCellScrolledView*, const VPoint&) {}
  virtual void MouseDownInColumnFooter(VCellScrolledView*, const VPoint&) {}
  // The cursor a point of a pane asks for; 0 leaves the view's own.
  virtual int32_t CursorInCells(VCellScrolledView*, const VPoint&) { return 0; }
  virtual int32_t CursorInColumnHeader(VCellScrolledView* pane, const VPoint& point);
  virtual int32_t CursorInRowHeader(VCellScrolledView* pane, const VPoint& point);
  virtual int32_t CursorInColumnFooter(VCellScrolledView*, const VPoint&) { return 0; }
  // The mouse moved over a pane (the point in content coordinates), or left it.
  virtual void MouseMovedInPane(VCellScrolledView*, PaneKind, const VPoint&) {}
  virtual void MouseLeftPane(VCellScrolledView*, PaneKind) {}
  virtual void DrawSelectionHighlight(VCellScrolledView* pane, const VCellRangeList& ranges, VPainter& painter,
                                      const VRegion& region);
  virtual void DrawCurrentCellFrame(VPainter& painter, int32_t column, int32_t row, const VShape& cell);

  // Sizes and positions, in the content of a pane; scaled sizes are multiplied by the zoom and truncated.
  int32_t GetColumnCount() const { return fColumns.count; }
  int32_t GetRowCount() const { return fRows.count; }
  int16_t GetColumnWidth(int32_t column, bool scaled) const;
  int16_t GetRowHeight(int32_t row, bool scaled) const;
  int16_t GetDefaultRowHeight() const { return fRows.defaultSize; }
  int32_t GetColumnLeft(int32_t column, bool scaled) const { return fColumns.Start(column, fZoom, scaled); }
  int32_t GetRowTop(int32_t row, bool scaled) const { return fRows.Start(row, fZoom, scaled); }
  int32_t GetColumnRight(int32_t column, bool scaled) const { return fColumns.End(column, fZoom, scaled); }
  int32_t GetRowBottom(int32_t row, bool scaled) const { return fRows.End(row, fZoom, scaled); }
  int32_t ColumnAtX(int32_t x, bool scaled) const { return fColumns.At(x, fZoom, scaled); }
  int32_t RowAtY(int32_t y, bool scaled) const { return fRows.At(y, fZoom, scaled); }
  void CellAtPoint(int32_t x, int32_t y, int32_t* column, int32_t* row, bool scaled) const;
  void CellAtPointClamped(int32_t x, int32_t y, int32_t* column, int32_t* row, bool scaled) const;
  void GetCellBounds(int32_t column, int32_t row, VShape& shape, bool scaled) const;
  void GetColumnLimits(int16_t* minimum, int16_t* maximum, int32_t column, bool scaled) const {
    fColumns.Limits(column, minimum, maximum, fZoom, scaled);
  }
  void GetRowLimits(int16_t* minimum, int16_t* maximum, int32_t row, bool scaled) const {
    fRows.Limits(row, minimum, maximum, fZoom, scaled);
  }
  bool IsColumnShown(int32_t column) const { return fColumns.IsShown(column); }
  bool IsRowShown(int32_t row) const { return fRows.IsShown(row); }
  int16_t AreColumnsShown(int32_t first, int32_t last) const;
  int16_t AreRowsShown(int32_t first, int32_t last) const;
  int16_t GetColumnHeaderHeight(bool scaled) const { return int16_t(fColumns.Scale(fColumns.headerSize, fZoom, scaled)); }
  int16_t GetColumnFooterHeight(bool scaled) const { return int16_t(fColumns.Scale(columnFooterHeight, fZoom, scaled)); }
  int16_t GetRowHeaderWidth(bool scaled) const { return int16_t(fRows.Scale(fRows.headerSize, fZoom, scaled)); }

  // Structure.
  void DeleteSingleColumn(int32_t position, bool removeFrames, bool adjustSelection) {
    DeleteColumns(position, 1, removeFrames, adjustSelection);
  }
  void DeleteSingleRow(int32_t position, bool keepHeaderFrames, bool adjustSelection) {
    DeleteRows(position, 1, keepHeaderFrames, adjustSelection);
  }
  void AppendColumns(int32_t count, bool adjustSelection) { InsertColumns(fColumns.count + 1, count, adjustSelection); }
  void AppendRows(int32_t count, bool adjustSelection) { InsertRows(fRows.count + 1, count, adjustSelection); }
  void SetColumnCount(int32_t count, bool removeFrames);
  void SetRowCount(int32_t count, bool keepHeaderFrames);
  void SetColumnWidth(int16_t width, int32_t column, int16_t redraw);
  void SetRowHeight(int16_t height, int32_t row, int16_t redraw);
  void SetColumnLimits(int16_t minimum, int16_t maximum, int32_t column);
  void SetRowLimits(int16_t minimum, int16_t maximum, int32_t row);
  void SetColumnShown(int32_t column, bool shown, int16_t redraw);
  void SetRowShown(int32_t row, bool shown, int16_t redraw);
  void SpreadColumnChange(int32_t column, int16_t oldWidth, int16_t newWidth);
  void SpreadRowChange(int32_t row, int16_t oldHeight, int16_t newHeight);
  // The pane's cells view changed size: sizes that follow the pane take the change.
  void PaneResized(int32_t dx, int32_t dy);
  void SetZoom(double zoom);
  int32_t CountColumnRecords() const { return fColumns.Records().GetCount(); }
  // The records of customised columns and rows: taken out without being disposed of (the caller owns them),
  // stored (a record already there is disposed of; out of the lines, the record given is), dropped when at
  // their defaults.
  VCellColumn* TakeColumnRecord(int32_t column);
  VCellRow* TakeRowRecord(int32_t row);
  void PutColumnRecord(VCellColumn* record, int32_t column);
  void PutRowRecord(VCellRow* record, int32_t row);
  void DropColumnRecordIfDefault(int32_t column);
  void DropRowRecordIfDefault(int32_t row);
  // Every record, holder and range goes; the frames of the holders stay with their pane views.
  void DisposeContents();
  int32_t CountRowRecords() const { return fRows.Records().GetCount(); }

  // Frames shown in cells: holders kept in the column and row records, made by these when missing.
  virtual VCell* NewCellHolder(int32_t, int32_t) { return new VCell; }
  virtual VCell* NewColumnHeaderHolder(int32_t) { return new VCell; }
  virtual VCell* NewColumnFooterHolder(int32_t) { return new VCell; }
  virtual VCell* NewRowHeaderHolder(int32_t) { return new VCell; }
  VCell* GetCellHolder(int32_t column, int32_t row) const;
  VCell* GetColumnHeaderHolder(int32_t column) const;
  VCell* GetColumnFooterHolder(int32_t column) const;
  VCell* GetRowHeaderHolder(int32_t row) const;
  VCell* MakeCellHolder(int32_t column, int32_t row);
  VCell* MakeColumnHeaderHolder(int32_t column);
  VCell* MakeColumnFooterHolder(int32_t column);
  VCell* MakeRowHeaderHolder(int32_t row);
  // Answers the old holder when it was kept (told CellDetached), else null.
  VCell* ReplaceCellHolder(int32_t column, int32_t row, VCell* holder, bool disposeOld);
  void DropCellIfEmpty(int32_t column, int32_t row);
  // In every pane (copies for the panes after the first) or in the current pane only; null clears.
  void SetCellFrame(int32_t column, int32_t row, VFrame* frame, bool currentPaneOnly, bool disposeOld);
  void SetCellFrameInView(VCellScrolledView* view, int32_t column, int32_t row, VFrame* frame, bool disposeOld);
  // Null view: the current pane's cells.
  VFrame* GetCellFrame(int32_t column, int32_t row, const VCellScrolledView* view) const;
  void SetRowHeaderFrameInView(VCellScrolledView* view, int32_t row, VFrame* frame, bool disposeOld);
  void SetColumnHeaderFrameInView(VCellScrolledView* view, int32_t column, VFrame* frame, bool disposeOld);
  void SetColumnFooterFrameInView(VCellScrolledView* view, int32_t column, VFrame* frame, bool disposeOld);
  // Null view: the current pane's strip of that kind.
  VFrame* GetRowHeaderFrame(int32_t row, const VCellScrolledView* view) const;
  VFrame* GetColumnHeaderFrame(int32_t column, const VCellScrolledView* view) const;
  VFrame* GetColumnFooterFrame(int32_t column, const VCellScrolledView* view) const;
  void RemoveFrame(VFrame* frame);
  // The cell whose holder lists the frame; 0 and 0 when none does.
  void FindFrameCell(const VFrame* frame, int32_t* column, int32_t* row) const;
  // A new pane view takes a copy of each frame of the source that a cell lists, in that cell.
  void CopyFramesInto(VCellScrolledView* target, const VCellScrolledView* source);

  // Column names.
  static void ColumnNumberToLetters(VString& name, int32_t number);
  static int32_t LettersToColumnNumber(const VString& name);
  static bool ParseCellReference(const VString& reference, int32_t* column, int32_t* row);

  // Selection queries.
  bool IsRangeSelected(const VCellRange& range) const;
  bool IsCellSelected(int32_t column, int32_t row) const { return IsRangeSelected(VCellRange(column, row, column, row)); }
  bool IsWholeColumnSelected(int32_t column) const {
    return IsRangeSelected(VCellRange(column, 1, column, VCellRange::kOpenEnd));
  }
  bool IsWholeRowSelected(int32_t row) const { return IsRangeSelected(VCellRange(1, row, VCellRange::kOpenEnd, row)); }
  bool GetSelectedRange(VCellRange& range, int32_t index) const;
  int32_t CountSelectedRanges() const { return fSelection.GetCount(); }
  const VCellRangeList& GetSelection() const { return fSelection; }
  void CopySelection(VCellRangeList& list) const { CopyRangeList(fSelection, list); }
  void ClipSelection();
  int16_t GetSelectionKind() const;
  bool IsSelectionCurrentCellOnly() const;
  bool GetCurrentRange(VCellRange& range) const;
  bool IsRangeValid(const VCellRange& range) const;

  // Selection changes (mode 0 replace, 1 add, 2 remove); the current cell becomes (column, row), -1, -1 chooses.
  void AddToSelection(const VCellRange& range, int32_t column, int32_t row, bool redraw);
  void RemoveFromSelection(const VCellRange& range, int32_t column, int32_t row, bool redraw);
  void SelectWholeRows(int32_t first, int32_t count, int16_t mode, int32_t column, int32_t row, bool redraw);
  void SelectWholeColumns(int32_t first, int32_t count, int16_t mode, int32_t column, int32_t row, bool redraw);
  void SelectCells(int32_t firstColumn, int32_t columns, int32_t firstRow, int32_t rows, int16_t mode, int32_t column,
                   int32_t row, bool redraw);
  void SelectCell(int32_t column, int32_t row, int16_t mode, int32_t currentColumn, int32_t currentRow, bool redraw);
  void SelectAll(int32_t column, int32_t row, bool redraw);
  void DeselectAll(int32_t column, int32_t row, bool redraw);
  void GetCurrentCell(int32_t* column, int32_t* row) const {
    *column = fCurrentColumn;
    *row = fCurrentRow;
  }
  bool IsCurrentCell(int32_t column, int32_t row) const { return column == fCurrentColumn && row == fCurrentRow; }
  void UpdateCurrentCell(int32_t column, int32_t row);
  void ChangeCurrentCell(int32_t column, int32_t row);
  void GoToCell(int32_t column, int32_t row, bool scroll, bool redraw);
  void SetHighlightShown(bool shown);
  void SetCurrentCellFrameShown(bool shown);
  // The cells' region of the ranges in the pane, in its content coordinates.
  void GetSelectionRegion(VCellScrolledView* pane, const VCellRangeList& ranges, VRegion& region) const;
  void RedrawSelectionChange(const VCellRangeList& changed, int32_t oldColumn, int32_t oldRow, int32_t newColumn,
                             int32_t newRow);

  // The mouse: the cell under a point of the view (0 where a pane does not give it); resizing from a header
  // edge, answering the line and its new size (-1 the default) for the caller to apply; selecting by a drag.
  void HitTestCell(const VPoint& point, int32_t* column, int32_t* row) const;
  bool TrackColumnResize(VCellScrolledView* pane, const VClic& clic, int32_t* column, int16_t* width);
  // Whether a line's edge may be dragged; every line of a resizable axis by default.
  virtual bool CanResizeLine(bool rows, int32_t line) const { (void)rows, (void)line; return true; }
  // Tracks the mouse from a press on the edge of a line (clic in the pane's visible coordinates) and answers
  // the scaled size it leaves, within the limits; here with a moving line over the pane.
  virtual int32_t TrackLineSize(VCellScrolledView* pane, const VClic& clic, bool rows, int32_t line, int32_t size,
                                int32_t minimum, int32_t maximum);
  bool TrackRowResize(VCellScrolledView* pane, const VClic& clic, int32_t* row, int16_t* height);
  void StartSelectionDrag(VCellScrolledView* pane, const VClic& clic);
  // Inverts a ring of the pen's width around the cells of the range in every pane's cells: drawn once,
  // erased by a second.
  static constexpr int16_t kRangeOutlinePen = 2;
  void DrawRangeOutline(const VCellRange& range, int16_t penWidth, bool scaled);
  bool GetRemovalOutlineShown() const { return removalOutlineShown; }
  void SetRemovalOutlineShown(bool shown) { removalOutlineShown = shown; }
  void SetCtrlClickDeselects(bool deselects) { ctrlClickDeselects = deselects; }

  // The keyboard: the next or previous cell along the row (Tab) or down the column (Enter), through the
  // selected cells when more than one is selected; redraw 2 redraws the selection.
  void MoveToNextCell(bool alongRow, bool scroll, bool skipHidden, int16_t redraw);
  void MoveToPreviousCell(bool alongRow, bool scroll, bool skipHidden, int16_t redraw);

  // Panes and scrolling. Without pane arguments: the views of the first pane (the footer of the first pane
  // of the last pane row).
  VCellScrolledView* GetCellsPane() const { return CellsOf(FindPane(1, 1)); }
  VCellScrolledView* GetColumnHeaderPane() const { return StripOf(FindPane(1, 1), SplitterFrame::kTopHeader); }
  VCellScrolledView* GetRowHeaderPane() const { return StripOf(FindPane(1, 1), SplitterFrame::kLeftHeader); }
  VCellScrolledView* GetColumnFooterPane() const {
    return StripOf(FindPane(1, GetPaneRowCount()), SplitterFrame::kBottomHeader);
  }
  static VCellScrolledView* CellsOf(const VSplittedPane* pane);
  static VCellScrolledView* StripOf(const VSplittedPane* pane, SplitterFrame strip);
  // The cell view of the pane that holds the view.
  VCellScrolledView* CellsPaneOf(const VCellScrolledView* view) const;
  VCellScrolledView* GetCurrentCellsPane() const { return CellsOf(GetActivePane()); }
  PaneKind KindOf(const VCellScrolledView* pane) const;
  int32_t FirstVisibleColumn(int16_t paneColumn) const;
  int32_t LastVisibleColumn(int16_t paneColumn) const;
  int32_t FirstVisibleRow(int16_t paneRow) const;
  int32_t LastVisibleRow(int16_t paneRow) const;
  bool IsColumnHeaderVisible() const;
  bool IsRowHeaderVisible() const;
  bool IsColumnFooterVisible() const;
  // The strips' shown flags, which the pane sets with a strip's visibility (false without the view).
  bool ColumnHeaderShownFlag() const;
  bool RowHeaderShownFlag() const;
  bool ColumnFooterShownFlag() const;
  void ShowColumnHeader(bool show, bool force);
  void ShowRowHeader(bool show, bool force);
  void ShowColumnFooter(bool show);
  void SetColumnHeaderHeight(int16_t height);
  void SetColumnFooterHeight(int16_t height);
  void SetRowHeaderWidth(int16_t width);
  void GetVisibleCells(const VCellScrolledView* pane, VCellRange& range) const;
  // The cell's bounds when the highlight is shown and the cell shows in the pane, else empty.
  void GetCurrentCellShape(const VCellScrolledView* pane, int32_t column, int32_t row, VShape& shape,
                           bool scaled) const;
  void ScrollToCurrentCell(int16_t mode, bool always, int16_t redraw);
  // Moves the current pane's scroll position, its neighbours and the strips following it.
  void ScrollCellsTo(int32_t x, int32_t y, int16_t redraw);
  void InvalidateCell(int32_t column, int32_t row, int16_t redraw);
  // A column's strip: its left and width, from the top to the bottom of the last row; a row's: from the
  // left to the right of the last column. Unscaled.
  void GetColumnStripBounds(int32_t column, VShape& shape) const;
  void GetRowStripBounds(int32_t row, VShape& shape) const;
  int32_t LastRowBottom() const;     // unscaled; 0 without rows
  int32_t LastColumnRight() const;   // unscaled; 0 without columns
  // In the cells of the current pane only, or of every pane.
  void InvalidateColumn(int32_t column, bool currentPaneOnly, int16_t redraw);
  void InvalidateRow(int32_t row, bool currentPaneOnly, int16_t redraw);
  void InvalidateCell(int32_t column, int32_t row, bool currentPaneOnly, int16_t redraw);
  void InvalidateCurrentCell(bool currentPaneOnly, int16_t redraw);
  // The header strips of every pane take their pane's scroll position along their axis.
  void StripsFollow();

  // Accessors.
  int16_t GetSelectionMode() const { return fSelectionMode; }
  void SetSelectionMode(int16_t mode) { fSelectionMode = mode; }
  int16_t GetSelectionDisplay() const { return selectionDisplay; }
  void SetSelectionDisplay(int16_t display) {
    if (display >= 0 && display <= 2) selectionDisplay = display;
  }
  bool GetMarkSelectedHeaders() const { return markSelectedHeaders; }
  void SetMarkSelectedHeaders(bool mark) { markSelectedHeaders = mark; }
  int16_t GetDrawByColumns() const { return drawByColumns; }
  void SetDrawByColumns(int16_t byColumns) { drawByColumns = byColumns; }
  void GetLayers(int16_t* layers, int16_t* first, int16_t* last) const;
  void SetLayers(int16_t layers, int16_t first, int16_t last);
  bool GetScrollByColumn() const { return fColumns.scrollByLine; }
  void SetScrollByColumn(bool on) { fColumns.scrollByLine = on; }
  bool GetScrollByRow() const { return fRows.scrollByLine; }
  void SetScrollByRow(bool on) { fRows.scrollByLine = on; }
  bool GetColumnsResizable() const { return fColumns.resizable; }
  void SetColumnsResizable(bool on) { fColumns.resizable = on; }
  bool GetRowsResizable() const { return fRows.resizable; }
  void SetRowsResizable(bool on) { fRows.resizable = on; }
  bool GetFitColumnsToView() const { return fColumns.fitToView > 0; }
  void SetFitColumnsToView(bool on) { fColumns.fitToView = on ? 1 : 0; }
  bool GetFitRowsToView() const { return fRows.fitToView > 0; }
  void SetFitRowsToView(bool on) { fRows.fitToView = on ? 1 : 0; }
  void RaiseUpdateLock() { ++updateLock; }
  void LowerUpdateLock() { --updateLock; }
  int32_t GetShownColumnCount() const { return fColumns.shownCount; }
  int32_t GetShownRowCount() const { return fRows.shownCount; }
  bool GetFillRows() const { return fRows.fill; }
  void SetFillRows(bool fill) { fRows.fill = fill; }
  bool GetStretchLastColumn() const { return stretchLastColumn; }
  void SetStretchLastColumn(bool stretch) { stretchLastColumn = stretch; }
  bool GetCtrlClickDeselects() const { return ctrlClickDeselects; }
  bool IsHighlightShown() const { return highlightShown; }
  bool IsCurrentCellFrameShown() const { return currentCellFrameShown; }
  double GetZoom() const { return fZoom; }
  bool IsColumnHeaderShown() const { return fColumns.headerShown; }
  bool IsRowHeaderShown() const { return fRows.headerShown; }
  bool IsColumnFooterShown() const { return columnFooterShown; }

 protected:
  // Without drawing: the hooks of a subclass decide what a pixel shows.
  void SetShownCountsFrozen(bool frozen) { shownCountsFrozen = frozen; }
  VCellAxis& Columns() { return fColumns; }
  VCellAxis& Rows() { return fRows; }
  // The painter of the cells pane, placed at its content origin and clipped to it; null when not shown.
  VPainter* BeginPanePainting(VCellScrolledView* pane);
  void EndPanePainting(VCellScrolledView* pane, VPainter* painter);
  // The cells of the ranges that the pane view shows drawn again through all layers, with the pane's painter.
  void RedrawRangesInView(VCellScrolledView* pane, const VCellRangeList& ranges);

 private:
  friend class VCellScrolledView;
  // The hooks of the pane's kind.
  bool DispatchPaneClick(VCellScrolledView* pane, PaneKind kind, VClic& clic);
  int32_t DispatchPaneCursor(VCellScrolledView* pane, const VPoint& point);
  void DispatchPaneMouseDown(VCellScrolledView* pane, const VPoint& point);
  void BeginPaneLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, PaneKind kind, int16_t layer);
  void EndPaneLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, PaneKind kind, int16_t layer);
  void TellStripsLineAdded(bool columns);
  int32_t CursorOverLineEdge(VCellAxis& axis, bool columns, const VPoint& point);
  bool SelectLineOrCellByMode(int32_t column, int32_t row, bool redraw);
  bool TrackLineResize(VCellAxis& axis, VCellScrolledView* pane, const VClic& clic, int32_t* number, int32_t* size);
  void SetLineSize(VCellAxis& axis, bool columns, int16_t size, int32_t number, int16_t redraw);
  void SetLineLimits(VCellAxis& axis, int16_t minimum, int16_t maximum, int32_t number);
  void SetLineShown(VCellAxis& axis, bool columns, int32_t number, bool shown, int16_t redraw);
  void SpreadChange(VCellAxis& axis, bool columns, int32_t number, int16_t oldSize, int16_t newSize);
  void SpreadOver(VCellAxis& axis, bool columns, int32_t first, int64_t d, int16_t redraw);
  void InsertLines(VCellAxis& axis, bool columns, int32_t position, int32_t count, bool adjustSelection);
  void DeleteLines(VCellAxis& axis, bool columns, int32_t position, int32_t count, bool adjustSelection,
                   bool disposeFrames);
  VCellColumn* ColumnRecordFor(int32_t column, bool make);
  VCellRow* RowRecordFor(int32_t row, bool make);
  void ReleaseOldFrame(VFrame* old, VCellScrolledView* view, bool disposeOld);
  void ClearFrame(VCell* holder, VCellScrolledView* view, bool disposeOld);
  void SetStripFrame(VCell* holder, VCell* (VCellView::*make)(int32_t), int32_t number, VCellScrolledView* view,
                     VFrame* frame, bool disposeOld, const VRect& place);
  void PlaceFrame(VCell* holder, VCellScrolledView* view, VFrame* frame, bool disposeOld, const VRect& place);
  void MoveCellFrames(bool columns);
  void ShiftCellHolders(int32_t position, int32_t count);
  void DisposeLineHolders(bool columns, int32_t position, int32_t count, bool frames);
  // Each pane's strips sized by the cell view's settings, then laid out.
  void SizeStrips();
  // Strips made, kept, hidden or removed by the panes' places and the shown flags.
  void GiveStrips();
  void MoveCurrentCellAndRedraw(const VCellRangeList& changed, int32_t oldColumn, int32_t oldRow, int32_t column,
                                int32_t row);
  void InvertCurrentCellFrame(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t row);
  void RedrawSelectionChangeInPane(VCellScrolledView* pane, const VCellRangeList& redrawn, int32_t oldColumn,
                                   int32_t oldRow, int32_t newColumn, int32_t newRow);

  double fZoom = 1.0;
  VCellAxis fColumns{80};
  VCellAxis fRows{20};
  int32_t fCurrentColumn = 0;
  int32_t fCurrentRow = 0;
  VCellRangeList fSelection;
  int16_t drawByColumns = 0;
  int16_t drawLayers = 1;
  int16_t firstCellLayer = 1;
  int16_t lastCellLayer = 1;
  bool columnFooterShown = false;
  int16_t columnFooterHeight = 20;
  int16_t fSelectionMode = 0;
  bool ctrlClickDeselects = true;
  bool highlightShown = false;
  bool currentCellFrameShown = false;
  int16_t updateLock = 0;
  bool removalOutlineShown = true;
  bool stretchLastColumn = false;
  bool shownCountsFrozen = false;
  int16_t selectionDisplay = 1;
  bool markSelectedHeaders = false;
};
