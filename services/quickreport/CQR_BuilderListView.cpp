// The grid is measured from the report whenever the report's change count moves; cells are drawn
// straight from the model, so nothing the grid holds can go stale beyond one drawing.
#include "services/quickreport/CQR_BuilderListView.h"

#include <algorithm>
#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/core/StructureCache.h"
#include "language/core/TokeniserServices.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_BuilderXView.h"
#include "services/quickreport/CQRBreakSpacingDialog.h"
#include "services/quickreport/CQRCellBorderDialog.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VText.h"

namespace {

// These are zones in drawing units: the first 3 units inside a cell's edge count as its border in
// HitTest, the first 10 inside a column's edge mean insertion in DropIndex, and 15 are added to
// the grid's total width after its last column.
constexpr int32_t kBorderSlack = 3, kInsertSlack = 10, kWidthSlack = 15;
// A list column is this much wider on the grid than the width the report stores for it;
// SetColumnWidth takes it off again, so 114 on the grid is stored as 100.
constexpr int32_t kReferenceExtra = 14;
constexpr int32_t kGridLineColour = 17, kPageLineColour = 11, kMarkColour = 10;

VText MacText(const std::string& text) {
  VText t;
  t.AppendBytes(text.data(), int32_t(text.size()), kCharSetMac);
  return t;
}

std::string MacString(const VString& text) {
  // The buffer has room for two bytes a character and a terminator. The result is built from a C
  // string, so it ends at the first zero byte.
  std::vector<char> buffer(size_t(text.GetLength()) * 2 + 2, 0);
  text.ToCString(buffer.data(), int32_t(buffer.size()), kCharSetMac);
  return buffer.data();
}

// The first byte of a Pascal string is its length and the text follows without a terminator, so
// the length has to be passed along.
std::string PString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

constexpr int16_t kSolidFill = 6;

}  // namespace

VText QRCellText(const std::string& text) { return MacText(text); }

// The text travels in a handle because the installed editor works on one and may change its size.
// The caller's string changes only when the edit is accepted; without the service, without memory
// or after a refusal it keeps its old value and the result is false.
bool EditQRFormula(int16_t table, std::string* text) {
  const auto edit = Installed<TokeniserServices>().editFormulaText;
  if (!edit) return false;
  TbHandle h = TbNewHandle(int32_t(text->size()));
  if (!h) return false;
  if (!text->empty()) std::memcpy(*h, text->data(), text->size());
  const bool accepted = edit(table, h);
  // Both the pointer and the size are taken from the handle again after the edit, since resizing
  // can move the block.
  if (accepted) text->assign(*h, size_t(TbGetHandleSize(h)));
  TbDisposeHandle(h);
  return accepted;
}

int32_t QRBitCount(uint8_t bits) {
  // Each pass clears the lowest bit that is set, so the loop runs once per set bit: 22 goes to 20,
  // 16 and 0, which counts 3.
  int32_t n = 0;
  for (; bits; bits &= uint8_t(bits - 1)) ++n;
  return n;
}

// Both editors' style commands can run through here, each passing its own way to read and to apply
// a style. The result is -1 when the command is no style command, 0 when nothing changed and 1
// when something did, so a caller can go on to its other commands on -1.
int32_t RunQRStyleCommand(int32_t command, const std::function<uint8_t()>& commonStyle,
                          const std::function<bool(uint8_t, uint8_t, int16_t)>& applyStyle) {
  switch (command) {
    case 500: case 501: case 502: {
      const uint8_t bit = uint8_t(command == 500 ? 1 : command == 501 ? 2 : 4);
      // The bit is cleared only when the whole selection already has it; a mixed selection gets it
      // everywhere first. The bit is also the mask, so the other style bits stay. An alignment of
      // -1000 lies below the -999 that ApplyFont accepts and leaves the alignment alone.
      return applyStyle((commonStyle() & bit) ? uint8_t(0) : bit, bit, -1000) ? 1 : 0;
    }
    // No bits with a mask of 7 clears the three style bits of commands 500 to 502 in one go.
    case 511: return applyStyle(0, 7, -1000) ? 1 : 0;
    case 503: return applyStyle(0, 0, kQRAlignLeft) ? 1 : 0;
    case 504: return applyStyle(0, 0, kQRAlignCentre) ? 1 : 0;
    case 505: return applyStyle(0, 0, kQRAlignRight) ? 1 : 0;
    case 512: return applyStyle(0, 0, kQRAlignByType) ? 1 : 0;
    default: return -1;
  }
}

// Gives the operation as a single bit, or 0 for other commands, which callers use as the test for
// an operation command. Commands 511 and 512 are style commands, so the sixth operation follows at
// 513.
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

// A top of 0 means whole columns and a left of 0 whole lines, and in that direction the far bound
// isn't looked at. With left 2, right 2 and top 0, row 7 of column 2 is inside whatever bottom
// holds.
bool CQR_CellRange::Contains(int32_t column, int32_t row) const {
  if (IsEmpty()) return false;
  if (top == 0) return left == 0 || (column >= left && column <= right);
  if (row < top || row > bottom) return false;
  return left == 0 || (column >= left && column <= right);
}

// Translates a grid row to the line number the report uses for borders and hidden lines. With 6
// rows, rows 0 to 5 give 0, -1, -2, 1, 2 and -3. Row 2 is tested before the last row, so in a grid
// of 3 rows it is still the detail line.
int32_t ToLineKind(int32_t row, int32_t rowCount) {
  if (row <= 0) return 0;
  if (row == 1) return -1;
  if (row == 2) return -2;
  if (row == rowCount - 1) return -3;
  return row - 2;
}

// Grid.

int32_t CQR_BLVColumnArray::Rebuild(CQR_Document& report, CQR_CellRange* selection) {
  // The grid adds a header column to the report's columns and three rows (reference, title,
  // detail) to its break levels: 4 columns with 2 levels make 5 by 5 cells.
  const int32_t rows = report.BreakLevels() + 3, columns = report.ColumnCount() + 1;
  // Comparing the counts as well as the stamp rebuilds the grid whenever its dimensions differ
  // from the report's, even if the stamp agrees.
  if (fStructureStamp != uint32_t(report.StructureChangeCount()) || ColumnCount() != columns || RowCount() != rows) {
    fStructureStamp = uint32_t(report.StructureChangeCount());
    fColumns.clear();
    for (int32_t c = 0; c < columns; ++c) {
      auto column = std::make_unique<CQR_BLVColumn>();
      for (int32_t r = 0; r < rows; ++r) AddCell(*column, c);
      fColumns.push_back(std::move(column));
    }
    // New cells have no size yet, so the stamp is put out of step with the report; otherwise
    // Layout could return early with the old total.
    fLayoutStamp = report.ChangeCount() - 1;
    // A selection that reaches past the new grid is dropped, in the range and in the cells. One
    // that still fits is kept, and its flags reach the new cells at the next ApplySelection.
    if (selection && !selection->IsEmpty() && (selection->right >= columns || selection->bottom >= rows)) {
      selection->Clear();
      ApplySelection(*selection);
    }
  }
  return Layout(report);
}

// The row is the number of cells the column already has, so a column must be filled from the top
// down. Column 0 is tested first, which makes the corner cell a line header and not a column
// reference.
void CQR_BLVColumnArray::AddCell(CQR_BLVColumn& column, int32_t columnIndex) {
  const int32_t row = column.cells.Count();
  std::unique_ptr<CQR_BLVCell> cell;
  if (columnIndex == 0) cell = std::make_unique<CQR_BLVCellLineHeader>(columnIndex, row);
  else if (row == 0) cell = std::make_unique<CQR_BLVCellColReference>(columnIndex, row);
  else if (row == 1) cell = std::make_unique<CQR_BLVCellColTitle>(columnIndex, row);
  else if (row == 2) cell = std::make_unique<CQR_BLVCellData>(columnIndex, row);
  else cell = std::make_unique<CQR_BLVCellBreak>(columnIndex, row);
  column.cells.Add(std::move(cell));
}

// Works in three passes: each cell measures itself, then each row takes its tallest cell's height,
// then each column its widest cell's width. The common size is written back into the cells, so
// they draw their full box. While the report's change count stands still the last result is
// returned.
int32_t CQR_BLVColumnArray::Layout(CQR_Document& report) {
  if (report.ChangeCount() == fLayoutStamp) return fTotalWidth;
  fLayoutStamp = report.ChangeCount();
  fTotalWidth = fTotalHeight = 0;
  const int32_t rows = RowCount();
  for (auto& column : fColumns)
    for (int32_t r = 0; r < rows; ++r) column->cells.At(r)->ComputeSize(report);
  for (int32_t r = 0; r < rows; ++r) {
    int32_t h = 0;
    // Cells of 14, 18 and 12 in one row all end up 18 high. Height() depends on this when it reads
    // a row's height from column 0 alone.
    for (auto& column : fColumns) h = std::max<int32_t>(h, column->cells.At(r)->Height());
    fTotalHeight += h;
    for (auto& column : fColumns) column->cells.At(r)->SetHeight(h);
  }
  for (auto& column : fColumns) {
    int32_t w = 0;
    for (int32_t r = 0; r < rows; ++r) w = std::max<int32_t>(w, column->cells.At(r)->Width());
    column->width = int16_t(w);
    for (int32_t r = 0; r < rows; ++r) column->cells.At(r)->SetWidth(w);
    fTotalWidth += w;
  }
  // The slack belongs to the total alone; WidthBefore for all columns gives the plain sum of their
  // widths.
  fTotalWidth += kWidthSlack;
  return fTotalWidth;
}

// Gives null for a column outside the grid; the row is passed on to the column's cell list as it
// is.
CQR_BLVCell* CQR_BLVColumnArray::Cell(int32_t column, int32_t row) const {
  return column >= 0 && column < ColumnCount() ? fColumns[size_t(column)]->cells.At(row) : nullptr;
}

int32_t CQR_BLVColumnArray::Width(int32_t column) const {
  return column >= 0 && column < ColumnCount() ? fColumns[size_t(column)]->width : 0;
}

int32_t CQR_BLVColumnArray::Height(int32_t row) const {
  const CQR_BLVCell* cell = Cell(0, row);
  return cell ? cell->Height() : 0;
}

// Changes the grid only, not the report, so the next Layout that measures replaces this width. The
// total must move by the difference before the old width is overwritten: 80 to 100 adds 20.
void CQR_BLVColumnArray::SetColumnWidth(int32_t column, int32_t width) {
  if (column < 0 || column >= ColumnCount()) return;
  CQR_BLVColumn& c = *fColumns[size_t(column)];
  fTotalWidth += width - c.width;
  c.width = int16_t(width);
  for (int32_t r = 0; r < c.cells.Count(); ++r) c.cells.At(r)->SetWidth(width);
}

// The left edge of column n, measured from the grid's own left. For n equal to the column count it
// is the right edge of the last column, but a larger n gives 0, so callers have to limit n first;
// HeightBefore limits it by itself.
int32_t CQR_BLVColumnArray::WidthBefore(int32_t n) const {
  if (n < 1 || n > ColumnCount()) return 0;
  int32_t x = 0;
  for (int32_t c = 0; c < n; ++c) x += Width(c);
  return x;
}

int32_t CQR_BLVColumnArray::HeightBefore(int32_t n) const {
  int32_t y = 0;
  for (int32_t r = 0; r < std::min(n, RowCount()); ++r) y += Height(r);
  return y;
}

// The position is relative to the grid's corner; the view's CellRect adds the field list and the
// ruler. The outputs are zeroed before the test, so they are 0 when the result is false.
bool CQR_BLVColumnArray::CellRect(int32_t column, int32_t row, int32_t* x, int32_t* y, int32_t* w,
                                  int32_t* h) const {
  *x = *y = *w = *h = 0;
  if (column < 0 || row < 0 || column >= ColumnCount() || row >= RowCount()) return false;
  *x = WidthBefore(column);
  *y = HeightBefore(row);
  *w = Width(column);
  *h = Height(row);
  return true;
}

void CQR_BLVColumnArray::ColumnExtent(int32_t column, int32_t* left, int32_t* right) const {
  *left = WidthBefore(column);
  *right = *left + Width(column);
}

// Takes a point relative to the grid's corner. Column and row are -1 where the point misses them,
// and 0 comes back for a point outside the columns. A column border wins over a row border where
// the two meet.
int32_t CQR_BLVColumnArray::HitTest(int32_t x, int32_t y, int32_t* column, int32_t* row) const {
  *column = *row = -1;
  int32_t left = 0;
  for (int32_t c = 0; c < ColumnCount(); ++c) {
    const int32_t right = left + Width(c);
    if (x >= left && x < right) {
      *column = c;
      // For a column from 180 to 280, x 180 to 182 hits its left border and 277 to 279 its right
      // one. The header column has no border to grab: its own right edge is left out, and so is
      // the left edge of column 1.
      int32_t flags = 0;
      if (c > 1 && x < left + kBorderSlack) flags = kQRHitLeftBorder;
      else if (c > 0 && x >= right - kBorderSlack) flags = kQRHitRightBorder;
      int32_t top = 0;
      for (int32_t r = 0; r < RowCount(); ++r) {
        const int32_t bottom = top + Height(r);
        if (y >= top && y < bottom) {
          *row = r;
          if (flags) return flags;
          // Rows follow the same scheme as columns: the edge between row 0 and row 1 is no border.
          if (r > 1 && y < top + kBorderSlack) return kQRHitTopBorder;
          if (r > 0 && y >= bottom - kBorderSlack) return kQRHitBottomBorder;
          return kQRHitInside;
        }
        top = bottom;
      }
      // Below the last row the column is known and the row stays -1; a column border is still
      // reported there.
      return flags;
    }
    left = right;
  }
  return 0;
}

// A positive result means insert before that grid column, a negative one means replace that
// column. For column 2 from 100 to 200, x 105 gives 2, x 150 gives -2 and x 195 gives 3. A column
// under 20 units wide has no middle zone and takes insertions only.
int32_t CQR_BLVColumnArray::DropIndex(int32_t x) const {
  int32_t left = 0;
  for (int32_t c = 0; c < ColumnCount(); ++c) {
    const int32_t w = Width(c), right = left + w;
    if (x >= left && x < right) {
      int32_t index = -c;
      if (x < left + kInsertSlack || x >= right - kInsertSlack) index = c + (x > left + w / 2 ? 1 : 0);
      // Over the header column the index can come out as 0, which DropField refuses, so it becomes
      // 1, an insertion before the first report column.
      return index == 0 ? 1 : index;
    }
    left = right;
  }
  // A point that no column contains inserts after the last column: 3 report columns make 4 grid
  // columns, and index 4 is position 3 in the report.
  return std::max(1, ColumnCount());
}

// Copies the selection into the cells' flags, which the font, operation and delete methods below
// read instead of the range. It also changes the caller's range: for whole lines or columns the
// far bound is set to the grid's present end.
void CQR_BLVColumnArray::ApplySelection(CQR_CellRange& range) {
  if (range.left == 0) range.right = ColumnCount() - 1;
  if (range.top == 0) range.bottom = RowCount() - 1;
  for (int32_t c = 0; c < ColumnCount(); ++c)
    for (int32_t r = 0; r < RowCount(); ++r) Cell(c, r)->SetSelected(range.Contains(c, r));
}

// The first selected cell with a format starts the result and each further one is combined into
// it. When there is none, font is left untouched and the result is false.
bool CQR_BLVColumnArray::CommonFont(CQR_Document& report, CQR_FontInfo* font) const {
  bool any = false;
  for (int32_t c = 1; c < ColumnCount(); ++c)
    for (int32_t r = 1; r < RowCount(); ++r) {
      CQR_BLVCell* cell = Cell(c, r);
      CQR_FontInfo f;
      if (!cell->Selected() || !cell->GetFormat(report, f)) continue;
      if (any) font->Combine(f);
      else *font = f;
      any = true;
    }
  return any;
}

// Each argument has a value that leaves its attribute alone: an empty name, size 0, an alignment
// below -999, a text colour outside 0 to 0xFFFFFF, and -2 for either background. Other background
// values below -1 are stored as -1. The result tells whether a cell changed.
bool CQR_BLVColumnArray::ApplyFont(CQR_Document& report, const std::string& fontName, int16_t size, uint8_t bits,
                                   uint8_t mask, int16_t justification, int32_t textColour, int32_t backColour,
                                   int32_t secondBackColour) {
  bool changed = false;
  for (int32_t c = 1; c < ColumnCount(); ++c)
    for (int32_t r = 1; r < RowCount(); ++r) {
      CQR_BLVCell* cell = Cell(c, r);
      CQR_FontInfo old;
      if (!cell->Selected() || !cell->GetFormat(report, old)) continue;
      CQR_FontInfo now = old;
      // The mask clears and the bits set: style 5 with bits 2 and mask 2 becomes 7, and with bits
      // 0 and mask 1 it becomes 4.
      if (bits || mask) now.style = uint8_t((now.style & ~mask) | bits);
      if (!fontName.empty()) now.SetFontName(QRCellText(fontName));
      if (size > 0) now.size = size;
      if (uint32_t(textColour) < 0x1000000u) now.textColor = textColour;
      if (justification >= -999) now.alignment = justification;
      if (backColour != -2) now.backColor = backColour < -1 ? -1 : backColour;
      if (secondBackColour != -2) now.alternateColor = secondBackColour < -1 ? -1 : secondBackColour;
      // A cell whose format would stay the same isn't written, so a command without effect returns
      // false and makes no SetFormat call.
      if (now.style == old.style && now.fontNumber == old.fontNumber && now.size == old.size &&
          now.textColor == old.textColor && now.alignment == old.alignment && now.backColor == old.backColor &&
          now.alternateColor == old.alternateColor)
        continue;
      cell->SetFormat(report, now);
      changed = true;
    }
  return changed;
}

// Bits in set win over bits in clear. For a cell with 5, clearing 4 leaves 1 and setting 2 gives
// 7.
bool CQR_BLVColumnArray::ApplyOperations(CQR_Document& report, uint8_t set, uint8_t clear) {
  bool changed = false;
  for (int32_t c = 1; c < ColumnCount(); ++c)
    for (int32_t r = 3; r < RowCount(); ++r) {
      // The cast holds because AddCell makes a break cell in every place from column 1 and row 3
      // on; a change to that layout must change these loops too.
      auto* cell = static_cast<CQR_BLVCellBreak*>(Cell(c, r));
      if (!cell->Selected()) continue;
      const uint8_t old = cell->Operations(report), now = uint8_t(set | (old & ~clear));
      if (now != old) cell->SetOperations(report, now), changed = true;
    }
  return changed;
}

// Starts with all six operation bits and keeps those that every selected break cell has. A cell
// with a text of its own counts as having none, since the text is shown in place of the
// operations. True means a break cell is selected, even when no bit is common.
bool CQR_BLVColumnArray::CommonOperations(CQR_Document& report, uint8_t* bits) const {
  *bits = 0x3F;
  bool any = false;
  for (int32_t c = 1; c < ColumnCount(); ++c)
    for (int32_t r = 3; r < RowCount(); ++r) {
      auto* cell = static_cast<CQR_BLVCellBreak*>(Cell(c, r));
      if (!cell->Selected()) continue;
      *bits &= cell->GetText(report).empty() ? cell->Operations(report) : uint8_t(0);
      any = true;
    }
  // Without a selected cell the starting mask is still whole and must not be handed out as a
  // result.
  if (!any) *bits = 0;
  return any;
}

// Goes from right to left so that a deletion doesn't shift the columns still to be deleted: with
// grid columns 2 and 4 selected, report column 3 goes first and then 1. The grid isn't rebuilt
// meanwhile, so its flags keep their meaning. Row 0 is selected only when whole columns are.
bool CQR_BLVColumnArray::DeleteSelectedColumns(CQR_Document& report) {
  bool deleted = false;
  for (int32_t c = ColumnCount() - 1; c >= 1; --c)
    if (Cell(c, 0)->Selected()) report.DeleteColumn(c - 1), deleted = true;
  return deleted;
}

// First and last are grid columns, counted from 1, and are limited to the columns the report has.
// Turning the automatic width off fixes the width GetWidth gives at that moment.
void CQR_BLVColumnArray::SetAutoWidth(CQR_Document& report, bool automatic, int32_t first, int32_t last) {
  // The report keeps a width of 0 as automatic: a set width stays at least 1.
  for (int32_t c = std::max(first, 1); c <= last && c <= report.ColumnCount(); ++c)
    report.SetWidth(c - 1, automatic ? int16_t(0) : int16_t(std::max<int32_t>(report.GetWidth(c - 1), 1)));
}

void CQR_BLVColumnArray::SetColumnFlag(CQR_Document& report, bool value, int32_t first, int32_t last) {
  for (int32_t c = std::max(first, 1); c <= last && c <= report.ColumnCount(); ++c)
    report.SetRepeatedValuesShown(c - 1, value);
}

// The surface.


int32_t CQR_BuilderListView::GridTop() {
  // The ruler's height depends on its font and needs a painter to measure; 16 stands in when there
  // is none.
  VPainter* p = GetQRMeasuringPainter();
  return p ? fRuler.RulerHeight(*p) : 16;
}

// Brings the grid up to date with the report before handing it out. Methods that use fGrid
// directly do so after a call of this one, and after a change to the report it must be called
// again before its counts are used.
CQR_BLVColumnArray& CQR_BuilderListView::Grid() {
  fGrid.Rebuild(Report(), &fSelection);
  return fGrid;
}

// The names are in field order, so entry f is field f + 1. Without a descriptor for the main table
// the list is empty.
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

std::string CQR_BuilderListView::CellText(int32_t column, int32_t row) {
  CQR_Document& r = Report();
  // The Grid() call in this test also updates fGrid for the cell lookup at the end.
  if (column < 1 || column - 1 >= r.ColumnCount() || row < 0 || row >= Grid().RowCount()) return std::string();
  // The reference row is typed as the column's formula.
  if (row == 0) return QRReferenceName(r, column - 1);
  return fGrid.Cell(column, row)->GetText(r);
}

bool CQR_BuilderListView::SetCellText(int32_t column, int32_t row, const std::string& text) {
  CQR_Document& r = Report();
  const int32_t i = column - 1;
  if (column < 1 || i >= r.ColumnCount() || row < 0 || row >= Grid().RowCount()) return false;
  if (row == 0) {
    if (text.empty()) return false;
    // The title is read before the reference is replaced and written back afterwards, so typing a
    // new formula in row 0 keeps the column's title. A refused formula returns before the title is
    // touched.
    const std::string title = CellText(column, 1);
    if (!r.SetReferenceFromText(i, MacText(text.substr(0, size_t(kQRMostText))), 0)) return false;
    r.SetTitle(i, MacText(title));
    return true;
  }
  return fGrid.Cell(column, row)->SetText(r, text);
}

std::string CQR_BuilderListView::SelectedText() {
  // Only a selection with equal bounds can have a text. A freshly clicked line has left and right
  // both 0 and passes here, but CellText then returns an empty string for column 0.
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

// Gives the cell's box in surface coordinates. The outputs are left as they were when the result
// is false, unlike those of the grid's method.
bool CQR_BuilderListView::CellRect(int32_t column, int32_t row, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
  CQR_BLVColumnArray& grid = Grid();
  if (column < 0 || row < 0 || column >= grid.ColumnCount() || row >= grid.RowCount()) return false;
  *x = kGridLeft + grid.WidthBefore(column);
  *y = GridTop() + grid.HeightBefore(row);
  *w = grid.Width(column);
  *h = grid.Height(row);
  return true;
}

// A place without a cell or without a format, such as a header, gets the small header font.
void CQR_BuilderListView::CellFont(int32_t column, int32_t row, CQR_FontInfo* font) {
  CQR_BLVCell* cell = Grid().Cell(column, row);
  if (!cell || !cell->GetFormat(Report(), *font)) *font = QRSmallFont();
}

// Selects the cell, line or column under the point and tells whether the selection's bounds
// changed. A click on the corner cell or outside the grid clears the selection.
bool CQR_BuilderListView::Click(int32_t x, int32_t y) {
  CQR_BLVColumnArray& grid = Grid();
  int32_t column = -1, row = -1;
  const int32_t flags = grid.HitTest(x - kGridLeft, y - GridTop(), &column, &row);
  const CQR_CellRange before = fSelection;
  // A press on a row's border selects like one inside the cell. A press on a column's border
  // leaves the selection alone, as that is where a width drag starts.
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

// Returns 0 where a field can't be dropped. Drops are accepted up to 200 units past the grid, and
// a low grid counts as 60 high: with a height of 50, y may go up to 259.
int32_t CQR_BuilderListView::DropIndexAt(int32_t x, int32_t y) {
  CQR_BLVColumnArray& grid = Grid();
  if (x < kGridLeft || y < 0) return 0;
  if (x - kGridLeft >= grid.TotalWidth() + 200 || y >= std::max(grid.TotalHeight(), 60) + 200) return 0;
  return grid.DropIndex(x - kGridLeft);
}

// Uses DropIndex's result: a negative index puts the field into an existing column, a positive one
// inserts a new column, and 0 is refused.
bool CQR_BuilderListView::DropField(int16_t field, int32_t index) {
  CQR_Document& r = Report();
  const std::vector<std::string> names = FieldNames();
  if (index == 0 || field < 1 || field > int16_t(names.size())) return false;
  int32_t column = 0;
  if (index < 0) {
    // Index -2 is grid column 2 and so report column 1. The column also takes the new field's
    // short name as its title.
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
    // Index 3 inserts at report position 2. The field is passed on as formula text, the table name
    // in brackets followed by the field name, and the selection isn't set on this path.
    const int32_t position = std::min(index - 1, r.ColumnCount());
    return fArea->InsertColumn(position, MacText("[" + PString(table) + "]" + names[size_t(field - 1)]));
  }
  CQR_BLVColumnArray& grid = Grid();
  fSelection.Set(column, 0, column, grid.RowCount() - 1);
  return true;
}

// Gives grid columns counted from 1, with whole lines standing for all columns. A report without
// columns gives 1 and 0, an empty span, so loops over it do nothing; callers check for an empty
// selection themselves.
void CQR_BuilderListView::SelectedColumns(int32_t* first, int32_t* last) {
  *first = std::max(1, fSelection.left);
  *last = fSelection.left == 0 ? Report().ColumnCount() : std::min(fSelection.right, Report().ColumnCount());
}

bool CQR_BuilderListView::CommonOperations(uint8_t* bits) {
  // The grid's methods read the flags in the cells, so the selection has to be passed to them
  // before each question or change. The methods below do the same.
  Grid().ApplySelection(fSelection);
  return fGrid.CommonOperations(Report(), bits);
}

bool CQR_BuilderListView::CommonStyle(uint8_t* style) {
  Grid().ApplySelection(fSelection);
  CQR_FontInfo font;
  const bool any = fGrid.CommonFont(Report(), &font);
  *style = any ? font.style : uint8_t(0);
  return any;
}

bool CQR_BuilderListView::CommonFont(CQR_FontInfo* font) {
  Grid().ApplySelection(fSelection);
  return fGrid.CommonFont(Report(), font);
}

bool CQR_BuilderListView::ApplyStyle(uint8_t bits, uint8_t mask, int16_t justification) {
  Grid().ApplySelection(fSelection);
  // The size of 0, the empty name and the colours -1, -2 and -2 are the values that leave those
  // attributes unchanged.
  return fGrid.ApplyFont(Report(), std::string(), 0, bits, mask, justification, -1, -2, -2);
}

bool CQR_BuilderListView::ApplyFont(const std::string& fontName, int16_t size, int32_t textColour,
                                    int32_t backColour, int32_t secondBackColour) {
  Grid().ApplySelection(fSelection);
  return fGrid.ApplyFont(Report(), fontName, size, 0, 0, -1000, textColour, backColour, secondBackColour);
}

// Inner horizontal lines make sense only for more than one line: whole columns, or a selection at
// least two rows high.
void CQR_BuilderListView::GetInnerBorderChoices(bool* vertical, bool* horizontal) {
  *vertical = false;
  *horizontal = !fSelection.IsEmpty() && (fSelection.top == 0 || fSelection.bottom > fSelection.top);
}

// Collects the report's own border records for the selected cells, lets the dialog edit one merged
// border and applies the result to each of them. Row 0 is left out, because the reference line is
// not part of the report's lines.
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
  // The dialog opens on the first cell's borders, with the lines in which another selected cell
  // differs marked.
  CQR_CellBorders merged = *cells.front();
  for (CQR_CellBorders* b : cells) merged.MarkDifferences(*b);
  bool vertical = false, horizontal = false;
  GetInnerBorderChoices(&vertical, &horizontal);
  CQRCellBorderDialog dialog(merged, vertical, horizontal);
  if (!dialog.Open(0, 1)) return false;
  CQR_CellBorders result = dialog.Result();
  result[CQR_CellBorders::kInnerVertical].kind = kQRMixedLine;  // a list keeps no inner vertical line
  for (CQR_CellBorders* b : cells) result.ApplyTo(*b);
  // The borders were changed through pointers and not through a setter, so the report has to be
  // told here.
  r.Changed();
  return true;
}

// The sort order holds column numbers from 1, negative for descending. The column's old entry is
// removed and the new one goes last: 1, -3, 2 with column 3 chosen ascending becomes 1, 2, 3.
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

// DoCommand begins with this test, so its cases rely on the conditions here, for instance that a
// column to be moved has a neighbour on that side. A command not listed is enabled.
bool CQR_BuilderListView::IsCommandEnabled(int32_t command) {
  const bool selection = !fSelection.IsEmpty() && Report().ColumnCount() > 0;
  const bool oneColumn = fSelection.left >= 1 && fSelection.left == fSelection.right;
  uint8_t bits = 0;
  switch (command) {
    case 500: case 501: case 502: case 503: case 504: case 505: case 511: case 512: return selection;
    case 506: case 507: case 508: case 509: case 510: case 513: return CommonOperations(&bits);
    case 2601: return oneColumn || (fSelection.top == 0 && fSelection.left >= 1);
    case 2609: return selection;
    case kQRFontCommand: case kQRSizeCommand: case kQRTextColourCommand: case kQRBackColourCommand:
    case kQRSecondBackColourCommand: return selection;
    case 2600: return fSelection.left > 0 || (fSelection.left == 0 && fSelection.top >= 0);
    case 2603: return oneColumn && fSelection.left <= Report().ColumnCount();
    case 2604: return selection && fSelection.right > 0;
    case 2606: return selection;
    // Lines can be hidden from row 1 on; the reference row is no line of the report.
    case 2607: return Report().ColumnCount() > 0 && fSelection.left == 0 && fSelection.top >= 1;
    case 3006: return selection && fSelection.right > 0;
    case 2605: return selection && fSelection.top == 0 && fSelection.left >= 1;
    // Limited to the break lines before the last row: with 6 rows, rows 3 and 4 qualify and row 5
    // doesn't.
    case 2610: return fSelection.left == 0 && fSelection.top >= 3 && fSelection.bottom < Grid().RowCount() - 1;
    case 2602: return Report().ColumnCount() > 0 && !fSelection.IsEmpty() && (fSelection.top == 0 || fSelection.left == 0);
    case 3002: return oneColumn && fSelection.left > 1;
    case 3003: return oneColumn && fSelection.right < Report().ColumnCount();
    case 2007: case 2008: return Report().ColumnCount() > 0;
    default: return true;
  }
}

// A check on a column or line property means that everything selected has it; a mixed selection
// shows none.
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
    case 2602: case 2605: case 2604: {
      // Whole selected lines are judged by their own hidden state, matching the way DoCommand
      // passes 2602 on to 2607.
      if (command == 2602 && fSelection.left == 0) return IsCommandChecked(2607);
      if (!columns || fSelection.top != 0) return false;
      bool all = true;
      for (int32_t c = first; c <= last; ++c)
        all = all && (command == 2602   ? Report().GetHidden(c - 1)
                      : command == 2605 ? Report().IsAutomaticWidth(c - 1)
                                        : Report().GetRepeatedValuesShown(c - 1));
      return all;
    }
    case 2607: {
      const int32_t rows = Grid().RowCount();
      if (fSelection.IsEmpty() || fSelection.left != 0 || fSelection.top < 1) return false;
      bool all = true;
      for (int32_t row = fSelection.top; row <= fSelection.bottom && row < rows; ++row)
        all = all && Report().GetRowHidden(ToLineKind(row, rows));
      return all;
    }
    case 503: case 504: case 505: case 512: case 511: {
      CQR_FontInfo font;
      if (!CommonFont(&font)) return false;
      if (command == 511) return (font.style & 7) == 0;
      const int16_t wanted = command == 503 ? kQRAlignLeft : command == 504 ? kQRAlignCentre
                             : command == 505 ? kQRAlignRight : kQRAlignByType;
      return font.alignment == wanted;
    }
    default: return false;
  }
}

bool CQR_BuilderListView::SetAutoWidth(bool automatic) {
  int32_t first = 0, last = 0;
  SelectedColumns(&first, &last);
  if (fSelection.IsEmpty() || first > last) return false;
  Grid().SetAutoWidth(Report(), automatic, first, last);
  return true;
}

// The editor opens on the column's present reference name. OK is set to 1 or 0 by the outcome, but
// a column outside the report returns before OK is touched.
bool CQR_BuilderListView::EditReferenceFormula(int32_t index) {
  CQR_Document& r = Report();
  if (index < 0 || index >= r.ColumnCount()) return false;
  std::string text = QRReferenceName(r, index);
  const bool accepted = EditQRFormula(r.MainTable(), &text) && r.SetReferenceFromText(index, MacText(text), 0);
  SetOK(accepted);
  return accepted;
}

bool CQR_BuilderListView::InsertColumnFromFormula(int32_t position) {
  CQR_Document& r = Report();
  std::string text;
  // The chain stops at the first failure, so a cancelled edit or an empty formula never reaches
  // the report.
  const bool accepted = EditQRFormula(r.MainTable(), &text) && !text.empty() &&
                        r.InsertColumn(std::clamp(position, 0, r.ColumnCount()), MacText(text));
  SetOK(accepted);
  // The position is a report index, so the new column stands one further right on the grid:
  // position 2 becomes grid column 3. The row count is taken after the insertion, from the updated
  // grid.
  if (accepted) fSelection.Set(position + 1, 0, position + 1, Grid().RowCount() - 1);
  return accepted;
}

// Tries the command in turn as an operation, a style, a font size and finally one of the cases
// below. The result is false when it is disabled or unknown, was cancelled, or had nothing to
// change.
bool CQR_BuilderListView::DoCommand(int32_t command) {
  CQR_Document& r = Report();
  if (!IsCommandEnabled(command)) return false;
  if (const uint8_t bit = QROperationOfCommand(command)) {
    uint8_t common = 0;
    CommonOperations(&common);
    // Takes the operation away when every selected break cell has it and otherwise gives it to all
    // of them. CommonOperations has just updated the grid and its flags, so fGrid can be used
    // directly.
    return (common & bit) ? fGrid.ApplyOperations(r, 0, bit) : fGrid.ApplyOperations(r, bit, 0);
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
  // The size is the command's distance from the first size command, so a size of 12 is command
  // 2312.
  if (command > kQRFirstSizeCommand && command <= kQRLastSizeCommand)
    return ApplyFont(std::string(), int16_t(command - kQRFirstSizeCommand), -1, -2, -2);
  switch (command) {
    case 2601: {
      Grid().ApplySelection(fSelection);
      const bool deleted = fGrid.DeleteSelectedColumns(r);
      fSelection.Clear();
      return deleted;
    }
    case 2602: {
      // Whole lines selected hide the lines, not the columns.
      if (fSelection.left == 0) return DoCommand(2607);
      int32_t first = 0, last = 0;
      SelectedColumns(&first, &last);
      // The state of all columns is settled before the first one is changed. A mixed selection is
      // hidden as a whole, and choosing the command again shows it.
      bool all = true;
      for (int32_t c = first; c <= last; ++c) all = all && r.GetHidden(c - 1);
      for (int32_t c = first; c <= last; ++c) r.SetHidden(c - 1, !all);
      return true;
    }
    case 3002: case 3003: {
      const int32_t c = fSelection.left;
      r.MoveColumn(c - 1, command == 3003);
      // The selection follows the moved column to its new place.
      const int32_t moved = command == 3003 ? c + 1 : c - 1;
      fSelection.Set(moved, 0, moved, Grid().RowCount() - 1);
      return true;
    }
    case 2607: {
      const int32_t rows = Grid().RowCount();
      bool all = true;
      for (int32_t row = std::max(fSelection.top, 1); row <= fSelection.bottom && row < rows; ++row)
        all = all && r.GetRowHidden(ToLineKind(row, rows));
      for (int32_t row = std::max(fSelection.top, 1); row <= fSelection.bottom && row < rows; ++row)
        r.SetRowHidden(ToLineKind(row, rows), !all);
      return true;
    }
    case 2604: {
      int32_t first = 0, last = 0;
      SelectedColumns(&first, &last);
      Grid().SetColumnFlag(r, !IsCommandChecked(2604), first, last);
      return true;
    }
    case 2606: {
      const VText format = MacText(fArea->CommandText(kQRDisplayFormatCommand).substr(0, size_t(kQRMostText)));
      int32_t first = 0, last = 0;
      SelectedColumns(&first, &last);
      bool changed = false;
      // SetFormat stands before the || so that it runs for each column; the other way round, the
      // first success would skip the rest.
      for (int32_t c = first; c <= last; ++c) changed = r.SetFormat(c - 1, format) || changed;
      return changed;
    }
    case kQRFontCommand: {
      const std::string name = fArea->CommandText(kQRFontCommand);
      return !name.empty() && ApplyFont(name, 0, -1, -2, -2);
    }
    case kQRSizeCommand: {
      // A typed size: 2300 + the size, the last size command for 100 and more.
      const int32_t n = std::atoi(fArea->CommandText(kQRSizeCommand).c_str());
      if (n < 1) return false;
      return DoCommand(n >= 100 ? kQRLastSizeCommand : kQRFirstSizeCommand + n);
    }
    // Masked to 24 bits, the state falls in the range ApplyFont accepts as a text colour. The
    // background states go unmasked, because negative values have a meaning of their own there.
    case kQRTextColourCommand: return ApplyFont(std::string(), 0, fArea->CommandState(command) & 0xFFFFFF, -2, -2);
    case kQRBackColourCommand: return ApplyFont(std::string(), 0, -1, fArea->CommandState(command), -2);
    case kQRSecondBackColourCommand: return ApplyFont(std::string(), 0, -1, -2, fArea->CommandState(command));
    // The selection counts grid columns, the report's index is one less.
    case 2603: return EditReferenceFormula(fSelection.left - 1);
    case 2600: case 2608: {
      // Before the selected column (the first for whole lines), or after the last one.
      const int32_t position = command == 2608 ? r.ColumnCount() : std::max(fSelection.left, 1) - 1;
      return InsertColumnFromFormula(position);
    }
    // Writes the present state back where 2605 turns it over: columns that are all automatic stay
    // so, and otherwise each selected column's present width is stored as a set one.
    case 3006: return SetAutoWidth(IsCommandChecked(2605));
    case 2609: return EditCellBorders();
    // The state is the command's check: choosing it turns it over.
    case 2605: return SetAutoWidth(!IsCommandChecked(2605));
    case 2610: {
      // The selected subtotal line's break level.
      const int32_t level = fSelection.top - 3;
      // With several lines selected, the first one's level is the one edited.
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

// Fills the background of the whole surface, not just of the list, so it has to run before the
// ruler and the grid are drawn.
void CQR_BuilderListView::DrawFieldList(VPainter& painter, int32_t width, int32_t height) {
  CQR_Document& r = Report();
  painter.SetFillPattern(kSolidFill);
  painter.SetLinePattern(kSolidFill);
  painter.SetFillRGB(RGB(238, 238, 238));
  painter.PaintRectCoords(0, 0, width, height);
  // The field list.
  QRSmallFont().ApplyTo(painter);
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
    // A line that would cross the surface's bottom isn't drawn, nor are those after it. GetExtent
    // asks for enough height to hold the full list.
    if (y + kFieldLineHeight > height) break;
    DrawQRTextInBox(painter, MacText(names[f]), 0, 0, 10, y + 1, kFieldListWidth - 14, kFieldLineHeight - 1);
    if (fPressedField == int16_t(f + 1)) painter.InvertRectCoords(1, y, kFieldListWidth - 2, kFieldLineHeight);
  }
}

// A margin beyond the grid's last column and line leaves room to drop a field there.
constexpr int32_t kQRExtentMargin = 40;

// The height suits whichever is taller, the grid with its margin or the field list.
void CQR_BuilderListView::GetExtent(int32_t* width, int32_t* height) {
  CQR_BLVColumnArray& grid = Grid();
  const int32_t fields = kFieldListTop + int32_t(FieldNames().size()) * kFieldLineHeight + 4;
  *width = kGridLeft + grid.TotalWidth() + kQRExtentMargin;
  *height = std::max(GridTop() + grid.TotalHeight() + kQRExtentMargin, fields);
}

// Draws from back to front: background and field list, ruler, cells, grid lines, page edge and
// drop mark. The lines come after the cells because the cells would paint over them.
void CQR_BuilderListView::DrawSurface(VPainter& painter, int32_t width, int32_t height) {
  CQR_Document& r = Report();
  CQR_BLVColumnArray& grid = Grid();
  DrawFieldList(painter, width, height);
  // The ruler, its scale starting at the header column's right edge, then the grid below it.
  const int32_t top = GridTop();
  fRuler.DrawRuler(painter, kGridLeft, 0, std::max(width - kGridLeft, 0), top, kGridLeft + grid.Width(0),
                   r.GetHeightUnit());
  // Cells show their own selected flag, so the flags must be current before the first one is
  // drawn.
  grid.ApplySelection(fSelection);
  const int32_t left = kGridLeft;
  int32_t x = left;
  for (int32_t c = 0; c < grid.ColumnCount(); ++c) {
    int32_t y = top;
    for (int32_t row = 0; row < grid.RowCount(); ++row) {
      // The cell being edited is skipped, but its height still counts, so the cells below keep
      // their place.
      if (c != fEditedColumn || row != fEditedRow) grid.Cell(c, row)->Draw(r, painter, x, y);
      y += grid.Height(row);
    }
    x += grid.Width(c);
  }
  painter.SetLinePattern(kSolidFill);
  painter.SetLineColor(kGridLineColour);
  painter.SetLineSize(1);
  x = left;
  for (int32_t c = 0; c < grid.ColumnCount(); ++c) {
    x += grid.Width(c);
    // Column lines run to the surface's bottom and the row lines below to its right edge, past the
    // last cell. Row lines start at the header column's right edge.
    painter.DrawLineCoords(x, top, x, height);
  }
  int32_t y = top;
  for (int32_t row = 0; row < grid.RowCount(); ++row) {
    y += grid.Height(row);
    painter.DrawLineCoords(left + grid.Width(0), y, width, y);
  }
  // Where the page ends, for an output that knows its page.
  if (const CQR_Output* output = r.Output(); output && output->GetPageWidth() != 0) {
    // The page width counts from the header column's right edge, the same origin as the ruler's
    // scale.
    const int32_t at = left + grid.Width(0) + output->GetPageWidth();
    painter.SetLineColor(kPageLineColour);
    painter.SetLineSize(2);
    painter.DrawLineCoords(at, 0, at, 32000);
    painter.SetLineColor(kMarkColour);
    painter.SetLineSize(1);
  }
  // The drop mark: a thick line between columns, or the column outlined.
  if (fDropMark != 0) {
    painter.SetLineRGB(RGB(0, 0, 255));
    painter.SetLineSize(3);
    if (fDropMark > 0) {
      // WidthBefore gives 0 beyond the column count, so the mark is limited to it; otherwise a
      // drop past the end would be marked at the left.
      const int32_t at = left + grid.WidthBefore(std::min(fDropMark, grid.ColumnCount())) - 1;
      painter.DrawLineCoords(at, top, at, top + grid.TotalHeight());
    } else {
      const int32_t at = left + grid.WidthBefore(-fDropMark);
      painter.FrameRectCoords(at, top, grid.Width(-fDropMark), grid.TotalHeight());
    }
    painter.SetLineSize(1);
  }
}

// Stores a width given in grid units, 14 less and kept within 1 to 2000. The dragger's least width
// of 10 would give -4 and is stored as 1. The header column is refused.
void CQR_BuilderListView::SetColumnWidth(int32_t column, int32_t width) {
  if (column < 1 || column > Report().ColumnCount()) return;
  // The report keeps a width of 0 as automatic: a set width stays at least 1.
  Report().SetWidth(column - 1, int16_t(std::clamp<int32_t>(width - kReferenceExtra, 1, 2000)));
}

// The dragger serves both editors: whichever constructor ran sets one of the two view pointers,
// and the methods choose by whether fXView is set.
CQR_ColResizeDragger::CQR_ColResizeDragger(CQR_BuilderListView* view, int32_t x, int32_t y)
    : fView(view), fStartX(x), fStartY(y) {}

CQR_ColResizeDragger::CQR_ColResizeDragger(CQR_BuilderXView* view, int32_t x, int32_t y)
    : fXView(view), fStartX(x), fStartY(y) {}

// Finds the column whose border lies under the start point and remembers its width. False means
// the point isn't on a usable border and no drag begins.
bool CQR_ColResizeDragger::Start() {
  if (fXView) {
    int32_t index = -1;
    const int32_t flags = fXView->HitTest(fStartX - fXView->GridLeft(), fStartY - fXView->GridTop(), &index);
    // The cross table numbers its nine cells row by row, three to a row, so index 5 is column 2.
    // An index of -1 gives -1 here and is refused below.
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
  // A left border is the right edge of the column before it, so pressing the left border of column
  // 3 resizes column 2.
  if (flags == kQRHitLeftBorder) --column;
  else if (flags != kQRHitRightBorder) return false;
  if (column < 1) return false;
  fColumn = column;
  fStartWidth = fAppliedWidth = fView->GetColumnWidth(column);
  return true;
}

// Applies the width at once to the view and so to its report; the result tells whether the width
// changed since the last call.
bool CQR_ColResizeDragger::MoveTo(int32_t x, int32_t y) {
  // The first column that can be resized is 0 in the cross table and 1 in the list, where 0 is the
  // header.
  if (fColumn < (fXView ? 0 : 1)) return false;
  const int32_t dy = y - fStartY;
  // The width is counted from the start point, not from the last move, so steps don't add up
  // errors: 80 wide and 30 to the right gives 110. Moving more than 19 units up or down brings the
  // starting width back. The least width is 10.
  const int32_t width = std::max<int32_t>(dy < -19 || dy > 19 ? fStartWidth : fStartWidth + x - fStartX, 10);
  if (width == fAppliedWidth) return false;
  fAppliedWidth = width;
  if (fXView) fXView->SetColumnWidth(fColumn, width);
  else fView->SetColumnWidth(fColumn, width);
  return true;
}
