// Column numbers are the columns' positions among all the report's columns, from 1; hidden columns
// are skipped but keep their numbers. Font keys: -n the title font of column n, 100 x n its data font,
// j x n the font of its break line j - 1.
#include "services/quickreport/CQR_Q9ViewOutput.h"

#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/QRSpreadsheetArea.h"
#include "services/quickreport/QuickReportTexts.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VValue.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// Turns the rows of a computed report into SYLK text. Begin creates the SylkReport and registers a
// number format and the fonts of each visible column; a title or data row then takes the row after
// the last one written, and its cells move fColumn on from left to right. End closes the text and
// hands it over. Begin has to come first: without a SylkReport, cells write nothing and End does
// nothing.
std::string Ansi(const VString& text) {
  // Room for two bytes per character and a terminator; going through c_str() on return drops the
  // unused zero bytes.
  std::string buffer(size_t(text.GetLength()) * 2 + 2, '\0');
  text.ToCString(buffer.data(), int32_t(buffer.size()), kCharSetAnsi);
  return std::string(buffer.c_str());
}

char AlignmentLetter(int16_t alignment) {
  if (alignment == 1 || alignment == kQRAlignCentre) return 'C';
  if (alignment == -1 || alignment == kQRAlignRight) return 'R';
  return 'L';
}

void AddFontOf(SylkReport& sylk, int32_t key, const CQR_FontInfo& font) {
  sylk.AddFont(key, Ansi(font.fontName), font.size, font.style);
}

}  // namespace

CQR_Q9ViewOutput::CQR_Q9ViewOutput(CQR_Document& report, std::string* destination)
    : CQR_Output(report), fDestination(destination) {}

int32_t CQR_Q9ViewOutput::NumberOf(const CQR_Column& column) const {
  for (int32_t i = 0; i < Report().ColumnCount(); ++i)
    if (Report().Column(i) == &column) return i + 1;
  return 0;
}

bool CQR_Q9ViewOutput::Begin() {
  fSylk = std::make_unique<SylkReport>();
  fSylk->WriteHeader();
  CQR_Document& r = Report();
  for (int32_t i = 0; i < r.ColumnCount(); ++i) {
    if (r.Column(i)->hidden) continue;
    VText format;
    QRFormatForOutput(r.Column(i)->format, format);
    fSylk->AddNumberFormat(i + 1, Ansi(format));
  }
  for (int32_t i = 0; i < r.ColumnCount(); ++i) {
    CQR_Column* column = r.Column(i);
    if (column->hidden) continue;
    const int32_t n = i + 1;
    AddFontOf(*fSylk, -n, column->titleFont);
    AddFontOf(*fSylk, 100 * n, column->dataFont);
    // A break level without a line of its own inherits the font of the level before, starting from
    // the data font. With three levels and a line only at j = 2, j = 1 gets the data font, and j =
    // 2 and 3 get that line's.
    const CQR_FontInfo* previous = &column->dataFont;
    for (int32_t j = 1; j <= r.BreakLevels(); ++j) {
      if (CQR_BreakLine* line = column->Break(j - 1)) previous = &line->font;
      AddFontOf(*fSylk, j * n, *previous);
    }
  }
  return true;
}

void CQR_Q9ViewOutput::End() {
  if (!fSylk) return;
  fSylk->WriteEnd();
  if (fDestination) *fDestination = fSylk->Text();
  else ShowInSpreadsheetArea(fSylk->Text());
  // Dropping the report makes a second End harmless, and Begin starts a new one.
  fSylk.reset();
}

void CQR_Q9ViewOutput::BeginTitleRow() {
  fRow = fSylk ? fSylk->LastRow() + 1 : 0;
  fColumn = 0;
}

void CQR_Q9ViewOutput::TitleCell(const VValue* value, CQR_Column& column, int16_t, bool, bool) {
  if (!fSylk) return;
  // Counts the cells received, while NumberOf gives the place in the report: if column 2 of 3 is
  // hidden and sends no cell, column 3 lands in spreadsheet column 2 but keeps the formats of 3.
  ++fColumn;
  VText text;
  if (value) value->GetString(text);
  const int32_t n = NumberOf(column);
  fSylk->WriteCellFormat(fRow, fColumn, 0, -n, AlignmentLetter(column.titleFont.alignment));
  fSylk->WriteCell(fRow, fColumn, Ansi(text));
}

void CQR_Q9ViewOutput::BeginRow(int16_t) {
  fRow = fSylk ? fSylk->LastRow() + 1 : 0;
  fColumn = 0;
}

void CQR_Q9ViewOutput::Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) {
  // Takes ownership at once, so the values are freed on the early return too.
  std::unique_ptr<CGenValueArray> owned(values);
  if (!fSylk) return;
  VText text;
  // No value, or a nonzero flag, still writes an empty cell, which keeps the following cells in
  // their columns.
  if (values && values->GetCount() > 0 && values->At(0) && !flag) {
    const VValue& value = *values->At(0);
    // Strings on rows above level 1 go out as they are; the column's format is applied to the
    // rest.
    if (level > 1 && value.GetValueKind() == kValueString)
      value.GetString(text);
    else
      QRValueText(&value, column.format, text);
  }
  ++fColumn;
  const int32_t n = NumberOf(column);
  const CQR_FontInfo& font = column.FontOfRow(level < kQRFirstBreakRow ? kQRDetailRow : level);
  fSylk->WriteCellFormat(fRow, fColumn, n, 100 * n, AlignmentLetter(font.alignment));
  fSylk->WriteCell(fRow, fColumn, Ansi(text));
}

int32_t CQR_Q9ViewOutput::KindCode() const { return kQRSpreadsheetOutput; }
