// The sizer's line is drawn and erased by inversion across the pressed pane view; the selection dragger
// draws nothing itself, its changes go through the view's selection calls, which invert exactly the cells
// that changed. While the pane scrolls under a drag the dragger waits a little after each step, longer
// the nearer the mouse is to the pane, but no longer than the mouse stays still and the button down.
#include "toolbox/grids/VCellDraggers.h"

#include <algorithm>
#include <cstdlib>

#include "platform/host/HostWaitPoint.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMessages.h"

namespace {

// An odd thickness keeps the line centred: half of 3 is 1, so a line at 200 inverts the pixels 199
// to 201.
constexpr int32_t kLineThickness = 3;
constexpr int32_t kSlowScrollBelow = 50;  // pixels of one scroll step under which the scrolling slows
constexpr uint64_t kNanosecondsPerTick = 1000000000 / 60;

void ScrollOrigin(const VCellScrolledView* pane, int32_t* x, int32_t* y) { pane->GetScrollOrigin(x, y); }

// Waits until the ticks pass, the mouse moves or the button is released; the host's wait point sleeps
// between looks, so a still mouse costs no processor.
void WaitTicksUnlessMoved(uint32_t ticks) {
  // Both the sum and the later difference are unsigned and the difference is read as signed, so
  // the wait still ends in time when the tick counter wraps to 0.
  const uint32_t until = VSystem::GetTicks() + ticks;
  int16_t x0 = 0, y0 = 0;
  VSystem::GetMouseScreenPosition(&x0, &y0);
  while (int32_t(until - VSystem::GetTicks()) > 0 && VSystem::IsMouseButtonDown()) {
    int16_t x = 0, y = 0;
    VSystem::GetMouseScreenPosition(&x, &y);
    if (x != x0 || y != y0) return;
    HostWaitForDescriptors(kNanosecondsPerTick);
  }
}

}  // namespace

// The limits become line positions once, so that tracking can compare pixels directly. Pressed at
// 200 with size 80, minimum 20 and maximum 300, the line may go from 140 to 420.
VCellRowColSizer::VCellRowColSizer(VCellScrolledView* pane, const VClic& clic, bool vertical, int32_t size,
                                   int32_t minimum, int32_t maximum)
    : VDragger(pane, clic),
      fPane(pane),
      fVertical(vertical),
      fSize(size),
      fMinimum(minimum),
      fMaximum(maximum),
      fStart(vertical ? clic.GetY() : clic.GetX()),
      fLine(fStart),
      fAccumulated(fStart),
      fLowest(fStart + minimum - size),
      fHighest(fStart + maximum - size) {
  SetAutoScroll(pane, vertical, !vertical);
}

void VCellRowColSizer::BeginFeedback(VPainter&, int32_t*) {}

void VCellRowColSizer::EndFeedback(VPainter&, VFrame*, int32_t*) {}

// Inverting twice restores the pixels, so one call both draws and erases and the erase flag is not
// needed. The calls must come in pairs with fLine unchanged between them, or a stray line stays
// behind.
void VCellRowColSizer::DrawFeedback(VPainter& painter, bool) {
  const int32_t half = kLineThickness / 2;
  if (fVertical)
    painter.InvertRectCoords(0, fLine - half, fPane->GetWidth(), kLineThickness);
  else
    painter.InvertRectCoords(fLine - half, 0, kLineThickness, fPane->GetHeight());
}

void VCellRowColSizer::TrackFeedback(VPainter& painter, VFrame*, VFrame*, int32_t dx, int32_t dy, int32_t*) {
  const int32_t d = fVertical ? dy : dx;
  // The sum follows the mouse past the limits while the line stops there. With a lowest position
  // of 140 and the mouse at 100, moving back by 20 gives 120 and the line waits at 140 until the
  // mouse has caught up with it.
  fAccumulated += d;
  if ((d < 0 && fLine <= fLowest) || (d > 0 && fLine >= fHighest)) return;
  // std::clamp needs ordered bounds, so a maximum below the minimum gives way to the minimum.
  const int32_t line = std::clamp(fAccumulated, fLowest, std::max(fLowest, fHighest));
  if (line == fLine) return;
  DrawFeedback(painter, true);
  fLine = line;
  DrawFeedback(painter, false);
}

// The pane moves by whole lines; the limits stay on the same place of the content, the line where it is.
void VCellRowColSizer::ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) {
  VCellView* view = fPane->GetCellView();
  // The view turns the wanted pixels into an amount that suits its rows or columns; 0 means there
  // is nothing to move, and the line is then left as drawn.
  const int32_t amount = fVertical ? view->RowScrollAmount(fPane, dy) : view->ColumnScrollAmount(fPane, dx);
  if (amount == 0) return;
  int32_t x0 = 0, y0 = 0;
  ScrollOrigin(fPane, &x0, &y0);
  // The line is erased before the content moves, since scrolling would carry the inverted pixels
  // along, and drawn again once the pane has been repainted.
  DrawFeedback(painter, true);
  view->ScrollCellsTo(fVertical ? x0 : x0 + amount, fVertical ? y0 + amount : y0, kRedrawNow);
  int32_t x1 = 0, y1 = 0;
  ScrollOrigin(fPane, &x1, &y1);
  // The distance is measured from the origins before and after, so the limits follow what the pane
  // really did even if it moved less than asked. After a move of 40, a lowest position of 140
  // becomes 100.
  const int32_t moved = fVertical ? y1 - y0 : x1 - x0;
  fLowest -= moved;
  fHighest -= moved;
  fScrolled += moved;
  DrawFeedback(painter, false);
}

int32_t VCellRowColSizer::GetResultSize() const {
  int32_t dx = 0, dy = 0;
  GetMoveSinceStart(&dx, &dy);
  // The size comes from the mouse and not from the line: 80 at the start, 30 of mouse movement and
  // 40 scrolled give 150. The 64-bit sum cannot overflow before it is clamped.
  const int64_t size = int64_t(fSize) + (fVertical ? dy : dx) + fScrolled;
  return int32_t(std::clamp<int64_t>(size, fMinimum, std::max(fMinimum, fMaximum)));
}

// The base class tracks in pane coordinates while the press is looked up in content coordinates,
// so the base gets a shifted copy and Press the original click. TrackFeedback adds the scroll
// origin back.
VCellSelectionDragger::VCellSelectionDragger(VCellView* view, VCellScrolledView* pane, Kind kind, const VClic& clic)
    : VDragger(pane, [&] {
        VClic inPane(clic);
        int32_t ox = 0, oy = 0;
        pane->GetScrollOrigin(&ox, &oy);
        inPane.Offset(-ox, -oy);
        return inPane;
      }()),
      fView(view),
      fPane(pane),
      fKind(kind) {
  SetAutoScroll(view->CellsPaneOf(pane), kind == Kind::kRowHeader, kind == Kind::kColumnHeader);
  SetWatchedKeys(false, false, false);
  // The press changes the selection already during construction, before any tracking. It comes
  // last because it reads fView and fKind.
  Press(clic);
}

VCellSelectionDragger::~VCellSelectionDragger() { fSaved.DeleteAll(false); }

// Modes 1 to 3 select rows, 4 to 6 columns and 7 to 10 cells. A header maps the cell modes to its
// own kind of line, so mode 9 works as 6 in a column header and as 3 in a row header; 0 makes the
// press select nothing.
int16_t VCellSelectionDragger::EffectiveMode(int16_t mode, Kind kind) {
  if (kind == Kind::kColumnHeader) {
    if ((mode >= 1 && mode <= 3) || mode == 7) return 0;
    if (mode == 8) return 5;
    if (mode == 9 || mode == 10) return 6;
  } else if (kind == Kind::kRowHeader) {
    if (mode >= 4 && mode <= 7) return 0;
    if (mode == 8) return 2;
    if (mode == 9 || mode == 10) return 3;
  }
  return mode;
}

void VCellSelectionDragger::Press(const VClic& clic) {
  fMode = EffectiveMode(fView->GetSelectionMode(), fKind);
  int32_t column = 0, row = 0;
  fView->CellAtPoint(clic.GetX(), clic.GetY(), &column, &row, true);
  // A press where no column or row is found counts as one on the last shown, so that the drag has
  // an anchor.
  if (column == 0) column = fView->GetShownColumnCount();
  if (row == 0) row = fView->GetShownRowCount();
  fAnchorColumn = fLastColumn = column;
  fAnchorRow = fLastRow = row;
  const bool ctrl = clic.IsCtrl(), shift = clic.IsShift();
  // Subtracting the group's first mode leaves the step: mode 6 presses columns with step 2. Mode 0
  // matches no branch, and the selection stays as it was.
  if (fMode >= 1 && fMode <= 3)
    PressLines(false, int16_t(fMode - 1), ctrl, shift);
  else if (fMode >= 4 && fMode <= 6)
    PressLines(true, int16_t(fMode - 4), ctrl, shift);
  else if (fMode >= 7 && fMode <= 10)
    PressCells(fMode, ctrl, shift);
  // Saved after the press has had its effect, so the pressed cell or line is already added or
  // removed in the list from which Extend rebuilds the selection.
  if (fAdditive) fView->CopySelection(fSaved);
}

// Rows (modes 1 to 3) and columns (modes 4 to 6) press alike, but for the Ctrl-click that removes a row.
void VCellSelectionDragger::PressLines(bool columns, int16_t step, bool ctrl, bool shift) {
  const int32_t c = fAnchorColumn, r = fAnchorRow;
  int32_t currentColumn = 0, currentRow = 0;
  fView->GetCurrentCell(&currentColumn, &currentRow);
  // Without a current line the pressed one stands in, and a Shift-press then selects just that
  // line.
  if (columns && currentColumn == 0) currentColumn = c;
  if (!columns && currentRow == 0) currentRow = r;
  const int32_t pressed = columns ? c : r, current = columns ? currentColumn : currentRow;
  const VCellRange line = columns ? VCellRange(c, 1, c, VCellRange::kOpenEnd) : VCellRange(1, r, VCellRange::kOpenEnd, r);
  auto only = [&] { columns ? fView->SelectWholeColumns(c, 1, 0, c, r, true) : fView->SelectWholeRows(r, 1, 0, c, r, true); };
  // The span runs between the current and the pressed line in either direction: current 7 and
  // pressed 4 give first 4 and count 4. The current cell is passed on unchanged, so the next
  // Shift-press starts from the same place.
  auto extend = [&] {
    const int32_t first = std::min(current, pressed), count = std::abs(current - pressed) + 1;
    columns ? fView->SelectWholeColumns(first, count, 0, currentColumn, currentRow, true)
            : fView->SelectWholeRows(first, count, 0, currentColumn, currentRow, true);
  };
  const bool selected = fView->IsRangeSelected(line);
  if (step == 0) {
    if (!columns && ctrl && selected && fView->GetCtrlClickDeselects())
      fView->RemoveFromSelection(line, -1, -1, true);
    else
      only();
  } else if (step == 1) {
    if (shift)
      extend();
    else if (selected)
      fView->GoToCell(c, r, false, true);
    else
      only();
  } else if (ctrl && shift) {
    only();
  } else if (shift) {
    extend();
  } else if (ctrl) {
    fAdditive = true;
    // The state read before the change decides for the whole drag: starting on a selected line
    // removes, starting on another one adds.
    fRemoving = selected;
    selected ? fView->RemoveFromSelection(line, -1, -1, true) : fView->AddToSelection(line, c, r, true);
  } else {
    only();
  }
}

void VCellSelectionDragger::PressCells(int16_t mode, bool ctrl, bool shift) {
  const int32_t c = fAnchorColumn, r = fAnchorRow;
  int32_t currentColumn = 0, currentRow = 0;
  fView->GetCurrentCell(&currentColumn, &currentRow);
  // One missing coordinate replaces both, so the block never mixes an old column with a new row.
  if (currentColumn == 0 || currentRow == 0) {
    currentColumn = c;
    currentRow = r;
  }
  auto only = [&] { fView->SelectCell(c, r, 0, c, r, true); };
  auto block = [&] {
    fView->SelectCells(std::min(currentColumn, c), std::abs(currentColumn - c) + 1, std::min(currentRow, r),
                       std::abs(currentRow - r) + 1, 0, currentColumn, currentRow, true);
  };
  const bool selected = fView->IsCellSelected(c, r);
  if (mode == 7) {
    only();
  } else if (mode == 8) {
    if (shift)
      block();
    else if (selected)
      fView->GoToCell(c, r, false, true);
    else
      only();
  } else if (ctrl && shift) {
    only();
  } else if (shift) {
    block();
  } else if (ctrl) {
    fAdditive = true;
    // Of the modes that reach this branch, 9 adds on a Ctrl-press even where the cell is selected,
    // while 10 takes a selected cell away.
    fRemoving = mode == 10 && selected;
    const VCellRange cell(c, r, c, r);
    fRemoving ? fView->RemoveFromSelection(cell, -1, -1, true) : fView->AddToSelection(cell, c, r, true);
  } else {
    only();
  }
}

// The same call shows and hides the outline, which spans the anchor and the last cell. It must
// therefore be hidden before fLastColumn or fLastRow changes, or the old frame could not be
// matched.
void VCellSelectionDragger::ToggleOutline() {
  if (!fAdditive || !fRemoving || !fOutline) return;
  const VCellRange outline(std::min(fAnchorColumn, fLastColumn), std::min(fAnchorRow, fLastRow),
                           std::max(fAnchorColumn, fLastColumn), std::max(fAnchorRow, fLastRow));
  fView->DrawRangeOutline(outline, VCellView::kRangeOutlinePen, true);
  fOutlineDrawn = !fOutlineDrawn;
}

void VCellSelectionDragger::BeginFeedback(VPainter&, int32_t*) { ToggleOutline(); }

void VCellSelectionDragger::EndFeedback(VPainter&, VFrame*, int32_t*) {
  if (fOutlineDrawn) ToggleOutline();
}

void VCellSelectionDragger::TrackFeedback(VPainter&, VFrame*, VFrame*, int32_t, int32_t, int32_t*) {
  VPoint start;
  GetStartPoint(start, 0);
  int32_t dx = 0, dy = 0;
  GetMoveSinceStart(&dx, &dy);
  int32_t ox = 0, oy = 0;
  fPane->GetScrollOrigin(&ox, &oy);
  // The place is rebuilt from the start point, the whole move and the present origin, so a resting
  // mouse reaches new cells as the pane scrolls: 50 + 20 with an origin of 300 is 370 in the
  // content.
  const int32_t x = start.GetX() + dx + ox, y = start.GetY() + dy + oy;
  if (x < 0 || y < 0) return;
  // Along the drag the content sets the bound, but across a header it is the visible pane. A point
  // outside is ignored and the last extension stays.
  const bool withinX = fKind == Kind::kRowHeader ? x < ox + fPane->GetWidth() : x < fPane->GetContentWidth();
  const bool withinY = fKind == Kind::kColumnHeader ? y < oy + fPane->GetHeight() : y < fPane->GetContentHeight();
  if (!withinX || !withinY) return;
  int32_t column = 0, row = 0;
  fView->CellAtPointClamped(x, y, &column, &row, true);
  Extend(column, row);
}

void VCellSelectionDragger::Extend(int32_t column, int32_t row) {
  // Modes 1, 4 and 7 are absent because they do not extend, and a move within the same line or
  // cell causes no selection work.
  const bool rows = fMode == 2 || fMode == 3, columns = fMode == 5 || fMode == 6, cells = fMode >= 8 && fMode <= 10;
  if (!(rows && row != fLastRow) && !(columns && column != fLastColumn) &&
      !(cells && (column != fLastColumn || row != fLastRow)))
    return;
  // A plain or Shift drag starts from the current cell, not the pressed one: with current row 3, a
  // Shift-press on 6 and a drag to 8 select rows 3 to 8.
  int32_t fromColumn = fAnchorColumn, fromRow = fAnchorRow;
  if (!fAdditive) fView->GetCurrentCell(&fromColumn, &fromRow);
  VCellRange range;
  if (rows)
    range.Set(1, std::min(fromRow, row), VCellRange::kOpenEnd, std::max(fromRow, row));
  else if (columns)
    range.Set(std::min(fromColumn, column), 1, std::max(fromColumn, column), VCellRange::kOpenEnd);
  else
    range.Set(std::min(fromColumn, column), std::min(fromRow, row), std::max(fromColumn, column), std::max(fromRow, row));
  const bool outlined = fOutlineDrawn;
  if (outlined) ToggleOutline();
  if (fAdditive) {
    // Each step starts again from the saved list, so cells the drag leaves get their former state
    // back. With rows 1 to 4 and 6 to 10 saved after removing 5, dragging to 7 leaves 1 to 4 and 8
    // to 10; returning to 6 brings 7 back.
    VCellRangeList result;
    CopyRangeList(fSaved, result);
    fRemoving ? range.RemoveFromList(result) : range.AddToList(result);
    fView->SetSelectionFromList(result, 0, fRemoving ? -1 : fAnchorColumn, fRemoving ? -1 : fAnchorRow, true);
    result.DeleteAll(false);
  } else {
    fView->SetSelection(range, 0, -1, -1, true);
  }
  fLastColumn = column;
  fLastRow = row;
  if (outlined || fRemoving) ToggleOutline();
}

void VCellSelectionDragger::ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) {
  // The outline must be off while the pixels move, and it is put back only if it was showing.
  const bool outlined = fOutlineDrawn;
  if (outlined) ToggleOutline();
  VDragger::ScrollTarget(painter, dx, dy);
  if (outlined) ToggleOutline();
  // Steps below 50 on both axes keep the difference at 2 or more, so the unsigned cast is sound. A
  // step of 10 waits 9 ticks, one of 40 waits 6, and one of 50 or more does not wait.
  if (std::abs(dx) < kSlowScrollBelow && std::abs(dy) < kSlowScrollBelow)
    WaitTicksUnlessMoved(uint32_t((100 - std::abs(dx) - std::abs(dy)) / 10));
}
