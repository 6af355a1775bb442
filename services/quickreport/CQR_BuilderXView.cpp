// The cross table's nine cells are measured from the report whenever its change count moves; the
// cells read and write the report's three columns, so nothing the view holds goes stale.
#include "services/quickreport/CQR_BuilderXView.h"

#include <algorithm>
#include <vector>

#include "platform/porting/TbResources.h"
#include "services/quickreport/CQRCellBorderDialog.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VText.h"

namespace {

// Used both as the fill pattern of the background and as the line pattern of the grid.
constexpr int16_t kSolidFill = 6;
// How far from a column's border a point may lie and still count as on it. HitTest also accepts
// points this far past the grid's right edge, so that the last border can be grabbed from outside.
constexpr int32_t kBorderSlack = 3;
// A floor for automatic columns only; a column with a set width may be narrower. It is also the
// placeholder width while the report has fewer than three columns.
constexpr int32_t kLeastAutomaticWidth = 40;
constexpr int32_t kViewBack = 17, kGridLines = 10;

// The model's format line of a cell's place: line k of the cell is the break line k.
int16_t FormatLine(int32_t line) { return int16_t(line + 2); }

// Any alignment other than centre or right gives 0, so alignment by type is drawn like left.
int16_t Justification(const CQR_FontInfo& font) {
  return font.alignment == kQRAlignCentre ? 1 : font.alignment == kQRAlignRight ? -1 : 0;
}

// Gives a size in every case: without a measuring painter the result is 0 by 14, and an empty text
// gives width 0 with the font's height, which is what OperationsHeight relies on.
void MeasureIn(const CQR_FontInfo& font, const std::string& text, int32_t* w, int32_t* h) {
  *w = 0;
  *h = 14;
  VPainter* p = GetQRMeasuringPainter();
  if (!p) return;
  font.ApplyTo(*p);
  *h = p->GetFontHeight();
  if (!text.empty()) MeasureQRText(*p, QRCellText(text), w, h);
}

// The height of an operations block: one line of the font per operation, at least one.
int32_t OperationsHeight(CQR_Document& r, int32_t column, int32_t line) {
  // Only the font's height is needed here, hence the empty text. With a font height of 12 and
  // three operations the block is 3 * (12 + 2) = 42 high; with no operation it still takes 14.
  CQR_FontInfo font;
  r.GetFont(column, FormatLine(line), font);
  int32_t w = 0, h = 0;
  MeasureIn(font, std::string(), &w, &h);
  return std::max<int32_t>(1, QRBitCount(r.GetBreakOperations(column, line))) * (h + 2);
}

}  // namespace

// Cells.

void CQR_XRefCell::ComputeSize(CQR_Document& r) {
  // A negative kind marks the empty corner cell: it refers to no column of the report, so it has
  // no size of its own, draws nothing, and refuses text and fonts.
  if (fKind < 0) {
    fWidth = fHeight = 0;
    return;
  }
  CQR_FontInfo font;
  r.GetFont(fColumn, FormatLine(fLine), font);
  int32_t w = 0, h = 0;
  MeasureIn(font, QRReferenceName(r, fKind), &w, &h);
  // The added 4 and 3 are the margins that Draw takes off again: the text box starts 2 in from the
  // left and top and is fWidth - 4 by fHeight - 3. Change both places together.
  fWidth = int16_t(w + 4);
  fHeight = int16_t(h + 3);
}

// Background first, then text, then the selection on top. The width and height used are those
// Layout stretched to the whole column and row, not the ones ComputeSize measured.
void CQR_XRefCell::Draw(CQR_Document& r, VPainter& painter, int32_t x, int32_t y) {
  if (fKind < 0) return;
  CQR_FontInfo font;
  r.GetFont(fColumn, FormatLine(fLine), font);
  FillBackground(painter, x, y, font.backColor, font.alternateColor);
  font.ApplyTo(painter);
  painter.SetTextRGB(COLORREF(font.textColor));
  DrawQRTextInBox(painter, QRCellText(QRReferenceName(r, fKind)), Justification(font), 0, x + 2, y + 2, fWidth - 4,
                  fHeight - 3);
  if (Selected()) DrawSelection(painter, x, y);
}

// What is typed over in this cell is the reference's display format, while Draw shows the
// reference's name. The two texts differ, so the entry does not open with what the cell displays.
std::string CQR_XRefCell::GetText(CQR_Document& r) {
  if (fKind < 0) return std::string();
  VText format;
  r.GetFormat(fKind, format);
  return QRCellString(format);
}

// The text is cut to kQRMostText bytes before it is converted. False comes back for the corner
// cell and when the report refuses the format.
bool CQR_XRefCell::SetText(CQR_Document& r, const std::string& text) {
  return fKind >= 0 && r.SetFormat(fKind, QRCellText(text.substr(0, size_t(kQRMostText))));
}

// Here the format is the font, colours and alignment of the cell; the display format of the
// reference goes through GetText and SetText instead.
bool CQR_XRefCell::GetFormat(CQR_Document& r, CQR_FontInfo& font) {
  return fKind >= 0 && r.GetFont(fColumn, FormatLine(fLine), font);
}

void CQR_XRefCell::SetFormat(CQR_Document& r, const CQR_FontInfo& font) {
  if (fKind >= 0) r.SetFont(fColumn, FormatLine(fLine), font);
}

// Unlike a reference cell, a title is measured from its own break text. An empty title still gets
// the font's height plus 3, so its row does not collapse.
void CQR_XTitleCell::ComputeSize(CQR_Document& r) {
  CQR_FontInfo font;
  r.GetFont(fColumn, FormatLine(fLine), font);
  int32_t w = 0, h = 0;
  MeasureIn(font, GetText(r), &w, &h);
  fWidth = int16_t(w + 4);
  fHeight = int16_t(h + 3);
}

void CQR_XTitleCell::Draw(CQR_Document& r, VPainter& painter, int32_t x, int32_t y) {
  CQR_FontInfo font;
  r.GetFont(fColumn, FormatLine(fLine), font);
  FillBackground(painter, x, y, font.backColor, font.alternateColor);
  font.ApplyTo(painter);
  painter.SetTextRGB(COLORREF(font.textColor));
  DrawQRTextInBox(painter, QRCellText(GetText(r)), Justification(font), 0, x + 2, y + 2, fWidth - 4, fHeight - 3);
  if (Selected()) DrawSelection(painter, x, y);
}

std::string CQR_XTitleCell::GetText(CQR_Document& r) {
  VText text;
  r.GetBreakText(fColumn, fLine, text);
  return QRCellString(text);
}

// Reports success without asking the report, since a title takes any text; only the length is
// limited.
bool CQR_XTitleCell::SetText(CQR_Document& r, const std::string& text) {
  r.SetBreakText(fColumn, fLine, QRCellText(text.substr(0, size_t(kQRMostText))));
  return true;
}

bool CQR_XTitleCell::GetFormat(CQR_Document& r, CQR_FontInfo& font) {
  return r.GetFont(fColumn, FormatLine(fLine), font);
}

void CQR_XTitleCell::SetFormat(CQR_Document& r, const CQR_FontInfo& font) {
  r.SetFont(fColumn, FormatLine(fLine), font);
}

void CQR_XBreakCell::ComputeSize(CQR_Document& r) {
  if (IsGrandTotal() && r.GetBreakOperations(2, 1) == 0) {
    fWidth = fHeight = 0;
    return;
  }
  const int32_t line = OperationsLine();
  int32_t w = 0, h = 0;
  if (IsData()) {
    CQR_FontInfo font;
    r.GetFont(1, FormatLine(1), font);
    MeasureIn(font, QRReferenceName(r, 2), &w, &h);
  }
  h += OperationsHeight(r, fColumn, line);
  // The report's own width of the column is a lower bound here, so the block is not measured
  // narrower than a width already set; an automatic width is 0 and leaves w as it is.
  w = std::max<int32_t>(w, r.GetWidth(fColumn));
  fWidth = int16_t(w + 4);
  fHeight = int16_t(h + 3);
}

// Draws the name first where there is one and moves the top of the operations block below it. With
// y = 100 and a name 12 high, the name starts at 104 and the block at 116; the block then gets
// what is left down to one short of the cell's bottom.
void CQR_XBreakCell::Draw(CQR_Document& r, VPainter& painter, int32_t x, int32_t y) {
  if (fWidth <= 0 || fHeight <= 0) return;
  CQR_FontInfo font;
  GetFormat(r, font);
  FillBackground(painter, x, y, font.backColor, font.alternateColor);
  font.ApplyTo(painter);
  painter.SetTextRGB(COLORREF(font.textColor));
  int32_t top = y + 2;
  if (IsData()) {
    const std::string name = QRReferenceName(r, 2);
    int32_t w = 0, h = 0;
    MeasureIn(font, name, &w, &h);
    font.ApplyTo(painter);
    DrawQRTextInBox(painter, QRCellText(name), 0, 0, x + 2, y + 4, fWidth - 4, h);
    top = y + 4 + h;
  }
  DrawQROperationsBlock(painter, font, r.GetBreakOperations(fColumn, OperationsLine()), x, top, fWidth,
                 y + fHeight - 1 - top);
  if (Selected()) DrawSelection(painter, x, y);
}

// Only the data cell has a text, the display format of reference 2. Totals hold operations alone,
// so they give an empty string and SetText refuses them.
std::string CQR_XBreakCell::GetText(CQR_Document& r) {
  if (!IsData()) return std::string();
  VText format;
  r.GetFormat(2, format);
  return QRCellString(format);
}

bool CQR_XBreakCell::SetText(CQR_Document& r, const std::string& text) {
  return IsData() && r.SetFormat(2, QRCellText(text.substr(0, size_t(kQRMostText))));
}

bool CQR_XBreakCell::GetFormat(CQR_Document& r, CQR_FontInfo& font) {
  return r.GetFont(fColumn, IsGrandTotal() ? int16_t(4) : FormatLine(fLine), font);
}

void CQR_XBreakCell::SetFormat(CQR_Document& r, const CQR_FontInfo& font) {
  if (IsGrandTotal()) {
    r.SetFont(fColumn, 4, font);
    return;
  }
  r.SetFont(fColumn, FormatLine(fLine), font);
  // The bottom totals and the grand total beside them print in one format.
  if (fColumn == 1 && fLine == 2) r.SetFont(2, FormatLine(fLine), font);
}

// The view.

CQR_BuilderXView::CQR_BuilderXView(VFrame* owner, CQR_BuilderPlugin* area) : CQR_BuilderView(owner, area) {
  // The order is row * 3 + column, which Layout, HitTest and drawing all compute with, so a cell
  // must not be moved within the array. The last cell is made with 1, 3 rather than its place 2,
  // 2, which is why several methods treat index 8 apart.
  fCells[0] = std::make_unique<CQR_XRefCell>(-1, 0, 0);
  fCells[1] = std::make_unique<CQR_XRefCell>(0, 1, 0);
  fCells[2] = std::make_unique<CQR_XTitleCell>(2, 0);
  fCells[3] = std::make_unique<CQR_XRefCell>(1, 0, 1);
  fCells[4] = std::make_unique<CQR_XBreakCell>(1, 1);
  fCells[5] = std::make_unique<CQR_XBreakCell>(2, 1);
  fCells[6] = std::make_unique<CQR_XTitleCell>(0, 2);
  fCells[7] = std::make_unique<CQR_XBreakCell>(1, 2);
  fCells[8] = std::make_unique<CQR_XBreakCell>(1, 3);
}

CQR_BuilderXView::~CQR_BuilderXView() = default;


// The grid starts where the list view's does, so the field list keeps the same room beside both
// surfaces.
int32_t CQR_BuilderXView::GridLeft() { return CQR_BuilderListView::kGridLeft; }

// The ruler lies above the grid, so its height is the grid's top. Without a measuring painter 16
// stands in for it.
int32_t CQR_BuilderXView::GridTop() {
  VPainter* p = GetQRMeasuringPainter();
  return p ? fRuler.RulerHeight(*p) : 16;
}

// Null for an index outside 0 to 8, so that callers can pass on the -1 of a missed hit.
CQR_BLVCell* CQR_BuilderXView::Cell(int32_t index) const {
  return index >= 0 && index < 9 ? fCells[size_t(index)].get() : nullptr;
}

// Call this before reading fWidths, fHeights or the content size. It does nothing while the
// report's change count stands still, so a change that does not move the count is not seen here.
void CQR_BuilderXView::Layout() {
  CQR_Document& r = Report();
  if (r.ChangeCount() == fStamp) return;
  fStamp = r.ChangeCount();
  // A report that is not a cross table (yet) has no three columns to show.
  if (r.ColumnCount() < 3) {
    fWidths.fill(kLeastAutomaticWidth);
    fHeights.fill(18);
    fContentWidth = 3 * kLeastAutomaticWidth;
    fContentHeight = 3 * 18;
    return;
  }
  // All cells must be measured before the loops below, because SetWidth and SetHeight replace the
  // measured sizes with those of the column and row.
  for (auto& cell : fCells) cell->ComputeSize(r);
  fContentWidth = fContentHeight = 0;
  for (int32_t i = 0; i < 3; ++i) {
    int32_t w = 0;
    if (r.IsAutomaticWidth(i)) {
      // An automatic column takes its widest cell but at least 40: measured widths of 30, 52 and 0
      // give 52, while 30, 20 and 25 give 40.
      for (int32_t row = 0; row < 3; ++row) w = std::max<int32_t>(w, fCells[size_t(row * 3 + i)]->Width());
      w = std::max(w, kLeastAutomaticWidth);
    } else {
      w = r.GetWidth(i);
    }
    fWidths[size_t(i)] = w;
    for (int32_t row = 0; row < 3; ++row) fCells[size_t(row * 3 + i)]->SetWidth(w);
    fContentWidth += w;
  }
  for (int32_t row = 0; row < 3; ++row) {
    int32_t h = 0;
    // A row is as high as its tallest cell, and all three cells are then given that height so that
    // their backgrounds fill the row.
    for (int32_t i = 0; i < 3; ++i) h = std::max<int32_t>(h, fCells[size_t(row * 3 + i)]->Height());
    fHeights[size_t(row)] = h;
    for (int32_t i = 0; i < 3; ++i) fCells[size_t(row * 3 + i)]->SetHeight(h);
    fContentHeight += h;
  }
}

// Takes a point relative to the grid's corner. Returns 0 outside, 1 inside a cell, 2 at a left
// border and 4 at a right border; the index is set for the border results too, and is -1 on 0.
int32_t CQR_BuilderXView::HitTest(int32_t x, int32_t y, int32_t* index) {
  Layout();
  *index = -1;
  if (x < 0 || x >= fContentWidth + kBorderSlack || y < 0 || y > fContentHeight) return 0;
  int32_t row = 2;
  for (int32_t r = 0, bottom = 0; r < 3; ++r) {
    bottom += fHeights[size_t(r)];
    // A point exactly on the line between two rows belongs to the upper one.
    if (bottom >= y) {
      row = r;
      break;
    }
  }
  for (int32_t c = 0, left = 0; c < 3; ++c) {
    const int32_t right = left + fWidths[size_t(c)];
    // The slack hands points just past a border to the column on its left, so dragging there
    // resizes that column. With widths of 40, x from 37 to 43 gives column 0 with flag 4, and 44
    // is inside column 1.
    if (right + kBorderSlack >= x) {
      *index = row * 3 + c;
      if (x - left < kBorderSlack) return 2;
      if (std::abs(right - x) <= kBorderSlack) return 4;
      return 1;
    }
    left = right;
  }
  return 0;
}

// The rectangle in surface coordinates, inside the grid lines. An index outside 0 to 8 gives a
// size of -1, which callers can test for.
void CQR_BuilderXView::CellRect(int32_t index, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
  Layout();
  if (index < 0 || index > 8) {
    *x = *y = 0;
    *w = *h = -1;
    return;
  }
  // The first column and row keep 1 free, the others 2. With widths of 40, column 0 starts 1 past
  // the grid's left and is 39 wide; column 1 starts 42 past it and is 38 wide.
  const int32_t column = index % 3, row = index / 3;
  int32_t left = 0, top = 0;
  for (int32_t c = 0; c < column; ++c) left += fWidths[size_t(c)];
  for (int32_t r = 0; r < row; ++r) top += fHeights[size_t(r)];
  *x = GridLeft() + (column == 0 ? 1 : 2 + left);
  *w = fWidths[size_t(column)] - (column == 0 ? 1 : 2);
  *y = GridTop() + (row == 0 ? 1 : 2 + top);
  *h = fHeights[size_t(row)] - (row == 0 ? 1 : 2);
}

bool CQR_BuilderXView::IsSelected(int32_t index) const { return Cell(index) && Cell(index)->Selected(); }

// Replaces the whole selection and returns true when nothing changed, so callers that want to know
// about a change must negate it. The corner selects the eight other cells but not itself, 7 and 8
// go together, and any index outside 0 to 8 clears the selection.
bool CQR_BuilderXView::SelectCellIndex(int32_t index) {
  std::array<bool, 9> wanted{};
  if (index == 0)
    for (int32_t i = 1; i < 9; ++i) wanted[size_t(i)] = true;
  else if (index == 7 || index == 8)
    wanted[7] = wanted[8] = true;
  else if (index >= 1 && index <= 6)
    wanted[size_t(index)] = true;
  bool same = true;
  for (int32_t i = 0; i < 9; ++i) {
    same = same && fCells[size_t(i)]->Selected() == wanted[size_t(i)];
    fCells[size_t(i)]->SetSelected(wanted[size_t(i)]);
  }
  return same;
}

// Both results are -1 when nothing is selected. Cells in between need not be selected; only the
// outermost ones count.
void CQR_BuilderXView::SelectedColumnRange(int32_t* first, int32_t* last) const {
  *first = *last = -1;
  for (int32_t i = 0; i < 9; ++i) {
    if (!IsSelected(i)) continue;
    const int32_t c = i == 8 ? 2 : i % 3;
    *first = *first < 0 ? c : std::min(*first, c);
    *last = std::max(*last, c);
  }
}

void CQR_BuilderXView::SelectedRowRange(int32_t* first, int32_t* last) const {
  *first = *last = -1;
  for (int32_t i = 0; i < 9; ++i) {
    if (!IsSelected(i)) continue;
    const int32_t r = i / 3;
    *first = *first < 0 ? r : std::min(*first, r);
    *last = std::max(*last, r);
  }
}

// The highest selected index stands for the selection where a command needs one cell. After a
// click on the corner or on either bottom total this is 8.
int32_t CQR_BuilderXView::LastSelected() const {
  for (int32_t i = 8; i >= 0; --i)
    if (IsSelected(i)) return i;
  return -1;
}

// The top cell can answer for its column because Layout gives the three cells of a column one
// width.
int32_t CQR_BuilderXView::GetColumnWidth(int32_t i) {
  Layout();
  return i >= 0 && i < 3 ? fCells[size_t(i)]->Width() : 0;
}

void CQR_BuilderXView::SetColumnWidth(int32_t i, int32_t width) {
  if (i < 0 || i > 2 || Report().ColumnCount() < 3) return;
  // The current widths must be known first, since the content width is corrected by the
  // difference: going from 60 to 90 adds 30.
  Layout();
  fContentWidth += width - fWidths[size_t(i)];
  fWidths[size_t(i)] = width;
  for (int32_t row = 0; row < 3; ++row) fCells[size_t(row * 3 + i)]->SetWidth(width);
  // The report keeps a width of 0 as automatic: a set width stays at least 1.
  Report().SetWidth(i, int16_t(std::clamp<int32_t>(width, 1, 2000)));
}

// A point on a border still gives a cell here, because the flags are dropped; a field can
// therefore be dropped on a border.
int32_t CQR_BuilderXView::CellAt(int32_t x, int32_t y) {
  int32_t index = -1;
  HitTest(x - GridLeft(), y - GridTop(), &index);
  return index;
}

bool CQR_BuilderXView::Click(int32_t x, int32_t y) {
  int32_t index = -1;
  const int32_t flags = HitTest(x - GridLeft(), y - GridTop(), &index);
  // SelectCellIndex answers whether the selection stayed the same, while Click must say whether it
  // changed.
  if (flags == 1) return !SelectCellIndex(index);
  // A press on a border resizes and keeps the selection.
  if (flags == 2 || flags == 4) return false;
  return !SelectCellIndex(-1);
}

// Only the three reference cells take a field. Their drop indexes are negative so that 0 can mean
// no place, and -index - 1 is the report column: cell 4 gives -3, and DropField turns that into
// column 2.
int32_t CQR_BuilderXView::DropIndexOfCell(int32_t index) {
  switch (index) {
    case 4: return -3;
    case 3: return -2;
    case 1: return -1;
    default: return 0;
  }
}

int32_t CQR_BuilderXView::DropIndexAt(int32_t x, int32_t y) { return DropIndexOfCell(CellAt(x, y)); }

bool CQR_BuilderXView::DropField(int16_t field, int32_t drop) {
  CQR_Document& r = Report();
  if (drop > -1 || drop < -3 || r.ColumnCount() < 3 || field < 1) return false;
  // The inverse of DropIndexOfCell; the two must be changed together.
  const int32_t index = drop == -1 ? 1 : drop == -2 ? 3 : 4;
  // -1 the column headings (report column 0), -2 the rows (1), -3 the numbers (2).
  const int32_t column = -drop - 1;
  // The reference is set before the cell is selected, so the selection shows the cell that now
  // holds the field.
  r.SetFieldReference(column, r.MainTable(), field, 0);
  SelectCellIndex(index);
  return true;
}

void CQR_BuilderXView::GetInnerBorderChoices(bool* vertical, bool* horizontal) {
  int32_t first = 0, last = 0;
  SelectedColumnRange(&first, &last);
  *vertical = last != 0 && first != 2 && last >= 0;
  SelectedRowRange(&first, &last);
  *horizontal = last != 0 && first != 2 && last >= 0;
}

// Titles can be typed over whenever the report has its three columns. A reference cell needs a
// reference of a plain value type, because the typed text becomes its display format; the corner
// and the totals take none.
bool CQR_BuilderXView::CanEditInPlace(int32_t index) {
  if (Report().ColumnCount() < 3) return false;
  switch (index) {
    case 2: case 6: return true;
    case 1: case 3: case 4: {
      const CQR_Data_Ref* ref = Report().ReferenceOfColumn(index == 1 ? 0 : index == 3 ? 1 : 2);
      return ref && ref->IsPlainValueType();
    }
    default: return false;
  }
}

// The column check keeps the cells from reading columns that a report which is not a cross table
// lacks.
std::string CQR_BuilderXView::CellText(int32_t index) {
  CQR_BLVCell* cell = Cell(index);
  return cell && Report().ColumnCount() >= 3 ? cell->GetText(Report()) : std::string();
}

bool CQR_BuilderXView::SetCellText(int32_t index, const std::string& text) {
  CQR_BLVCell* cell = Cell(index);
  return cell && Report().ColumnCount() >= 3 && cell->SetText(Report(), text);
}

// The caller's font is always filled: a bad index, the corner or a failed read gives a default
// one.
void CQR_BuilderXView::CellFont(int32_t index, CQR_FontInfo* font) {
  if (CQR_BLVCell* cell = Cell(index); !cell || !cell->GetFormat(Report(), *font)) *font = CQR_FontInfo();
}

// The index when exactly one cell is selected, else -1. Whether that cell accepts typing is not
// tested here; CanEditInPlace answers that. The bottom totals are selected as a pair and so give
// -1.
int32_t CQR_BuilderXView::SelectedEditableCell() const {
  int32_t found = -1;
  for (int32_t i = 0; i < 9; ++i)
    if (IsSelected(i)) {
      if (found >= 0) return -1;
      found = i;
    }
  return found;
}

// The field list may be longer than the grid, so the height is the larger of the two; otherwise
// its last fields could not be scrolled to.
void CQR_BuilderXView::GetExtent(int32_t* width, int32_t* height) {
  Layout();
  // The field list beside the grid, which the list view draws.
  int32_t fields = 0;
  if (CQR_BuilderListView* list = fArea->ListView())
    fields = CQR_BuilderListView::kFieldListTop +
             int32_t(list->FieldNames().size()) * CQR_BuilderListView::kFieldLineHeight + 4;
  constexpr int32_t kMargin = 40;
  *width = GridLeft() + fContentWidth + kMargin;
  *height = std::max(GridTop() + fContentHeight + kMargin, fields);
}

void CQR_BuilderXView::DrawSurface(VPainter& painter, int32_t width, int32_t height) {
  CQR_Document& r = Report();
  if (CQR_BuilderListView* list = fArea->ListView()) list->DrawFieldList(painter, width, height);
  // The sizes must be current before the cells and lines are placed from fWidths and fHeights.
  Layout();
  const int32_t left = GridLeft(), top = GridTop();
  fRuler.DrawRuler(painter, left, 0, std::max(width - left, 0), top, left, r.GetHeightUnit());
  painter.SetFillPattern(kSolidFill);
  painter.SetFillColor(kViewBack);
  painter.PaintRectCoords(left, top, std::max(width - left, 0), std::max(height - top, 0));
  // With fewer than three columns only the field list, the ruler and the empty background are
  // drawn, as the cells would have nothing to read.
  if (r.ColumnCount() < 3) return;
  int32_t y = top;
  for (int32_t row = 0; row < 3; ++row) {
    int32_t x = left;
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t i = row * 3 + c;
      // The cell being edited is left out, but x still moves on past it so that the cells after it
      // keep their place.
      if (i != fEditedIndex) fCells[size_t(i)]->Draw(r, painter, x, y);
      x += fWidths[size_t(c)];
    }
    y += fHeights[size_t(row)];
  }
  // The lines come after the cells, whose backgrounds would otherwise paint over them.
  painter.SetLinePattern(kSolidFill);
  painter.SetLineColor(kGridLines);
  painter.SetLineSize(1);
  y = top;
  for (int32_t row = 0; row < 3; ++row) {
    y += fHeights[size_t(row)];
    painter.DrawLineCoords(left, y, left + fContentWidth, y);
  }
  int32_t x = left;
  for (int32_t c = 0; c < 3; ++c) {
    x += fWidths[size_t(c)];
    painter.DrawLineCoords(x, top, x, top + fContentHeight);
  }
  // The drop mark: the cell under the field outlined.
  if (fDropMark < 0) {
    // The mark holds -1 minus a cell index, so -5 outlines cell 4. This is not the numbering of
    // DropIndexOfCell. A mark beyond the ninth cell gets a size of -1 from CellRect and draws
    // nothing.
    int32_t cx = 0, cy = 0, cw = 0, ch = 0;
    CellRect(-1 - fDropMark, &cx, &cy, &cw, &ch);
    if (cw > 0 && ch > 0) {
      painter.SetLineRGB(RGB(0, 0, 255));
      painter.SetLineSize(2);
      painter.FrameRectCoords(cx, cy, cw, ch);
      painter.SetLineSize(1);
    }
  }
}

// Commands.

bool CQR_BuilderXView::CommonOperations(uint8_t* bits) {
  *bits = 0x3F;
  bool any = false;
  for (int32_t i : {4, 5, 7})
    if (IsSelected(i)) {
      const int32_t column = i == 5 ? 2 : 1, line = i == 7 ? 2 : 1;
      *bits &= Report().GetBreakOperations(column, line);
      any = true;
    }
  if (!any) *bits = 0;
  return any;
}

// Turns one operation over for the selection as a whole. It is removed only when every selected
// cell has it; otherwise it is added to all. With 0x05 and 0x04 selected, bit 0x01 is not common,
// so the cells become 0x05 and 0x05.
bool CQR_BuilderXView::ApplyOperations(int32_t command) {
  const uint8_t bit = QROperationOfCommand(command);
  uint8_t common = 0;
  if (!bit || !CommonOperations(&common)) return false;
  for (int32_t i : {4, 5, 7})
    if (IsSelected(i)) {
      const int32_t column = i == 5 ? 2 : 1, line = i == 7 ? 2 : 1;
      const uint8_t old = Report().GetBreakOperations(column, line);
      Report().SetBreakOperations(column, line, (common & bit) ? uint8_t(old & ~bit) : uint8_t(old | bit));
    }
  return true;
}

// The style bits shared by all selected cells that have a font, 0 when there is none. The corner
// is passed over, as it has no font.
bool CQR_BuilderXView::CommonStyle(uint8_t* style) {
  *style = 7;
  bool any = false;
  for (int32_t i = 1; i < 9; ++i) {
    CQR_FontInfo font;
    if (!IsSelected(i) || !fCells[size_t(i)]->GetFormat(Report(), font)) continue;
    *style &= font.style;
    any = true;
  }
  if (!any) *style = 0;
  return any;
}

bool CQR_BuilderXView::ApplyStyle(uint8_t bits, uint8_t mask, int16_t justification) {
  bool changed = false;
  for (int32_t i = 1; i < 9; ++i) {
    CQR_FontInfo font;
    if (!IsSelected(i) || !fCells[size_t(i)]->GetFormat(Report(), font)) continue;
    CQR_FontInfo now = font;
    // The mask clears bits before the new ones are set, so unmasked styles stay: style 3 with mask
    // 1 and bits 0 becomes 2.
    now.style = uint8_t((now.style & ~mask) | bits);
    // An alignment of -1000 or less means leave it as it is, so a style command does not disturb
    // each cell's own alignment.
    if (justification > -1000) now.alignment = justification;
    // Only a real difference is written, so choosing what the cells already have leaves the report
    // unchanged and returns false.
    if (now.style != font.style || now.alignment != font.alignment) {
      fCells[size_t(i)]->SetFormat(Report(), now);
      changed = true;
    }
  }
  return changed;
}

// A width of 0 is how the report stores automatic, so a fixed width is kept at 1 or more. A column
// with several selected cells is set more than once, the later passes reading back the width just
// fixed.
bool CQR_BuilderXView::SetAutomaticWidth(bool automatic) {
  bool any = false;
  for (int32_t i = 0; i <= 6; ++i) {
    if (!IsSelected(i)) continue;
    const int32_t column = i % 3;
    // A fixed width keeps the width the column shows now.
    Report().SetWidth(column, automatic ? int16_t(0) : int16_t(std::max(GetColumnWidth(column), 1)));
    any = true;
  }
  return any;
}

bool CQR_BuilderXView::EditCellBorders() {
  CQR_Document& r = Report();
  std::vector<CQR_CellBorders*> cells;
  for (int32_t i = 1; i < 9; ++i) {
    if (!IsSelected(i)) continue;
    const int32_t column = i == 8 ? 2 : i % 3, row = i == 8 ? 2 : i / 3;
    if (CQR_CellBorders* b = r.Border(column, row + 1)) cells.push_back(b);
  }
  if (cells.empty()) return false;
  CQR_CellBorders merged = *cells.front();
  // The dialog starts from the first cell's borders with what differs among the cells marked, so
  // that one set of borders can stand for the whole selection.
  for (CQR_CellBorders* b : cells) merged.MarkDifferences(*b);
  bool vertical = false, horizontal = false;
  GetInnerBorderChoices(&vertical, &horizontal);
  CQRCellBorderDialog dialog(merged, vertical, horizontal);
  if (!dialog.Open(0, 1)) return false;
  const CQR_CellBorders result = dialog.Result();
  for (CQR_CellBorders* b : cells) result.ApplyTo(*b);
  // The borders were written through pointers, past the report's setters, so the report must be
  // told of the change itself.
  r.Changed();
  return true;
}

bool CQR_BuilderXView::IsCommandEnabled(int32_t command) {
  const bool cross = Report().ColumnCount() >= 3;
  const bool selection = cross && LastSelected() >= 0;
  uint8_t bits = 0;
  switch (command) {
    case 500: case 501: case 502: case 503: case 504: case 505: case 511: case 512: return selection;
    // Operations need one of the cells 4, 5 and 7 in the selection; only the yes or no of
    // CommonOperations is used, not the bits.
    case 506: case 507: case 508: case 509: case 510: case 513: return cross && CommonOperations(&bits);
    case 2605: case 3006: case 2609: return selection;
    case 2603: {
      const int32_t last = LastSelected();
      // The three cells that hold a reference, the same ones that accept a dropped field.
      return cross && (last == 1 || last == 3 || last == 4);
    }
    case 2600: case 2601: case 2602: case 2604: case 2610: case 3002: case 3003: return false;
    case 2007: case 2008: return cross && Report().ReferenceOfColumn(0) && Report().ReferenceOfColumn(1);
    default: return true;
  }
}

bool CQR_BuilderXView::IsCommandChecked(int32_t command) {
  uint8_t bits = 0;
  // Operation commands are settled first. One is checked only if all selected cells with
  // operations have it, which matches ApplyOperations: choosing a checked one removes it.
  if (const uint8_t bit = QROperationOfCommand(command)) return CommonOperations(&bits) && (bits & bit);
  switch (command) {
    case 500: case 501: case 502: {
      uint8_t style = 0;
      return CommonStyle(&style) && (style & (command == 500 ? 1 : command == 501 ? 2 : 4));
    }
    case 2605: {
      const int32_t last = LastSelected();
      return last >= 0 && Report().IsAutomaticWidth(last == 8 ? 1 : last % 3);
    }
    default: return false;
  }
}

bool CQR_BuilderXView::DoCommand(int32_t command) {
  // A disabled command is refused here, so the branches below can count on the three columns and
  // the selection they need.
  if (!IsCommandEnabled(command)) return false;
  if (QROperationOfCommand(command)) return ApplyOperations(command);
  const int32_t styled = RunQRStyleCommand(
      command,
      [this] {
        uint8_t common = 0;
        CommonStyle(&common);
        return common;
      },
      [this](uint8_t bits, uint8_t mask, int16_t justification) { return ApplyStyle(bits, mask, justification); });
  // A negative result means the command is not a style command and goes on to the switch; 0 means
  // it was one but changed nothing.
  if (styled >= 0) return styled != 0;
  switch (command) {
    // The state is the command's check: choosing it turns it over.
    case 2605: case 3006: return SetAutomaticWidth(!IsCommandChecked(2605));
    case 2609: return EditCellBorders();
    case 2000:
      Report().New();
      // The old selection belonged to the report just replaced, so it is cleared.
      SelectCellIndex(-1);
      return true;
    default: return false;
  }
}
