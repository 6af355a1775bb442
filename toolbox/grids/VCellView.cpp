// The cell view's construction, its panes' strips, its geometry queries and the column names. The pane
// splitter places the panes and their scrollers; the cell view decides which pane holds which strip (the
// column header in the first pane row, the row header in the first pane column, the footer in the last
// pane row) and how thick each is.
#include "toolbox/grids/VCellView.h"

#include <algorithm>
#include <cstdio>

#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VViewScroller.h"

namespace {

// Builds a grid's first pane and keeps its strips in step with the pane layout, the shown flags
// and the zoom. A change of flag or layout goes through GiveStrips, which creates, hides or
// removes strip views and ends in SizeStrips; a change of thickness or zoom goes to SizeStrips
// directly. Neither of them redraws, so the setters follow with an invalidation or a
// ColumnsChanged or RowsChanged call. The geometry queries hand the work to the column and row
// axes with the current zoom, and the static name functions convert between column numbers and
// letters without touching any view.
constexpr int16_t kMinPaneSize = 16;

}  // namespace

// The pane must exist before lines are appended and strips given, since those steps work on the
// panes. Virtual calls made here, such as InsertColumns through AppendColumns, run this class's
// versions and not a subclass's.
VCellView::VCellView(VFrame* parent, const VShape* shape, int32_t columns, int32_t rows, bool rowHeader,
                     bool columnHeader, bool columnFooter)
    : VPaneSplitter(parent, shape) {
  SetMinPaneSize(kMinPaneSize);
  SetRedrawChildrenOnScroll(true);
  auto* pane = new VSplittedPane(this);
  pane->SetScrolledView(new VCellScrolledView(this, nullptr), false);
  pane->SetVerticalScrollBar(true, false);
  pane->SetHorizontalScrollBar(true, false);
  pane->SetVerticalSplittable(true, false);
  pane->SetHorizontalSplittable(true, false);
  SetFirstPane(pane, true);
  AppendColumns(columns, true);
  AppendRows(rows, true);
  ShowColumnHeader(columnHeader, false);
  ShowRowHeader(rowHeader, false);
  ShowColumnFooter(columnFooter);
  // The Show calls return early when a flag already has the wanted value, so the strips are sized
  // once more here.
  SizeStrips();
}

// DisposeContents may already have run in PrepareToClose, so it has to tolerate a second call on
// emptied contents.
VCellView::~VCellView() { DisposeContents(); }

void VCellView::PrepareToClose() {
  DisposeContents();
  VPaneSplitter::PrepareToClose();
}

// Passes on the change of the first pane's cells area, not of the whole view: cells going from 300
// to 340 wide give dx 40. Strips are sized before the second reading, because their thickness
// takes room from the cells.
void VCellView::SetSize(int32_t width, int32_t height, int16_t mode) {
  VCellScrolledView* cells = GetCellsPane();
  const int32_t oldWidth = cells ? cells->GetWidth() : 0;
  const int32_t oldHeight = cells ? cells->GetHeight() : 0;
  VPaneSplitter::SetSize(width, height, mode);
  SizeStrips();
  // The pane is looked up afresh instead of trusting the pointer taken before the resize.
  if ((cells = GetCellsPane())) PaneResized(cells->GetWidth() - oldWidth, cells->GetHeight() - oldHeight);
}

VCellScrolledView* VCellView::CellsOf(const VSplittedPane* pane) {
  // The cast is unchecked: whatever is set as a pane's scrolled view must be a VCellScrolledView.
  return pane ? static_cast<VCellScrolledView*>(pane->GetScrolledView(false)) : nullptr;
}

VCellScrolledView* VCellView::StripOf(const VSplittedPane* pane, SplitterFrame strip) {
  return pane ? static_cast<VCellScrolledView*>(pane->GetFrame(strip)) : nullptr;
}

VCellScrolledView* VCellView::CellsPaneOf(const VCellScrolledView* view) const { return CellsOf(FindPaneOf(view)); }

// Found by comparing the view with the pane's strip slots, so there is no stored kind to keep up
// to date.
VCellView::PaneKind VCellView::KindOf(const VCellScrolledView* view) const {
  const VSplittedPane* pane = FindPaneOf(view);
  // A view that is in no pane, such as one still being set up, counts as cells.
  if (!pane || !view) return PaneKind::kCells;
  if (view == pane->GetFrame(SplitterFrame::kTopHeader)) return PaneKind::kColumnHeader;
  if (view == pane->GetFrame(SplitterFrame::kLeftHeader)) return PaneKind::kRowHeader;
  if (view == pane->GetFrame(SplitterFrame::kBottomHeader)) return PaneKind::kColumnFooter;
  return PaneKind::kCells;
}

// Sets just the thickness of each strip, with the zoom applied, and keeps its length; the pane's
// own layout follows in UpdateScrollBars.
void VCellView::SizeStrips() {
  for (VSplittedPane* pane : GetPanes()) {
    if (VCellScrolledView* header = StripOf(pane, SplitterFrame::kTopHeader))
      header->SetSize(header->GetWidth(), GetColumnHeaderHeight(true), kRedrawNone);
    if (VCellScrolledView* rowHeader = StripOf(pane, SplitterFrame::kLeftHeader))
      rowHeader->SetSize(GetRowHeaderWidth(true), rowHeader->GetHeight(), kRedrawNone);
    if (VCellScrolledView* footer = StripOf(pane, SplitterFrame::kBottomHeader))
      footer->SetSize(footer->GetWidth(), GetColumnFooterHeight(true), kRedrawNone);
    pane->UpdateScrollBars(kRedrawNone);
  }
}

// Two cases are kept apart: a strip in the wrong place is removed from its pane, while one in the
// right place but not shown is merely hidden and keeps its view. With two pane rows, row 1 can
// hold the column header and row 2 the footer.
void VCellView::GiveStrips() {
  using Strip = SplitterFrame;
  const int16_t lastRow = GetPaneRowCount();
  for (VSplittedPane* pane : GetPanes()) {
    const struct {
      Strip strip;
      bool place;
      bool shown;
    } wanted[] = {{SplitterFrame::kTopHeader, pane->GetPaneRow() == 1, fColumns.headerShown},
                  {SplitterFrame::kLeftHeader, pane->GetPaneColumn() == 1, fRows.headerShown},
                  {SplitterFrame::kBottomHeader, pane->GetPaneRow() == lastRow, columnFooterShown}};
    for (const auto& w : wanted) {
      if (!w.place) {
        pane->SetFrame(w.strip, nullptr, false);
        continue;
      }
      // Made only when missing, so showing a strip again brings back the same view with its
      // frames.
      if (w.shown && !pane->GetFrame(w.strip)) pane->SetFrame(w.strip, new VCellScrolledView(this, nullptr), false);
      pane->ShowFrame(w.strip, w.shown, false);
    }
  }
  SizeStrips();
}

// Strips come first, so that the column and row updates and the final scroll following already
// meet the new set of views.
void VCellView::PanesChanged() {
  GiveStrips();
  ColumnsChanged(kRedrawNone);
  RowsChanged(kRedrawNone);
  StripsFollow();
}

void VCellView::GetPaneMinimums(int16_t paneColumn, int16_t paneRow, int32_t* left, int32_t* top, int32_t* right,
                                int32_t* bottom) const {
  // The base call fills in the values that the header sizes are then added to, so it has to come
  // first.
  VPaneSplitter::GetPaneMinimums(paneColumn, paneRow, left, top, right, bottom);
  if (paneColumn == 1 && fRows.headerShown) *left += fRows.headerSize;
  if (paneRow == 1 && fColumns.headerShown) *top += fColumns.headerSize;
}

// With force the strips and columns are refreshed even when the flag does not change.
void VCellView::ShowColumnHeader(bool show, bool force) {
  if (show == fColumns.headerShown && !force) return;
  fColumns.headerShown = show;
  GiveStrips();
  ColumnsChanged(kRedrawLater);
  StripsFollow();
}

void VCellView::ShowRowHeader(bool show, bool force) {
  if (show == fRows.headerShown && !force) return;
  fRows.headerShown = show;
  GiveStrips();
  RowsChanged(kRedrawLater);
  StripsFollow();
}

void VCellView::ShowColumnFooter(bool show) {
  if (show == columnFooterShown) return;
  columnFooterShown = show;
  GiveStrips();
  ColumnsChanged(kRedrawLater);
  StripsFollow();
}

void VCellView::SetColumnHeaderHeight(int16_t height) {
  // Negative heights become 0. The value is stored unscaled, and SizeStrips applies the zoom.
  fColumns.headerSize = std::max<int16_t>(height, 0);
  SizeStrips();
  Invalidate(kRedrawLater);
}

void VCellView::SetColumnFooterHeight(int16_t height) {
  columnFooterHeight = std::max<int16_t>(height, 0);
  SizeStrips();
  Invalidate(kRedrawLater);
}

void VCellView::SetRowHeaderWidth(int16_t width) {
  fRows.headerSize = std::max<int16_t>(width, 0);
  SizeStrips();
  Invalidate(kRedrawLater);
}

namespace {

// A missing pane or strip counts as not visible, so callers need no null test of their own.
bool StripVisible(const VSplittedPane* pane, SplitterFrame strip) {
  const VFrame* view = pane ? pane->GetFrame(strip) : nullptr;
  return view && view->IsVisible();
}

bool StripShown(const VSplittedPane* pane, SplitterFrame strip) {
  const VFrame* view = pane ? pane->GetFrame(strip) : nullptr;
  return view && view->IsShown();
}

}  // namespace

bool VCellView::IsColumnHeaderVisible() const { return StripVisible(FindPane(1, 1), SplitterFrame::kTopHeader); }
bool VCellView::IsRowHeaderVisible() const { return StripVisible(FindPane(1, 1), SplitterFrame::kLeftHeader); }
bool VCellView::IsColumnFooterVisible() const {
  return StripVisible(FindPane(1, GetPaneRowCount()), SplitterFrame::kBottomHeader);
}

bool VCellView::ColumnHeaderShownFlag() const { return StripShown(FindPane(1, 1), SplitterFrame::kTopHeader); }
bool VCellView::RowHeaderShownFlag() const { return StripShown(FindPane(1, 1), SplitterFrame::kLeftHeader); }
bool VCellView::ColumnFooterShownFlag() const {
  return StripShown(FindPane(1, GetPaneRowCount()), SplitterFrame::kBottomHeader);
}

int16_t VCellView::GetColumnWidth(int32_t column, bool scaled) const {
  // Clamped before narrowing, because a plain cast would wrap: 40000 would come out as -25536
  // instead of 32767.
  return int16_t(std::clamp(fColumns.Size(column, fZoom, scaled), -32768, 32767));
}

int16_t VCellView::GetRowHeight(int32_t row, bool scaled) const {
  return int16_t(std::clamp(fRows.Size(row, fZoom, scaled), -32768, 32767));
}

void VCellView::CellAtPoint(int32_t x, int32_t y, int32_t* column, int32_t* row, bool scaled) const {
  *column = ColumnAtX(x, scaled);
  *row = RowAtY(y, scaled);
}

void VCellView::CellAtPointClamped(int32_t x, int32_t y, int32_t* column, int32_t* row, bool scaled) const {
  CellAtPoint(x, y, column, row, scaled);
  // A point before the first column takes column 1 and one past the end takes the last shown
  // column. With no columns shown, a positive x still yields 0.
  if (*column == 0) *column = x <= 0 ? 1 : fColumns.shownCount;
  if (*row == 0) *row = y > 0 ? fRows.shownCount : 1;
}

void VCellView::GetCellBounds(int32_t column, int32_t row, VShape& shape, bool scaled) const {
  shape.SetPosition(GetColumnLeft(column, scaled), GetRowTop(row, scaled));
  shape.SetSize(GetColumnWidth(column, scaled), GetRowHeight(row, scaled));
}

namespace {

// Answers 1 when all lines of first..last are shown, 2 when some are and 0 when none is. Lines
// past shownCount count as hidden.
int16_t ShownState(const VCellAxis& axis, int32_t first, int32_t last) {
  const int64_t lines = int64_t(last) - first + 1;
  // For 3..8 with 5 shown, beyond is 8 - 5 = 3 of 6 lines, which gives 2. For 7..8 the first - 1
  // term limits it to 8 - 6 = 2, the whole range, which gives 0. The 64-bit arithmetic keeps a
  // very large last from overflowing.
  const int64_t beyond = std::max<int64_t>(0, int64_t(last) - std::max(axis.shownCount, first - 1));
  const int64_t hidden = axis.CountHiddenRecords(first, last) + beyond;
  return hidden == 0 ? 1 : hidden < lines ? 2 : 0;
}

}  // namespace

int16_t VCellView::AreColumnsShown(int32_t first, int32_t last) const { return ShownState(fColumns, first, last); }
int16_t VCellView::AreRowsShown(int32_t first, int32_t last) const { return ShownState(fRows, first, last); }

void VCellView::GetLayers(int16_t* layers, int16_t* first, int16_t* last) const {
  *layers = drawLayers;
  *first = firstCellLayer;
  *last = lastCellLayer;
}

void VCellView::SetLayers(int16_t layers, int16_t first, int16_t last) {
  drawLayers = layers;
  firstCellLayer = first;
  lastCellLayer = last;
}

void VCellView::SetZoom(double zoom) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative values.
  if (!(zoom > 0) || zoom == fZoom) return;
  fZoom = zoom;
  SizeStrips();
  ColumnsChanged(kRedrawLater);
  RowsChanged(kRedrawLater);
}

void VCellView::ColumnNumberToLetters(VString& name, int32_t number) {
  char letters[16];
  int32_t at = sizeof letters;
  letters[--at] = 0;
  // There is no zero digit, hence the n - 1 in both places: 28 gives B and leaves 1, which gives
  // A, so the name is AB. Letters are filled in from the end of the buffer, and a number below 1
  // leaves the name empty.
  for (int64_t n = number; n > 0 && at > 0; n = (n - 1) / 26) letters[--at] = char('A' + (n - 1) % 26);
  name.FromCString(letters + at, kCharSetMac);
}

int32_t VCellView::LettersToColumnNumber(const VString& name) {
  int64_t n = 0;
  for (int32_t i = 1; i <= name.GetLength(); ++i) {
    char16_t c = name.GetUniChar(i);
    if (c >= 'a' && c <= 'z') c = char16_t(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return 0;
    // The reverse of ColumnNumberToLetters: AB gives 1 * 26 + 2 = 28.
    n = n * 26 + (c - 'A' + 1);
    // Tested at every letter, so n stays far below the 64-bit limit however long the name is.
    if (n > INT32_MAX) return 0;
  }
  return int32_t(n);
}

// Reads letters in either case followed by digits: ab12 gives column 28 and row 12. Success does
// not promise a complete reference: AB alone answers true with row 0, and an empty string true
// with 0 and 0, so callers must test for zeros. On failure both results are 0.
bool VCellView::ParseCellReference(const VString& reference, int32_t* column, int32_t* row) {
  int64_t c = 0, r = 0;
  *column = 0;
  *row = 0;
  for (int32_t i = 1; i <= reference.GetLength(); ++i) {
    char16_t ch = reference.GetUniChar(i);
    if (ch >= 'a' && ch <= 'z') ch = char16_t(ch - 'a' + 'A');
    if (r == 0 && ch >= 'A' && ch <= 'Z') {
      c = c * 26 + (ch - 'A' + 1);
    } else if (ch >= '0' && ch <= '9' && c != 0) {
      r = r * 10 + (ch - '0');
    } else {
      return false;
    }
    if (c > INT32_MAX || r > INT32_MAX) return false;
  }
  *column = int32_t(c);
  *row = int32_t(r);
  return true;
}
