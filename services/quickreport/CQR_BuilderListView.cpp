// The grid is measured from the report whenever the report's change count moves; cells are drawn
// straight from the model, so nothing the grid holds can go stale beyond one drawing.
#include "services/quickreport/CQR_BuilderListView.h"

#include <algorithm>
#include <cstring>

#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_BuilderXView.h"
#include "services/quickreport/CQRBreakSpacingDialog.h"
#include "services/quickreport/CQRCellBorderDialog.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kLineLabels = 137;
constexpr int32_t kBorderSlack = 3, kInsertSlack = 10, kWidthSlack = 15;
constexpr int32_t kReferenceExtra = 14;

VText MacText(const std::string& text) {
  VText t;
  t.AppendBytes(text.data(), int32_t(text.size()), kCharSetMac);
  return t;
}

std::string MacString(const VString& text) {
  std::vector<char> buffer(size_t(text.GetLength()) * 2 + 2, 0);
  text.ToCString(buffer.data(), int32_t(buffer.size()), kCharSetMac);
  return buffer.data();
}

std::string IndexedText(int16_t list, int16_t item) {
  unsigned char text[256] = {0};
  TbGetIndString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string PString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

int16_t LineHeightOf(const CQR_FontInfo& font) {
  VPainter* p = GetQRMeasuringPainter();
  if (!p) return 14;
  font.ApplyTo(*p);
  return p->GetFontHeight();
}

int32_t TextWidthOf(const CQR_FontInfo& font, const std::string& text) {
  VPainter* p = GetQRMeasuringPainter();
  if (!p) return int32_t(text.size()) * 7;
  font.ApplyTo(*p);
  return int32_t(p->GetTextWidth(MacText(text)));
}

// The standard small font of the headers.
CQR_FontInfo SmallFont() {
  CQR_FontInfo f;
  f.size = 10;
  return f;
}

constexpr int16_t kSolidFill = 6;

// The model's row kind of a grid row (0 titles, 1 detail, 2 + c break level c); -1 for row 0.
int16_t FontRowOf(int32_t row) { return row >= 1 ? int16_t(row - 1) : int16_t(-1); }

}  // namespace

VText QRCellText(const std::string& text) { return MacText(text); }

int32_t QRBitCount(uint8_t bits) {
  int32_t n = 0;
  for (; bits; bits &= uint8_t(bits - 1)) ++n;
  return n;
}

int32_t RunQRStyleCommand(int32_t command, const std::function<uint8_t()>& commonStyle,
                          const std::function<bool(uint8_t, uint8_t, int16_t)>& applyStyle) {
  switch (command) {
    case 500: case 501: case 502: {
      const uint8_t bit = uint8_t(command == 500 ? 1 : command == 501 ? 2 : 4);
      return applyStyle((commonStyle() & bit) ? uint8_t(0) : bit, bit, -1000) ? 1 : 0;
    }
    case 511: return applyStyle(0, 7, -1000) ? 1 : 0;
    case 503: return applyStyle(0, 0, kQRAlignLeft) ? 1 : 0;
    case 504: return applyStyle(0, 0, kQRAlignCentre) ? 1 : 0;
    case 505: return applyStyle(0, 0, kQRAlignRight) ? 1 : 0;
    case 512: return applyStyle(0, 0, kQRAlignByType) ? 1 : 0;
    default: return -1;
  }
}

uint8_t QROperationOfCommand(int32_t command) {
  switch (command) {
    case 506: return 1;
    case 507: return 2;
    case 508: return 4;
    case 509: return 8;
    case 510: return 16;
    case 513: return 32;
    default: return 0;
  }
}
std::string QRCellString(const VString& text) { return MacString(text); }

bool CQR_CellRange::Contains(int32_t column, int32_t row) const {
  if (IsEmpty()) return false;
  if (top == 0) return left == 0 || (column >= left && column <= right);
  if (row < top || row > bottom) return false;
  return left == 0 || (column >= left && column <= right);
}

int32_t ToLineKind(int32_t row, int32_t rowCount) {
  if (row <= 0) return 0;
  if (row == 1) return -1;
  if (row == 2) return -2;
  if (row == rowCount - 1) return -3;
  return row - 2;
}

// Grid.

void CQR_BLVColumnArray::Rebuild(CQR_Document& report) {
  if (fStamp == report.ChangeCount() && !fWidths.empty()) return;
  fStamp = report.ChangeCount();
  const int32_t columns = report.ColumnCount() + 1, rows = report.BreakLevels() + 3;
  fWidths.assign(size_t(columns), 0);
  fHeights.assign(size_t(rows), 0);
  const CQR_FontInfo small = SmallFont();
  const int16_t smallLine = int16_t(LineHeightOf(small) + 3);
  int32_t header = 0;
  for (int16_t item : {1, 2, 4, 5}) header = std::max(header, TextWidthOf(small, IndexedText(kLineLabels, item)) + 4);
  fWidths[0] = int16_t(std::clamp(header + 40, 60, 160));
  fHeights[0] = smallLine;
  for (int32_t c = 1; c < columns; ++c) {
    const int32_t i = c - 1;
    fWidths[size_t(c)] = int16_t(std::clamp<int32_t>(report.GetWidth(i) + kReferenceExtra, 30, 2000));
    for (int32_t r = 1; r < rows; ++r) {
      CQR_FontInfo font;
      report.GetFont(i, FontRowOf(r), font);
      int32_t lines = 1;
      if (r >= 3) {
        const uint8_t ops = report.GetBreakOperations(i, r - 3);
        VText text;
        report.GetBreakText(i, r - 3, text);
        if (text.GetLength() == 0) lines = std::max<int32_t>(1, QRBitCount(ops));
      }
      int32_t h = lines * (LineHeightOf(font) + (r >= 3 ? 2 : 0)) + 4;
      if (r == 1 && report.Column(i)) h = std::max<int32_t>(h, report.Column(i)->titleHeight);
      fHeights[size_t(r)] = int16_t(std::max<int32_t>(fHeights[size_t(r)], std::clamp(h, 16, 400)));
    }
  }
  for (int32_t r = 1; r < rows; ++r)
    if (fHeights[size_t(r)] == 0) fHeights[size_t(r)] = int16_t(std::max<int32_t>(smallLine, 18));
  fTotalWidth = kWidthSlack;
  for (int16_t w : fWidths) fTotalWidth += w;
  fTotalHeight = 0;
  for (int16_t h : fHeights) fTotalHeight += h;
}

int32_t CQR_BLVColumnArray::Width(int32_t column) const {
  return column >= 0 && column < ColumnCount() ? fWidths[size_t(column)] : 0;
}

int32_t CQR_BLVColumnArray::Height(int32_t row) const {
  return row >= 0 && row < RowCount() ? fHeights[size_t(row)] : 0;
}

int32_t CQR_BLVColumnArray::WidthBefore(int32_t n) const {
  if (n < 1 || n > ColumnCount()) return 0;
  int32_t x = 0;
  for (int32_t c = 0; c < n; ++c) x += fWidths[size_t(c)];
  return x;
}

int32_t CQR_BLVColumnArray::HeightBefore(int32_t n) const {
  int32_t y = 0;
  for (int32_t r = 0; r < std::min(n, RowCount()); ++r) y += fHeights[size_t(r)];
  return y;
}

int32_t CQR_BLVColumnArray::HitTest(int32_t x, int32_t y, int32_t* column, int32_t* row) const {
  *column = *row = -1;
  int32_t left = 0;
  for (int32_t c = 0; c < ColumnCount(); ++c) {
    const int32_t right = left + fWidths[size_t(c)];
    if (x >= left && x < right) {
      *column = c;
      int32_t flags = 0;
      if (c > 1 && x < left + kBorderSlack) flags = kQRHitLeftBorder;
      else if (c > 0 && x >= right - kBorderSlack) flags = kQRHitRightBorder;
      int32_t top = 0;
      for (int32_t r = 0; r < RowCount(); ++r) {
        const int32_t bottom = top + fHeights[size_t(r)];
        if (y >= top && y < bottom) {
          *row = r;
          if (flags) return flags;
          if (r > 1 && y < top + kBorderSlack) return kQRHitTopBorder;
          if (r > 0 && y >= bottom - kBorderSlack) return kQRHitBottomBorder;
          return kQRHitInside;
        }
        top = bottom;
      }
      return flags;
    }
    left = right;
  }
  return 0;
}

int32_t CQR_BLVColumnArray::DropIndex(int32_t x) const {
  int32_t left = 0;
  for (int32_t c = 0; c < ColumnCount(); ++c) {
    const int32_t w = fWidths[size_t(c)], right = left + w;
    if (x >= left && x < right) {
      int32_t index = -c;
      if (x < left + kInsertSlack || x >= right - kInsertSlack) index = c + (x > left + w / 2 ? 1 : 0);
      return index == 0 ? 1 : index;
    }
    left = right;
  }
  return std::max(1, ColumnCount());
}

// The surface.

CQR_Document& CQR_BuilderListView::Report() const { return fArea->Report(); }

int32_t CQR_BuilderListView::GridTop() {
  VPainter* p = GetQRMeasuringPainter();
  return p ? fRuler.RulerHeight(*p) : 16;
}

CQR_BLVColumnArray& CQR_BuilderListView::Grid() {
  fGrid.Rebuild(Report());
  if (fSelection.right >= fGrid.ColumnCount() || fSelection.bottom >= fGrid.RowCount()) fSelection.Clear();
  return fGrid;
}

std::vector<std::string> CQR_BuilderListView::FieldNames() const {
  std::vector<std::string> names;
  TbHandle descriptor = TableDescriptor(Report().MainTable());
  if (!descriptor) return names;
  for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
    unsigned char name[64] = {0};
    DescriptorFieldName(descriptor, f, name);
    names.push_back(PString(name));
  }
  return names;
}

int16_t CQR_BuilderListView::FieldAt(int32_t x, int32_t y) const {
  if (x < 0 || x >= kFieldListWidth || y < kFieldListTop) return 0;
  const int32_t line = (y - kFieldListTop) / kFieldLineHeight + 1;
  return line <= int32_t(FieldNames().size()) ? int16_t(line) : int16_t(0);
}

std::string CQR_BuilderListView::LineLabel(int32_t row) {
  const int32_t rows = fGrid.RowCount();
  const int32_t kind = ToLineKind(row, rows);
  if (kind == 0) return std::string();
  if (kind == -1) return IndexedText(kLineLabels, 1);
  if (kind == -2) return IndexedText(kLineLabels, 2);
  if (kind == -3) return IndexedText(kLineLabels, 4);
  // Subtotal row r belongs to sort entry n - r + 1 (row 3 the innermost sort).
  std::string label = IndexedText(kLineLabels, 5);
  const std::vector<int16_t>& order = Report().SortOrder();
  const int32_t entry = int32_t(order.size()) - (row - 3) - 1;
  std::string name;
  if (entry >= 0 && entry < int32_t(order.size())) {
    if (CQR_Data_Ref* reference = Report().ReferenceOfColumn(std::abs(order[size_t(entry)]) - 1)) {
      VText text;
      reference->ShortName(text);
      if (text.GetLength() == 0) reference->DisplayName(text, Report().MainTable(), false);
      name = MacString(text);
    }
  }
  for (size_t at = label.find("%1"); at != std::string::npos; at = label.find("%1", at + name.size()))
    label.replace(at, 2, name);
  return label;
}

std::string CQR_BuilderListView::CellText(int32_t column, int32_t row) {
  CQR_Document& r = Report();
  const int32_t i = column - 1;
  if (column < 1 || i >= r.ColumnCount() || row < 0 || row >= Grid().RowCount()) return std::string();
  VText text;
  if (row == 0) {
    if (CQR_Data_Ref* reference = r.ReferenceOfColumn(i)) reference->DisplayName(text, r.MainTable(), false);
  } else if (row == 1) {
    r.GetTitle(i, text);
  } else if (row == 2) {
    r.GetFormat(i, text);
  } else {
    r.GetBreakText(i, row - 3, text);
  }
  return MacString(text);
}

bool CQR_BuilderListView::SetCellText(int32_t column, int32_t row, const std::string& text) {
  CQR_Document& r = Report();
  const int32_t i = column - 1;
  if (column < 1 || i >= r.ColumnCount() || row < 0 || row >= Grid().RowCount()) return false;
  const VText value = MacText(text.substr(0, size_t(kQRMostText)));
  if (row == 0) {
    if (text.empty()) return false;
    const std::string title = CellText(column, 1);
    if (!r.SetReferenceFromText(i, value, 0)) return false;
    r.SetTitle(i, MacText(title));
    return true;
  }
  if (row == 1) r.SetTitle(i, value);
  else if (row == 2) return r.SetFormat(i, value);
  else r.SetBreakText(i, row - 3, value);
  return true;
}

std::string CQR_BuilderListView::SelectedText() {
  if (fSelection.IsEmpty() || fSelection.left != fSelection.right || fSelection.top != fSelection.bottom) return {};
  return CellText(fSelection.left, fSelection.top);
}

bool CQR_BuilderListView::SetSelectedText(const std::string& text) {
  if (fSelection.IsEmpty() || fSelection.left != fSelection.right || fSelection.top != fSelection.bottom) return false;
  return SetCellText(fSelection.left, fSelection.top, text);
}

bool CQR_BuilderListView::CanEditInPlace(int32_t column, int32_t row) {
  CQR_BLVColumnArray& grid = Grid();
  if (column < 1 || row < 1 || column >= grid.ColumnCount() || row >= grid.RowCount()) return false;
  CQR_Document& r = Report();
  if (column - 1 >= r.ColumnCount()) return false;
  // A display format is typed only for a value the formats apply to.
  if (row == 2) {
    const CQR_Data_Ref* ref = r.ReferenceOfColumn(column - 1);
    return ref && ref->IsPlainValueType();
  }
  return true;
}

bool CQR_BuilderListView::CellRect(int32_t column, int32_t row, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
  CQR_BLVColumnArray& grid = Grid();
  if (column < 0 || row < 0 || column >= grid.ColumnCount() || row >= grid.RowCount()) return false;
  *x = kGridLeft + grid.WidthBefore(column);
  *y = GridTop() + grid.HeightBefore(row);
  *w = grid.Width(column);
  *h = grid.Height(row);
  return true;
}

void CQR_BuilderListView::CellFont(int32_t column, int32_t row, CQR_FontInfo* font) {
  if (column == 0 || row == 0) {
    *font = SmallFont();
    return;
  }
  Report().GetFont(column - 1, FontRowOf(row), *font);
}

bool CQR_BuilderListView::Click(int32_t x, int32_t y) {
  CQR_BLVColumnArray& grid = Grid();
  int32_t column = -1, row = -1;
  const int32_t flags = grid.HitTest(x - kGridLeft, y - GridTop(), &column, &row);
  const CQR_CellRange before = fSelection;
  if (flags == kQRHitInside || ((flags & (kQRHitTopBorder | kQRHitBottomBorder)) && column >= 0 && row >= 0)) {
    if (column == 0 && row == 0) fSelection.Clear();
    else if (column == 0) fSelection.Set(0, row, 0, row);               // a whole line
    else if (row == 0) fSelection.Set(column, 0, column, grid.RowCount() - 1);  // a whole column
    else fSelection.SetCell(column, row);
  } else if (!(flags & (kQRHitLeftBorder | kQRHitRightBorder))) {
    fSelection.Clear();
  }
  return before.left != fSelection.left || before.top != fSelection.top || before.right != fSelection.right ||
         before.bottom != fSelection.bottom;
}

int32_t CQR_BuilderListView::DropIndexAt(int32_t x, int32_t y) {
  CQR_BLVColumnArray& grid = Grid();
  if (x < kGridLeft || y < 0) return 0;
  if (x - kGridLeft >= grid.TotalWidth() + 200 || y >= std::max(grid.TotalHeight(), 60) + 200) return 0;
  return grid.DropIndex(x - kGridLeft);
}

bool CQR_BuilderListView::DropField(int16_t field, int32_t x, int32_t y) {
  const int32_t index = DropIndexAt(x, y);
  CQR_Document& r = Report();
  const std::vector<std::string> names = FieldNames();
  if (index == 0 || field < 1 || field > int16_t(names.size())) return false;
  int32_t column = 0;
  if (index < 0) {
    const int32_t i = -index - 1;
    if (i >= r.ColumnCount()) return false;
    r.SetFieldReference(i, r.MainTable(), field, 0);
    VText title;
    r.ReferenceOfColumn(i)->ShortName(title);
    r.SetTitle(i, title);
    column = -index;
  } else {
    unsigned char table[64] = {0};
    StructureTableName(r.MainTable(), table);
    const int32_t position = std::min(index - 1, r.ColumnCount());
    if (!r.InsertColumn(position, MacText("[" + PString(table) + "]" + names[size_t(field - 1)]))) return false;
    column = position + 1;
  }
  CQR_BLVColumnArray& grid = Grid();
  fSelection.Set(column, 0, column, grid.RowCount() - 1);
  return true;
}

void CQR_BuilderListView::SelectedColumns(int32_t* first, int32_t* last) {
  *first = std::max(1, fSelection.left);
  *last = fSelection.left == 0 ? Report().ColumnCount() : std::min(fSelection.right, Report().ColumnCount());
}

bool CQR_BuilderListView::CommonOperations(uint8_t* bits) {
  *bits = 0x3F;
  bool any = false;
  const int32_t rows = Grid().RowCount();
  int32_t first = 0, last = 0;
  SelectedColumns(&first, &last);
  for (int32_t c = first; c <= last && !fSelection.IsEmpty(); ++c)
    for (int32_t row = 3; row < rows; ++row) {
      if (!fSelection.Contains(c, row)) continue;
      VText text;
      Report().GetBreakText(c - 1, row - 3, text);
      *bits &= text.GetLength() > 0 ? uint8_t(0) : Report().GetBreakOperations(c - 1, row - 3);
      any = true;
    }
  if (!any) *bits = 0;
  return any;
}

bool CQR_BuilderListView::ApplyOperations(uint8_t set, uint8_t clear) {
  const int32_t rows = Grid().RowCount();
  int32_t first = 0, last = 0;
  SelectedColumns(&first, &last);
  bool changed = false;
  for (int32_t c = first; c <= last && !fSelection.IsEmpty(); ++c)
    for (int32_t row = 3; row < rows; ++row) {
      if (!fSelection.Contains(c, row)) continue;
      const uint8_t old = Report().GetBreakOperations(c - 1, row - 3);
      const uint8_t now = uint8_t(set | (old & ~clear));
      if (now != old) Report().SetBreakOperations(c - 1, row - 3, now), changed = true;
    }
  return changed;
}

bool CQR_BuilderListView::CommonStyle(uint8_t* style) {
  *style = 7;
  bool any = false;
  const int32_t rows = Grid().RowCount();
  int32_t first = 0, last = 0;
  SelectedColumns(&first, &last);
  for (int32_t c = first; c <= last && !fSelection.IsEmpty(); ++c)
    for (int32_t row = 1; row < rows; ++row) {
      if (!fSelection.Contains(c, row)) continue;
      CQR_FontInfo font;
      Report().GetFont(c - 1, FontRowOf(row), font);
      *style &= font.style;
      any = true;
    }
  if (!any) *style = 0;
  return any;
}

bool CQR_BuilderListView::ApplyStyle(uint8_t bits, uint8_t mask, int16_t justification) {
  const int32_t rows = Grid().RowCount();
  int32_t first = 0, last = 0;
  SelectedColumns(&first, &last);
  bool changed = false;
  for (int32_t c = first; c <= last && !fSelection.IsEmpty(); ++c)
    for (int32_t row = 1; row < rows; ++row) {
      if (!fSelection.Contains(c, row)) continue;
      CQR_FontInfo font;
      Report().GetFont(c - 1, FontRowOf(row), font);
      CQR_FontInfo now = font;
      now.style = uint8_t((now.style & ~mask) | bits);
      if (justification > -1000) now.alignment = justification;
      if (now.style != font.style || now.alignment != font.alignment) {
        Report().SetFont(c - 1, FontRowOf(row), now);
        changed = true;
      }
    }
  return changed;
}

void CQR_BuilderListView::GetInnerBorderChoices(bool* vertical, bool* horizontal) {
  *vertical = false;
  *horizontal = !fSelection.IsEmpty() && (fSelection.top == 0 || fSelection.bottom > fSelection.top);
}

bool CQR_BuilderListView::EditCellBorders() {
  CQR_Document& r = Report();
  const int32_t rows = Grid().RowCount();
  int32_t first = 0, last = 0;
  SelectedColumns(&first, &last);
  std::vector<CQR_CellBorders*> cells;
  for (int32_t c = first; c <= last && !fSelection.IsEmpty(); ++c)
    for (int32_t row = 1; row < rows; ++row)
      if (fSelection.Contains(c, row))
        if (CQR_CellBorders* b = r.Border(c - 1, ToLineKind(row, rows))) cells.push_back(b);
  if (cells.empty()) return false;
  CQR_CellBorders merged = *cells.front();
  for (CQR_CellBorders* b : cells) merged.MarkDifferences(*b);
  bool vertical = false, horizontal = false;
  GetInnerBorderChoices(&vertical, &horizontal);
  CQRCellBorderDialog dialog(merged, vertical, horizontal);
  if (!dialog.Open(0, 1)) return false;
  CQR_CellBorders result = dialog.Result();
  result[CQR_CellBorders::kInnerVertical].kind = kQRMixedLine;  // a list keeps no inner vertical line
  for (CQR_CellBorders* b : cells) result.ApplyTo(*b);
  r.Changed();
  return true;
}

bool CQR_BuilderListView::SortOnSelectedColumn(bool descending) {
  const int32_t c = fSelection.left;
  if (c < 1 || c != fSelection.right || c > Report().ColumnCount()) return false;
  std::vector<int16_t> order;
  for (int16_t entry : Report().SortOrder())
    if (std::abs(entry) != c) order.push_back(entry);
  order.push_back(int16_t(descending ? -c : c));
  Report().SetSortOrder(order);
  fSelection.Set(c, 0, c, Grid().RowCount() - 1);
  return true;
}

bool CQR_BuilderListView::ClearSort() {
  if (Report().SortOrder().empty()) return false;
  Report().SetSortOrder({});
  fSelection.Clear();
  return true;
}

bool CQR_BuilderListView::IsCommandEnabled(int32_t command) {
  const bool selection = !fSelection.IsEmpty() && Report().ColumnCount() > 0;
  const bool oneColumn = fSelection.left >= 1 && fSelection.left == fSelection.right;
  uint8_t bits = 0;
  switch (command) {
    case 500: case 501: case 502: case 503: case 504: case 505: case 511: case 512: return selection;
    case 506: case 507: case 508: case 509: case 510: case 513: return CommonOperations(&bits);
    case 2601: return oneColumn || (fSelection.top == 0 && fSelection.left >= 1);
    case 2609: return selection;
    case 2605: return selection && fSelection.top == 0 && fSelection.left >= 1;
    case 2610: return fSelection.left == 0 && fSelection.top >= 3 && fSelection.bottom < Grid().RowCount() - 1;
    case 2602: return Report().ColumnCount() > 0 && fSelection.top == 0 && fSelection.left >= 1;
    case 3002: return oneColumn && fSelection.left > 1;
    case 3003: return oneColumn && fSelection.right < Report().ColumnCount();
    case 2007: case 2008: return Report().ColumnCount() > 0;
    default: return true;
  }
}

bool CQR_BuilderListView::IsCommandChecked(int32_t command) {
  uint8_t bits = 0;
  if (const uint8_t bit = QROperationOfCommand(command)) return CommonOperations(&bits) && (bits & bit);
  int32_t first = 0, last = 0;
  SelectedColumns(&first, &last);
  const bool columns = !fSelection.IsEmpty() && first <= last;
  switch (command) {
    case 500: case 501: case 502: {
      uint8_t style = 0;
      return CommonStyle(&style) && (style & (command == 500 ? 1 : command == 501 ? 2 : 4));
    }
    case 2602: case 2605: {
      if (!columns || fSelection.top != 0) return false;
      bool all = true;
      for (int32_t c = first; c <= last; ++c)
        all = all && (command == 2602 ? Report().GetHidden(c - 1) : Report().IsAutomaticWidth(c - 1));
      return all;
    }
    default: return false;
  }
}

bool CQR_BuilderListView::SetAutoWidth(bool automatic) {
  int32_t first = 0, last = 0;
  SelectedColumns(&first, &last);
  if (fSelection.IsEmpty() || first > last) return false;
  for (int32_t c = first; c <= last; ++c)
    Report().SetWidth(c - 1, automatic ? int16_t(0) : int16_t(std::max<int32_t>(Report().GetWidth(c - 1), 1)));
  return true;
}

bool CQR_BuilderListView::DoCommand(int32_t command) {
  CQR_Document& r = Report();
  if (!IsCommandEnabled(command)) return false;
  if (const uint8_t bit = QROperationOfCommand(command)) {
    uint8_t common = 0;
    CommonOperations(&common);
    return (common & bit) ? ApplyOperations(0, bit) : ApplyOperations(bit, 0);
  }
  const int32_t styled = RunQRStyleCommand(
      command,
      [this] {
        uint8_t common = 0;
        CommonStyle(&common);
        return common;
      },
      [this](uint8_t bits, uint8_t mask, int16_t justification) { return ApplyStyle(bits, mask, justification); });
  if (styled >= 0) return styled != 0;
  switch (command) {
    case 2601: {
      int32_t first = 0, last = 0;
      SelectedColumns(&first, &last);
      for (int32_t c = last; c >= first; --c) r.DeleteColumn(c - 1);
      fSelection.Clear();
      return true;
    }
    case 2602: {
      int32_t first = 0, last = 0;
      SelectedColumns(&first, &last);
      bool all = true;
      for (int32_t c = first; c <= last; ++c) all = all && r.GetHidden(c - 1);
      for (int32_t c = first; c <= last; ++c) r.SetHidden(c - 1, !all);
      return true;
    }
    case 3002: case 3003: {
      const int32_t c = fSelection.left;
      r.MoveColumn(c - 1, command == 3003);
      const int32_t moved = command == 3003 ? c + 1 : c - 1;
      fSelection.Set(moved, 0, moved, Grid().RowCount() - 1);
      return true;
    }
    case 2609: return EditCellBorders();
    // The state is the command's check: choosing it turns it over.
    case 2605: return SetAutoWidth(!IsCommandChecked(2605));
    case 2610: {
      // The selected subtotal line's break level.
      const int32_t level = fSelection.top - 3;
      CQRBreakSpacingDialog dialog(r.GetBreakSpacing(level));
      if (!dialog.Open(0, 1)) return false;
      r.SetBreakSpacing(level, dialog.Result());
      return true;
    }
    case 2000:
      r.New();
      fSelection.Clear();
      return true;
    default: return false;
  }
}

void CQR_BuilderListView::DrawCell(VPainter& painter, int32_t column, int32_t row, int32_t x, int32_t y, int32_t w,
                                   int32_t h) {
  CQR_Document& r = Report();
  const bool header = column == 0 || row == 0;
  painter.SetFillPattern(kSolidFill);
  painter.SetFillRGB(header ? RGB(221, 221, 221) : RGB(255, 255, 255));
  painter.PaintRectCoords(x, y, w, h);
  const int32_t i = column - 1;
  if (!header && (r.GetHidden(i) || (row >= 1 && r.GetRowHidden(ToLineKind(row, fGrid.RowCount()))))) {
    painter.SetFillRGB(RGB(192, 192, 192));
    painter.PaintRectCoords(x + 1, y + 1, w - 1, h - 1);
  }
  painter.SetTextRGB(RGB(0, 0, 0));
  if (header) {
    const CQR_FontInfo small = SmallFont();
    small.ApplyTo(painter);
    const std::string text = column == 0 ? LineLabel(row) : CellText(column, 0);
    DrawQRTextInBox(painter, MacText(text), 0, 0, x + 2, y + 2, w - 4, h - 3);
  } else {
    CQR_FontInfo font;
    r.GetFont(i, FontRowOf(row), font);
    font.ApplyTo(painter);
    const int16_t justification = font.alignment == kQRAlignCentre ? 1 : font.alignment == kQRAlignRight ? -1 : 0;
    VText text;
    if (row >= 3) r.GetBreakText(i, row - 3, text);
    if (row < 3 || text.GetLength() > 0) {
      DrawQRTextInBox(painter, MacText(CellText(column, row)), justification, 0, x + 2, y + 2, w - 4, h - 2);
    } else {
      // The operations block: the icon and the name of each operation, one slot each.
      const uint8_t ops = r.GetBreakOperations(i, row - 3);
      const int32_t count = QRBitCount(ops), slot = count >= 2 ? (h - 2) / count : h - 2;
      int32_t top = y + 1;
      for (int32_t j = 0; j < 6; ++j) {
        if (!(ops & (1 << j))) continue;
        const QROperationIcon* icon = GetQROperationIcon(j);
        int32_t iconWidth = 0;
        if (icon) {
          DrawQROperationIcon(painter, *icon, x + 2, top + (slot - icon->height) / 2);
          iconWidth = icon->width;
        }
        font.ApplyTo(painter);
        DrawQRTextInBox(painter, MacText(IndexedText(kQROperationLabelsList, int16_t(j + 1))), 0, 0,
                        x + 4 + iconWidth, top, w - iconWidth - 6, slot);
        top += slot;
      }
    }
  }
  if (fSelection.Contains(column, row)) painter.InvertRectCoords(x + 1, y + 1, w - 1, h - 1);
}

void CQR_BuilderListView::DrawFieldList(VPainter& painter, int32_t width, int32_t height) {
  CQR_Document& r = Report();
  painter.SetFillPattern(kSolidFill);
  painter.SetLinePattern(kSolidFill);
  painter.SetFillRGB(RGB(238, 238, 238));
  painter.PaintRectCoords(0, 0, width, height);
  // The field list.
  const CQR_FontInfo small = SmallFont();
  small.ApplyTo(painter);
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.PaintRectCoords(0, 0, kFieldListWidth, height);
  painter.SetLineRGB(RGB(128, 128, 128));
  painter.SetLineSize(1);
  painter.FrameRectCoords(0, 0, kFieldListWidth, height);
  unsigned char table[64] = {0};
  StructureTableName(r.MainTable(), table);
  painter.SetTextRGB(RGB(0, 0, 0));
  DrawQRTextInBox(painter, MacText("[" + PString(table) + "]"), 0, 0, 4, 3, kFieldListWidth - 8, kFieldLineHeight);
  const std::vector<std::string> names = FieldNames();
  for (size_t f = 0; f < names.size(); ++f) {
    const int32_t y = kFieldListTop + int32_t(f) * kFieldLineHeight;
    if (y + kFieldLineHeight > height) break;
    DrawQRTextInBox(painter, MacText(names[f]), 0, 0, 10, y + 1, kFieldListWidth - 14, kFieldLineHeight - 1);
    if (fPressedField == int16_t(f + 1)) painter.InvertRectCoords(1, y, kFieldListWidth - 2, kFieldLineHeight);
  }
}

void CQR_BuilderListView::Draw(VPainter& painter, int32_t width, int32_t height) {
  CQR_Document& r = Report();
  CQR_BLVColumnArray& grid = Grid();
  DrawFieldList(painter, width, height);
  // The ruler, its scale starting at the header column's right edge, then the grid below it.
  const int32_t top = GridTop();
  fRuler.DrawRuler(painter, kGridLeft, 0, std::max(width - kGridLeft, 0), top, kGridLeft + grid.Width(0),
                   r.GetHeightUnit());
  const int32_t left = kGridLeft;
  int32_t x = left;
  for (int32_t c = 0; c < grid.ColumnCount(); ++c) {
    int32_t y = top;
    for (int32_t row = 0; row < grid.RowCount(); ++row) {
      if (c != fEditedColumn || row != fEditedRow) DrawCell(painter, c, row, x, y, grid.Width(c), grid.Height(row));
      y += grid.Height(row);
    }
    x += grid.Width(c);
  }
  painter.SetLineRGB(RGB(128, 128, 128));
  painter.SetLineSize(1);
  x = left;
  for (int32_t c = 0; c < grid.ColumnCount(); ++c) {
    x += grid.Width(c);
    painter.DrawLineCoords(x, top, x, top + grid.TotalHeight());
  }
  int32_t y = top;
  for (int32_t row = 0; row < grid.RowCount(); ++row) {
    y += grid.Height(row);
    painter.DrawLineCoords(left, y, left + grid.TotalWidth() - kWidthSlack, y);
  }
  // The drop mark: a thick line between columns, or the column outlined.
  if (fDropMark != 0) {
    painter.SetLineRGB(RGB(0, 0, 255));
    painter.SetLineSize(3);
    if (fDropMark > 0) {
      const int32_t at = left + grid.WidthBefore(std::min(fDropMark, grid.ColumnCount())) - 1;
      painter.DrawLineCoords(at, top, at, top + grid.TotalHeight());
    } else {
      const int32_t at = left + grid.WidthBefore(-fDropMark);
      painter.FrameRectCoords(at, top, grid.Width(-fDropMark), grid.TotalHeight());
    }
    painter.SetLineSize(1);
  }
}

void CQR_BuilderListView::SetColumnWidth(int32_t column, int32_t width) {
  if (column < 1 || column > Report().ColumnCount()) return;
  // The report keeps a width of 0 as automatic: a set width stays at least 1.
  Report().SetWidth(column - 1, int16_t(std::clamp<int32_t>(width - kReferenceExtra, 1, 2000)));
}

CQR_ColResizeDragger::CQR_ColResizeDragger(CQR_BuilderListView* view, int32_t x, int32_t y)
    : fView(view), fStartX(x), fStartY(y) {}

CQR_ColResizeDragger::CQR_ColResizeDragger(CQR_BuilderXView* view, int32_t x, int32_t y)
    : fXView(view), fStartX(x), fStartY(y) {}

bool CQR_ColResizeDragger::Start() {
  if (fXView) {
    int32_t index = -1;
    const int32_t flags = fXView->HitTest(fStartX - fXView->GridLeft(), fStartY - fXView->GridTop(), &index);
    int32_t column = index % 3;
    if (flags == kQRHitLeftBorder) --column;
    else if (flags != kQRHitRightBorder) return false;
    if (index < 0 || column < 0) return false;
    fColumn = column;
    fStartWidth = fAppliedWidth = fXView->GetColumnWidth(column);
    return true;
  }
  int32_t column = -1, row = -1;
  const int32_t flags =
      fView->Grid().HitTest(fStartX - CQR_BuilderListView::kGridLeft, fStartY - fView->GridTop(), &column, &row);
  if (flags == kQRHitLeftBorder) --column;
  else if (flags != kQRHitRightBorder) return false;
  if (column < 1) return false;
  fColumn = column;
  fStartWidth = fAppliedWidth = fView->GetColumnWidth(column);
  return true;
}

bool CQR_ColResizeDragger::MoveTo(int32_t x, int32_t y) {
  if (fColumn < (fXView ? 0 : 1)) return false;
  const int32_t dy = y - fStartY;
  const int32_t width = std::max<int32_t>(dy < -19 || dy > 19 ? fStartWidth : fStartWidth + x - fStartX, 10);
  if (width == fAppliedWidth) return false;
  fAppliedWidth = width;
  if (fXView) fXView->SetColumnWidth(fColumn, width);
  else fView->SetColumnWidth(fColumn, width);
  return true;
}
