// The list box's side of a drag over it: the row under the mouse, the mark that shows where a drop
// would go (a frame around the row, or a bar before it), and the scrolling near the cells' edges while
// the button is held. The form object that follows the drag asks for the row at every move; the mark
// is drawn by the grid's next drawing, after the cells.
#include "toolbox/grids/VFormGridView.h"

#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int32_t kDropScrollZone = 12;       // pixels along each edge of the cells
constexpr int32_t kDropHorizontalStep = 30;   // pixels a sideways scroll moves
constexpr COLORREF kDropMarkColor = RGB(0, 0, 128);
constexpr int16_t kSolidLinePattern = 6;

}  // namespace

// One scroll step when (x, y), in the pane's own coordinates, lies in a zone along an edge the content
// goes beyond; true when the pane scrolled.
bool VFormGridView::ScrollForDrop(VCellScrolledView* pane, int32_t x, int32_t y) {
  int32_t ox = 0, oy = 0;
  pane->GetScrollOrigin(&ox, &oy);
  const int32_t width = pane->GetWidth(), height = pane->GetHeight();
  int32_t nx = ox, ny = oy;
  const int32_t rowStep = GetDefaultRowHeight() > 0 ? GetDefaultRowHeight() : 1;
  if (y >= 0 && y < kDropScrollZone && oy > 0)
    ny = std::max(0, oy - rowStep);
  else if (y >= height - kDropScrollZone && y < height && oy + height < pane->GetContentHeight())
    ny = std::min(pane->GetContentHeight() - height, oy + rowStep);
  if (x >= 0 && x < kDropScrollZone && ox > 0)
    nx = std::max(0, ox - kDropHorizontalStep);
  else if (x >= width - kDropScrollZone && x < width && ox + width < pane->GetContentWidth())
    nx = std::min(pane->GetContentWidth() - width, ox + kDropHorizontalStep);
  if (nx == ox && ny == oy) return false;
  ScrollCellsTo(nx, ny, kRedrawLater);
  return true;
}

// Only the rows the mark leaves and enters are drawn again, in every pane.
void VFormGridView::RedrawDropMarkRows(int32_t oldRow, int32_t newRow) {
  if (oldRow == newRow) return;
  VCellRangeList rows;
  for (const int32_t r : {oldRow, newRow})
    if (r >= 1 && GetRowCount() >= 1) {
      const int32_t row = std::min(r, GetRowCount());
      rows.InsertLast(new VCellRange(1, row, std::max(GetColumnCount(), 1), row));
    }
  if (rows.GetCount() == 0) return;
  for (VSplittedPane* split : GetPanes()) RedrawRangesInView(CellsOf(split), rows);
}

void VFormGridView::ClearDropMark() {
  const int32_t old = dropKind == kDropNone ? -1 : dropRow;
  ResetDropMark();
  RedrawDropMarkRows(old, -1);
}

bool VFormGridView::TrackDropTarget(const VPoint& point, bool probe, uint8_t kind, int32_t* row, int32_t* column,
                                    VRect* mark) {
  const int32_t oldMark = dropKind == kDropNone ? -1 : dropRow;
  const bool marked = MarkDropTarget(point, probe, kind, row, column, mark);
  RedrawDropMarkRows(oldMark, dropKind == kDropNone ? -1 : dropRow);
  return marked;
}

bool VFormGridView::MarkDropTarget(const VPoint& point, bool probe, uint8_t kind, int32_t* row, int32_t* column,
                                   VRect* mark) {
  ResetDropMark();
  *row = -1;
  *column = -1;
  *mark = VRect();
  VCellScrolledView* pane = GetCellsPane();
  if (!pane) return false;
  int32_t px = 0, py = 0, gx = 0, gy = 0;
  pane->GetScreenPosition(&px, &py);
  GetScreenPosition(&gx, &gy);
  const int32_t x = point.GetX() - (px - gx), y = point.GetY() - (py - gy);
  if (!probe && VSystem::IsMouseButtonDown() && ScrollForDrop(pane, x, y)) {
    Invalidate(kRedrawLater);
    if (formGrid) formGrid->RedrawFormNow();
  }
  int32_t ox = 0, oy = 0;
  pane->GetScrollOrigin(&ox, &oy);
  if (x < 0 || y < 0 || x >= pane->GetWidth() || y >= pane->GetHeight()) return false;
  int32_t c = 0, r = 0;
  CellAtPoint(x + ox, y + oy, &c, &r, true);
  if (!IsValidRow(r)) return false;
  *row = r;
  *column = IsValidColumn(c) ? c : -1;
  if (probe) return true;
  const int32_t top = GetRowTop(r, true) - oy + (py - gy), height = GetDefaultRowHeight();
  const int32_t left = px - gx, width = pane->GetWidth();
  if (kind == kDropBefore) {
    const int32_t half = height / 2;
    if (y + oy < GetRowTop(r, true) + half) {
      *mark = VRect(left, top, width, half - 1);
    } else {
      *mark = VRect(left, top + half, width, height - half - 1);
      *row = r + 1;
    }
  } else if (kind == kDropOnto) {
    *mark = VRect(left, top, width, height);
  } else {
    return true;
  }
  dropRow = *row;
  dropKind = kind;
  return true;
}

// A bar before the row after the last is drawn at the last row's bottom, so that a drop after every
// row shows where it goes.
void VFormGridView::EndCellLayer(VPainter& painter, const VRegion*, VCellScrolledView* pane, int16_t layer) {
  painter.SetLinePattern(kSolidLinePattern);
  int16_t layers = 0, firstLayer = 0, lastLayer = 0;
  GetLayers(&layers, &firstLayer, &lastLayer);
  if (layer != layers || KindOf(pane) != PaneKind::kCells || dropKind == kDropNone) return;
  const int32_t rows = GetRowCount();
  if (dropRow < 1 || dropRow > rows + (dropKind == kDropBefore ? 1 : 0)) return;
  int32_t ox = 0, oy = 0;
  pane->GetScrollOrigin(&ox, &oy);
  const int32_t width = pane->GetWidth();
  painter.SetLineRGB(kDropMarkColor);
  painter.SetFillRGB(kDropMarkColor);
  if (dropKind == kDropOnto) {
    const int32_t height = GetDefaultRowHeight() - (HasHorizontalLines() ? 1 : 0);
    painter.SetLineSize(1);
    painter.FrameRectCoords(ox, GetRowTop(dropRow, true), width, height);
    return;
  }
  const int32_t top = dropRow > rows ? GetRowTop(rows, true) + GetRowHeight(rows, true) - 2 : GetRowTop(dropRow, true);
  painter.PaintRectCoords(ox, top, width, 2);
}
