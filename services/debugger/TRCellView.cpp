/*
 * Shows the runtime explorer's processes as a grid in which process i takes two rows: the odd row
 * 2i+1 for its line and the even row 2i+2 for its activity, with height 0 while closed. The view
 * holds the selection and icons but fetches the process list and the expanded flags from the
 * explorer at each layout, drawing and click. FitRows has to run after those change, since drawing
 * and the rectangle methods rely on the row count and heights it sets. Clicks that open or close a
 * row go back to the explorer as commands.
 */
#include "services/debugger/TRCellView.h"

#include <algorithm>
#include <string>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/ActivityGauges.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int32_t kColumns = 3;
constexpr int16_t kIconInset = 4;      // the opening mark's corner from the row's
constexpr int16_t kTreeLineX = 8;      // the tree line from the grid's left
constexpr int16_t kStateIconLeft = kTriangleWidth - 6;
constexpr int16_t kTextSize = 10;
constexpr int16_t kAlignLeft = 0, kAlignRight = 2, kAlignMiddle = 1;
constexpr int16_t kSolidLine = 6;  // the painter's plain pattern

// Cuts to 255 bytes before the conversion, the most the returned string holds.
VStr<255> Shown(const std::string& text) {
  VStr<255> shown;
  shown.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  return shown;
}

bool IsProcessRow(int32_t row) { return row % 2 == 1; }
// Integer division gives both rows of a pair the same index: rows 5 and 6 both give 2.
int32_t IndexOfRow(int32_t row) { return (row - 1) / 2; }

}  // namespace

TRCellView::TRCellView(VFrame* parent, const VShape* shape)
    : VCellView(parent, shape, kColumns, 0, false, false, false) {
  SetColumnsResizable(false);
  SetRowsResizable(false);
  SetHighlightShown(false);
  SetCurrentCellFrameShown(false);
  // The columns fit the width beside the vertical bar: nothing scrolls sideways.
  SetHorizontalScrollBars(false, true);
  // Process rows keep this default height; FitRows sets the height of the even rows alone.
  Rows().defaultSize = kProcessRowHeight;
  SetColumnWidth(kMarksWidth, 1, kRedrawNone);
  SetColumnWidth(kGaugeColumnWidth, 3, kRedrawNone);
  FitColumns(shape ? shape->GetWidth() : 0);
  fClosedIcon = std::make_unique<VIcon>(VIcon::VIconFromResource(nullptr, kRowClosedIcon));
  fOpenIcon = std::make_unique<VIcon>(VIcon::VIconFromResource(nullptr, kRowOpenIcon));
}

TRCellView::~TRCellView() = default;

ARuntimeExplorer* TRCellView::Explorer() { return OpenExplorer(); }

void TRCellView::FitColumns(int32_t width) {
  constexpr int32_t kScrollBar = 16;
  // The middle column takes what the fixed columns and the scroll bar leave, but at least 20, so a
  // narrow or missing shape never gives a negative width.
  const int32_t activity = std::max<int32_t>(20, width - kScrollBar - kMarksWidth - kGaugeColumnWidth);
  SetColumnWidth(int16_t(std::min<int32_t>(activity, INT16_MAX)), 2, kRedrawLater);
}

void TRCellView::FitRows() {
  ARuntimeExplorer* explorer = Explorer();
  const size_t processes = explorer ? explorer->Processes().size() : 0;
  // Halving the limit before doubling keeps the row count within int32_t.
  const int32_t rows = int32_t(std::min<size_t>(processes, INT32_MAX / 2) * 2);
  if (GetRowCount() != rows) SetRowCount(rows, false);
  const std::vector<TRElemRowSuiveur>* records = explorer ? &explorer->RowRecords() : nullptr;
  for (int32_t row = 2; row <= rows; row += 2) {
    // The flag is read from the record of the process row above, counted from 0: detail row 6
    // reads record 4, which belongs to row 5. DrawProcessRow reads the same record as 2 * index.
    const size_t own = size_t(row - 2);
    const int16_t height = records && own < records->size() && (*records)[own].expanded ? kDetailRowHeight : int16_t(0);
    if (GetRowHeight(row, false) != height) SetRowHeight(height, row, kRedrawNone);
  }
  if (fSelectedRow > rows) fSelectedRow = 0;
  Invalidate(kRedrawLater);
}

// Takes a process index, not a row: 3 selects row 7. A negative index, or one past the last row,
// clears the selection, which 0 stands for.
void TRCellView::Select(int32_t processIndex) {
  const int32_t row = processIndex >= 0 ? 2 * processIndex + 1 : 0;
  fSelectedRow = row <= GetRowCount() ? row : 0;
  Invalidate(kRedrawLater);
}

// Gives the window position of the cells' own origin, so a row top or column left can simply be
// added. With the pane at 40 and scrolled by 100 the origin is -60, and a row top of 120 lands at
// 60. Without a pane the view's own position is used.
void TRCellView::WindowOrigin(int32_t* x, int32_t* y) const {
  *x = GetWindowX();
  *y = GetWindowY();
  if (VCellScrolledView* pane = GetCellsPane()) {
    int32_t ox = 0, oy = 0;
    pane->GetScrollOrigin(&ox, &oy);
    *x = pane->GetWindowX() - ox;
    *y = pane->GetWindowY() - oy;
  }
}

TbRect TRCellView::GetBounds() const {
  return TbRect{int16_t(GetWindowY()), int16_t(GetWindowX()), int16_t(GetWindowY() + GetHeight()),
                int16_t(GetWindowX() + GetWidth())};
}

// Unlike WindowOrigin this ignores the scroll: it is the fixed area of the window through which
// the cells are seen.
TbRect TRCellView::VisibleCellsRect() const {
  const VCellScrolledView* pane = GetCellsPane();
  if (!pane) return GetBounds();
  return TbRect{int16_t(pane->GetWindowY()), int16_t(pane->GetWindowX()), int16_t(pane->GetWindowY() + pane->GetHeight()),
                int16_t(pane->GetWindowX() + pane->GetWidth())};
}

TbPoint TRCellView::PointOfRow(int32_t processIndex) const {
  int32_t x = 0, y = 0;
  WindowOrigin(&x, &y);
  // With 6 rows, index 5 means row 11, and (11 - 6 - 1) / 2 puts it two process rows below the
  // last bottom; index 3 starts right at that bottom. The missing processes are counted as closed.
  const int32_t row = 2 * processIndex + 1;
  // A row past the last stands where it would be, below them.
  const int32_t top = row <= GetRowCount() ? GetRowTop(row, true) : LastRowBottom() + (row - GetRowCount() - 1) / 2 * kProcessRowHeight;
  return TbPoint{.v = int16_t(y + top + kProcessRowHeight / 2), .h = int16_t(x + 30)};
}

TbRect TRCellView::DetailRect(int32_t processIndex) const {
  const int32_t row = 2 * processIndex + 2;
  // An empty rectangle answers for a negative index, a row not in the grid and a closed detail;
  // DetailCellRect tests for it by comparing bottom with top.
  if (processIndex < 0 || row > GetRowCount() || GetRowHeight(row, true) <= 0) return TbRect{};
  int32_t x = 0, y = 0;
  WindowOrigin(&x, &y);
  return TbRect{int16_t(y + GetRowTop(row, true)), int16_t(x), int16_t(y + GetRowBottom(row, true)),
                int16_t(x + LastColumnRight())};
}

TbRect TRCellView::DetailCellRect(int32_t processIndex, int32_t column) const {
  const TbRect detail = DetailRect(processIndex);
  // Column 1 is refused because it carries just the tree line, no activity.
  if (detail.bottom <= detail.top || column < 2 || column > kColumns) return TbRect{};
  int32_t x = 0, y = 0;
  WindowOrigin(&x, &y);
  return TbRect{detail.top, int16_t(x + GetColumnLeft(column, true)), detail.bottom,
                int16_t(x + GetColumnRight(column, true))};
}

VIcon& TRCellView::StateIcon(int16_t state) {
  // One icon is cached, and reloaded when the state differs from the last drawn. The reload
  // destroys the previous icon, so a returned reference must be used before asking for another
  // state.
  if (!fStateIcon || state != fDrawnState) {
    fStateIcon = std::make_unique<VIcon>(VIcon::VIconFromResource(nullptr, StateIconOf(state)));
    fDrawnState = state;
  }
  return *fStateIcon;
}

// Each cell of a process row draws the whole row, so that any cell drawn again shows it whole.
void TRCellView::DrawCell(VPainter& painter, const VRegion*, VCellScrolledView*, int32_t column, int32_t row,
                          int32_t x, int32_t y, int32_t width, int32_t height, int16_t) {
  const int32_t index = IndexOfRow(row);
  painter.SetLinePattern(kSolidLine);
  if (IsProcessRow(row)) {
    // Taking the column's left from x gives the row's left edge whichever cell is drawn: a cell at
    // 120 in a column starting at 20 gives 100.
    DrawProcessRow(painter, index, x - GetColumnLeft(column, true), y, LastColumnRight());
    return;
  }
  // A closed detail row has height 0 and draws nothing.
  if (height > 0) DrawDetailCell(painter, index, column, x, y, width, height);
}

void TRCellView::DrawProcessRow(VPainter& painter, int32_t index, int32_t left, int32_t top, int32_t width) {
  ARuntimeExplorer* explorer = Explorer();
  // The list may be shorter than the grid until FitRows runs again, so the index is checked
  // against the list itself.
  if (!explorer || index < 0 || size_t(index) >= explorer->Processes().size()) return;
  const ExplorerProcessRow& process = explorer->Processes()[size_t(index)];
  const int32_t row = 2 * index + 1;
  const bool selected = row == fSelectedRow;
  // The size is tested first, so a process with no row record yet is drawn closed.
  const bool open = size_t(2 * index) < explorer->RowRecords().size() && explorer->RowRecords()[size_t(2 * index)].expanded;
  const bool ended = process.state == kProcessStateNotAlive;
  painter.SetFillColor(selected ? kLookColorSelection : kLookColorWhite);
  painter.FillRectCoords(left, top, width, kProcessRowHeight);
  // The tree line joins the marks from the first row's to the last's, under the mark.
  const int32_t middle = top + kIconInset + kRowIconSide / 2;
  painter.SetLineColor(kLookColorBlack);
  // With three processes there are 6 rows; index 2 is row 5, and 5 + 1 >= 6 ends the line at its
  // mark instead of running on.
  painter.DrawLineCoords(left + kTreeLineX, index == 0 ? middle : top, left + kTreeLineX,
                         row + 1 >= GetRowCount() ? middle : top + kProcessRowHeight);
  VIcon& mark = open ? *fOpenIcon : *fClosedIcon;
  mark.SetPosition(left + kIconInset, top + kIconInset);
  painter.DrawIcon(mark, 0);
  VIcon& state = StateIcon(process.state);
  state.SetPosition(left + kStateIconLeft, top + kIconInset);
  painter.DrawIcon(state, 0);
  painter.SetTextColor(selected ? kLookColorSelectedText : kLookColorBlack);
  painter.SetFontByNumber(0, kTextSize, VPainter::kStyleBold);
  const VStr<255> name = Shown(" (" + std::to_string(process.process) + ") " + process.name);
  const int32_t textLeft = left + kMarksWidth, textWidth = std::max<int32_t>(0, width - kMarksWidth - 4);
  painter.DrawTextInBox(name, kAlignLeft, kAlignMiddle, textLeft, top, textWidth, kProcessRowHeight, true);
  // The strike is measured while the bold font of the name is still set; switching to plain before
  // this would give it the wrong length.
  if (ended) {
    const int32_t strike = top + kProcessRowHeight / 2 + 1;
    painter.SetLineColor(selected ? kLookColorSelectedText : kLookColorBlack);
    painter.DrawLineCoords(textLeft, strike, textLeft + int32_t(painter.GetTextWidth(name)), strike);
  }
  painter.SetFontByNumber(0, kTextSize, 0);
  const std::string right = ProcessStateText(process.state, process.process, nullptr, true) + "  " +
                            std::to_string(process.ticksUsed / 60) + " s  ";
  painter.DrawTextInBox(Shown(right), kAlignRight, kAlignMiddle, textLeft, top, textWidth, kProcessRowHeight, true);
}

// The tree line runs down the first cell but on the last row; the other two hold the activity.
void TRCellView::DrawDetailCell(VPainter& painter, int32_t index, int32_t column, int32_t x, int32_t y,
                                int32_t width, int32_t height) {
  painter.SetFillColor(kLookColorWhite);
  painter.FillRectCoords(x, y, width, height);
  const int32_t row = 2 * index + 2;
  if (column == 1) {
    if (row < GetRowCount()) {
      painter.SetLineColor(kLookColorBlack);
      painter.DrawLineCoords(x + kTreeLineX, y, x + kTreeLineX, y + height);
    }
    return;
  }
  ARuntimeExplorer* explorer = Explorer();
  if (!explorer) return;
  // The gauges draw at the window's places: where the painter's device stands from the window.
  const TbRect cell = DetailCellRect(index, column);
  // The offset leads from window places to the painter's: a cell at 220 in the window drawn at x
  // 20, with origin 0, gives -200. It is 0 when the two agree.
  const int32_t dx = x + painter.GetOriginX() - cell.left, dy = y + painter.GetOriginY() - cell.top;
  explorer->DrawDetailGauge(index, column, VisibleCellsRect(), painter.GetDC(), dx, dy);
}

// The opening mark or a double click opens or closes the detail row (with Alt every process row,
// to the opposite of this one's state); any other press chooses the row, below them none.
bool TRCellView::ClickInCells(VCellScrolledView*, VClic& clic) {
  ARuntimeExplorer* explorer = Explorer();
  // A release, or a click with no explorer open, is reported as handled without any effect.
  if (!explorer || clic.IsUp()) return true;
  const int32_t y = clic.GetY();
  // The range is tested before RowAtY is asked; a press beside the rows counts as row 0, which
  // later clears the selection.
  const int32_t row = y >= 0 && y < LastRowBottom() ? RowAtY(y, true) : 0;
  const int32_t index = row > 0 ? IndexOfRow(row) : -1;
  // A double click counts anywhere on a process row, but not on a detail row, where it just
  // selects.
  if (row > 0 && IsProcessRow(row) && (clic.GetX() < kTriangleWidth || clic.GetClickCount() >= 2)) {
    explorer->DoCommand(kExplorerToggleRow, index, clic.IsAlt() ? kTbOptionKey : 0);
    return true;
  }
  // A press on a detail row selects its process: row 6 has index 2, so row 5 is marked. This is
  // stored before the command below, so the explorer already finds the new selection when it
  // handles it.
  fSelectedRow = row > 0 ? 2 * index + 1 : 0;
  Invalidate(kRedrawLater);
  explorer->DoCommand(kExplorerPageCommand, 0, 0);
  return true;
}
