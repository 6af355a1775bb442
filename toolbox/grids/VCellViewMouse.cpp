// The mouse in the cell view: the cell under a point, resizing a column or row from its header edge
// (a double click on the edge gives the default size back, one inside the header cell the best size),
// and starting a selection drag. Clicks reach these in the content coordinates of the pane view, as the
// click hooks receive them.
#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellDraggers.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/views/VClic.h"

namespace {

// Width in pixels of the grip zone inside each end of a header line. CursorOverLineEdge tests
// zones of the same width with literal numbers, so a change here has to be made there too, or the
// cursor and the press will disagree.
constexpr int32_t kEdgeZone = 3;
constexpr int32_t kLargestLimit = 32000;

}  // namespace

// Gives the cell under a point in this view's coordinates. Both results start at 0 and stay 0 when
// no visible pane contains the point. The first pane that contains it ends the search.
void VCellView::HitTestCell(const VPoint& point, int32_t* column, int32_t* row) const {
  *column = *row = 0;
  using Strip = SplitterFrame;
  for (VSplittedPane* each : GetPanes())
  for (VCellScrolledView* pane : {CellsOf(each), StripOf(each, SplitterFrame::kTopHeader), StripOf(each, SplitterFrame::kLeftHeader),
                                  StripOf(each, SplitterFrame::kBottomHeader)}) {
    if (!pane || !pane->IsVisible()) continue;
    const int32_t left = pane->GetWindowX() - GetWindowX(), top = pane->GetWindowY() - GetWindowY();
    // The right and bottom edges are exclusive, so a point on the border between two adjoining
    // panes belongs to just one of them.
    if (point.GetX() < left || point.GetY() < top || point.GetX() >= left + pane->GetWidth() ||
        point.GetY() >= top + pane->GetHeight())
      continue;
    int32_t ox = 0, oy = 0;
    pane->GetScrollOrigin(&ox, &oy);
    // View coordinates become content coordinates here: with the pane's left at 40 and a scroll
    // origin of 200, a point at x 100 is looked up at 260.
    const int32_t x = point.GetX() - left + ox, y = point.GetY() - top + oy;
    const PaneKind kind = KindOf(pane);
    // A row header has no column under it and a column header no row, so that result keeps its 0.
    if (kind != PaneKind::kRowHeader) *column = ColumnAtX(x, true);
    if (kind != PaneKind::kColumnHeader) *row = RowAtY(y, true);
    return;
  }
}

bool VCellView::TrackColumnResize(VCellScrolledView* pane, const VClic& clic, int32_t* column, int16_t* width) {
  int32_t size = 0;
  const bool answer = TrackLineResize(fColumns, pane, clic, column, &size);
  *width = int16_t(size);
  return answer;
}

bool VCellView::TrackRowResize(VCellScrolledView* pane, const VClic& clic, int32_t* row, int16_t* height) {
  int32_t size = 0;
  const bool answer = TrackLineResize(fRows, pane, clic, row, &size);
  *height = int16_t(size);
  return answer;
}

// Decides from the press position which line is resized, and how. False means that the press is no
// resize; true comes with the line and its new size, where -1 stands for the default size.
bool VCellView::TrackLineResize(VCellAxis& axis, VCellScrolledView* pane, const VClic& clic, int32_t* number,
                                int32_t* size) {
  *number = 0;
  *size = 0;
  const bool rows = &axis == &fRows;
  const int32_t at = rows ? clic.GetY() : clic.GetX();
  // The line under the press is not always the line to resize, so the two are kept apart as
  // pressed and line.
  const int32_t pressed = axis.At(at, fZoom, true);
  if (!axis.resizable || pressed == 0) return false;
  int16_t low = 0, high = 0;
  axis.Limits(pressed, &low, &high, fZoom, true);
  // A limit of -1 means that the line has none of its own, and the axis default is scaled instead:
  // a default minimum of 10 at zoom 1.5 gives 15. The 32000 cap applies only to the default
  // maximum.
  int32_t minimum = low == -1 ? int32_t(axis.defaultMinimum * fZoom) : low;
  int32_t maximum = high == -1 ? std::min(int32_t(axis.defaultMaximum * fZoom), kLargestLimit) : high;
  int32_t line = 0;
  if (pressed != 1 && at <= axis.Start(pressed, fZoom, true) + kEdgeZone) {
    for (int32_t before = pressed - 1; before >= 1 && line == 0; --before)
      if (axis.IsShown(before) && axis.Size(before, fZoom, true) > 0) line = before;
  } else if (at >= axis.End(pressed, fZoom, true) - kEdgeZone) {
    line = pressed;
  }
  // Away from the edges only a multiple click on an auto-fitting axis counts, and it asks for the
  // best size.
  if (line == 0) {
    if (!axis.autoFit || !clic.IsMultiClick()) return false;
    *number = pressed;
    *size = rows ? GetBestRowHeight(pressed, true, INT16_MAX) : GetBestColumnWidth(pressed, true, INT16_MAX);
    return true;
  }
  if (!CanResizeLine(rows, line)) return false;
  *number = line;
  if (clic.IsMultiClick()) {
    *size = -1;
    return true;
  }
  // The limits read above belong to the pressed line, so they are read again when its predecessor
  // is the one resized.
  if (line != pressed) {
    axis.Limits(line, &low, &high, fZoom, true);
    minimum = low == -1 ? int32_t(axis.defaultMinimum * fZoom) : low;
    maximum = high == -1 ? std::min(int32_t(axis.defaultMaximum * fZoom), kLargestLimit) : high;
  }
  int32_t ox = 0, oy = 0;
  pane->GetScrollOrigin(&ox, &oy);
  VClic inPane(clic);
  // The press arrives in content coordinates, and subtracting the scroll origin makes it relative
  // to the pane: 260 with an origin of 200 becomes 60.
  inPane.Offset(-ox, -oy);
  // Tracking runs on zoomed sizes. Dividing by the zoom turns its result back into an unzoomed
  // size, with the fraction dropped: 150 at zoom 1.5 is stored as 100.
  const int32_t current = axis.Size(line, fZoom, true);
  *size = int32_t(TrackLineSize(pane, inPane, rows, line, current, minimum, maximum) / fZoom);
  return true;
}

int32_t VCellView::TrackLineSize(VCellScrolledView* pane, const VClic& clic, bool rows, int32_t, int32_t size,
                                 int32_t minimum, int32_t maximum) {
  VCellRowColSizer sizer(pane, clic, rows, size, minimum, maximum);
  sizer.Track();
  return sizer.GetResultSize();
}

void VCellView::StartSelectionDrag(VCellScrolledView* pane, const VClic& clic) {
  if (fColumns.count == 0 || fRows.count == 0 || !pane) return;
  VCellSelectionDragger::Kind kind;
  switch (KindOf(pane)) {
    case PaneKind::kCells: kind = VCellSelectionDragger::Kind::kCells; break;
    case PaneKind::kRowHeader: kind = VCellSelectionDragger::Kind::kRowHeader; break;
    case PaneKind::kColumnHeader: kind = VCellSelectionDragger::Kind::kColumnHeader; break;
    // The column footer starts no selection drag.
    default: return;
  }
  VCellSelectionDragger dragger(this, pane, kind, clic);
  dragger.SetOutlineShown(removalOutlineShown);
  dragger.Track();
}

void VCellView::DrawRangeOutline(const VCellRange& range, int16_t penWidth, bool scaled) {
  const int32_t left = GetColumnLeft(range.GetFirstColumn(), scaled), top = GetRowTop(range.GetFirstRow(), scaled);
  const int32_t right = GetColumnRight(range.GetLastColumn(), scaled);
  const int32_t bottom = GetRowBottom(range.GetLastRow(), scaled);
  if (right <= left || bottom <= top || penWidth < 1) return;
  for (VSplittedPane* pane : GetPanes()) {
    VCellScrolledView* cells = CellsOf(pane);
    VPainter* painter = BeginPanePainting(cells);
    if (!painter) continue;
    VRegion outline(left, top, right - left, bottom - top);
    // Cutting the inner rectangle out leaves a frame as thick as the pen: a 100 by 40 range at
    // (10, 20) with pen 2 loses 96 by 36 at (12, 22). Since the frame is inverted, drawing the
    // same outline a second time removes it.
    outline.Subtract(left + penWidth, top + penWidth, right - left - 2 * penWidth, bottom - top - 2 * penWidth);
    painter->InvertRegion(outline);
    EndPanePainting(cells, painter);
  }
}
