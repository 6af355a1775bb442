// Scrolling of the cell view's pane: distances turned into whole cells, the visible cells, bringing the
// current cell into view, the strips following the cells, and the base answers of the click and cursor
// hooks with the resize zones of the headers.
#include <algorithm>

#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int32_t kColumnResizeCursor = 9008;
constexpr int32_t kRowResizeCursor = 9009;

// Pixels turned into whole lines from the line under the position: backwards while pixels remain below
// 0, forwards until the line that brings them to 0 or below.
int32_t WholeLines(const VCellAxis& axis, double zoom, int32_t position, int32_t pixels) {
  // The sums are 64 bits wide so that a large request or many lines cannot overflow them; the
  // result is clamped to 32 bits at the end.
  int64_t sum = 0;
  int64_t rest = pixels;
  // A request of 0 comes through here as well, skips the loop and returns 0.
  if (pixels <= 0) {
    for (int32_t line = axis.At(position - 1, zoom, true); line >= 1 && rest < 0; --line) {
      const int32_t size = axis.Size(line, zoom, true);
      sum -= size;
      rest += size;
    }
  } else {
    int32_t line = axis.At(position, zoom, true);
    for (; line >= 1 && line <= axis.shownCount && rest > 0; ++line) {
      const int32_t size = axis.Size(line, zoom, true);
      sum += size;
      rest -= size;
    }
  }
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

// The result is a signed distance in pixels that covers whole rows, not a number of rows. It is
// measured from the view's present scroll origin.
int32_t VCellView::RowScrollAmount(VCellScrolledView* view, int32_t pixels) {
  int32_t ox = 0, oy = 0;
  view->GetScrollOrigin(&ox, &oy);
  return WholeLines(fRows, fZoom, oy, pixels);
}

int32_t VCellView::ColumnScrollAmount(VCellScrolledView* view, int32_t pixels) {
  int32_t ox = 0, oy = 0;
  view->GetScrollOrigin(&ox, &oy);
  return WholeLines(fColumns, fZoom, ox, pixels);
}

// Fills the range with the cells between the pane's scroll origin and its far edges, including
// lines that are only partly in view.
void VCellView::GetVisibleCells(const VCellScrolledView* pane, VCellRange& range) const {
  int32_t ox = 0, oy = 0;
  pane->GetScrollOrigin(&ox, &oy);
  int32_t lastColumn = ColumnAtX(ox + pane->GetWidth(), true);
  int32_t lastRow = RowAtY(oy + pane->GetHeight(), true);
  // A lookup of 0 means that the pane reaches past the last line. Ten columns of 50 pixels in an
  // unscrolled pane 640 wide find nothing at 640, so column 10 becomes the last.
  if (lastColumn == 0) lastColumn = fColumns.shownCount;
  if (lastRow == 0) lastRow = fRows.shownCount;
  range.Set(ColumnAtX(ox, true), RowAtY(oy, true), lastColumn, lastRow);
}

// Mode 1 puts the current cell at the top left of the pane, mode 2 centres it, and other modes
// move just far enough to show it. Without a current cell or a cells pane nothing happens.
void VCellView::ScrollToCurrentCell(int16_t mode, bool always, int16_t redraw) {
  VCellScrolledView* cells = GetCurrentCellsPane();
  if (fCurrentColumn == 0 || fCurrentRow == 0 || !cells) return;
  int32_t x0 = 0, y0 = 0;
  cells->GetScrollOrigin(&x0, &y0);
  const int32_t w = cells->GetWidth(), h = cells->GetHeight();
  const int32_t left = GetColumnLeft(fCurrentColumn, true), right = GetColumnRight(fCurrentColumn, true);
  const int32_t top = GetRowTop(fCurrentRow, true), bottom = GetRowBottom(fCurrentRow, true);
  // The always flag matters only for modes 1 and 2, which then move a cell that is already fully
  // visible. In the other modes such a cell leaves x and y unchanged, so no scroll follows.
  if (left >= x0 && right <= x0 + w && top >= y0 && bottom <= y0 + h && !always) return;
  int32_t x = x0, y = y0;
  if (mode == 1) {
    x = left;
    y = top;
  } else if (mode == 2) {
    // Half of the free space goes before the cell: in a pane 200 wide, a cell from 300 to 340
    // leaves 160 free and gives x = 220.
    x = left - ((w - (right - left)) >> 1);
    y = top - ((h - (bottom - top)) >> 1);
  } else {
    if (left < x0) x = left;
    else if (right > x0 + w) x = std::min(right - w, left);
    if (top < y0) y = top;
    else if (bottom > y0 + h) y = std::min(bottom - h, top);
  }
  if (x != x0 || y != y0) ScrollCellsTo(x, y, redraw);
}

// Scrolls the active pane's cells to an absolute content position, then brings the strips and, for
// an immediate redraw, the other panes up to date.
void VCellView::ScrollCellsTo(int32_t x, int32_t y, int16_t redraw) {
  VSplittedPane* pane = GetActivePane();
  VCellScrolledView* cells = CellsOf(pane);
  if (!cells) return;
  int32_t x0 = 0, y0 = 0;
  cells->GetScrollOrigin(&x0, &y0);
  // ScrollPanes takes distances, so the present origin is subtracted from the target.
  ScrollPanes(x - x0, y - y0, pane->GetPaneColumn(), pane->GetPaneRow(), redraw);
  // This has to come after ScrollPanes, because the strips copy the scroll origins that the cells
  // have by then.
  StripsFollow();
  // StripsFollow asks only for a later redraw. For kRedrawNow the visible strips of each pane and
  // the cells of the panes other than the active one are therefore invalidated again at once.
  if (redraw != kRedrawNow) return;
  for (VSplittedPane* each : GetPanes()) {
    for (auto strip : {SplitterFrame::kTopHeader, SplitterFrame::kLeftHeader,
                       SplitterFrame::kBottomHeader})
      if (VCellScrolledView* view = StripOf(each, strip); view && view->IsVisible()) view->Invalidate(kRedrawNow);
    if (each != pane)
      if (VCellScrolledView* view = CellsOf(each)) view->Invalidate(kRedrawNow);
  }
}

// Headers and footers take only the horizontal origin of their pane's cells and left headers only
// the vertical one, with the other coordinate held at 0. Cells scrolled to (120, 300) put the top
// header at (120, 0) and the left header at (0, 300).
void VCellView::StripsFollow() {
  auto follow = [](VCellScrolledView* strip, int32_t sx, int32_t sy) {
    if (!strip) return;
    int32_t ox = 0, oy = 0;
    strip->GetScrollOrigin(&ox, &oy);
    // A strip already in place is left alone, which spares it a repaint when the cells moved only
    // along the other axis.
    if (ox == sx && oy == sy) return;
    strip->SetScrollPosition(sx, sy);
    strip->Invalidate(kRedrawLater);
  };
  for (VSplittedPane* pane : GetPanes()) {
    VCellScrolledView* cells = CellsOf(pane);
    if (!cells) continue;
    int32_t x = 0, y = 0;
    cells->GetScrollOrigin(&x, &y);
    follow(StripOf(pane, SplitterFrame::kTopHeader), x, 0);
    follow(StripOf(pane, SplitterFrame::kBottomHeader), x, 0);
    follow(StripOf(pane, SplitterFrame::kLeftHeader), 0, y);
  }
}

// Passing false for currentPaneOnly makes this short form reach the cells of all panes.
void VCellView::InvalidateCell(int32_t column, int32_t row, int16_t redraw) { InvalidateCell(column, row, false, redraw); }

// The bottom of the last row is also the full height of the cells; it is 0 without rows, and a
// column strip then has no height.
int32_t VCellView::LastRowBottom() const {
  const int32_t last = GetRowCount();
  return last < 1 ? 0 : GetRowTop(last, false) + GetRowHeight(last, false);
}

int32_t VCellView::LastColumnRight() const {
  const int32_t last = GetColumnCount();
  return last < 1 ? 0 : GetColumnLeft(last, false) + GetColumnWidth(last, false);
}

void VCellView::GetColumnStripBounds(int32_t column, VShape& shape) const {
  shape.SetPosition(GetColumnLeft(column, false), 0);
  shape.SetSize(GetColumnWidth(column, false), LastRowBottom());
}

void VCellView::GetRowStripBounds(int32_t row, VShape& shape) const {
  shape.SetPosition(0, GetRowTop(row, false));
  shape.SetSize(LastColumnRight(), GetRowHeight(row, false));
}

namespace {

// Shared by the column, row and cell forms below. The same rectangle goes to the active pane or to
// each pane in turn, and a pane without a cells view is passed over.
void InvalidateIn(const VCellView& view, bool currentPaneOnly, const VRect& rect, int16_t redraw) {
  auto invalidate = [&](const VSplittedPane* pane) {
    if (VCellScrolledView* cells = VCellView::CellsOf(pane))
      cells->InvalidateRect(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight(), redraw);
  };
  if (currentPaneOnly) {
    invalidate(view.GetActivePane());
    return;
  }
  for (VSplittedPane* pane : view.GetPanes()) invalidate(pane);
}

}  // namespace

void VCellView::InvalidateColumn(int32_t column, bool currentPaneOnly, int16_t redraw) {
  VRect strip;
  GetColumnStripBounds(column, strip);
  InvalidateIn(*this, currentPaneOnly, strip, redraw);
}

void VCellView::InvalidateRow(int32_t row, bool currentPaneOnly, int16_t redraw) {
  VRect strip;
  GetRowStripBounds(row, strip);
  InvalidateIn(*this, currentPaneOnly, strip, redraw);
}

void VCellView::InvalidateCell(int32_t column, int32_t row, bool currentPaneOnly, int16_t redraw) {
  VRect cell;
  GetCellBounds(column, row, cell, true);
  InvalidateIn(*this, currentPaneOnly, cell, redraw);
}

void VCellView::InvalidateCurrentCell(bool currentPaneOnly, int16_t redraw) {
  int32_t column = 0, row = 0;
  GetCurrentCell(&column, &row);
  // A coordinate of 0 means that there is no current cell, and nothing is invalidated.
  if (column > 0 && row > 0) InvalidateCell(column, row, currentPaneOnly, redraw);
}

// Asks the pane in the given pane column and the first pane row, and returns 0 when that pane has
// no cells view. The row queries below use the first pane column in the same way.
int32_t VCellView::FirstVisibleColumn(int16_t paneColumn) const {
  VCellRange visible;
  if (VCellScrolledView* cells = CellsOf(FindPane(paneColumn, 1))) GetVisibleCells(cells, visible);
  else return 0;
  return visible.GetFirstColumn();
}

int32_t VCellView::LastVisibleColumn(int16_t paneColumn) const {
  VCellRange visible;
  if (VCellScrolledView* cells = CellsOf(FindPane(paneColumn, 1))) GetVisibleCells(cells, visible);
  else return 0;
  return visible.GetLastColumn();
}

int32_t VCellView::FirstVisibleRow(int16_t paneRow) const {
  VCellRange visible;
  if (VCellScrolledView* cells = CellsOf(FindPane(1, paneRow))) GetVisibleCells(cells, visible);
  else return 0;
  return visible.GetFirstRow();
}

int32_t VCellView::LastVisibleRow(int16_t paneRow) const {
  VCellRange visible;
  if (VCellScrolledView* cells = CellsOf(FindPane(1, paneRow))) GetVisibleCells(cells, visible);
  else return 0;
  return visible.GetLastRow();
}

// The caller supplies the kind here, whereas the mouse-down and cursor dispatchers work it out
// from the pane. The answer is that of the hook chosen.
bool VCellView::DispatchPaneClick(VCellScrolledView* pane, PaneKind kind, VClic& clic) {
  switch (kind) {
    case PaneKind::kCells: return ClickInCells(pane, clic);
    case PaneKind::kColumnHeader: return ClickInColumnHeader(pane, clic);
    case PaneKind::kRowHeader: return ClickInRowHeader(pane, clic);
    case PaneKind::kColumnFooter: return ClickInColumnFooter(pane, clic);
  }
  return false;
}

void VCellView::DispatchPaneMouseDown(VCellScrolledView* pane, const VPoint& point) {
  switch (KindOf(pane)) {
    case PaneKind::kCells: MouseDownInCells(pane, point); break;
    case PaneKind::kColumnHeader: MouseDownInColumnHeader(pane, point); break;
    case PaneKind::kRowHeader: MouseDownInRowHeader(pane, point); break;
    case PaneKind::kColumnFooter: MouseDownInColumnFooter(pane, point); break;
  }
}

int32_t VCellView::DispatchPaneCursor(VCellScrolledView* pane, const VPoint& point) {
  switch (KindOf(pane)) {
    case PaneKind::kCells: return CursorInCells(pane, point);
    case PaneKind::kColumnHeader: return CursorInColumnHeader(pane, point);
    case PaneKind::kRowHeader: return CursorInRowHeader(pane, point);
    case PaneKind::kColumnFooter: return CursorInColumnFooter(pane, point);
  }
  return 0;
}

// Picks the begin hook by pane kind. EndPaneLayer makes the same choice for the end hooks, so a
// new kind needs a case in both.
void VCellView::BeginPaneLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, PaneKind kind,
                               int16_t layer) {
  switch (kind) {
    case PaneKind::kCells: BeginCellLayer(painter, region, pane, layer); break;
    case PaneKind::kColumnHeader: BeginColumnHeaderLayer(painter, region, pane, layer); break;
    case PaneKind::kRowHeader: BeginRowHeaderLayer(painter, region, pane, layer); break;
    case PaneKind::kColumnFooter: BeginColumnFooterLayer(painter, region, pane, layer); break;
  }
}

void VCellView::EndPaneLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, PaneKind kind,
                             int16_t layer) {
  switch (kind) {
    case PaneKind::kCells: EndCellLayer(painter, region, pane, layer); break;
    case PaneKind::kColumnHeader: EndColumnHeaderLayer(painter, region, pane, layer); break;
    case PaneKind::kRowHeader: EndRowHeaderLayer(painter, region, pane, layer); break;
    case PaneKind::kColumnFooter: EndColumnFooterLayer(painter, region, pane, layer); break;
  }
}

int32_t VCellView::CursorInColumnHeader(VCellScrolledView*, const VPoint& point) {
  return CursorOverLineEdge(fColumns, true, point);
}

int32_t VCellView::CursorInRowHeader(VCellScrolledView*, const VPoint& point) {
  return CursorOverLineEdge(fRows, false, point);
}

// Returns the resize cursor over the edges where TrackLineResize looks for a grip, and 0 elsewhere
// or when the axis cannot be resized.
int32_t VCellView::CursorOverLineEdge(VCellAxis& axis, bool columns, const VPoint& point) {
  const int32_t cursor = columns ? kColumnResizeCursor : kRowResizeCursor;
  const int32_t at = columns ? point.GetX() : point.GetY();
  if (!axis.resizable) return 0;
  const int32_t line = axis.At(at, fZoom, true);
  if (line == 0) return 0;
  // For whole pixels this is the same zone as in TrackLineResize: with a start at 200, positions
  // up to 203 match. The first line has no line before it to resize and is left out.
  if (line != 1 && at < axis.Start(line, fZoom, true) + 4) return cursor;
  // A stretched last column offers no grip at its right edge. The test stands after the one for
  // the left edge, so the column before it can still be gripped there.
  if (columns && stretchLastColumn && line == axis.shownCount) return 0;
  // The far edge of the last line shows no resize cursor while fitToView is positive. For other
  // lines the zone begins 3 pixels before the end: an end at 260 matches from 257.
  if (at >= axis.End(line, fZoom, true) - 3 && !(line >= axis.count && axis.fitToView > 0)) return cursor;
  return 0;
}
