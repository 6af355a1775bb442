// Drawing of a pane area: only the lines under the visible rectangle are visited (their numbers come
// from the record walks of the axes), each cell tested against the update region or the painter's clip
// before its hook runs, so a redraw costs what is shown, never the row count.
#include "toolbox/grids/VCellScrolledView.h"

#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/GridsState.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

// Paints one area of a grid's pane and turns its input into calls on the cell view it was given.
// Draw and DrawCells find the rows and columns under the scroll origin and pass them to
// DrawCellBlock, which walks the layers and calls a draw hook per cell; RedrawRanges reaches the
// same block with the visible parts of given ranges. Clicks, moves and cursor queries have the
// scroll origin added, so the cell view receives content coordinates. ShiftOrigin and SetOrigin
// end in Followed, which brings neighbouring panes and strips along. The area's kind is asked from
// the cell view at each use, not stored here.
VCellScrolledView::VCellScrolledView(VCellView* cellView, const VShape* shape)
    : VScrolledView(nullptr, shape), fCellView(cellView), drawCounter(CurrentGridsState().nextDrawCounter--) {}

void VCellScrolledView::Draw(VPainter& painter) {
  ++drawCounter;
  DrawCells(painter, nullptr);
}

// RowAtY and ColumnAtX are asked about both ends of the visible rectangle, and 0 means that no
// line lies there, so each end has its own fallback. Along an axis where a strip does not scroll,
// the range stays 1..1: the column header and footer are one row, the row header is one column.
void VCellScrolledView::DrawCells(VPainter& painter, const VRegion* region) {
  VCellView& view = *fCellView;
  const VCellView::PaneKind kind = view.KindOf(this);
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  const bool strip = kind == VCellView::PaneKind::kColumnHeader || kind == VCellView::PaneKind::kColumnFooter;
  int32_t firstRow = 1, lastRow = 1;
  if (!strip) {
    firstRow = std::max(view.RowAtY(oy, true), 1);
    lastRow = view.RowAtY(oy + GetHeight(), true);
    // A table shorter than the view has no row at the bottom edge. Left at 0, the range would be
    // empty and the rows that are there would not be drawn.
    if (lastRow == 0) lastRow = view.GetFillRows() ? view.GetRowCount() : view.GetShownRowCount();
    if (lastRow == 0 && view.GetFillRows()) lastRow = firstRow;
  }
  int32_t firstColumn = 1, lastColumn = 1;
  if (kind != VCellView::PaneKind::kRowHeader) {
    firstColumn = std::max(view.ColumnAtX(ox, true), 1);
    lastColumn = view.ColumnAtX(ox + GetWidth(), true);
    if (lastColumn == 0) lastColumn = view.GetShownColumnCount();
    // Zero puts the last column below the first, so DrawCellBlock draws no cell but still runs the
    // layer hooks.
    if (view.GetShownColumnCount() == 0) lastColumn = 0;
  }
  if (view.GetFillRows() && !strip && kind == VCellView::PaneKind::kCells) {
    const int32_t d = view.GetRowHeight(0, true);
    // Counts the filler rows between the last shown row and the bottom of the view, in steps of
    // the height answered for row 0. With 3 rows ending at 60, a height of 200, origin 0 and steps
    // of 20, below is 7 and lastRow becomes 3 + 7 + 1 = 11, the extra one covering a partly
    // visible row.
    const int64_t below = d != 0 ? (int64_t(GetHeight()) + oy - view.GetRowBottom(view.GetShownRowCount(), true)) / d : 0;
    // The cap leaves room for the ++r that ends the row loops of DrawCellBlock, and the 64-bit sum
    // cannot wrap before the cap applies.
    if (below > 0) lastRow = int32_t(std::min<int64_t>(int64_t(view.GetShownRowCount()) + below + 1, INT32_MAX - 1));
  }
  DrawCellBlock(painter, region, firstColumn, lastColumn, firstRow, lastRow, view.GetStretchLastColumn());
}

void VCellScrolledView::DrawCellBlock(VPainter& painter, const VRegion* region, int32_t firstColumn,
                                      int32_t lastColumn, int32_t firstRow, int32_t lastRow, bool stretch) {
  VCellView& view = *fCellView;
  const VCellView::PaneKind kind = view.KindOf(this);
  int16_t layers = 0, firstLayer = 0, lastLayer = 0;
  view.GetLayers(&layers, &firstLayer, &lastLayer);
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // Reset once per call and raised in drawOne, so a cell drawn in two layers counts twice.
  fCellsDrawnLastPass = 0;
  for (int16_t layer = 1; layer <= layers; ++layer) {
    // The begin and end hooks run for every layer, even one outside firstLayer..lastLayer or with
    // an empty block, so a subclass can paint in a layer that holds no cells.
    view.BeginPaneLayer(painter, region, this, kind, layer);
    if (lastRow >= firstRow && lastColumn >= firstColumn && layer >= firstLayer && layer <= lastLayer) {
      // Positions advance cell by cell from the first edges: one walk of the records per pass.
      const int32_t top0 = kind == VCellView::PaneKind::kCells || kind == VCellView::PaneKind::kRowHeader
                               ? view.GetRowTop(firstRow, true)
                               : 0;
      const int32_t left0 = kind == VCellView::PaneKind::kRowHeader ? 0 : view.GetColumnLeft(firstColumn, true);
      // A header or footer strip has a single row as thick as the strip, so the row number plays
      // no part there.
      auto height = [&](int32_t row) -> int32_t {
        if (kind == VCellView::PaneKind::kColumnHeader) return view.GetColumnHeaderHeight(true);
        if (kind == VCellView::PaneKind::kColumnFooter) return view.GetColumnFooterHeight(true);
        return view.GetRowHeight(row, true);
      };
      auto width = [&](int32_t column, int32_t left) -> int32_t {
        if (kind == VCellView::PaneKind::kRowHeader) return GetWidth();
        int32_t w = view.GetColumnWidth(column, true);
        // Widens the last column to the right edge of the view. With ox 0, a view 300 wide and the
        // column at 240 and 40 wide, it becomes max(40, 60) = 60; a column already reaching past
        // the edge keeps its width.
        if (stretch && column == lastColumn) w = std::max(w, ox + GetWidth() - left);
        return w;
      };
      auto drawOne = [&](int32_t column, int32_t row, int32_t x, int32_t y, int32_t w, int32_t h) {
        if (w <= 0 || h <= 0) return;
        const VRect cell(x, y, w, h);
        // A given region replaces the painter's clip as the test; the two are not combined.
        if (region ? !region->Intersects(cell) : !painter.IsRectVisible(cell)) return;
        ++fCellsDrawnLastPass;
        switch (kind) {
          case VCellView::PaneKind::kCells: view.DrawCell(painter, region, this, column, row, x, y, w, h, layer); break;
          case VCellView::PaneKind::kColumnHeader: view.DrawColumnHeaderCell(painter, this, column, x, y, w, h, layer); break;
          case VCellView::PaneKind::kColumnFooter: view.DrawColumnFooterCell(painter, this, column, x, y, w, h, layer); break;
          case VCellView::PaneKind::kRowHeader: view.DrawRowHeaderCell(painter, this, row, x, y, w, h, layer); break;
        }
      };
      // The nesting decides which neighbour is painted later, which shows when a hook paints past
      // its cell's edges.
      const int16_t byColumns = view.GetDrawByColumns();
      if (byColumns) {
        for (int32_t c = firstColumn, x = left0; c <= lastColumn; ++c) {
          const int32_t w = width(c, x);
          for (int32_t r = firstRow, y = top0; r <= lastRow; ++r) {
            const int32_t h = height(r);
            drawOne(c, r, x, y, w, h);
            y += h;
          }
          x += std::max(w, 0);
        }
      } else {
        for (int32_t r = firstRow, y = top0; r <= lastRow; ++r) {
          const int32_t h = height(r);
          for (int32_t c = firstColumn, x = left0; c <= lastColumn; ++c) {
            const int32_t w = width(c, x);
            drawOne(c, r, x, y, w, h);
            x += std::max(w, 0);
          }
          y += h;
        }
      }
    }
    view.EndPaneLayer(painter, region, this, kind, layer);
  }
}

// The draw counter rises once per call, however many ranges there are and even when none of them
// is visible here.
void VCellScrolledView::RedrawRanges(VPainter& painter, const VCellRangeList& ranges) {
  VCellView& view = *fCellView;
  VCellRange visible;
  view.GetVisibleCells(this, visible);
  ++drawCounter;
  for (auto* n = ranges.GetFirstNode(); n; n = n->next) {
    VCellRange part(*n->item);
    // Cuts a copy, so the caller's list keeps its full ranges.
    part.IntersectWith(visible);
    if (part.IsEmpty()) continue;
    VCellRangeList one;
    one.InsertLast(new VCellRange(part));
    VRegion clip;
    view.GetSelectionRegion(this, one, clip);
    // The clip holds the hooks to the cells of this part. Push and pop must stay paired, which is
    // why the empty test comes before the push.
    painter.PushClip(false);
    painter.ClipRegion(clip, true);
    // Stretching is off because the last column of a part may lie in the middle of the table,
    // where widening it would cover its neighbours. The shown counts bound the block, so filler
    // rows are not redrawn here.
    DrawCellBlock(painter, nullptr, part.GetFirstColumn(), std::min(part.GetLastColumn(), view.GetShownColumnCount()),
                  part.GetFirstRow(), std::min(part.GetLastRow(), view.GetShownRowCount()), false);
    painter.PopClip();
  }
}

// The order matters: the mouse-down hook sees the press first, then the pane becomes active, then
// the click hook may consume it, and only an unconsumed press reaches the per-kind clicked hook.
bool VCellScrolledView::HandleClick(VClic& clic) {
  // A release reaches the frame too: only a press selects, resizes or starts a drag.
  if (clic.IsUp()) return true;
  VCellView& view = *fCellView;
  const VCellView::PaneKind kind = view.KindOf(this);
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // The shift is made on a copy, so the caller's event keeps its view coordinates.
  VClic inContent(clic);
  inContent.Offset(ox, oy);
  view.DispatchPaneMouseDown(this, VPoint(inContent.GetX(), inContent.GetY()));
  // A press in a strip leaves the active pane as it was.
  if (kind == VCellView::PaneKind::kCells) view.SetActivePane(view.FindPaneOf(this));
  if (view.DispatchPaneClick(this, kind, inContent)) return true;
  int32_t column = 0, row = 0;
  // Either number can be 0 when the press falls outside the lines, and it is passed on like that;
  // the clicked hooks must expect it.
  view.CellAtPoint(inContent.GetX(), inContent.GetY(), &column, &row, true);
  switch (kind) {
    case VCellView::PaneKind::kCells: view.CellClicked(this, column, row, inContent); break;
    case VCellView::PaneKind::kColumnHeader: view.ColumnHeaderClicked(this, column, inContent); break;
    case VCellView::PaneKind::kRowHeader: view.RowHeaderClicked(this, row, inContent); break;
    case VCellView::PaneKind::kColumnFooter: view.ColumnFooterClicked(this, column, inContent); break;
  }
  return true;
}

void VCellScrolledView::MouseMoved(VClic& clic, bool entered) {
  VScrolledView::MouseMoved(clic, entered);
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  fCellView->MouseMovedInPane(this, fCellView->KindOf(this), VPoint(clic.GetX() + ox, clic.GetY() + oy));
}

void VCellScrolledView::MouseLeft() {
  VScrolledView::MouseLeft();
  fCellView->MouseLeftPane(this, fCellView->KindOf(this));
}

int32_t VCellScrolledView::GetCursorIdAt(const VPoint& point) {
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  return fCellView->DispatchPaneCursor(this, VPoint(point.GetX() + ox, point.GetY() + oy));
}

void VCellScrolledView::HandleWheel(VClic& clic) {
  SendMessage(this, kMsgBeginContinuousScroll, 0);
  // The sign is turned round: a wheel delta of 2 sends -96, a delta of -1 sends 48.
  SendMessage(this, kMsgScrollVertically, clic.GetWheelDelta() * -48);
  SendMessage(this, kMsgEndContinuousScroll, 0);
}

int32_t VCellScrolledView::GetVerticalLineStep(bool upward) const {
  if (!fCellView->GetScrollByRow()) return 20;
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // Going up measures the row just above the top edge, going down the row at the edge. With oy 40
  // these are the rows at 39 and 40, which may differ in height.
  const int32_t row = fCellView->RowAtY(upward ? oy - 1 : oy, true);
  // Where no row lies, as above the top of the content, the height answered for row 0 serves as
  // the step.
  return row ? fCellView->GetRowHeight(row, false) : fCellView->GetRowHeight(0, false);
}

int32_t VCellScrolledView::GetHorizontalLineStep(bool leftward) const {
  if (!fCellView->GetScrollByColumn()) return 20;
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  const int32_t column = fCellView->ColumnAtX(leftward ? ox - 1 : ox, true);
  return column ? fCellView->GetColumnWidth(column, false) : fCellView->GetColumnWidth(0, false);
}

int32_t VCellScrolledView::AdjustVerticalScroll(int32_t dy) { return fCellView->RowScrollAmount(this, dy); }

int32_t VCellScrolledView::AdjustHorizontalScroll(int32_t dx) { return fCellView->ColumnScrollAmount(this, dx); }

void VCellScrolledView::ShiftOrigin(int32_t dx, int32_t dy) {
  // The base moves first, because the followers take their position from the new origin.
  VScrolledView::ShiftOrigin(dx, dy);
  Followed();
}

void VCellScrolledView::SetOrigin(int32_t x, int32_t y, bool notify, intptr_t parameter) {
  VScrolledView::SetOrigin(x, y, notify, parameter);
  // Followers are brought along whatever notify says.
  Followed();
}

void VCellScrolledView::RemoveChild(VFrame* child) {
  VScrolledView::RemoveChild(child);
  fCellView->RemoveFrame(child);
}

void VCellScrolledView::CopyFramesFrom(const VCellScrolledView* source) {
  if (!source) return;
  firstScrollableColumn = source->firstScrollableColumn;
  fCellView->CopyFramesInto(this, source);
}

// A new pane's view: the same cells at the same place and origin, with copies of the cells' frames (the
// children no cell lists stay behind).
VFrame* VCellScrolledView::Clone(VFrame* newParent, int32_t) {
  // The copy gets its own draw counter from the constructor; the first scrollable column comes
  // over later, in CopyFramesFrom.
  auto* view = new VCellScrolledView(fCellView, nullptr);
  if (newParent) view->SetParent(newParent);
  view->SetPosition(GetX(), GetY(), kRedrawNone);
  view->SetSize(GetWidth(), GetHeight(), kRedrawNone);
  view->SetWidthFollowsView(GetWidthFollowsView());
  view->SetHeightFollowsView(GetHeightFollowsView());
  view->SetContentSize(GetContentWidth(), GetContentHeight());
  int32_t x = 0, y = 0;
  GetScrollOrigin(&x, &y);
  view->SetScrollPosition(x, y);
  view->SetVisible(GetVisibleFlag());
  view->SetShown(IsShown());
  view->CopyFramesFrom(this);
  return view;
}

// A pane's cells moved: the pane's neighbours and every strip follow.
void VCellScrolledView::Followed() {
  // Strips stop here, so a strip moved by StripsFollow does not start another round of following.
  if (fCellView->KindOf(this) != VCellView::PaneKind::kCells) return;
  fCellView->FollowPane(fCellView->FindPaneOf(this));
  fCellView->StripsFollow();
}

// Not a pure query: with leading columns held back it also moves the origin into the permitted
// range, and through SetOrigin the strips and neighbours too.
void VCellScrolledView::GetHorizontalScrollInfo(int32_t* value, int32_t* maximum, int32_t* page) {
  if (firstScrollableColumn <= 1) {
    VScrolledView::GetHorizontalScrollInfo(value, maximum, page);
    return;
  }
  const int32_t start = fCellView->GetColumnLeft(firstScrollableColumn, true);
  const int32_t span = GetContentWidth() - start - 2;
  // With start 100, a content width of 500 and a view 150 wide, span is 398 and most is 248, so x
  // is held within 100..348 and the bar reads 0..248. The floor of 0 keeps the clamp bounds in
  // order when everything fits.
  const int32_t most = std::max(span - GetWidth(), 0);
  int32_t x = 0, y = 0;
  GetScrollOrigin(&x, &y);
  if (GetWidthFollowsView()) x = 0;
  x = std::clamp(x, start, start + most);
  SetOrigin(x, y, false, 1);
  *value = x - start;
  *maximum = most;
  *page = GetWidth();
}
