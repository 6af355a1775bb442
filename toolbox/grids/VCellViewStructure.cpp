// The structure changes of the cell view: inserting and deleting columns and rows (the records and the
// selection move with the cells they describe), sizes, limits and visibility, spreading a size change over
// the following lines when sizes follow the pane, and the refresh of the panes afterwards. Columns and
// rows share one code over their VCellAxis.
#include <algorithm>
#include <cstdlib>

#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/views/FrameMessages.h"

namespace {

// Line sizes are 16-bit, so larger results stop at the bounds instead of wrapping: 40000 becomes
// 32767.
int16_t ToInt16(int64_t value) { return int16_t(std::clamp<int64_t>(value, -32768, 32767)); }

}  // namespace

void VCellView::InsertColumns(int32_t position, int32_t count, bool adjustSelection) {
  InsertLines(fColumns, true, position, count, adjustSelection);
}

void VCellView::InsertRows(int32_t position, int32_t count, bool adjustSelection) {
  InsertLines(fRows, false, position, count, adjustSelection);
}

// Works for both axes. A position past the end means appending: with 10 lines, 25 becomes 11, and
// then no records need to move. The count is reduced so that the total stays below the open end.
void VCellView::InsertLines(VCellAxis& axis, bool columns, int32_t position, int32_t count, bool adjustSelection) {
  if (count < 1 || position < 1) return;
  count = int32_t(std::min<int64_t>(count, int64_t(VCellRange::kOpenEnd) - 1 - axis.count));  // the open end stays free
  if (count < 1) return;
  position = int32_t(std::min<int64_t>(position, int64_t(axis.count) + 1));
  if (position <= axis.count) axis.InsertLines(position, count);
  if (!columns && position <= axis.count) ShiftCellHolders(position, count);
  if (adjustSelection) {
    for (auto* node = fSelection.GetFirstNode(); node; node = node->next)
      columns ? node->item->ShiftForInsertedColumns(position, count) : node->item->ShiftForInsertedRows(position, count);
    // The current cell moves with its contents: at 4, with 2 lines inserted at 3, it becomes 6. A
    // value of 0, no current cell, stays 0 because position is at least 1.
    int32_t& current = columns ? fCurrentColumn : fCurrentRow;
    if (current >= position) current += count;
  }
  // Where strips follow the lines, the count grows one at a time, so that at each call axis.count
  // is the number of the line just added. Otherwise it grows in one step.
  if (columns ? TracksColumnHeaders() || TracksColumnFooters() : TracksRowHeaders()) {
    for (int32_t n = 0; n < count; ++n) {
      ++axis.count;
      TellStripsLineAdded(columns);
    }
  } else {
    axis.count += count;
  }
  // Must come before the refresh below, which measures the content up to shownCount.
  if (!shownCountsFrozen) axis.shownCount = axis.count;
  columns ? ColumnsChanged(kRedrawLater) : RowsChanged(kRedrawLater);
}

void VCellView::TellStripsLineAdded(bool columns) {
  for (VSplittedPane* pane : GetPanes()) {
    if (!columns) {
      if (VCellScrolledView* header = StripOf(pane, SplitterFrame::kLeftHeader)) RowHeaderAdded(header);
      continue;
    }
    if (VCellScrolledView* header = StripOf(pane, SplitterFrame::kTopHeader)) ColumnHeaderAdded(header);
    if (VCellScrolledView* footer = StripOf(pane, SplitterFrame::kBottomHeader)) ColumnFooterAdded(footer);
  }
}

void VCellView::DeleteColumns(int32_t position, int32_t count, bool removeFrames, bool adjustSelection) {
  DeleteLines(fColumns, true, position, count, adjustSelection, removeFrames);
}

// keepHeaderFrames has the opposite sense of the flag DeleteLines takes, hence the negation.
void VCellView::DeleteRows(int32_t position, int32_t count, bool keepHeaderFrames, bool adjustSelection) {
  DeleteLines(fRows, false, position, count, adjustSelection, !keepHeaderFrames);
}

// An invalid position or count changes nothing. The steps depend on their order: the current cell
// is settled while the lines still exist, then holders and records go, then the count shrinks, and
// the selection and layout follow.
void VCellView::DeleteLines(VCellAxis& axis, bool columns, int32_t position, int32_t count, bool adjustSelection,
                            bool disposeFrames) {
  if (position > axis.count || position < 1 || count < 1) return;
  if (adjustSelection) {
    const int32_t current = columns ? fCurrentColumn : fCurrentRow;
    // When rows 4 to 6 are deleted, a current row of 8 becomes 5, while a current row of 5 is gone
    // and the view is left without a current cell. The sum is 64-bit because count has not been
    // limited yet.
    if (current >= int64_t(position) + count) {
      columns ? fCurrentColumn -= count : fCurrentRow -= count;
    } else if (current >= position) {
      GoToCell(0, 0, false, true);
    }
  }
  // Stops at the last line: with 10 lines, deleting 5 from position 8 removes 3.
  count = int32_t(std::min<int64_t>(count, int64_t(axis.count) - position + 1));
  DisposeLineHolders(columns, position, count, disposeFrames);
  axis.DeleteLines(position, count);
  axis.count -= count;
  if (adjustSelection) {
    // The ranges are taken out, shifted and added again, since a deletion can empty a range or
    // bring two of them together. The argument true below keeps the objects alive for taken.
    VCellRangeList taken;
    for (auto* node = fSelection.GetFirstNode(); node; node = node->next) taken.InsertLast(node->item);
    fSelection.DeleteAll(true);
    for (auto* node = taken.GetFirstNode(); node; node = node->next) {
      VCellRange* range = node->item;
      columns ? range->ShiftForDeletedColumns(position, count) : range->ShiftForDeletedRows(position, count);
      if (!range->IsEmpty()) range->AddToList(fSelection);
    }
  }
  if (!shownCountsFrozen) axis.shownCount = axis.count;
  columns ? ColumnsChanged(kRedrawLater) : RowsChanged(kRedrawLater);
}

// Lines are added or removed at the end: going from 10 to 7 columns deletes 3 starting at 8. An
// equal or negative count does nothing.
void VCellView::SetColumnCount(int32_t count, bool removeFrames) {
  if (count > fColumns.count)
    AppendColumns(count - fColumns.count, true);
  else if (count >= 0 && count < fColumns.count)
    DeleteColumns(count + 1, fColumns.count - count, removeFrames, true);
}

// Grows and shrinks at the end in the same way as SetColumnCount.
void VCellView::SetRowCount(int32_t count, bool keepHeaderFrames) {
  if (count > fRows.count)
    AppendRows(count - fRows.count, true);
  else if (count >= 0 && count < fRows.count)
    DeleteRows(count + 1, fRows.count - count, keepHeaderFrames, true);
}

void VCellView::SetColumnWidth(int16_t width, int32_t column, int16_t redraw) {
  SetLineSize(fColumns, true, width, column, redraw);
}

void VCellView::SetRowHeight(int16_t height, int32_t row, int16_t redraw) { SetLineSize(fRows, false, height, row, redraw); }

// Number 0 sets the default size, without a refresh; numbers outside the axis are ignored. A size
// of -1 returns a line to the default.
void VCellView::SetLineSize(VCellAxis& axis, bool columns, int16_t size, int32_t number, int16_t redraw) {
  if (number == 0) {
    axis.defaultSize = std::max<int16_t>(size, 0);
    return;
  }
  if (number < 0 || number > axis.count) return;
  if (size < -1) size = -1;  // a negative size is the default's
  // Measured before the record changes, because the difference is what the following lines have to
  // absorb.
  const int32_t before = axis.fitToView > 0 ? axis.RawSize(number) : 0;
  if (VCellLine* record = axis.EditRecord(number)) {
    record->SetSize(size);
    // Only lines that differ from the defaults keep a record, so one that no longer says anything
    // is removed.
    if (record->IsAtDefaults()) axis.RemoveRecord(number);
  } else {
    if (size == -1 || size == axis.defaultSize) return;
    axis.SetRecord(columns ? static_cast<VCellLine*>(new VCellColumn(size)) : new VCellRow(size), number);
  }
  // The last line has no followers that could absorb its change.
  if (axis.fitToView > 0 && number != axis.count) {
    const int32_t after = axis.RawSize(number);
    if (after != before) SpreadChange(axis, columns, number, ToInt16(before), ToInt16(after));
  }
  // A positive updateLock holds back the refresh while many sizes are set in a row; whoever raised
  // it refreshes afterwards.
  if (updateLock <= 0) columns ? ColumnsChanged(redraw) : RowsChanged(redraw);
}

void VCellView::SetColumnLimits(int16_t minimum, int16_t maximum, int32_t column) {
  SetLineLimits(fColumns, minimum, maximum, column);
}

void VCellView::SetRowLimits(int16_t minimum, int16_t maximum, int32_t row) { SetLineLimits(fRows, minimum, maximum, row); }

// Number 0 sets the defaults for the axis, and -1 means that a line has no limit of its own. The
// present size is not adjusted to new limits, and nothing is refreshed.
void VCellView::SetLineLimits(VCellAxis& axis, int16_t minimum, int16_t maximum, int32_t number) {
  if (number == 0) {
    axis.defaultMinimum = minimum;
    axis.defaultMaximum = maximum;
    return;
  }
  if (number < 0 || number > axis.count) return;
  if (VCellLine* record = axis.EditRecord(number)) {
    record->SetLimits(minimum, maximum);
    if (record->IsAtDefaults()) axis.RemoveRecord(number);
  } else if (minimum != -1 || maximum != -1) {
    VCellLine* created = &axis == &fColumns ? static_cast<VCellLine*>(new VCellColumn) : new VCellRow;
    created->SetLimits(minimum, maximum);
    axis.SetRecord(created, number);
  }
}

void VCellView::SetColumnShown(int32_t column, bool shown, int16_t redraw) {
  SetLineShown(fColumns, true, column, shown, redraw);
}

void VCellView::SetRowShown(int32_t row, bool shown, int16_t redraw) { SetLineShown(fRows, false, row, shown, redraw); }

// A line without a record is shown already, so only hiding creates one. When sizes follow the
// pane, any resulting change in size is passed on to the lines after it.
void VCellView::SetLineShown(VCellAxis& axis, bool columns, int32_t number, bool shown, int16_t redraw) {
  if (number < 1 || number > axis.count) return;
  const int32_t before = axis.RawSize(number);
  if (VCellLine* record = axis.EditRecord(number)) {
    record->SetShown(shown);
    if (record->IsAtDefaults()) axis.RemoveRecord(number);
  } else {
    if (shown) return;
    VCellLine* created = columns ? static_cast<VCellLine*>(new VCellColumn) : new VCellRow;
    created->SetShown(false);
    axis.SetRecord(created, number);
  }
  if (axis.fitToView > 0 && number != axis.count) {
    const int32_t after = axis.RawSize(number);
    if (after != before) SpreadChange(axis, columns, number, ToInt16(before), ToInt16(after));
  }
  if (updateLock <= 0) columns ? ColumnsChanged(redraw) : RowsChanged(redraw);
}

void VCellView::SpreadColumnChange(int32_t column, int16_t oldWidth, int16_t newWidth) {
  SpreadChange(fColumns, true, column, oldWidth, newWidth);
}

void VCellView::SpreadRowChange(int32_t row, int16_t oldHeight, int16_t newHeight) {
  SpreadChange(fRows, false, row, oldHeight, newHeight);
}

// The change d is given to the lines first..count in proportion to their sizes, each kept inside its
// limits; what a limit refuses goes on to the next lines, and the last line takes the rest. With no
// size to divide by (sum 0) each line takes the running step.
void VCellView::SpreadOver(VCellAxis& axis, bool columns, int32_t first, int64_t d, int16_t redraw) {
  // Taken once, before any size changes. Sizes 100, 200 and 100 with d = 40 give a sum of 400: the
  // first line gets 100 * 40 / 400 = 10, the second 200 * 30 / 400 = 15, and the last the
  // remaining 15.
  const int64_t sum = axis.SumOfSizes(first, axis.count);
  int64_t step = 0;
  for (int32_t i = first; i <= axis.count && d != 0; ++i) {
    const int64_t w = axis.RawSize(i);
    const bool sameSign = step != 0 && (d > 0) == (step > 0);
    // The last line, or one reached with less than a full step left, takes all that remains, so
    // rounding loses nothing.
    if (i == axis.count || (sameSign && std::llabs(d) < std::llabs(step))) {
      SetLineSize(axis, columns, ToInt16(w + d), i, redraw);
      break;
    }
    const int64_t share = sum != 0 ? w * d / sum : step;
    int16_t low = 0, high = 0;
    axis.Limits(i, &low, &high, fZoom, false);
    if (low != -1 && w + share < low) {
      SetLineSize(axis, columns, low, i, redraw);
      // Only the part the line accepted is taken off d. With w = 100, low = 95 and d = -40, the
      // line gives 5 and -35 goes on. The upper limit works the same way.
      d += w - low;
    } else if (high != -1 && w + share > high) {
      SetLineSize(axis, columns, high, i, redraw);
      d += w - high;
    } else {
      SetLineSize(axis, columns, ToInt16(w + share), i, redraw);
      d -= share;
    }
    // The divisor cannot be zero, since the last line leaves the loop above.
    step = d / (axis.count - i);
  }
}

// The widths set while spreading neither spread again nor refresh the layout.
void VCellView::SpreadChange(VCellAxis& axis, bool columns, int32_t number, int16_t oldSize, int16_t newSize) {
  --axis.fitToView;
  ++updateLock;
  // The difference is old minus new, so a line growing from 80 to 100 takes 20 from the lines
  // after it and the total stays the same.
  SpreadOver(axis, columns, number + 1, int64_t(oldSize) - newSize, kRedrawNone);
  --updateLock;
  ++axis.fitToView;
}

void VCellView::PaneResized(int32_t dx, int32_t dy) {
  auto follow = [&](VCellAxis& axis, bool columns, int32_t delta) {
    if (delta == 0) return;
    if (axis.count > 0 && axis.fitToView > 0) {
      axis.fitToView = 0;
      ++updateLock;
      SpreadOver(axis, columns, 1, delta, kRedrawLater);
      --updateLock;
      axis.fitToView = 1;
      columns ? ColumnsChanged(kRedrawLater) : RowsChanged(kRedrawLater);
    } else if (axis.scrollByLine) {
      columns ? ColumnsChanged(kRedrawLater) : RowsChanged(kRedrawLater);
    }
  };
  follow(fColumns, true, dx);
  follow(fRows, false, dy);
}

void VCellView::ColumnsChanged(int16_t redraw) {
  const int64_t right = fColumns.shownCount > 0 ? GetColumnRight(fColumns.shownCount, true) : 0;
  for (VSplittedPane* pane : GetPanes()) {
    VCellScrolledView* cells = CellsOf(pane);
    if (!cells) continue;
    int64_t content = right;
    if (fColumns.scrollByLine && content > 0) {
      // Scrolling to the end puts a column edge at the left of the pane.
      const int32_t view = cells->GetWidth();
      const int32_t e = ColumnAtX(int32_t(content - view), true);
      // Ten columns of 80 in a pane of 300 end their scrolling at 500, inside column 7. The
      // columns after it take 240, so 60 is added, and the content of 860 ends at 560, the left
      // edge of column 8.
      if (e > 0 && GetColumnLeft(e, true) != content - view) {
        int64_t after = 0;
        for (int32_t c = e + 1; c <= fColumns.shownCount; ++c) after += GetColumnWidth(c, true);
        content += view - after;
      }
    }
    const int32_t width = int32_t(std::min<int64_t>(content, INT32_MAX));
    cells->SetContentWidth(width, true, redraw);
    // The strips get the same width as the cells so that both can scroll equally far.
    for (auto strip : {SplitterFrame::kTopHeader, SplitterFrame::kBottomHeader})
      if (VCellScrolledView* view = StripOf(pane, strip)) view->SetContentSize(width, 0);
  }
  MoveCellFrames(true);
  // With kRedrawNone the sizes and frames are still brought up to date; only the repaint is left
  // out.
  if (redraw != kRedrawNone) Invalidate(redraw);
}

// Unlike the columns, the height is the same for all panes and is not extended to end on a line
// edge. It is measured in 64 bits and capped at INT32_MAX.
void VCellView::RowsChanged(int16_t redraw) {
  const int64_t content = fRows.shownCount > 0 ? GetRowBottom(fRows.shownCount, true) : 0;
  const int32_t height = int32_t(std::min<int64_t>(content, INT32_MAX));
  for (VSplittedPane* pane : GetPanes()) {
    VCellScrolledView* cells = CellsOf(pane);
    if (!cells) continue;
    cells->SetContentHeight(height, true, redraw);
    if (VCellScrolledView* view = StripOf(pane, SplitterFrame::kLeftHeader)) view->SetContentSize(0, height);
  }
  MoveCellFrames(false);
  if (redraw != kRedrawNone) Invalidate(redraw);
}
