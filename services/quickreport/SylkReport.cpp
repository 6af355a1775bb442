/*
 * Builds the SYLK text record by record in one string. Formats and fonts are added first, each
 * under a caller's key, and cells then refer to them by record number. Row and column are written
 * only when they change, so the order of calls shapes the output.
 */
#include "services/quickreport/SylkReport.h"

#include <algorithm>

namespace {

constexpr char kRecordEnd = 13;

}  // namespace

void SylkRefList::Add(int32_t key, int32_t record) {
  // In front of an equal key.
  auto at = std::lower_bound(fRefs.begin(), fRefs.end(), key, [](const auto& ref, int32_t k) { return ref.first < k; });
  fRefs.insert(at, {key, record});
}

// Adding key 30 as record 1 and key 10 as record 2 makes Find(30) answer position 2, where
// RecordAt gives 1. Later additions can shift positions.
int32_t SylkRefList::Find(int32_t key) const {
  auto at = std::lower_bound(fRefs.begin(), fRefs.end(), key, [](const auto& ref, int32_t k) { return ref.first < k; });
  return at != fRefs.end() && at->first == key ? int32_t(at - fRefs.begin()) + 1 : 0;
}

void SylkReport::Record(const std::string& record) {
  fText += record;
  fText += kRecordEnd;
}

// From the start, row 1 column 1 gives "X1;Y1;" and row 1 column 2 then gives only "X2;".
std::string SylkReport::Position(int32_t row, int32_t column) {
  std::string position;
  if (column != fLastColumn) position += "X" + std::to_string(column) + ";";
  if (row != fLastRow) position += "Y" + std::to_string(row) + ";";
  fLastColumn = column;
  fLastRow = row;
  return position;
}

void SylkReport::WriteHeader() {
  fText.clear();
  Record("ID;PQ9REPORT;N;E");
}

void SylkReport::AddNumberFormat(int32_t key, const std::string& format) {
  Record("P;P" + format);
  fFormats.Add(key, fFormats.Count() + 1);
}

// Size 12 is written as M240, and style 3 (bits 0 and 1) as SBI.
void SylkReport::AddFont(int32_t key, const std::string& name, int32_t size, uint8_t style) {
  std::string record = "P;F" + name + ";M" + std::to_string(size * 20) + ";";
  if (style != 0) {
    record += "S";
    const char kLetters[5] = {'B', 'I', 'U', 'O', 'H'};
    for (int bit = 0; bit < 5; ++bit)
      if (style & (1 << bit)) record += kLetters[bit];
  }
  Record(record);
  fFonts.Add(key, fFonts.Count() + 1);
}

// An unknown key leaves its part out, and the alignment goes with the font part.
void SylkReport::WriteCellFormat(int32_t row, int32_t column, int32_t formatKey, int32_t fontKey, char alignment) {
  std::string record = "F;" + Position(row, column);
  if (const int32_t at = fFormats.Find(formatKey)) record += "P" + std::to_string(fFormats.RecordAt(at)) + ";";
  if (const int32_t at = fFonts.Find(fontKey)) record += "SM" + std::to_string(fFonts.RecordAt(at)) + alignment + ";";
  Record(record);
}

void SylkReport::WriteCell(int32_t row, int32_t column, const std::string& text) {
  Record("C;" + Position(row, column) + "K" + text);
}

void SylkReport::WriteEnd() { Record("E"); }
