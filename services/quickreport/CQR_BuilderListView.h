// CQR_BuilderListView: the editing surface of a list report: the report drawn as a grid (a header
// column of line labels, then one column per report column; a reference row, the titles, the detail
// line, one row per break level, the grand total last) beside the table's field list, from which
// fields are dragged into the grid. It holds no report data of its own: every cell reads and writes
// the area's report. Coordinates are the surface's own (its top left is 0, 0).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/quickreport/CQR_BLVCell.h"
#include "services/quickreport/CQR_BuilderView.h"
#include "services/quickreport/CRulerView.h"

class CQR_BuilderPlugin;
class CQR_Document;
class CQR_FontInfo;
class VString;
class VText;

// A cell's text as the grid keeps it (the Mac character set), and back.
VText QRCellText(const std::string& text);
std::string QRCellString(const VString& text);
// The formula editor on a formula's text (Macintosh characters) of the table; true when accepted,
// the text then the edited one. Without an editor it declines.
bool EditQRFormula(int16_t table, std::string* text);
class VPainter;

// A selection of grid cells. A left of 0 means whole rows, a top of 0 whole columns; all -1 is none.
struct CQR_CellRange {
  int32_t left = -1, right = -1, top = -1, bottom = -1;

  void Set(int32_t l, int32_t t, int32_t r, int32_t b) { left = l, top = t, right = r, bottom = b; }
  void SetCell(int32_t column, int32_t row) { Set(column, row, column, row); }
  void Clear() { Set(-1, -1, -1, -1); }
  bool IsEmpty() const { return left < 0 || top < 0; }
  bool IsOneCell(int32_t column, int32_t row) const {
    return left == column && right == column && top == row && bottom == row;
  }
  bool Contains(int32_t column, int32_t row) const;
};

// The operation bit of commands 506 to 510 and 513 (0 for any other), and the bits set in a byte.
uint8_t QROperationOfCommand(int32_t command);
int32_t QRBitCount(uint8_t bits);
// A style or alignment command (500 to 505, 511, 512) run through a view's common style bits of the
// selection and its setter (bits, mask, justification or -1000 to keep it): 1 done, 0 refused, -1
// when the command is none of them.
int32_t RunQRStyleCommand(int32_t command, const std::function<uint8_t()>& commonStyle,
                          const std::function<bool(uint8_t, uint8_t, int16_t)>& applyStyle);

// Row kinds of the model for a grid row: 0 the reference row, -1 titles, -2 detail, -3 the grand
// total, else the break number from 1.
int32_t ToLineKind(int32_t row, int32_t rowCount);

// Hit-test flags.
enum : int32_t {
  kQRHitInside = 1,
  kQRHitLeftBorder = 2,
  kQRHitRightBorder = 4,
  kQRHitTopBorder = 8,
  kQRHitBottomBorder = 16,
};

// A column of the grid: its cells in row order, owned, and its width.
class CQR_BLVCellArray {
 public:
  int32_t Count() const { return int32_t(fCells.size()); }
  CQR_BLVCell* At(int32_t i) const { return i >= 0 && i < Count() ? fCells[size_t(i)].get() : nullptr; }
  void Add(std::unique_ptr<CQR_BLVCell> cell) { fCells.push_back(std::move(cell)); }

 private:
  std::vector<std::unique_ptr<CQR_BLVCell>> fCells;
};

struct CQR_BLVColumn {
  CQR_BLVCellArray cells;
  int16_t width = 0;
};

// The list report as a grid of cells: column 0 the line headers, column c the report's column c - 1;
// row 0 the references, 1 the titles, 2 the detail line, then one row per break level, the grand
// total last. It is made again when the report's structure changes and measured again when anything
// in it does; the cells read and write the report.
class CQR_BLVColumnArray {
 public:
  // Made again when the report's structure changed since the last time (a selection reaching past
  // the new grid is cleared), then laid out; the total width.
  int32_t Rebuild(CQR_Document& report, CQR_CellRange* selection);
  // The cell of the next row of a column: a header in column 0, else by the rows it has.
  static void AddCell(CQR_BLVColumn& column, int32_t columnIndex);
  // Every cell measured, rows and columns given their greatest cell; the total width.
  int32_t Layout(CQR_Document& report);

  int32_t ColumnCount() const { return int32_t(fColumns.size()); }
  int32_t RowCount() const { return fColumns.empty() ? 0 : fColumns.front()->cells.Count(); }
  int32_t TotalWidth() const { return fTotalWidth; }
  int32_t TotalHeight() const { return fTotalHeight; }
  CQR_BLVCell* Cell(int32_t column, int32_t row) const;
  int32_t Width(int32_t column) const;
  int32_t Height(int32_t row) const;
  int32_t WidthBefore(int32_t n) const;
  int32_t HeightBefore(int32_t n) const;
  // The grid column and its cells get the width.
  void SetColumnWidth(int32_t column, int32_t width);
  // The cell's rectangle in the grid (empty outside it), and a column's left and right edges.
  bool CellRect(int32_t column, int32_t row, int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
  void ColumnExtent(int32_t column, int32_t* left, int32_t* right) const;
  // Flags of the point, with the column and row under it (-1 outside).
  int32_t HitTest(int32_t x, int32_t y, int32_t* column, int32_t* row) const;
  // A negative -c: a drop onto column c; a positive c: an insertion before column c (never 0).
  int32_t DropIndex(int32_t x) const;

  // Whole rows and columns spelt out in the range, and each cell marked selected or not.
  void ApplySelection(CQR_CellRange& range);
  // What the selected cells' fonts have in common (differences marked mixed); false when no line
  // cell is selected.
  bool CommonFont(CQR_Document& report, CQR_FontInfo* font) const;
  // Only what is asked changes on the selected line cells: the style bits under the mask (when bits
  // or mask is given), the font (a name), the size (above 0), the text colour (below 0x1000000),
  // the justification (not below -999), the two backgrounds (not -2). True when a cell changed.
  bool ApplyFont(CQR_Document& report, const std::string& fontName, int16_t size, uint8_t bits, uint8_t mask,
                 int16_t justification, int32_t textColour, int32_t backColour, int32_t secondBackColour);
  bool ApplyOperations(CQR_Document& report, uint8_t set, uint8_t clear);
  // The operations all selected break cells have (one with a text has none); false when none is.
  bool CommonOperations(CQR_Document& report, uint8_t* bits) const;
  // The report loses every column whose reference cell is selected.
  bool DeleteSelectedColumns(CQR_Document& report);
  void SetAutoWidth(CQR_Document& report, bool automatic, int32_t first, int32_t last);
  void SetColumnFlag(CQR_Document& report, bool value, int32_t first, int32_t last);

 private:
  std::vector<std::unique_ptr<CQR_BLVColumn>> fColumns;
  // The first comparison fails whatever the report's count.
  uint32_t fStructureStamp = 0xAA55AA55u;
  int32_t fLayoutStamp = 0;
  int32_t fTotalHeight = 0;
  int32_t fTotalWidth = 0;
};

class CQR_BuilderListView : public CQR_BuilderView {
 public:
  CQR_BuilderListView(VFrame* owner, CQR_BuilderPlugin* area) : CQR_BuilderView(owner, area) {}

  CQR_BLVColumnArray& Grid();
  CQR_CellRange& Selection() { return fSelection; }

  // The surface's parts: the field list on the left, the grid beside it.
  static constexpr int32_t kFieldListWidth = 150;
  static constexpr int32_t kGridLeft = kFieldListWidth + 6;
  static constexpr int32_t kFieldLineHeight = 16;
  static constexpr int32_t kFieldListTop = 20;

  void DrawSurface(VPainter& painter, int32_t width, int32_t height) override;
  void GetExtent(int32_t* width, int32_t* height) override;
  bool IsListView() const override { return true; }
  // The surface's background and the table's fields, which both surfaces show.
  void DrawFieldList(VPainter& painter, int32_t width, int32_t height);
  // The grid lies below the ruler: its top in the surface's coordinates.
  int32_t GridTop();
  // A primary click selects a cell, a column (its reference cell) or a line (its header cell); true
  // when something changed.
  bool Click(int32_t x, int32_t y) override;
  // The field of the field list at the point (from 1), 0 when none.
  int16_t FieldAt(int32_t x, int32_t y) const;
  // The table's fields, as the list shows them.
  std::vector<std::string> FieldNames() const;
  // A field dropped at the point of the grid: inserted as a new column, or given to the column it
  // was dropped onto; the column is then selected. False when the point is outside the grid.
  // The field at a drop index (DropIndexAt's): inserted before a column, or put on one.
  bool DropField(int16_t field, int32_t index) override;
  // The drop index at a point of the surface, 0 outside the grid.
  int32_t DropIndexAt(int32_t x, int32_t y) override;
  int16_t& PressedField() { return fPressedField; }

  // The text of a cell as the user edits it: the reference's formula, the title, the display format,
  // the break text; and the cell given a new one. False when the cell takes no text (or the formula
  // does not parse).
  std::string CellText(int32_t column, int32_t row);
  bool SetCellText(int32_t column, int32_t row, const std::string& text);
  // The selected cell's text, empty when the selection is not one cell.
  std::string SelectedText();
  bool SetSelectedText(const std::string& text);
  // Whether a cell is typed over in place: a title, a display format of a plain value, a break text.
  bool CanEditInPlace(int32_t column, int32_t row);
  // The rectangle of a grid cell in the surface's coordinates; false outside the grid.
  bool CellRect(int32_t column, int32_t row, int32_t* x, int32_t* y, int32_t* w, int32_t* h);
  // The font the grid draws a cell's text in.
  void CellFont(int32_t column, int32_t row, CQR_FontInfo* font);
  // The cell under the in-place editor, which the grid leaves for it to draw (-1, -1: none).
  void SetEditedCell(int32_t column, int32_t row) { fEditedColumn = column, fEditedRow = row; }
  int32_t EditedColumn() const { return fEditedColumn; }
  int32_t EditedRow() const { return fEditedRow; }

  // A grid column's shown width, and a shown width given to its report column (which shows it less
  // the reference cell's extra).
  int32_t GetColumnWidth(int32_t column) override { return Grid().Width(column); }
  void SetColumnWidth(int32_t column, int32_t width) override;

  // The editor's commands that act on the selection; false when not handled.
  bool DoCommand(int32_t command) override;
  bool IsCommandEnabled(int32_t command) override;
  // Whether a toggling command shows checked for the selection.
  bool IsCommandChecked(int32_t command) override;
  // The sort order gets the selected column (descending when asked), or loses every entry.
  bool SortOnSelectedColumn(bool descending);
  bool ClearSort();
  // Whether the selection spans several columns (never, in a list: its inner vertical line is not
  // kept) and several lines.
  void GetInnerBorderChoices(bool* vertical, bool* horizontal) override;
  // The border dialog on the merged lines of the selected cells; accepted, every line it set is
  // given to each cell. True when accepted.
  bool EditCellBorders();
  // The operations common to the selected break cells, and whether one is selected.
  bool CommonOperations(uint8_t* bits);
  // The selected columns become automatic width, or keep the width they show now.
  bool SetAutoWidth(bool automatic);
  // What the selected cells' fonts share, and the font, size and colours given to them (see the
  // grid's ApplyFont for what each value leaves as it was).
  bool CommonFont(CQR_FontInfo* font);
  bool ApplyFont(const std::string& fontName, int16_t size, int32_t textColour, int32_t backColour,
                 int32_t secondBackColour);
  // The formula editor on the report column's reference; accepted, the column takes the formula.
  bool EditReferenceFormula(int32_t index);
  // The formula editor on a new formula, which becomes a column inserted at the position.
  bool InsertColumnFromFormula(int32_t position);

 private:
  void SelectedColumns(int32_t* first, int32_t* last);
  bool ApplyStyle(uint8_t bits, uint8_t mask, int16_t justification);
  bool CommonStyle(uint8_t* style);

  CQR_BLVColumnArray fGrid;
  CQR_CellRange fSelection;
  int16_t fPressedField = 0;
  int32_t fEditedColumn = -1, fEditedRow = -1;
};

// The resize of a grid column by a drag of its border: the press starts it on a border (a left border
// resizes the column before it); each move gives the column the width from the start plus the
// horizontal distance, at least 10, or the width from the start while the pointer is more than 19
// pixels above or below the press. Points are the surface's.
class CQR_BuilderXView;

class CQR_ColResizeDragger {
 public:
  CQR_ColResizeDragger(CQR_BuilderListView* view, int32_t x, int32_t y);
  CQR_ColResizeDragger(CQR_BuilderXView* view, int32_t x, int32_t y);
  // False when the press is on no column border.
  bool Start();
  // True when the column got another width.
  bool MoveTo(int32_t x, int32_t y);
  int32_t Column() const { return fColumn; }

 private:
  CQR_BuilderListView* fView = nullptr;
  CQR_BuilderXView* fXView = nullptr;
  int32_t fStartX, fStartY;
  int32_t fColumn = -1;
  int32_t fStartWidth = 0, fAppliedWidth = 0;
};
