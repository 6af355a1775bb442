/*
 * Runs the column editing surface of a grid layout editor: clicks select, resize, move or edit
 * columns, and a context menu inserts, duplicates or deletes them. Selection changes and column
 * edits mostly go through layoutObject, which may be null, while the drawing code reads the
 * resulting header and column flags. anchorColumn links the paths: clicks set it, Shift ranges
 * start from it, and menu commands act on it. A menu choice returns through SendMessage, so the
 * same commands can also be sent without the menu.
 */
#include "toolbox/grids/VLayoutGridView.h"

#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int16_t kSolidPattern = 6;
// The menu's items, in command order from 101.
const unsigned char* const kMenuItems[] = {
    reinterpret_cast<const unsigned char*>("\x0D" "Insert Column"),
    reinterpret_cast<const unsigned char*>("\x10" "Duplicate Column"),
    reinterpret_cast<const unsigned char*>("\x0D" "Delete Column"),
    reinterpret_cast<const unsigned char*>("\x13" "Show Hidden Columns"),
};

}  // namespace

VLayoutGridView::VLayoutGridView(VFrame* parent, const VShape* shape, ILayoutGridOwner* owner)
    : VGridView(parent, shape), layoutObject(owner) {
  MakeHeaderSelection();
  MakeColumnSelection();
  // The editor shows the selected columns by their flags, not by the cell view's inversion.
  SetHighlightShown(false);
  SetCurrentCellFrameShown(false);
}

VLayoutGridView::~VLayoutGridView() {
  // The menu is built on first use, so it is still null if no context menu was ever requested.
  if (contextMenu) TbDisposeMenu(contextMenu);
}

void VLayoutGridView::DrawCell(VPainter& painter, const VRegion*, VCellScrolledView*, int32_t column, int32_t row,
                               int32_t x, int32_t y, int32_t width, int32_t height, int16_t) {
  painter.SetFillPattern(kSolidPattern);
  // Highlighting depends on the column alone, so a selected column is drawn selected in every row.
  DrawGridCell(painter, column, row, x, y, width, height, IsColumnSelected(column));
}

void VLayoutGridView::DrawColumnHeaderCell(VPainter& painter, VCellScrolledView*, int32_t column, int32_t x,
                                           int32_t y, int32_t width, int32_t height, int16_t) {
  painter.SetFillPattern(kSolidPattern);
  DrawGridHeader(GetColumn(column), painter, column, x, y, width, height, IsHeaderSelected(column), false, false);
}

// The flag names the selection to clear, not the one to keep: true clears headers, false clears
// columns. When something was selected the anchor also returns to 1, so a Shift-click on header 4
// straight after a column selection takes headers 1 to 4.
void VLayoutGridView::ClearOtherSelection(bool headers) {
  const int32_t selected = headers ? CountArrayObject(selectedHeaders) : CountArrayObject(selectedColumns);
  if (selected == 0) return;
  if (layoutObject) {
    if (headers) layoutObject->SelectHeaders(1, GetColumnCount(), 2);
    else layoutObject->SelectColumns(1, GetColumnCount(), 2);
  }
  anchorColumn = 1;
}

// Converts a click from the pane's coordinates to the grid's, which ShowContextMenu expects. With
// the pane at screen x 150, the grid at 100 and a click at 10, the result is 10 + 150 - 100 = 60.
// Without a pane both origins are the grid's and the offset is zero.
void VLayoutGridView::MenuAtClick(VCellScrolledView* pane, const VClic& clic, bool onColumn) {
  int32_t px = 0, py = 0, gx = 0, gy = 0;
  if (pane) pane->GetScreenPosition(&px, &py);
  else GetScreenPosition(&px, &py);
  GetScreenPosition(&gx, &gy);
  ShowContextMenu(clic.GetX() + px - gx, clic.GetY() + py - gy, onColumn);
}

void VLayoutGridView::ColumnHeaderClicked(VCellScrolledView* pane, int32_t column, VClic& clic) {
  int32_t resized = 0;
  // Resizing is tried before column validation and selection, so a drag that resizes leaves the
  // selection and the anchor as they were.
  if (ResizeFromHeader(pane, clic, &resized)) {
    if (layoutObject) {
      layoutObject->RefreshPropertyList(true, false);
      layoutObject->MarkFormChanged(true);
    }
    return;
  }
  if (!IsValidColumn(column)) {
    if (clic.IsRight()) MenuAtClick(pane, clic, false);
    return;
  }
  ClearOtherSelection(false);
  if (clic.IsRight()) {
    if (layoutObject) layoutObject->SelectHeaders(column, 1, 0);
    // The anchor must be set before the menu opens, because the chosen command runs inside
    // MenuAtClick and works on anchorColumn.
    anchorColumn = column;
    Invalidate(kRedrawNow);
    MenuAtClick(pane, clic, true);
    return;
  }
  if (clic.IsShift()) {
    // The clicked column may lie on either side of the anchor: anchor 5 and a click on 2 give
    // first 2, last 5 and a count of 4. The anchor stays put, so the next Shift-click extends from
    // the same column.
    const int32_t first = std::min(anchorColumn, column), last = std::max(anchorColumn, column);
    if (layoutObject) layoutObject->SelectHeaders(first, last - first + 1, 0);
    Invalidate(kRedrawLater);
    return;
  }
  if (clic.IsCtrl()) {
    // The last argument is the selection mode: 0 replaces the selection, 1 adds to it and 2
    // removes from it. Ctrl therefore toggles this one header.
    if (layoutObject) layoutObject->SelectHeaders(column, 1, IsHeaderSelected(column) ? 2 : 1);
  } else {
    if (layoutObject) layoutObject->SelectHeaders(column, 1, 0);
    // The new selection is redrawn at once, before the drag is tracked.
    Invalidate(kRedrawNow);
    int32_t position = 0;
    if (TrackColumnMove(pane, clic, column, 0, &position)) {
      MoveColumn(column, position);
      if (layoutObject) {
        // The owner is told of the move separately, since MoveColumn is called on the grid itself.
        layoutObject->RenumberMovedColumn(column, position);
        layoutObject->MarkFormChanged(true);
      }
      // Keeps the anchor on the moved column, which now has a new number.
      column = position;
    } else if (clic.IsMultiClick() && layoutObject) {
      layoutObject->OpenPropertyList();
    }
  }
  anchorColumn = column;
  Invalidate(kRedrawLater);
}

void VLayoutGridView::CellClicked(VCellScrolledView* pane, int32_t column, int32_t row, VClic& clic) {
  (void)row;
  if (clic.IsUp()) return;
  if (!IsValidColumn(column)) {
    if (clic.IsRight()) MenuAtClick(pane, clic, false);
    return;
  }
  // Headers and columns are not kept selected together; this mirrors the clearing done for a
  // header click.
  if (CountArrayObject(selectedHeaders) > 0) {
    ClearOtherSelection(true);
    ResetPendingFlags();
  }
  if (clic.IsRight()) {
    if (layoutObject) layoutObject->SelectColumns(column, 1, 0);
    anchorColumn = column;
    Invalidate(kRedrawNow);
    MenuAtClick(pane, clic, true);
    return;
  }
  if (clic.IsAlt()) {
    if (layoutObject) {
      // Alt-click opens the column's method and stores the id that comes back, leaving selection
      // and anchor unchanged.
      const int16_t id = layoutObject->EditColumnMethod(column);
      SetColumnMethodId(column, id);
    }
    Invalidate(kRedrawLater);
    return;
  }
  if (clic.IsShift()) {
    const int32_t first = std::min(anchorColumn, column), last = std::max(anchorColumn, column);
    if (layoutObject) layoutObject->SelectColumns(first, last - first + 1, 0);
  } else if (clic.IsCtrl()) {
    if (layoutObject) layoutObject->SelectColumns(column, 1, IsColumnSelected(column) ? 2 : 1);
    anchorColumn = column;
  } else {
    if (layoutObject) layoutObject->SelectColumns(column, 1, 0);
    anchorColumn = column;
    if (clic.IsMultiClick() && layoutObject) layoutObject->OpenPropertyList();
  }
  Invalidate(kRedrawLater);
}

void VLayoutGridView::MakeContextMenu() {
  if (contextMenu) return;
  contextMenu = TbNewMenu(int16_t(kMenuNumber), reinterpret_cast<const unsigned char*>("\x00"));
  // Each text begins with its length byte, such as 16 for "Duplicate Column". The literals are
  // split after that byte because a hex escape would otherwise absorb the D that follows. An item
  // is appended as a single space and then given its text at the last index, which equals the
  // current count.
  for (const unsigned char* item : kMenuItems) {
    TbAppendMenuItem(contextMenu, reinterpret_cast<const unsigned char*>("\x01" " "));
    TbSetMenuItemText(contextMenu, TbCountMenuItems(contextMenu), item);
  }
}

int32_t VLayoutGridView::ShowContextMenu(int32_t x, int32_t y, bool onColumn) {
  MakeContextMenu();
  if (!contextMenu) return 0;
  // Duplicate and Delete need a column under the click; the state is set on every opening because
  // the menu object is reused.
  for (int16_t item : {int16_t(kDuplicateColumn - kMenuNumber), int16_t(kDeleteColumn - kMenuNumber)}) {
    if (onColumn) TbEnableMenuItem(contextMenu, item);
    else TbDisableMenuItem(contextMenu, item);
  }
  TbCheckMenuItem(contextMenu, int16_t(kShowHiddenColumns - kMenuNumber), showHiddenColumns);
  // The point, from the grid's coordinates to the screen's.
  int32_t gx = 0, gy = 0;
  GetScreenPosition(&gx, &gy);
  // TbPoint takes the vertical coordinate first.
  const TbPoint global{int16_t(gy + y), int16_t(gx + x)};
  const int32_t answer = TbPopUpMenuSelect(contextMenu, global.v, global.h, 0);
  // The answer packs the menu number in the high 16 bits and the item in the low 16. Item 2
  // becomes command kMenuNumber + 2; another menu number or an item outside 1 to 4 means no
  // choice, and 0 is returned.
  const int32_t item = answer & 0xFFFF;
  if ((answer >> 16) != kMenuNumber || item < 1 || item > 4) return 0;
  const int32_t command = kMenuNumber + item;
  SendMessage(this, command, 0);
  return command;
}

// Returns true only if the column count really grew, which the duplicate command relies on before
// copying settings.
bool VLayoutGridView::InsertAtAnchor() {
  if (!layoutObject) return false;
  const int32_t before = GetColumnCount();
  // One past the end is allowed, so the new column can be appended: with 3 columns an anchor of 9
  // becomes 4, and in an empty grid it becomes 1.
  anchorColumn = std::clamp(anchorColumn, 1, before + 1);
  // The undo step is opened before the columns change.
  layoutObject->OpenUndoStep(kUndoColumns);
  layoutObject->InsertColumns(anchorColumn, 1);
  return GetColumnCount() > before;
}

intptr_t VLayoutGridView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  switch (code) {
    case kInsertColumn:
      InsertAtAnchor();
      break;
    case kDuplicateColumn:
      // The new column takes the anchor's place and pushes the original one to the right.
      // Duplicating column 2 thus copies settings from 3 back to 2.
      if (InsertAtAnchor() && IsValidColumn(anchorColumn + 1)) {
        CopyColumnSettings(anchorColumn, *this, anchorColumn + 1);
        if (const int16_t method = GetColumnMethodId(anchorColumn + 1); method != 0) {
          // The copy gets a method of its own, and the new id is recorded both in the grid and
          // with the owner.
          const int16_t id = layoutObject->DuplicateColumnMethod(method);
          SetColumnMethodId(anchorColumn, id);
          layoutObject->SetSubObjectMethodId(anchorColumn, id);
        }
        ColumnsChanged(kRedrawLater);
      }
      break;
    case kDeleteColumn:
      if (!layoutObject || !IsValidColumn(anchorColumn)) return 0;
      layoutObject->OpenUndoStep(kUndoColumns);
      layoutObject->DeleteColumns(anchorColumn, 1);
      // After the last column is deleted the anchor moves back by one; in an empty grid it stays
      // at 1.
      anchorColumn = std::clamp(anchorColumn, 1, std::max(GetColumnCount(), 1));
      break;
    case kShowHiddenColumns:
      ToggleShowHiddenColumns();
      // Returns early because showing hidden columns only changes the editor's view and must not
      // mark the form as changed.
      return 1;
    default:
      return VGridView::SendMessage(sender, code, parameter);
  }
  if (layoutObject) layoutObject->MarkFormChanged(true);
  Invalidate(kRedrawLater);
  return 1;
}

int32_t VLayoutGridView::GetLastVisibleColumn() const {
  return showHiddenColumns ? GetColumnCount() : VGridView::GetLastVisibleColumn();
}

// Column 0 means all columns. The form's flag is always stored, but the column's display in the
// editor follows it only while hidden columns are not being shown.
void VLayoutGridView::SetFormColumnVisible(int32_t column, bool visible) {
  for (int32_t n = column == 0 ? 1 : column; n <= (column == 0 ? GetColumnCount() : column); ++n) {
    VGridColumn* c = GetColumn(n);
    if (!c) return;
    c->SetVisibleInForm(visible);
    if (!showHiddenColumns) SetColumnShown(n, visible, 0);
  }
}

bool VLayoutGridView::IsFormColumnVisible(int32_t column) const {
  const VGridColumn* c = GetColumn(column);
  return c && c->IsVisibleInForm();
}

void VLayoutGridView::ToggleShowHiddenColumns(int16_t value) {
  // A negative value flips the state, 0 turns it off and a positive value turns it on.
  showHiddenColumns = value < 0 ? !showHiddenColumns : value != 0;
  for (int32_t n = 1; n <= GetColumnCount(); ++n)
    if (!GetColumn(n)->IsVisibleInForm()) SetColumnShown(n, showHiddenColumns, 0);
  ColumnsChanged(kRedrawLater);
  Invalidate(kRedrawLater);
}

void VLayoutGridView::CopyGridDefinition(const VGridView& source) {
  SetHorizontalLines(source.HasHorizontalLines());
  SetVerticalLines(source.HasVerticalLines());
  SetHorizontalLineColor(source.GetHorizontalLineColor());
  SetVerticalLineColor(source.GetVerticalLineColor());
  SetSortable(source.IsSortable());
  SetMovableRows(source.AreRowsMovable());
  SetLockedColumns(source.GetLockedColumns());
  SetRowHeight(source.GetDefaultRowHeight(), 0, 0);
  ShowColumnHeader(source.IsColumnHeaderShown(), false);
  SetScrollBarsShown(source.IsHorizontalScrollBarShown(), source.IsVerticalScrollBarShown());
  if (layoutObject) {
    // Existing columns are removed first, so the source's columns can be recreated from position
    // 1.
    if (GetColumnCount() > 0) layoutObject->DeleteColumns(1, GetColumnCount());
    if (source.GetColumnCount() > 0) layoutObject->InsertColumns(1, source.GetColumnCount());
    // The smaller count bounds the loop in case the owner inserted fewer columns than requested.
    for (int32_t n = 1; n <= std::min(GetColumnCount(), source.GetColumnCount()); ++n) {
      CopyColumnSettings(n, source, n);
      if (const int16_t method = source.GetColumnMethodId(n); method != 0) {
        const int16_t id = layoutObject->DuplicateColumnMethod(method);
        SetColumnMethodId(n, id);
        layoutObject->SetSubObjectMethodId(n, id);
      }
    }
  }
  CopyRowArrayBindings(source);
  // The selection arrays are dropped and made again, so no flags from the former columns carry
  // over.
  selectedHeaders.reset();
  selectedColumns.reset();
  MakeHeaderSelection();
  MakeColumnSelection();
  ColumnsChanged(kRedrawLater);
  Invalidate(kRedrawLater);
}
