// CQR_BuilderListView: the editing surface of a list report: the report drawn as a grid (a header
// column of line labels, then one column per report column; a reference row, the titles, the detail
// line, one row per break level, the grand total last) beside the table's field list, from which
// fields are dragged into the grid. It holds no report data of its own: every cell reads and writes
// the area's report. Coordinates are the surface's own (its top left is 0, 0).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/quickreport/CRulerView.h"

class CQR_BuilderPlugin;
class CQR_Document;
class CQR_FontInfo;
class VString;
class VText;

// A cell's text as the grid keeps it (the Mac character set), and back.
VText QRCellText(const std::string& text);
std::string QRCellString(const VString& text);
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

// The grid's geometry, measured from the report: one width per grid column, one height per row.
class CQR_BLVColumnArray {
 public:
  // Measured again when the report changed since the last time.
  void Rebuild(CQR_Document& report);
  int32_t ColumnCount() const { return int32_t(fWidths.size()); }
  int32_t RowCount() const { return int32_t(fHeights.size()); }
  int32_t TotalWidth() const { return fTotalWidth; }
  int32_t TotalHeight() const { return fTotalHeight; }
  int32_t Width(int32_t column) const;
  int32_t Height(int32_t row) const;
  int32_t WidthBefore(int32_t n) const;
  int32_t HeightBefore(int32_t n) const;
  // Flags of the point, with the column and row under it (-1 outside).
  int32_t HitTest(int32_t x, int32_t y, int32_t* column, int32_t* row) const;
  // A negative -c: a drop onto column c; a positive c: an insertion before column c (never 0).
  int32_t DropIndex(int32_t x) const;

 private:
  std::vector<int16_t> fWidths;
  std::vector<int16_t> fHeights;
  int32_t fTotalWidth = 0;
  int32_t fTotalHeight = 0;
  int32_t fStamp = -1;
};

class CQR_BuilderListView {
 public:
  explicit CQR_BuilderListView(CQR_BuilderPlugin* area) : fArea(area) {}

  CQR_Document& Report() const;
  CQR_BLVColumnArray& Grid();
  CQR_CellRange& Selection() { return fSelection; }

  // The surface's parts: the field list on the left, the grid beside it.
  static constexpr int32_t kFieldListWidth = 150;
  static constexpr int32_t kGridLeft = kFieldListWidth + 6;
  static constexpr int32_t kFieldLineHeight = 16;
  static constexpr int32_t kFieldListTop = 20;

  void Draw(VPainter& painter, int32_t width, int32_t height);
  // The surface's background and the table's fields, which both surfaces show.
  void DrawFieldList(VPainter& painter, int32_t width, int32_t height);
  // The grid lies below the ruler: its top in the surface's coordinates.
  int32_t GridTop();
  CRulerView& Ruler() { return fRuler; }
  // A primary click selects a cell, a column (its reference cell) or a line (its header cell); true
  // when something changed.
  bool Click(int32_t x, int32_t y);
  // The field of the field list at the point (from 1), 0 when none.
  int16_t FieldAt(int32_t x, int32_t y) const;
  // The table's fields, as the list shows them.
  std::vector<std::string> FieldNames() const;
  // A field dropped at the point of the grid: inserted as a new column, or given to the column it
  // was dropped onto; the column is then selected. False when the point is outside the grid.
  bool DropField(int16_t field, int32_t x, int32_t y);
  // The drop index at a point of the surface, 0 outside the grid.
  int32_t DropIndexAt(int32_t x, int32_t y);
  void SetDropMark(int32_t index) { fDropMark = index; }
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
  int32_t GetColumnWidth(int32_t column) { return Grid().Width(column); }
  void SetColumnWidth(int32_t column, int32_t width);

  // The editor's commands that act on the selection; false when not handled.
  bool DoCommand(int32_t command);
  bool IsCommandEnabled(int32_t command);
  // Whether a toggling command shows checked for the selection.
  bool IsCommandChecked(int32_t command);
  // The sort order gets the selected column (descending when asked), or loses every entry.
  bool SortOnSelectedColumn(bool descending);
  bool ClearSort();
  // Whether the selection spans several columns (never, in a list: its inner vertical line is not
  // kept) and several lines.
  void GetInnerBorderChoices(bool* vertical, bool* horizontal);
  // The border dialog on the merged lines of the selected cells; accepted, every line it set is
  // given to each cell. True when accepted.
  bool EditCellBorders();
  // The operations common to the selected break cells, and whether one is selected.
  bool CommonOperations(uint8_t* bits);
  // The selected columns become automatic width, or keep the width they show now.
  bool SetAutoWidth(bool automatic);

 private:
  void SelectedColumns(int32_t* first, int32_t* last);
  bool ApplyOperations(uint8_t set, uint8_t clear);
  bool ApplyStyle(uint8_t bits, uint8_t mask, int16_t justification);
  bool CommonStyle(uint8_t* style);
  std::string LineLabel(int32_t row);
  void DrawCell(VPainter& painter, int32_t column, int32_t row, int32_t x, int32_t y, int32_t w, int32_t h);

  CQR_BuilderPlugin* fArea;
  CRulerView fRuler;
  CQR_BLVColumnArray fGrid;
  CQR_CellRange fSelection;
  int32_t fDropMark = 0;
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
