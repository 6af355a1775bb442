// Moving the current cell from the keyboard, the way Tab (along the row) and Enter (down the column) move
// in a spreadsheet: an empty selection gets its first or last line or cell by the selection mode, a
// one-cell selection moves to the neighbouring cell with wrapping at the ends, and a larger selection keeps
// still while the current cell walks through its ranges. The view handles no keys itself: subclasses call
// these from their key handling.
#include <algorithm>

#include "toolbox/grids/VCellView.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int32_t kOpen = VCellRange::kOpenEnd;

// The lines of one axis as the walk sees them: the shown count bounds them, hidden ones are passed over
// when skipping.
struct Walk {
  const VCellView& view;
  bool columns;
  bool skip;

  int32_t Last() const { return columns ? view.GetShownColumnCount() : view.GetShownRowCount(); }
  bool Passes(int32_t n) const { return !skip || (columns ? view.IsColumnShown(n) : view.IsRowShown(n)); }
  // The first line from n upward (downward) within [low, high] that the walk stops on; 0 when none.
  int32_t From(int32_t n, int32_t low, int32_t high, int32_t step) const {
    high = std::min(high, Last());
    for (; n >= low && n <= high; n += step)
      if (Passes(n)) return n;
    return 0;
  }
  int32_t After(int32_t n, int32_t low = 1, int32_t high = kOpen) const { return From(n + 1, low, high, 1); }
  int32_t Before(int32_t n, int32_t low = 1, int32_t high = kOpen) const { return From(n - 1, low, high, -1); }
  int32_t First(int32_t low = 1, int32_t high = kOpen) const { return From(low, low, high, 1); }
  int32_t LastOf(int32_t low = 1, int32_t high = kOpen) const { return From(std::min(high, Last()), low, high, -1); }
};

// One step (forward +1, backward -1) through the range that holds the current cell, then on to the next
// or previous range of the selection, wrapping at the ends of the list.
void NextInSelection(const VCellRangeList& selection, const Walk& columns, const Walk& rows, bool alongRow, int32_t step,
                     int32_t* column, int32_t* row) {
  const int32_t n = selection.GetCount();
  int32_t index = 1;
  for (int32_t i = 1; i <= n; ++i)
    if (selection.GetNth(i)->ContainsCell(*column, *row)) {
      index = i;
      break;
    }
  const VCellRange& range = *selection.GetNth(index);
  const Walk& along = alongRow ? columns : rows;
  const Walk& across = alongRow ? rows : columns;
  int32_t& a = alongRow ? *column : *row;
  int32_t& b = alongRow ? *row : *column;
  const int32_t aLow = alongRow ? range.GetFirstColumn() : range.GetFirstRow();
  const int32_t aHigh = alongRow ? range.GetLastColumn() : range.GetLastRow();
  const int32_t bLow = alongRow ? range.GetFirstRow() : range.GetFirstColumn();
  const int32_t bHigh = alongRow ? range.GetLastRow() : range.GetLastColumn();
  const int32_t nextA = step > 0 ? along.After(a, aLow, aHigh) : along.Before(a, aLow, aHigh);
  if (nextA) {
    a = nextA;
    return;
  }
  const int32_t nextB = step > 0 ? across.After(b, bLow, bHigh) : across.Before(b, bLow, bHigh);
  if (nextB) {
    b = nextB;
    a = step > 0 ? along.First(aLow, aHigh) : along.LastOf(aLow, aHigh);
    return;
  }
  const int32_t other = step > 0 ? (index == n ? 1 : index + 1) : (index == 1 ? n : index - 1);
  const VCellRange& to = *selection.GetNth(other);
  if (step > 0) {
    *column = columns.First(to.GetFirstColumn(), to.GetLastColumn());
    *row = rows.First(to.GetFirstRow(), to.GetLastRow());
  } else {
    *column = columns.LastOf(to.GetFirstColumn(), to.GetLastColumn());
    *row = rows.LastOf(to.GetFirstRow(), to.GetLastRow());
  }
}

}  // namespace

// The row, the column or the cell (made current) that the selection mode selects from an empty selection.
bool VCellView::SelectLineOrCellByMode(int32_t column, int32_t row, bool redraw) {
  if (fSelectionMode >= 1 && fSelectionMode <= 3 && row)
    SelectWholeRows(row, 1, 0, -1, -1, redraw);
  else if (fSelectionMode >= 4 && fSelectionMode <= 6 && column)
    SelectWholeColumns(column, 1, 0, -1, -1, redraw);
  else if (fSelectionMode >= 7 && fSelectionMode <= 10 && column && row)
    SelectCell(column, row, 0, column, row, redraw);
  else
    return false;
  return true;
}

void VCellView::MoveToNextCell(bool alongRow, bool scroll, bool skipHidden, int16_t redraw) {
  const Walk columns{*this, true, skipHidden}, rows{*this, false, skipHidden};
  const bool selectRedraw = redraw == 2;
  if (fSelection.GetCount() == 0) {
    if (!SelectLineOrCellByMode(columns.First(), rows.First(), selectRedraw)) return;
  } else {
    if (fCurrentColumn == 0 || fCurrentRow == 0) redraw ? ChangeCurrentCell(-1, -1) : UpdateCurrentCell(-1, -1);
    int32_t c = fCurrentColumn, r = fCurrentRow;
    if (IsSelectionCurrentCellOnly()) {
      if (alongRow) {
        c = columns.After(c);
        if (c == 0) {
          c = columns.First();
          r = rows.After(r);
          if (r == 0) r = rows.First();
        }
      } else {
        r = rows.After(r);
        if (r == 0) {
          r = rows.First();
          c = columns.After(c);
          if (c == 0) c = columns.First();
        }
      }
    } else {
      NextInSelection(fSelection, columns, rows, alongRow, 1, &c, &r);
    }
    if (c && r) GoToCell(c, r, false, redraw != 0);
  }
  if (scroll) ScrollToCurrentCell(0, true, kRedrawLater);
}

void VCellView::MoveToPreviousCell(bool alongRow, bool scroll, bool skipHidden, int16_t redraw) {
  const Walk columns{*this, true, skipHidden}, rows{*this, false, skipHidden};
  const bool selectRedraw = redraw == 2;
  if (fSelection.GetCount() == 0) {
    const int32_t c = skipHidden ? columns.LastOf() : fColumns.count, r = skipHidden ? rows.LastOf() : fRows.count;
    if (!SelectLineOrCellByMode(c, r, selectRedraw)) return;
  } else {
    if (fCurrentColumn == 0 || fCurrentRow == 0) redraw ? ChangeCurrentCell(-1, -1) : UpdateCurrentCell(-1, -1);
    int32_t c = fCurrentColumn, r = fCurrentRow;
    if (IsSelectionCurrentCellOnly()) {
      if (alongRow) {
        c = columns.Before(c);
        if (c == 0) {
          c = columns.LastOf(1, fColumns.count);
          r = rows.Before(r);
          if (r == 0) r = rows.LastOf();
        }
      } else {
        r = rows.Before(r);
        if (r == 0) {
          r = rows.LastOf();
          c = columns.Before(c);
          if (c == 0) c = columns.LastOf(1, fColumns.count);
        }
      }
    } else {
      NextInSelection(fSelection, columns, rows, alongRow, -1, &c, &r);
    }
    if (c && r) GoToCell(c, r, false, redraw != 0);
  }
  if (scroll) ScrollToCurrentCell(0, true, kRedrawLater);
}

