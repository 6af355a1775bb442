/*
 * Measures, draws and edits the cells of the quick report's list. The cells hold no text or font
 * of their own: each reads them from the report by column index and row, so measuring and drawing
 * must follow the same rules. Row 1 is the titles, row 2 the detail and rows from 3 on the break
 * lines. ComputeSize sets the width and height that Draw and its helpers then use, so it has to
 * come first. The drawing order is background, hidden mark, content and last the inversion of a
 * selected cell.
 */
#include "services/quickreport/CQR_BLVCell.h"

#include <algorithm>
#include <cstdlib>

#include "platform/porting/TbResources.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kSolidFill = 6;
constexpr int16_t kLineLabels = 137;
constexpr int32_t kReferenceExtra = 14;
constexpr uint8_t kHatch[8] = {0x08, 0x14, 0x22, 0x41, 0x80, 0x41, 0x22, 0x14};

// The measuring painter is shared, so the font is applied before each measurement. Without a
// painter a line counts as 14 high, and TextWidthOf takes 7 for each byte.
int32_t LineHeightOf(const CQR_FontInfo& font) {
  VPainter* p = GetQRMeasuringPainter();
  if (!p) return 14;
  font.ApplyTo(*p);
  return p->GetFontHeight();
}

int32_t TextWidthOf(const CQR_FontInfo& font, const std::string& text) {
  VPainter* p = GetQRMeasuringPainter();
  if (!p) return int32_t(text.size()) * 7;
  font.ApplyTo(*p);
  return int32_t(p->GetTextWidth(QRCellText(text)));
}

// The painter's codes are 1 for centred, -1 for right and 0 for any other alignment.
int16_t Justification(const CQR_FontInfo& font) {
  return font.alignment == kQRAlignCentre ? 1 : font.alignment == kQRAlignRight ? -1 : 0;
}

int32_t RowCountOf(const CQR_Document& report) { return report.BreakLevels() + 3; }

// A header's label on the header-button look.
void DrawHeader(VPainter& painter, const std::string& text, bool selected, int32_t x, int32_t y, int32_t w, int32_t h) {
  painter.DrawLabeledBox(kElementHeaderCell, selected ? kElementPushed : kElementNormal, x, y, w, h, nullptr, nullptr);
  QRSmallFont().ApplyTo(painter);
  painter.SetTextRGB(RGB(0, 0, 0));
  DrawQRTextInBox(painter, QRCellText(text), 0, 0, x + 2, y + 2, w - 4, h - 3);
}

}  // namespace

CQR_FontInfo QRSmallFont() {
  CQR_FontInfo f;
  f.size = 10;
  return f;
}

int16_t QRFontLineOfRow(int32_t row) { return row >= 1 ? int16_t(row - 1) : int16_t(0); }

// A column without a reference gives an empty name.
std::string QRReferenceName(CQR_Document& report, int32_t column) {
  VText text;
  if (CQR_Data_Ref* ref = report.ReferenceOfColumn(column)) ref->DisplayName(text, report.MainTable(), false);
  return QRCellString(text);
}

std::string QRLineLabel(CQR_Document& report, int32_t row) {
  const int32_t kind = ToLineKind(row, RowCountOf(report));
  if (kind == 0) return std::string();
  if (kind == -1) return TbIndText(kLineLabels, 1);
  if (kind == -2) return TbIndText(kLineLabels, 2);
  if (kind == -3) return TbIndText(kLineLabels, 4);
  // Subtotal row r belongs to sort entry n - r + 1 (row 3 the innermost sort); descending names the
  // same column.
  std::string label = TbIndText(kLineLabels, 5);
  const std::vector<int16_t>& order = report.SortOrder();
  // With two sort entries, row 3 gives 2 - 0 - 1 = 1, the last entry, and row 4 gives 0. A row
  // beyond the entries falls outside the range, and its label gets an empty name.
  const int32_t entry = int32_t(order.size()) - (row - 3) - 1;
  std::string name;
  if (entry >= 0 && entry < int32_t(order.size())) {
    // Entries are column numbers from 1 with a sign for the direction: both 3 and -3 lead to
    // column index 2.
    if (CQR_Data_Ref* reference = report.ReferenceOfColumn(std::abs(order[size_t(entry)]) - 1)) {
      VText text;
      reference->ShortName(text);
      if (text.GetLength() == 0) reference->DisplayName(text, report.MainTable(), false);
      name = QRCellString(text);
    }
  }
  // The search goes on behind the inserted name, so a name that itself contains "%1" is not
  // replaced again and the loop ends.
  for (size_t at = label.find("%1"); at != std::string::npos; at = label.find("%1", at + name.size()))
    label.replace(at, 2, name);
  return label;
}

void DrawQROperationsBlock(VPainter& painter, const CQR_FontInfo& font, uint8_t ops, int32_t x, int32_t y, int32_t w,
                           int32_t h) {
  // Only the low six bits are operations. With bits 0 and 2 set and a height of 40, the count is
  // 2, each slot is 20 high, and labels 1 and 3 are drawn at y and y + 20.
  const int32_t count = QRBitCount(uint8_t(ops & 0x3F));
  if (count == 0 || h <= 0) return;
  const int32_t slot = count >= 2 ? h / count : h;
  int32_t top = y;
  for (int32_t j = 0; j < 6; ++j) {
    if (!(ops & (1 << j))) continue;
    int32_t iconWidth = 0;
    if (const QROperationIcon* icon = GetQROperationIcon(j)) {
      DrawQROperationIcon(painter, *icon, x + 2, top + (slot - icon->height) / 2);
      // The label starts behind the icon; without an icon the width stays 0 and the label takes
      // its place.
      iconWidth = icon->width;
    }
    font.ApplyTo(painter);
    painter.SetTextRGB(COLORREF(font.textColor));
    DrawQRTextInBox(painter, QRCellText(TbIndText(kQROperationLabelsList, int16_t(j + 1))), 0, 0,
                    x + 2 + iconWidth, top, w - iconWidth - 4, slot);
    top += slot;
  }
}

// The root.

void CQR_BLVCell::FillBackground(VPainter& painter, int32_t x, int32_t y, int32_t colour, int32_t secondColour) {
  // The first row and column of pixels are left unpainted. A negative second colour means one
  // colour for the whole cell.
  painter.SetFillPattern(kSolidFill);
  painter.SetFillRGB(COLORREF(colour));
  if (secondColour < 0) {
    painter.PaintRectCoords(x + 1, y + 1, fWidth - 1, fHeight - 1);
    return;
  }
  // At a height of 21, half is 10: the upper colour covers rows 1 to 10 and the lower one rows 10
  // to 20, painting over the shared row.
  const int32_t half = (fHeight - 1) / 2;
  painter.PaintRectCoords(x + 1, y + 1, fWidth - 1, half);
  painter.SetFillRGB(COLORREF(secondColour));
  painter.PaintRectCoords(x + 1, y + half, fWidth - 1, fHeight - half);
}

void CQR_BLVCell::DrawHiddenMark(CQR_Document& report, VPainter& painter, int32_t x, int32_t y, int32_t column,
                                 int32_t row) {
  // The column counts from 1 here. Either a hidden column or a hidden line marks the cell; row 0
  // and line kind 0 are tested for the column alone.
  const int32_t line = row > 0 ? ToLineKind(row, RowCountOf(report)) : 0;
  if (!report.GetHidden(column - 1) && !(line != 0 && report.GetRowHidden(line))) return;
  painter.SetFillPattern(kSolidFill);
  painter.SetFillRGB(RGB(0xC0, 0xC0, 0xC0));
  painter.PaintRectCoords(x, y, fWidth, fHeight);
  painter.SetFillPatternBits(kHatch);
  painter.SetFillRGB(RGB(0x80, 0x80, 0x80));
  painter.PaintRectCoords(x, y, fWidth, fHeight);
  // The hatch must not stay in the painter, or later fills would come out hatched.
  painter.SetFillPattern(kSolidFill);
  painter.SetDrawMode(0);
}

// Inverting twice restores the pixels, so this may run only once per drawing and after everything
// else in the cell.
void CQR_BLVCell::DrawSelection(VPainter& painter, int32_t x, int32_t y) {
  painter.InvertRectCoords(x, y, fWidth, fHeight);
}

// The list's kinds.

bool CQR_BLVListCell::GetFormat(CQR_Document& report, CQR_FontInfo& font) {
  return report.GetFont(Index(), QRFontLineOfRow(fRow), font);
}

void CQR_BLVListCell::SetFormat(CQR_Document& report, const CQR_FontInfo& font) {
  report.SetFont(Index(), QRFontLineOfRow(fRow), font);
}

void CQR_BLVListCell::DrawText(VPainter& painter, const CQR_FontInfo& font, const std::string& text, int32_t x,
                               int32_t y, int32_t dx, int32_t dh) {
  font.ApplyTo(painter);
  painter.SetTextRGB(COLORREF(font.textColor));
  DrawQRTextInBox(painter, QRCellText(text), Justification(font), 0, x + dx, y + 2, fWidth - 4, fHeight - dh);
}

void CQR_BLVCellLineHeader::ComputeSize(CQR_Document& report) {
  const CQR_FontInfo small = QRSmallFont();
  // The 3 here and the 4 below are the margins that DrawHeader takes off around the label.
  fHeight = int16_t(LineHeightOf(small) + 3);
  fWidth = int16_t(TextWidthOf(small, QRLineLabel(report, fRow)) + 4);
}

// A selected header is pressed and, as the cells of its line, inverted.
void CQR_BLVCellLineHeader::Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) {
  DrawHeader(painter, QRLineLabel(report, fRow), Selected(), x, y, fWidth, fHeight);
  if (Selected()) DrawSelection(painter, x, y);
}

void CQR_BLVCellColReference::ComputeSize(CQR_Document& report) {
  fHeight = int16_t(LineHeightOf(QRSmallFont()) + 3);
  // The header is 14 wider than the cells under it: a column width of 100 gives 114, and a width
  // of 5 is raised to 16 and gives 30.
  fWidth = int16_t(std::clamp<int32_t>(report.GetWidth(Index()), 16, 2000) + kReferenceExtra);
}

void CQR_BLVCellColReference::Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) {
  DrawHeader(painter, QRReferenceName(report, Index()), Selected(), x, y, fWidth, fHeight);
  if (Selected()) DrawSelection(painter, x, y);
}

namespace {

// A line cell's height: one line of its font, or one per operation of a break line without text.
int32_t LineCellHeight(CQR_Document& report, int32_t index, int32_t row) {
  CQR_FontInfo font;
  report.GetFont(index, QRFontLineOfRow(row), font);
  int32_t lines = 1;
  if (row >= 3) {
    VText text;
    report.GetBreakText(index, row - 3, text);
    // Break text takes the place of the operations, as in CQR_BLVCellBreak::Draw, so only an empty
    // text needs a line for each operation.
    if (text.GetLength() == 0) lines = std::max<int32_t>(1, QRBitCount(report.GetBreakOperations(index, row - 3)));
  }
  // Three operations in a font 12 high give 3 * (12 + 2) + 4 = 46; a detail cell in that font
  // gives 12 + 4 = 16.
  int32_t h = lines * (LineHeightOf(font) + (row >= 3 ? 2 : 0)) + 4;
  if (row == 1 && report.Column(index)) h = std::max<int32_t>(h, report.Column(index)->titleHeight);
  // The limits come last, so even a larger titleHeight ends at 400, and the result fits the
  // int16_t the callers store.
  return std::clamp(h, 16, 400);
}

int32_t LineCellWidth(CQR_Document& report, int32_t index) {
  return std::clamp<int32_t>(report.GetWidth(index), 16, 2000);
}

}  // namespace

void CQR_BLVCellColTitle::ComputeSize(CQR_Document& report) {
  fHeight = int16_t(LineCellHeight(report, Index(), fRow));
  fWidth = int16_t(LineCellWidth(report, Index()));
}

void CQR_BLVCellColTitle::Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) {
  CQR_FontInfo font;
  GetFormat(report, font);
  // The hidden mark covers the background but is painted before the text, which therefore stays on
  // top of the hatch.
  FillBackground(painter, x, y, font.backColor, font.alternateColor);
  DrawHiddenMark(report, painter, x, y, fColumn, fRow);
  DrawText(painter, font, GetText(report), x, y, 2, 2);
  if (Selected()) DrawSelection(painter, x, y);
}

std::string CQR_BLVCellColTitle::GetText(CQR_Document& report) {
  VText text;
  report.GetTitle(Index(), text);
  return QRCellString(text);
}

bool CQR_BLVCellColTitle::SetText(CQR_Document& report, const std::string& text) {
  if (!report.Column(Index())) return false;
  // The text is cut to kQRMostText bytes before it is converted.
  report.SetTitle(Index(), QRCellText(text.substr(0, size_t(kQRMostText))));
  return true;
}

void CQR_BLVCellData::ComputeSize(CQR_Document& report) {
  fHeight = int16_t(LineCellHeight(report, Index(), fRow));
  fWidth = int16_t(LineCellWidth(report, Index()));
}

void CQR_BLVCellData::Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) {
  CQR_FontInfo font;
  GetFormat(report, font);
  FillBackground(painter, x, y, font.backColor, font.alternateColor);
  DrawHiddenMark(report, painter, x, y, fColumn, fRow);
  DrawText(painter, font, GetText(report), x, y, 4, 3);
  if (Selected()) DrawSelection(painter, x, y);
}

std::string CQR_BLVCellData::GetText(CQR_Document& report) {
  VText text;
  // The detail cell's text is the column's format string; the cell's own GetFormat, used in Draw,
  // reads the font instead.
  report.GetFormat(Index(), text);
  return QRCellString(text);
}

bool CQR_BLVCellData::SetText(CQR_Document& report, const std::string& text) {
  // Unlike the title and break cells, this makes no column check of its own and passes on the
  // report's answer.
  return report.SetFormat(Index(), QRCellText(text.substr(0, size_t(kQRMostText))));
}

void CQR_BLVCellBreak::ComputeSize(CQR_Document& report) {
  fHeight = int16_t(LineCellHeight(report, Index(), fRow));
  fWidth = int16_t(LineCellWidth(report, Index()));
}

void CQR_BLVCellBreak::Draw(CQR_Document& report, VPainter& painter, int32_t x, int32_t y) {
  CQR_FontInfo font;
  GetFormat(report, font);
  FillBackground(painter, x, y, font.backColor, font.alternateColor);
  DrawHiddenMark(report, painter, x, y, fColumn, fRow);
  const std::string text = GetText(report);
  // The operations appear only while the text is empty, so setting a text replaces them in the
  // drawing.
  if (!text.empty()) DrawText(painter, font, text, x, y, 2, 2);
  else DrawQROperationsBlock(painter, font, Operations(report), x, y + 1, fWidth, fHeight - 2);
  if (Selected()) DrawSelection(painter, x, y);
}

std::string CQR_BLVCellBreak::GetText(CQR_Document& report) {
  VText text;
  report.GetBreakText(Index(), Level(), text);
  return QRCellString(text);
}

bool CQR_BLVCellBreak::SetText(CQR_Document& report, const std::string& text) {
  if (!report.Column(Index())) return false;
  report.SetBreakText(Index(), Level(), QRCellText(text.substr(0, size_t(kQRMostText))));
  return true;
}

uint8_t CQR_BLVCellBreak::Operations(CQR_Document& report) const {
  return report.GetBreakOperations(Index(), Level());
}

void CQR_BLVCellBreak::SetOperations(CQR_Document& report, uint8_t operations) {
  report.SetBreakOperations(Index(), Level(), operations);
}
