/*
 * Places the items of a list in a grid worked out afresh from the view's width and the cell size,
 * so no cell positions are stored. A new list, cell size or view size recomputes the content
 * height from the row count, while drawing, hit testing and revealing share the same arithmetic
 * between item, row and column. Clicks and keys change the selection through SetSelectedItem,
 * which repaints the old and new cells and sends the selection command to the parent. The open
 * command is sent separately and carries whatever item is selected at that moment.
 */
#include "toolbox/views/VChooser.h"

#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VValueMultiple.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

enum : int16_t {  // the toolbox's codes of the keys the chooser moves by
  kKeyReturn = 13,
  kKeyHome = 138,
  kKeyEnd = 139,
  kKeyLeftArrow = 142,
  kKeyRightArrow = 143,
  kKeyUpArrow = 144,
  kKeyDownArrow = 145,
  kKeyEnter = 152,
};

}  // namespace

// Cell sides are raised to at least 1 because the grid arithmetic divides by them; SetCellSize
// keeps the same rule.
VChooser::VChooser(VFrame* parent, int32_t cellWidth, int32_t cellHeight, VValueMultiple* list,
                   int32_t selectionCommand, int32_t openCommand)
    : VScrolledView(parent),
      fList(list),
      fCellWidth(std::max(cellWidth, 1)),
      fCellHeight(std::max(cellHeight, 1)),
      fSelectionCommand(selectionCommand),
      fOpenCommand(openCommand) {
  SetWidthFollowsView(true);
  UpdateScrollHeight();
}

// No list counts as an empty one, and a negative count as 0.
int32_t VChooser::CountItems() const { return fList ? std::max(fList->GetCount(), 0) : 0; }

int32_t VChooser::GetColumns() const { return std::max(GetWidth() / fCellWidth, 1); }

// Rounds up so that a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
// rows, and 0 items give 0.
int32_t VChooser::GetRows() const {
  const int32_t columns = GetColumns();
  return (CountItems() + columns - 1) / columns;
}

void VChooser::SetCellSize(int32_t width, int32_t height) {
  fCellWidth = std::max(width, 1);
  fCellHeight = std::max(height, 1);
  UpdateScrollHeight();
}

void VChooser::SetList(VValueMultiple* list) {
  fList = list;
  // A number still in range stays selected, though it may now stand for another item; no command
  // is sent.
  if (fSelected > CountItems()) fSelected = 0;
  UpdateScrollHeight();
}

void VChooser::UpdateScrollHeight() { SetContentHeight(fCellHeight * GetRows(), true, kRedrawLater); }

void VChooser::SetSize(int32_t width, int32_t height, int16_t mode) {
  // The base class goes first: the row count depends on the new width.
  VScrolledView::SetSize(width, height, mode);
  UpdateScrollHeight();
}

int32_t VChooser::ItemAt(int32_t x, int32_t y) const {
  // Tested before dividing, since division truncates toward zero and a small negative coordinate
  // would land in column or row 0.
  if (x < 0 || y < 0) return 0;
  const int32_t column = x / fCellWidth, row = y / fCellHeight, columns = GetColumns();
  if (column >= columns) return 0;
  // With 30 x 20 cells in 3 columns, point (65, 25) is column 2, row 1, so item 1 * 3 + 2 + 1 = 6.
  // The product is 64-bit so that a far-off row cannot overflow.
  const int64_t item = int64_t(row) * columns + column + 1;
  return item <= CountItems() ? int32_t(item) : 0;
}

void VChooser::GetCellOrigin(int32_t item, int32_t* x, int32_t* y) const {
  const int32_t columns = GetColumns(), at = std::max(item - 1, 0);
  *x = (at % columns) * fCellWidth;
  *y = (at / columns) * fCellHeight;
}

void VChooser::Draw(VPainter& painter) {
  int32_t originX = 0, originY = 0;
  GetScrollOrigin(&originX, &originY);
  const int32_t columns = GetColumns(), count = CountItems();
  const int32_t firstRow = std::max(originY / fCellHeight, 0);
  const int32_t lastRow = (originY + GetHeight()) / fCellHeight;
  painter.EraseRectCoords(originX, originY, GetWidth(), GetHeight());
  for (int32_t row = firstRow; row <= lastRow; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const int64_t item = int64_t(row) * columns + column + 1;
      // Items are numbered in drawing order, so the first one past the count ends the whole pass.
      if (item > count) return;
      painter.PushOrigin(column * fCellWidth, row * fCellHeight);
      DrawItem(painter, int32_t(item), item == fSelected, false);
      painter.PopOrigin();
    }
  }
}

void VChooser::DrawItem(VPainter&, int32_t, bool, bool) {}

void VChooser::SendCommand(int32_t command) {
  if (command != 0 && GetParent()) GetParent()->SendMessage(this, command, fSelected);
}

void VChooser::SetSelectedItem(int32_t item, bool notify) {
  if (item < 0 || item > CountItems()) item = 0;
  if (item != fSelected) {
    auto invalidate = [this](int32_t which) {
      if (which <= 0) return;
      int32_t x = 0, y = 0;
      GetCellOrigin(which, &x, &y);
      InvalidateRect(x, y, fCellWidth, fCellHeight, kRedrawLater);
    };
    invalidate(fSelected);
    fSelected = item;
    invalidate(fSelected);
  }
  // Sent even when the selection did not change, so a click on the selected item reports it again.
  if (notify) SendCommand(fSelectionCommand);
}

void VChooser::RevealSelection() {
  if (fSelected <= 0) return;
  int32_t x = 0, y = 0, originX = 0, originY = 0;
  GetCellOrigin(fSelected, &x, &y);
  GetScrollOrigin(&originX, &originY);
  int32_t dy = 0;
  // Scrolls by the least amount: with 20-high cells, origin 0 and height 50, a cell at y 40 needs
  // 60 - 50 = 10.
  if (y < originY) dy = y - originY;
  else if (y + fCellHeight > originY + GetHeight()) dy = y + fCellHeight - (originY + GetHeight());
  if (dy == 0) return;
  // The scroller moves the origin and its bars together; alone, the view moves its own origin.
  if (GetParent()) GetParent()->SendMessage(this, kMsgScrollVertically, dy);
  else SetOriginY(originY + dy, false, kRedrawNone);
}

bool VChooser::MouseDown(VClic& clic) {
  RequestFocus();
  const int32_t item = ItemAt(clic.GetX(), clic.GetY());
  if (item == 0) return true;
  SetSelectedItem(item, true);
  // The selection is already set here, so the open command carries the clicked item.
  if (clic.IsMultiClick()) SendCommand(fOpenCommand);
  return true;
}

int16_t VChooser::HandleKey(VKeySwitch& key) {
  const int32_t count = CountItems(), columns = GetColumns();
  if (count == 0) return kKeyNotHandled;
  int32_t item = fSelected;
  switch (key.GetKeyType()) {
    case kKeyRightArrow: item = fSelected == 0 ? 1 : std::min(fSelected + 1, count); break;
    case kKeyLeftArrow: item = fSelected == 0 ? 1 : std::max(fSelected - 1, 1); break;
    // A move past the last item is refused, not clamped: with 7 items in 3 columns, Down from 5
    // would reach 8 and stays at 5.
    case kKeyDownArrow: item = fSelected == 0 ? 1 : (fSelected + columns <= count ? fSelected + columns : fSelected); break;
    case kKeyUpArrow: item = fSelected == 0 ? 1 : (fSelected - columns >= 1 ? fSelected - columns : fSelected); break;
    case kKeyHome: item = 1; break;
    case kKeyEnd: item = count; break;
    case kKeyReturn:
    case kKeyEnter:
      if (fSelected > 0) SendCommand(fOpenCommand);
      return kKeyHandled;
    default: return kKeyNotHandled;
  }
  if (item != fSelected) {
    SetSelectedItem(item, true);
    RevealSelection();
  }
  // Handled even when the selection is already at an edge and does not move.
  return kKeyHandled;
}
