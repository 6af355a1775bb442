// CQR_BuilderXView: the editing surface of a cross table: a fixed grid of three columns by three rows
// under the ruler, beside the table's field list. The report holds a cross table as three columns of
// three break lines each: column 0's reference gives the column headings, column 1's the row
// headings, column 2's the numbers. The nine cells, row by row (index = row x 3 + column), show the
// corner, the two heading references, the totals heading, the data and its operations, the row
// totals, the bottom label, the bottom totals and the grand total. Coordinates are the surface's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "services/quickreport/CQR_BLVCell.h"
#include "services/quickreport/CQR_BuilderView.h"
#include "services/quickreport/CRulerView.h"

class CQR_BuilderPlugin;
class CQR_Document;
class CQR_FontInfo;
class VPainter;

// The corner (kind -1) or a heading reference: the display name of report column `kind`'s reference.
class CQR_XRefCell : public CQR_BLVCell {
 public:
  CQR_XRefCell(int32_t kind, int32_t column, int32_t line) : fKind(kind), fColumn(column), fLine(line) {}
  void ComputeSize(CQR_Document& report) override;
  void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) override;
  std::string GetText(CQR_Document& report) override;
  bool SetText(CQR_Document& report, const std::string& text) override;
  bool GetFormat(CQR_Document& report, CQR_FontInfo& font) override;
  void SetFormat(CQR_Document& report, const CQR_FontInfo& font) override;
  int32_t Kind() const { return fKind; }

 private:
  int32_t fKind, fColumn, fLine;
};

// A title: the break text of its place.
class CQR_XTitleCell : public CQR_BLVCell {
 public:
  CQR_XTitleCell(int32_t column, int32_t line) : fColumn(column), fLine(line) {}
  void ComputeSize(CQR_Document& report) override;
  void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) override;
  std::string GetText(CQR_Document& report) override;
  bool SetText(CQR_Document& report, const std::string& text) override;
  bool GetFormat(CQR_Document& report, CQR_FontInfo& font) override;
  void SetFormat(CQR_Document& report, const CQR_FontInfo& font) override;

 private:
  int32_t fColumn, fLine;
};

// The data (column 1, line 1: the number's reference above its operations), a total (its
// operations) or the grand total (column 1, line 3: the bottom totals' operations, shown only while
// the row totals have one).
class CQR_XBreakCell : public CQR_BLVCell {
 public:
  CQR_XBreakCell(int32_t column, int32_t line) : fColumn(column), fLine(line) {}
  void ComputeSize(CQR_Document& report) override;
  void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) override;
  std::string GetText(CQR_Document& report) override;
  bool SetText(CQR_Document& report, const std::string& text) override;
  bool GetFormat(CQR_Document& report, CQR_FontInfo& font) override;
  void SetFormat(CQR_Document& report, const CQR_FontInfo& font) override;

 private:
  bool IsData() const { return fColumn == 1 && fLine == 1; }
  bool IsGrandTotal() const { return fLine == 3; }
  // The line whose operations the cell shows.
  int32_t OperationsLine() const { return IsGrandTotal() ? 2 : fLine; }
  int32_t fColumn, fLine;
};

class CQR_BuilderXView : public CQR_BuilderView {
 public:
  CQR_BuilderXView(VFrame* owner, CQR_BuilderPlugin* area);
  ~CQR_BuilderXView() override;

  // The grid's left edge in the surface, beside the field list, and its top below the ruler.
  static int32_t GridLeft();
  int32_t GridTop();
  bool IsListView() const override { return false; }

  // Measured again when the report changed since the last layout.
  void Layout();
  int32_t ContentWidth() const { return fContentWidth; }
  int32_t ContentHeight() const { return fContentHeight; }
  int32_t ColumnWidthAt(int32_t i) const { return i >= 0 && i < 3 ? fWidths[size_t(i)] : 0; }
  int32_t RowHeightAt(int32_t i) const { return i >= 0 && i < 3 ? fHeights[size_t(i)] : 0; }
  // Flags of a point of the grid (its top left 0, 0): 1 inside, 2 a column's left border, 4 its right
  // border; the cell's index, -1 outside.
  int32_t HitTest(int32_t x, int32_t y, int32_t* index);
  // The cell's rectangle in the surface's coordinates; (0, 0, -1, -1) outside 0 to 8.
  void CellRect(int32_t index, int32_t* x, int32_t* y, int32_t* w, int32_t* h);
  CQR_BLVCell* Cell(int32_t index) const;

  // 0 selects cells 1 to 8; 7 or 8 both; another index that cell alone; -1 none. True when nothing
  // changed.
  bool SelectCellIndex(int32_t index);
  bool IsSelected(int32_t index) const;
  // The smallest and greatest column (row) of the selected cells, -1 when none.
  void SelectedColumnRange(int32_t* first, int32_t* last) const;
  void SelectedRowRange(int32_t* first, int32_t* last) const;
  // The last selected cell in index order, -1 when none.
  int32_t LastSelected() const;

  int32_t GetColumnWidth(int32_t i) override;
  void SetColumnWidth(int32_t i, int32_t width) override;

  // A primary click on a cell, or elsewhere (which clears the selection); true when it changed.
  bool Click(int32_t x, int32_t y) override;
  // The cell under a point of the surface, -1 when none.
  int32_t CellAt(int32_t x, int32_t y);
  // The drop index of a cell: the data -3, the row headings' reference -2, the column headings' -1,
  // anything else 0.
  static int32_t DropIndexOfCell(int32_t index);
  int32_t DropIndexAt(int32_t x, int32_t y) override;
  // The drop mark is the complement of the cell outlined (0 none). A field dropped on a reference
  // or the data cell becomes that column's reference; false elsewhere. The field at a drop index
  // (-1, -2 or -3, DropIndexOfCell's) put on its reference.
  bool DropField(int16_t field, int32_t drop) override;
  void GetInnerBorderChoices(bool* vertical, bool* horizontal) override;

  // The text typed over a cell in place: a heading's or the data's display format, a title.
  bool CanEditInPlace(int32_t index);
  std::string CellText(int32_t index);
  bool SetCellText(int32_t index, const std::string& text);
  void CellFont(int32_t index, CQR_FontInfo* font);
  void SetEditedCell(int32_t index) { fEditedIndex = index; }
  int32_t EditedCell() const { return fEditedIndex; }
  // The one selected cell the entry above the area shows, -1 when none.
  int32_t SelectedEditableCell() const;

  void DrawSurface(VPainter& painter, int32_t width, int32_t height) override;
  void GetExtent(int32_t* width, int32_t* height) override;

  bool DoCommand(int32_t command) override;
  bool IsCommandEnabled(int32_t command) override;
  // Whether a toggling command shows checked for the selection.
  bool IsCommandChecked(int32_t command) override;

 private:
  bool ApplyOperations(int32_t command);
  bool CommonOperations(uint8_t* bits);
  bool CommonStyle(uint8_t* style);
  bool ApplyStyle(uint8_t bits, uint8_t mask, int16_t justification);
  bool SetAutomaticWidth(bool automatic);
  bool EditCellBorders();

  std::array<std::unique_ptr<CQR_BLVCell>, 9> fCells;
  std::array<int32_t, 3> fWidths{};
  std::array<int32_t, 3> fHeights{};
  int32_t fContentWidth = 0;
  int32_t fContentHeight = 0;
  int32_t fStamp = -1;
  int32_t fEditedIndex = -1;
};
