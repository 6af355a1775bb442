// CQR_BLVCell: one place of the report as the editor's grids show it: it measures itself from the
// model, draws itself and reads and writes the model's text and format of its place. Cells hold no
// report data, only their size and whether they are selected; the list grid holds one per grid
// position, the cross table nine. A cell knows its place (set when it is made), so a grid rebuilt
// when the report's structure changes makes new ones.
#pragma once

#include <cstdint>
#include <string>

class CQR_Document;
class CQR_FontInfo;
class VPainter;

class CQR_BLVCell {
 public:
  virtual ~CQR_BLVCell() = default;
  virtual void ComputeSize(CQR_Document& report) = 0;
  virtual void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) = 0;
  virtual std::string GetText(CQR_Document& report) = 0;
  // False when the cell takes no text or the model refused it.
  virtual bool SetText(CQR_Document& report, const std::string& text) = 0;
  // False for a cell without a format (a header).
  virtual bool GetFormat(CQR_Document& report, CQR_FontInfo& font) = 0;
  virtual void SetFormat(CQR_Document& report, const CQR_FontInfo& font) = 0;

  int16_t Height() const { return fHeight; }
  int16_t Width() const { return fWidth; }
  void SetHeight(int32_t h) { fHeight = int16_t(h); }
  void SetWidth(int32_t w) { fWidth = int16_t(w); }
  bool Selected() const { return fSelected != 0; }
  void SetSelected(bool selected) { fSelected = selected ? 1 : 0; }

 protected:
  void FillBackground(VPainter& painter, int32_t x, int32_t y, int32_t colour, int32_t secondColour);
  // The hatch of a cell whose report column (column - 1) or line is hidden.
  void DrawHiddenMark(CQR_Document& report, VPainter& painter, int32_t x, int32_t y, int32_t column, int32_t row);
  void DrawSelection(VPainter& painter, int32_t x, int32_t y);

  int16_t fHeight = 0;
  int16_t fWidth = 0;
  uint8_t fSelected = 0;
};

// The icon and name of each operation set in the bits, one slot each of the box's height.
void DrawQROperationsBlock(VPainter& painter, const CQR_FontInfo& font, uint8_t operations, int32_t x, int32_t y,
                           int32_t w, int32_t h);
// The line label of a list grid row (string list 137; a subtotal names the column its break sorts on).
std::string QRLineLabel(CQR_Document& report, int32_t row);
// The display name of a report column's data reference, empty when it has none.
std::string QRReferenceName(CQR_Document& report, int32_t column);
// The standard small font of the headers.
CQR_FontInfo QRSmallFont();
// The model's font line of a list grid row: 0 titles, 1 detail, 2 and above the break lines.
int16_t QRFontLineOfRow(int32_t row);

// The kinds of the list grid; column c >= 1 shows report column c - 1, r is the grid row.
class CQR_BLVListCell : public CQR_BLVCell {
 public:
  CQR_BLVListCell(int32_t column, int32_t row) : fColumn(column), fRow(row) {}
  std::string GetText(CQR_Document&) override { return std::string(); }
  bool SetText(CQR_Document&, const std::string&) override { return false; }
  bool GetFormat(CQR_Document& report, CQR_FontInfo& font) override;
  void SetFormat(CQR_Document& report, const CQR_FontInfo& font) override;

 protected:
  int32_t Index() const { return fColumn - 1; }
  // The cell's box of text in the font of its place, with the format's justification.
  void DrawText(VPainter& painter, const CQR_FontInfo& font, const std::string& text, int32_t x, int32_t y,
                int32_t dx, int32_t dh);
  int32_t fColumn, fRow;
};

// Column 0: the line's label on a header button, pressed when selected.
class CQR_BLVCellLineHeader : public CQR_BLVListCell {
 public:
  using CQR_BLVListCell::CQR_BLVListCell;
  void ComputeSize(CQR_Document& report) override;
  void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) override;
  bool GetFormat(CQR_Document&, CQR_FontInfo&) override { return false; }
  void SetFormat(CQR_Document&, const CQR_FontInfo&) override {}
};

// Row 0: the display name of the column's data reference on a header button.
class CQR_BLVCellColReference : public CQR_BLVListCell {
 public:
  using CQR_BLVListCell::CQR_BLVListCell;
  void ComputeSize(CQR_Document& report) override;
  void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) override;
  bool GetFormat(CQR_Document&, CQR_FontInfo&) override { return false; }
  void SetFormat(CQR_Document&, const CQR_FontInfo&) override {}
};

// Row 1: the column's title.
class CQR_BLVCellColTitle : public CQR_BLVListCell {
 public:
  using CQR_BLVListCell::CQR_BLVListCell;
  void ComputeSize(CQR_Document& report) override;
  void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) override;
  std::string GetText(CQR_Document& report) override;
  bool SetText(CQR_Document& report, const std::string& text) override;
};

// Row 2: the detail line, which shows the column's display format.
class CQR_BLVCellData : public CQR_BLVListCell {
 public:
  using CQR_BLVListCell::CQR_BLVListCell;
  void ComputeSize(CQR_Document& report) override;
  void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) override;
  std::string GetText(CQR_Document& report) override;
  bool SetText(CQR_Document& report, const std::string& text) override;
};

// Rows 3 and below: a break line's text, or its operations when it has none.
class CQR_BLVCellBreak : public CQR_BLVListCell {
 public:
  using CQR_BLVListCell::CQR_BLVListCell;
  void ComputeSize(CQR_Document& report) override;
  void Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) override;
  std::string GetText(CQR_Document& report) override;
  bool SetText(CQR_Document& report, const std::string& text) override;
  uint8_t Operations(CQR_Document& report) const;
  void SetOperations(CQR_Document& report, uint8_t operations);

 private:
  int32_t Level() const { return fRow - 3; }
};
