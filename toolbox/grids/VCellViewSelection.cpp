// The selection of the cell view: queries over the disjoint ranges, the changes (replace, add, remove) and
// the current cell, and the screen following them. The highlight is an inversion of the pixels, so each
// change with redraw inverts exactly the cells whose state changed (old minus new plus new minus old) and
// moves the current cell's frame by inverting it out and in; no cell is drawn again.
#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/views/FrameMessages.h"

namespace {

// Marks a last row or column without a fixed end, so a whole row or column stays whole when lines
// are added; code that clips or computes ends must keep it apart from real numbers.
constexpr int32_t kOpen = VCellRange::kOpenEnd;

// a minus b, as disjoint ranges appended to out.
void Difference(const VCellRangeList& a, const VCellRangeList& b, VCellRangeList& out) {
  // The subtraction works on a copy because RemoveFromList cuts up the list it is given and a must
  // stay as it is. For columns 1 to 5 minus column 3, work ends as columns 1 to 2 and 4 to 5. The
  // loop stops early once nothing is left to subtract from.
  VCellRangeList work;
  CopyRangeList(a, work);
  for (auto* n = b.GetFirstNode(); n && work.GetCount() > 0; n = n->next) n->item->RemoveFromList(work);
  for (auto* n = work.GetFirstNode(); n; n = n->next) n->item->AddToList(out);
}

// (a minus b) plus (b minus a).
void SymmetricDifference(const VCellRangeList& a, const VCellRangeList& b, VCellRangeList& out) {
  Difference(a, b, out);
  Difference(b, a, out);
}

}  // namespace

// Subtracts the selected ranges one after another from a copy of the range, so a range covered
// jointly by several selected ranges counts as selected too. Whatever is left at the end is
// unselected. With no selection the loop does not run and the answer is false.
bool VCellView::IsRangeSelected(const VCellRange& range) const {
  VCellRangeList rest;
  rest.InsertLast(new VCellRange(range));
  for (auto* n = fSelection.GetFirstNode(); n; n = n->next) {
    n->item->RemoveFromList(rest);
    if (rest.GetCount() == 0) return true;
  }
  return false;
}

// The index counts from 1. When it is out of bounds the result is false and range keeps its old
// contents.
bool VCellView::GetSelectedRange(VCellRange& range, int32_t index) const {
  VCellRange* found = index >= 1 && index <= fSelection.GetCount() ? fSelection.GetNth(index) : nullptr;
  if (!found) return false;
  range = *found;
  return true;
}

// Cuts the selection to the existing cells. With 10 columns, a range over columns 8 to 12 ends at
// 10 and one that starts at 11 is dropped. Open ends are left open. In a grid without columns or
// rows even a range starting at 1 goes, so selecting everything there leaves no selection.
void VCellView::ClipSelection() {
  for (auto* n = fSelection.GetFirstNode(); n;) {
    // The successor is read first, because deleting the item takes its node out of the list.
    auto* next = n->next;
    VCellRange* r = n->item;
    if (r->GetFirstColumn() > fColumns.count || r->GetFirstRow() > fRows.count) {
      fSelection.DeleteItem(r, false);
    } else {
      if (r->GetLastColumn() != kOpen && r->GetLastColumn() > fColumns.count) r->SetLastColumn(fColumns.count);
      if (r->GetLastRow() != kOpen && r->GetLastRow() > fRows.count) r->SetLastRow(fRows.count);
    }
    n = next;
  }
}

// The codes are 0 for no selection, 1 for one row, 2 for adjoining rows, 3 for several row ranges,
// 4, 5 and 6 the same for columns, 7 for a single cell, 8 for one block, 9 for a mixture and 10
// for all cells. All cells is asked first, so that it gets 10 even where it would also pass as
// whole columns.
int16_t VCellView::GetSelectionKind() const {
  const int32_t count = fSelection.GetCount();
  if (count == 0) return 0;
  if (count == 1) {
    const VCellRange& r = *fSelection.GetFirst();
    if (r.IsAllCells()) return 10;
    if (r.IsWholeColumns()) return r.GetFirstColumn() == r.GetLastColumn() ? 4 : 5;
    if (r.IsWholeRows()) return r.GetFirstRow() == r.GetLastRow() ? 1 : 2;
    if (r.GetFirstColumn() == r.GetLastColumn() && r.GetFirstRow() == r.GetLastRow()) return 7;
    return 8;
  }
  bool allColumns = true, allRows = true;
  for (auto* n = fSelection.GetFirstNode(); n; n = n->next) {
    allColumns = allColumns && n->item->IsWholeColumns();
    allRows = allRows && n->item->IsWholeRows();
  }
  return allColumns ? 6 : allRows ? 3 : 9;
}

bool VCellView::IsSelectionCurrentCellOnly() const {
  return fSelection.GetCount() == 1 &&
         fSelection.GetFirst()->Equals(VCellRange(fCurrentColumn, fCurrentRow, fCurrentColumn, fCurrentRow));
}

// Without a selection the current cell alone is the answer. With one, it is the selected range
// holding the current cell; if no range holds it, or there is no current cell, the result is false
// and range is untouched.
bool VCellView::GetCurrentRange(VCellRange& range) const {
  if (fCurrentColumn == 0 || fCurrentRow == 0) return false;
  if (fSelection.GetCount() == 0) {
    range.Set(fCurrentColumn, fCurrentRow, fCurrentColumn, fCurrentRow);
    return true;
  }
  for (auto* n = fSelection.GetFirstNode(); n; n = n->next)
    if (n->item->ContainsCell(fCurrentColumn, fCurrentRow)) {
      range = *n->item;
      return true;
    }
  return false;
}

// Checks both directions by the same rule. With a count of 10, 3 to 7 and 3 to the open end pass,
// while 0 to 4, 3 to 12 and 7 to 3 fail.
bool VCellView::IsRangeValid(const VCellRange& r) const {
  auto valid = [](int32_t first, int32_t last, int32_t count) {
    return first >= 1 && (first <= count || first == kOpen) && last >= first && last >= 1 &&
           (last <= count || last == kOpen);
  };
  return valid(r.GetFirstColumn(), r.GetLastColumn(), fColumns.count) &&
         valid(r.GetFirstRow(), r.GetLastRow(), fRows.count);
}

// The pair (-1, -1) asks for a choice: the current cell stays if it is still selected, otherwise
// the top left corner with the smallest column plus row wins. Ranges starting at (3, 4) and (5, 1)
// have the sums 7 and 6, so (5, 1) is taken; on a tie the earlier range wins. With no selection
// the result is (0, 0), no current cell. Callers must change the selection first, since the choice
// reads it.
void VCellView::UpdateCurrentCell(int32_t column, int32_t row) {
  if (column == -1 && row == -1) {
    column = row = 0;
    if (fCurrentColumn != 0 && fCurrentRow != 0 && IsCellSelected(fCurrentColumn, fCurrentRow)) {
      column = fCurrentColumn;
      row = fCurrentRow;
    } else {
      int64_t best = INT64_MAX;
      for (auto* n = fSelection.GetFirstNode(); n; n = n->next) {
        // Added in 64 bits, since the sum of two large line numbers can exceed 32 bits.
        const int64_t corner = int64_t(n->item->GetFirstColumn()) + n->item->GetFirstRow();
        if (corner < best) {
          best = corner;
          column = n->item->GetFirstColumn();
          row = n->item->GetFirstRow();
        }
      }
    }
  }
  if (column != fCurrentColumn || row != fCurrentRow) StoreCurrentCell(column, row);
}

// Mode 1 adds the range, 2 removes it, and any other value replaces the selection. The position
// goes on to UpdateCurrentCell, so (-1, -1) lets it choose.
void VCellView::SetSelection(const VCellRange& range, int16_t mode, int32_t column, int32_t row, bool redraw) {
  if (mode == 1) {
    AddToSelection(range, column, row, redraw);
    return;
  }
  if (mode == 2) {
    RemoveFromSelection(range, column, row, redraw);
    return;
  }
  if (redraw && highlightShown && fSelection.GetCount() > 0) {
    VCellRangeList wanted, changed;
    wanted.InsertLast(new VCellRange(range));
    // The difference must be taken while the old selection still exists. Cells in both the old and
    // the new selection are left out, so they keep their inverted pixels.
    SymmetricDifference(fSelection, wanted, changed);
    fSelection.DeleteAll(false);
    if (!range.IsEmpty()) fSelection.InsertLast(new VCellRange(range));
    const int32_t oldColumn = fCurrentColumn, oldRow = fCurrentRow;
    UpdateCurrentCell(column, row);
    if (currentCellFrameShown && (oldColumn != fCurrentColumn || oldRow != fCurrentRow))
      RedrawSelectionChange(changed, oldColumn, oldRow, fCurrentColumn, fCurrentRow);
    else if (changed.GetCount() > 0)
      RedrawSelectionChange(changed, 0, 0, 0, 0);
    ClipSelection();
  } else {
    // Covers the silent change and the case where nothing was selected before. Once the list is
    // empty, replacing is the same as adding.
    fSelection.DeleteAll(false);
    AddToSelection(range, column, row, redraw);
  }
  // The header strips are repainted through invalidation here, not inverted like the cells.
  if (redraw && markSelectedHeaders) {
    for (VSplittedPane* pane : GetPanes())
      for (auto strip : {SplitterFrame::kTopHeader, SplitterFrame::kLeftHeader})
        if (VCellScrolledView* view = StripOf(pane, strip)) view->Invalidate(kRedrawLater);
  }
}

// The current cell becomes (column, row); the changed cells are inverted and, with the frame shown, the
// frame moves from the old current cell to the new one.
void VCellView::MoveCurrentCellAndRedraw(const VCellRangeList& changed, int32_t oldColumn, int32_t oldRow,
                                         int32_t column, int32_t row) {
  // Callers have already altered fSelection and pass the old position by value, so the comparison
  // below still sees where the frame was before this call.
  UpdateCurrentCell(column, row);
  const bool moved = currentCellFrameShown && (oldColumn != fCurrentColumn || oldRow != fCurrentRow);
  if (moved || changed.GetCount() > 0)
    RedrawSelectionChange(changed, moved ? oldColumn : 0, moved ? oldRow : 0, moved ? fCurrentColumn : 0,
                          moved ? fCurrentRow : 0);
}

void VCellView::AddToSelection(const VCellRange& range, int32_t column, int32_t row, bool redraw) {
  if (redraw && highlightShown) {
    const int32_t oldColumn = fCurrentColumn, oldRow = fCurrentRow;
    VCellRangeList changed;
    if (!range.IsEmpty()) changed.InsertLast(new VCellRange(range));
    // Cells that are already selected are taken out before the range joins the selection;
    // inverting them again would make them look unselected. With columns 1 to 3 selected, adding 2
    // to 5 inverts only 4 and 5.
    for (auto* n = fSelection.GetFirstNode(); n && changed.GetCount() > 0; n = n->next) n->item->RemoveFromList(changed);
    range.AddToList(fSelection);
    MoveCurrentCellAndRedraw(changed, oldColumn, oldRow, column, row);
  } else {
    range.AddToList(fSelection);
    UpdateCurrentCell(column, row);
  }
  ClipSelection();
}

void VCellView::RemoveFromSelection(const VCellRange& range, int32_t column, int32_t row, bool redraw) {
  if (redraw && highlightShown) {
    VCellRangeList changed;
    // Only cells that are selected now lose their highlight, so the changed cells are the parts of
    // the range shared with each selected range. This must run before the range is removed, and
    // since the selected ranges are disjoint no cell is collected twice.
    for (auto* n = fSelection.GetFirstNode(); n; n = n->next) {
      VCellRange common(*n->item);
      common.IntersectWith(range);
      if (!common.IsEmpty()) common.AddToList(changed);
    }
    range.RemoveFromList(fSelection);
    MoveCurrentCellAndRedraw(changed, fCurrentColumn, fCurrentRow, column, row);
  } else {
    range.RemoveFromList(fSelection);
    UpdateCurrentCell(column, row);
  }
  if (fSelection.GetCount() > 1) {  // pieces left side by side merge again
    VCellRangeList taken;
    for (auto* n = fSelection.GetFirstNode(); n; n = n->next) taken.InsertLast(n->item);
    // The argument true keeps the range objects alive, as taken still points to them. AddToList
    // then builds the selection anew from them and joins neighbours.
    fSelection.DeleteAll(true);
    for (auto* n = taken.GetFirstNode(); n; n = n->next) n->item->AddToList(fSelection);
  }
  ClipSelection();
}

// Applies the whole list first and paints once, from the difference between the selection before
// and after. Mode 0 replaces, 2 removes, and other values add. In mode 0 the list must not be the
// selection itself, which is emptied before the list is read.
void VCellView::SetSelectionFromList(const VCellRangeList& list, int16_t mode, int32_t column, int32_t row,
                                     bool redraw) {
  VCellRangeList old;
  if (redraw) CopySelection(old);
  const int32_t oldColumn = fCurrentColumn, oldRow = fCurrentRow;
  if (mode == 0) fSelection.DeleteAll(false);
  for (auto* n = list.GetFirstNode(); n; n = n->next)
    mode == 2 ? n->item->RemoveFromList(fSelection) : n->item->AddToList(fSelection);
  UpdateCurrentCell(column, row);
  ClipSelection();
  if (!redraw) return;
  VCellRangeList changed;
  SymmetricDifference(old, fSelection, changed);
  RedrawSelectionChange(changed, oldColumn, oldRow, fCurrentColumn, fCurrentRow);
}

// A count of 3 from row 5 selects rows 5 to 7 over all columns. The sum is made in 64 bits and
// held one below the open end, so that a huge count is not mistaken for an open range. A count
// below 1 changes nothing.
void VCellView::SelectWholeRows(int32_t first, int32_t count, int16_t mode, int32_t column, int32_t row, bool redraw) {
  if (count < 1) return;
  SetSelection(VCellRange(1, first, kOpen, int32_t(std::min<int64_t>(int64_t(first) + count - 1, kOpen - 1))), mode,
               column, row, redraw);
}

void VCellView::SelectWholeColumns(int32_t first, int32_t count, int16_t mode, int32_t column, int32_t row,
                                   bool redraw) {
  if (count < 1) return;
  SetSelection(VCellRange(first, 1, int32_t(std::min<int64_t>(int64_t(first) + count - 1, kOpen - 1)), kOpen), mode,
               column, row, redraw);
}

// Both ends are explicit numbers held below the open end, so the block does not grow when lines
// are added later.
void VCellView::SelectCells(int32_t firstColumn, int32_t columns, int32_t firstRow, int32_t rows, int16_t mode,
                            int32_t column, int32_t row, bool redraw) {
  if (columns < 1 || rows < 1) return;
  SetSelection(VCellRange(firstColumn, firstRow, int32_t(std::min<int64_t>(int64_t(firstColumn) + columns - 1, kOpen - 1)),
                          int32_t(std::min<int64_t>(int64_t(firstRow) + rows - 1, kOpen - 1))),
               mode, column, row, redraw);
}

// The first pair names the cell to select, the second the current cell afterwards; they may
// differ, and (-1, -1) leaves the choice to UpdateCurrentCell.
void VCellView::SelectCell(int32_t column, int32_t row, int16_t mode, int32_t currentColumn, int32_t currentRow,
                           bool redraw) {
  SetSelection(VCellRange(column, row, column, row), mode, currentColumn, currentRow, redraw);
}

void VCellView::SelectAll(int32_t column, int32_t row, bool redraw) {
  // Giving up the current cell first takes its frame off the screen and leaves the selection
  // alone. With (-1, -1) the choice below then falls on cell (1, 1) instead of keeping the former
  // current cell.
  GoToCell(0, 0, false, redraw);
  SetSelection(VCellRange(1, 1, kOpen, kOpen), 0, column, row, redraw);
}

void VCellView::DeselectAll(int32_t column, int32_t row, bool redraw) {
  GoToCell(0, 0, false, redraw);
  RemoveFromSelection(VCellRange(1, 1, kOpen, kOpen), column, row, redraw);
}

// Moves the current cell without touching the selection. If no frame is on the screen, storing the
// position is enough; otherwise the empty change list makes the redraw deal with the frame alone.
void VCellView::ChangeCurrentCell(int32_t column, int32_t row) {
  if (!highlightShown || !currentCellFrameShown) {
    UpdateCurrentCell(column, row);
    return;
  }
  const int32_t oldColumn = fCurrentColumn, oldRow = fCurrentRow;
  UpdateCurrentCell(column, row);
  if (oldColumn == fCurrentColumn && oldRow == fCurrentRow) return;
  VCellRangeList none;
  RedrawSelectionChange(none, oldColumn, oldRow, fCurrentColumn, fCurrentRow);
}

// A target inside the selection, or (0, 0) for none, leaves the selection as it is; another target
// becomes the whole selection. The cell being left is handled while its position is still stored.
// Scrolling is done even when the current cell does not change.
void VCellView::GoToCell(int32_t column, int32_t row, bool scroll, bool redraw) {
  if (!IsCurrentCell(column, row)) {
    DropCellIfEmpty(fCurrentColumn, fCurrentRow);
    if ((column == 0 && row == 0) || IsCellSelected(column, row)) {
      redraw ? ChangeCurrentCell(column, row) : UpdateCurrentCell(column, row);
    } else {
      SetSelection(VCellRange(column, row, column, row), 0, column, row, redraw);
    }
  }
  if (scroll) ScrollToCurrentCell(0, true, redraw ? kRedrawNow : kRedrawLater);
}

// RedrawSelectionChange paints nothing while highlightShown is false. The flag is therefore set
// before the highlight is painted in and cleared only after it has been painted out.
void VCellView::SetHighlightShown(bool shown) {
  if (shown == highlightShown) return;
  if (shown) {
    highlightShown = true;
    RedrawSelectionChange(fSelection, 0, 0, fCurrentColumn, fCurrentRow);
  } else {
    RedrawSelectionChange(fSelection, fCurrentColumn, fCurrentRow, 0, 0);
    highlightShown = false;
  }
}

void VCellView::SetCurrentCellFrameShown(bool shown) {
  if (shown == currentCellFrameShown) return;
  const int32_t column = fCurrentColumn, row = fCurrentRow;
  if (column == 0 || row == 0) {
    currentCellFrameShown = shown;
    return;
  }
  if (shown) {
    // With the position still stored, GoToCell would find itself at its target and paint nothing.
    // Clearing it makes the return to the same cell a real move that draws the frame.
    StoreCurrentCell(0, 0);
    currentCellFrameShown = true;
    GoToCell(column, row, false, true);
  } else {
    // The frame goes out while the flag is still set; afterwards the position is put back
    // directly, without painting.
    GoToCell(0, 0, false, true);
    StoreCurrentCell(column, row);
    currentCellFrameShown = false;
  }
}

// Collects the rectangles that the ranges cover in one pane, in the pane's scrolled coordinates
// and cut to its visible area. A null pane gives an empty region.
void VCellView::GetSelectionRegion(VCellScrolledView* pane, const VCellRangeList& ranges, VRegion& region) const {
  region.SetEmpty();
  if (!pane) return;
  VCellRange visible;
  GetVisibleCells(pane, visible);
  int32_t ox = 0, oy = 0;
  pane->GetScrollOrigin(&ox, &oy);
  const PaneKind kind = KindOf(pane);
  for (auto* n = ranges.GetFirstNode(); n; n = n->next) {
    VCellRange part(*n->item);
    // A strip has a single line across its length, so the range is flattened to row 1 or column 1
    // before it is compared with the visible cells.
    if (kind == PaneKind::kColumnHeader || kind == PaneKind::kColumnFooter) {
      part.Set(part.GetFirstColumn(), 1, part.GetLastColumn(), 1);
    } else if (kind == PaneKind::kRowHeader) {
      part.Set(1, part.GetFirstRow(), 1, part.GetLastRow());
    }
    part.IntersectWith(visible);
    if (part.IsEmpty()) continue;
    // Ends are brought down to the last shown line, whose edge can be measured. With fRows.fill
    // set, the last visible row stands even past shownCount.
    const int32_t lastColumn = std::min(part.GetLastColumn(), fColumns.shownCount);
    const int32_t lastRow = std::min(part.GetLastRow(), fRows.fill ? part.GetLastRow() : fRows.shownCount);
    int32_t left = kind == PaneKind::kRowHeader ? ox : GetColumnLeft(part.GetFirstColumn(), true);
    int32_t right = kind == PaneKind::kRowHeader ? ox + pane->GetWidth() : GetColumnRight(lastColumn, true);
    int32_t top = kind == PaneKind::kCells || kind == PaneKind::kRowHeader ? GetRowTop(part.GetFirstRow(), true) : oy;
    int32_t bottom =
        kind == PaneKind::kCells || kind == PaneKind::kRowHeader ? GetRowBottom(lastRow, true) : oy + pane->GetHeight();
    // With a scroll origin of 100 and a pane width of 200, a range from 80 to 350 gives 100 to
    // 300.
    left = std::max(left, ox);
    top = std::max(top, oy);
    right = std::min(right, ox + pane->GetWidth());
    bottom = std::min(bottom, oy + pane->GetHeight());
    if (right <= left || bottom <= top) continue;
    region.Union(left, top, right - left, bottom - top);
  }
}

// A non-null result must be matched by EndPanePainting, which undoes the clip and releases the
// painter. On null nothing has been pushed, so the caller just leaves.
VPainter* VCellView::BeginPanePainting(VCellScrolledView* pane) {
  if (!pane || !pane->IsVisible() || !pane->GetNativeWindow()) return nullptr;
  VPainter* painter = pane->GetPainter();
  if (!painter) return nullptr;
  painter->PushClip(false);
  painter->ClipToFrame(*pane, nullptr, true);
  return painter;
}

// The painter must not be used after this call, as the pane takes it back last, once the output is
// flushed.
void VCellView::EndPanePainting(VCellScrolledView* pane, VPainter* painter) {
  painter->PopClip();
  painter->FlushAll(false);
  pane->ReleasePainter();
}

// A zero in a position means no frame there. The changed list must hold only cells whose state
// really differs, because in display 1 they are inverted.
void VCellView::RedrawSelectionChange(const VCellRangeList& changed, int32_t oldColumn, int32_t oldRow,
                                      int32_t newColumn, int32_t newRow) {
  if (!highlightShown) return;
  // Inverting the same frame out and in again would be wasted work, so an unmoved frame is dropped
  // from the job.
  if (oldColumn == newColumn && oldRow == newRow) oldColumn = oldRow = newColumn = newRow = 0;
  VCellRangeList redrawn;
  CopyRangeList(changed, redrawn);
  // In display 2 cells are redrawn instead of inverted and no separate frame is inverted, so the
  // cells losing and gaining the current mark must be redrawn too.
  if (selectionDisplay == 2) {
    if (oldColumn && oldRow) VCellRange(oldColumn, oldRow, oldColumn, oldRow).AddToList(redrawn);
    if (newColumn && newRow) VCellRange(newColumn, newRow, newColumn, newRow).AddToList(redrawn);
  }
  for (VSplittedPane* pane : GetPanes())
    RedrawSelectionChangeInPane(CellsOf(pane), redrawn, oldColumn, oldRow, newColumn, newRow);
}

void VCellView::RedrawSelectionChangeInPane(VCellScrolledView* cells, const VCellRangeList& redrawn,
                                            int32_t oldColumn, int32_t oldRow, int32_t newColumn, int32_t newRow) {
  VPainter* painter = BeginPanePainting(cells);
  if (!painter) return;
  const bool frames = currentCellFrameShown && selectionDisplay != 2;
  // Inverting the old frame a second time restores the pixels beneath it.
  if (frames && oldColumn && oldRow) InvertCurrentCellFrame(*painter, cells, oldColumn, oldRow);
  if (redrawn.GetCount() > 0) {
    VRegion region;
    GetSelectionRegion(cells, redrawn, region);
    if (!region.IsEmpty()) DrawSelectionHighlight(cells, redrawn, *painter, region);
  }
  if (frames && newColumn && newRow) InvertCurrentCellFrame(*painter, cells, newColumn, newRow);
  EndPanePainting(cells, painter);
}

// Display 1 inverts the region, 2 has the pane redraw the ranges, and any other value paints
// nothing.
void VCellView::DrawSelectionHighlight(VCellScrolledView* pane, const VCellRangeList& ranges, VPainter& painter,
                                       const VRegion& region) {
  if (selectionDisplay == 1) {
    VRegion copy(region);
    painter.InvertRegion(copy);
  } else if (selectionDisplay == 2) {
    pane->RedrawRanges(painter, ranges);
  }
}

// The shape stays empty while the highlight is hidden or the cell is outside this pane's visible
// cells, which is how InvertCurrentCellFrame knows to skip a pane.
void VCellView::GetCurrentCellShape(const VCellScrolledView* pane, int32_t column, int32_t row, VShape& shape,
                                    bool scaled) const {
  shape.SetEmpty();
  if (!highlightShown) return;
  VCellRange visible;
  GetVisibleCells(pane, visible);
  if (visible.ContainsCell(column, row)) GetCellBounds(column, row, shape, scaled);
}

void VCellView::InvertCurrentCellFrame(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t row) {
  VRect cell;
  GetCurrentCellShape(pane, column, row, cell, true);
  if (!cell.IsEmpty()) DrawCurrentCellFrame(painter, column, row, cell);
}

// Cuts the inner rectangle out of the cell so that only a ring is inverted. For a cell of 50 by 20
// and a pen of 2 the hole is 46 by 16. The same call with the same cell and display takes the
// frame off again.
void VCellView::DrawCurrentCellFrame(VPainter& painter, int32_t, int32_t, const VShape& cell) {
  const int32_t pen = selectionDisplay == 2 ? 1 : 2;
  VRegion outer(cell.GetLeft(), cell.GetTop(), cell.GetWidth(), cell.GetHeight());
  outer.Subtract(cell.GetLeft() + pen, cell.GetTop() + pen, cell.GetWidth() - 2 * pen, cell.GetHeight() - 2 * pen);
  painter.InvertRegion(outer);
}
