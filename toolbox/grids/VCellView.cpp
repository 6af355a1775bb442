// The cell view's construction, its pane areas and strips, its geometry queries and the column names.
// The pane is laid out by hand: the column header above the cells, the row header at their left and the
// footer below, the cells inside a scroller that gives them their bars; the strips follow the cells'
// scroll position along their axis.
#include "toolbox/grids/VCellView.h"

#include <algorithm>
#include <cstdio>

#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VViewScroller.h"

VCellView::VCellView(VFrame* parent, const VShape* shape, int32_t columns, int32_t rows, bool rowHeader,
                     bool columnHeader, bool columnFooter)
    : VView(parent, shape) {
  auto* scroller = new VViewScroller(this, true, true, false);
  fCells = new VCellScrolledView(this, nullptr);
  scroller->SetScrolledView(fCells, false);
  AppendColumns(columns, true);
  AppendRows(rows, true);
  ShowColumnHeader(columnHeader, false);
  ShowRowHeader(rowHeader, false);
  ShowColumnFooter(columnFooter);
  LayOutPanes();
}

VCellView::~VCellView() { fSelection.DeleteAll(false); }

void VCellView::PrepareToClose() {
  fSelection.DeleteAll(false);
  VView::PrepareToClose();
}

void VCellView::SetSize(int32_t width, int32_t height, int16_t mode) {
  const int32_t oldWidth = fCells ? fCells->GetWidth() : 0;
  const int32_t oldHeight = fCells ? fCells->GetHeight() : 0;
  VView::SetSize(width, height, mode);
  LayOutPanes();
  if (fCells) PaneResized(fCells->GetWidth() - oldWidth, fCells->GetHeight() - oldHeight);
}

VCellView::PaneKind VCellView::KindOf(const VCellScrolledView* pane) const {
  if (pane && pane == fColumnHeader) return PaneKind::kColumnHeader;
  if (pane && pane == fRowHeader) return PaneKind::kRowHeader;
  if (pane && pane == fColumnFooter) return PaneKind::kColumnFooter;
  return PaneKind::kCells;
}

void VCellView::LayOutPanes() {
  if (!fCells) return;
  const int32_t left = fRowHeader && fRowHeader->IsVisible() ? GetRowHeaderWidth(true) : 0;
  const int32_t top = fColumnHeader && fColumnHeader->IsVisible() ? GetColumnHeaderHeight(true) : 0;
  const int32_t bottom = fColumnFooter && fColumnFooter->IsVisible() ? GetColumnFooterHeight(true) : 0;
  const int32_t width = std::max(GetWidth() - left, 0);
  const int32_t height = std::max(GetHeight() - top - bottom, 0);
  VFrame* scroller = fCells->GetParent();
  scroller->SetPosition(left, top, kRedrawNone);
  scroller->SetSize(width, height, kRedrawNone);
  if (fColumnHeader) {
    fColumnHeader->SetPosition(left, 0, kRedrawNone);
    fColumnHeader->SetSize(fCells->GetWidth(), top, kRedrawNone);
  }
  if (fRowHeader) {
    fRowHeader->SetPosition(0, top, kRedrawNone);
    fRowHeader->SetSize(left, fCells->GetHeight(), kRedrawNone);
  }
  if (fColumnFooter) {
    fColumnFooter->SetPosition(left, top + height, kRedrawNone);
    fColumnFooter->SetSize(fCells->GetWidth(), bottom, kRedrawNone);
  }
}

VCellScrolledView* VCellView::NewStrip(PaneKind) {
  auto* strip = new VCellScrolledView(this, nullptr);
  strip->SetParent(this);  // a child laid out in the view, not only listed: its window position follows
  return strip;
}

void VCellView::ShowColumnHeader(bool show, bool force) {
  if (show == fColumns.headerShown && !force) return;
  if (show && !fColumnHeader) fColumnHeader = NewStrip(PaneKind::kColumnHeader);
  if (fColumnHeader) fColumnHeader->SetVisible(show);
  fColumns.headerShown = show;
  LayOutPanes();
  ColumnsChanged(kRedrawLater);
}

void VCellView::ShowRowHeader(bool show, bool force) {
  if (show == fRows.headerShown && !force) return;
  if (show && !fRowHeader) fRowHeader = NewStrip(PaneKind::kRowHeader);
  if (fRowHeader) fRowHeader->SetVisible(show);
  fRows.headerShown = show;
  LayOutPanes();
  RowsChanged(kRedrawLater);
}

void VCellView::ShowColumnFooter(bool show) {
  if (show == fColumnFooterShown) return;
  if (show && !fColumnFooter) fColumnFooter = NewStrip(PaneKind::kColumnFooter);
  if (fColumnFooter) fColumnFooter->SetVisible(show);
  fColumnFooterShown = show;
  LayOutPanes();
  ColumnsChanged(kRedrawLater);
}

void VCellView::SetColumnHeaderHeight(int16_t height) {
  fColumns.headerSize = std::max<int16_t>(height, 0);
  LayOutPanes();
  Invalidate(kRedrawLater);
}

void VCellView::SetColumnFooterHeight(int16_t height) {
  fFooterHeight = std::max<int16_t>(height, 0);
  LayOutPanes();
  Invalidate(kRedrawLater);
}

void VCellView::SetRowHeaderWidth(int16_t width) {
  fRows.headerSize = std::max<int16_t>(width, 0);
  LayOutPanes();
  Invalidate(kRedrawLater);
}

int16_t VCellView::GetColumnWidth(int32_t column, bool scaled) const {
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
  if (*column == 0) *column = x <= 0 ? 1 : fColumns.shownCount;
  if (*row == 0) *row = y > 0 ? fRows.shownCount : 1;
}

void VCellView::GetCellBounds(int32_t column, int32_t row, VShape& shape, bool scaled) const {
  shape.SetPosition(GetColumnLeft(column, scaled), GetRowTop(row, scaled));
  shape.SetSize(GetColumnWidth(column, scaled), GetRowHeight(row, scaled));
}

namespace {

int16_t ShownState(const VCellAxis& axis, int32_t first, int32_t last) {
  const int64_t lines = int64_t(last) - first + 1;
  const int64_t beyond = std::max<int64_t>(0, int64_t(last) - std::max(axis.shownCount, first - 1));
  const int64_t hidden = axis.CountHiddenRecords(first, last) + beyond;
  return hidden == 0 ? 1 : hidden < lines ? 2 : 0;
}

}  // namespace

int16_t VCellView::AreColumnsShown(int32_t first, int32_t last) const { return ShownState(fColumns, first, last); }
int16_t VCellView::AreRowsShown(int32_t first, int32_t last) const { return ShownState(fRows, first, last); }

void VCellView::GetLayers(int16_t* layers, int16_t* first, int16_t* last) const {
  *layers = fDrawLayers;
  *first = fFirstCellLayer;
  *last = fLastCellLayer;
}

void VCellView::SetLayers(int16_t layers, int16_t first, int16_t last) {
  fDrawLayers = layers;
  fFirstCellLayer = first;
  fLastCellLayer = last;
}

void VCellView::SetZoom(double zoom) {
  if (!(zoom > 0) || zoom == fZoom) return;
  fZoom = zoom;
  LayOutPanes();
  ColumnsChanged(kRedrawLater);
  RowsChanged(kRedrawLater);
}

void VCellView::ColumnNumberToLetters(VString& name, int32_t number) {
  char letters[16];
  int32_t at = sizeof letters;
  letters[--at] = 0;
  for (int64_t n = number; n > 0 && at > 0; n = (n - 1) / 26) letters[--at] = char('A' + (n - 1) % 26);
  name.FromCString(letters + at, kCharSetMac);
}

int32_t VCellView::LettersToColumnNumber(const VString& name) {
  int64_t n = 0;
  for (int32_t i = 1; i <= name.GetLength(); ++i) {
    char16_t c = name.GetUniChar(i);
    if (c >= 'a' && c <= 'z') c = char16_t(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return 0;
    n = n * 26 + (c - 'A' + 1);
    if (n > INT32_MAX) return 0;
  }
  return int32_t(n);
}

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
