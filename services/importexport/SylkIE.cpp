/*
 * Reads and writes spreadsheet cells as text lines, gathering the lines of one row into one
 * record. Recognise checks both ends of the file and leaves startOfData after the header line,
 * where AnalyseFile begins; it makes the columns from the cells of row 1. ReadRecord then takes
 * lines until one names a later row, and puts that line back by seeking to its start. On export
 * WriteHeader, WriteRecord and WriteTrailer must run in that order, since Recognise accepts a file
 * only with its first and last lines in place.
 */
#include "services/importexport/SylkIE.h"

#include <algorithm>
#include <cstdlib>

#include "language/core/TableDescriptors.h"
#include "services/importexport/DataFileStream.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportTexts.h"
#include "services/importexport/TextIE.h"

namespace {

// The fields of a C or F line after its type, each one letter and its text; a K value that opens
// with a quote runs to the next quote, semicolons included.
struct SylkField {
  char letter;
  std::string value;
  // Tells a text from a number: quoted values have their kind guessed and go through FromFile,
  // unquoted ones are taken as they stand.
  bool quoted;
};

// For C;Y2;X3;K"a;b" this gives Y with 2, X with 3, and a quoted K with a;b.
std::vector<SylkField> FieldsOf(const std::string& line) {
  std::vector<SylkField> fields;
  size_t at = line.find(';');
  while (at != std::string::npos && at + 1 < line.size()) {
    const char letter = line[at + 1];
    size_t from = at + 2;
    if (letter == 'K' && from < line.size() && line[from] == '"') {
      const size_t close = line.find('"', from + 1);
      // An unclosed quote takes the rest of the line and ends the scan. After a closed one,
      // whatever stands before the next semicolon is ignored.
      const size_t end = close == std::string::npos ? line.size() : close;
      fields.push_back({letter, line.substr(from + 1, end - from - 1), true});
      at = close == std::string::npos ? std::string::npos : line.find(';', close);
      continue;
    }
    const size_t next = line.find(';', from);
    fields.push_back({letter, line.substr(from, (next == std::string::npos ? line.size() : next) - from), false});
    at = next;
  }
  return fields;
}

// A line break inside a text would end its cell's line.
std::string OnOneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Text without leading digits and negative numbers give 0, and larger values stop at INT32_MAX, so
// the result fits row and column arithmetic.
int32_t NumberOf(const std::string& text) {
  const long long n = std::strtoll(text.c_str(), nullptr, 10);
  return int32_t(std::clamp<long long>(n, 0, INT32_MAX));
}

}  // namespace

std::string VersionLabel() {
  const uint32_t version = kSettingsProgramVersion;
  // Only the low 16 bits count, one hexadecimal digit per part: 0x0803 reads as 8.0.3.
  const uint8_t first = uint8_t(version), second = uint8_t(version >> 8);
  const char* const digits = "0123456789ABCDEF";
  return std::string(kProgramLabel) + digits[second & 15] + "." + digits[first >> 4] + "." + digits[first & 15];
}

// A SYLK file ends with its "E" line (after CR, CR LF or, as this system writes files, LF) and
// begins with "ID;".
int16_t SYLK_IE::Recognise() {
  IE::Recognise();
  const int64_t size = input->Size();
  std::string tail;
  // Five bytes are enough for the longest ending tested, CR LF E CR LF.
  input->Seek(std::max<int64_t>(size - 5, 0));
  for (int c; (c = input->ReadByte()) >= 0;) tail.push_back(char(c));
  auto endsWith = [&](const std::string& s) { return tail.size() >= s.size() && tail.compare(tail.size() - s.size(), s.size(), s) == 0; };
  const bool ended = endsWith("\rE\r") || endsWith("\r\nE\r\n") || endsWith("\nE\n");
  input->Seek(0);
  std::string first;
  if (ended && ReadLine(&first, kMostSylkLine) && first.compare(0, 3, "ID;") == 0) {
    startOfData = input->Position();
    return 0;
  }
  input->Seek(0);
  return 255;
}

SYLK_IE::Line SYLK_IE::Classify(const std::string& text) {
  Line line;
  // An empty line has type 0, which the readers pass over.
  line.type = text.empty() ? 0 : text[0];
  if (line.type == 'C' || line.type == 'F')
    for (const SylkField& f : FieldsOf(text))
      if (f.letter == 'Y') line.row = NumberOf(f.value);
  // Only a line that is exactly "E" ends the data; another line beginning with E is passed over
  // like an unknown type.
  if (text == "E") line.type = 'E';
  else if (line.type == 'E') line.type = 0;
  return line;
}

int16_t SYLK_IE::AnalyseFile() {
  ForgetBlock();
  settings.columns.clear();
  currentRecord = 0;
  lineNumber = 2;
  fault.clear();
  input->Seek(startOfData);
  std::string text;
  int16_t answer = 0;
  int64_t end = startOfData;
  for (;;) {
    // Remembers where the line about to be read starts, so that after the loop `end` lies behind
    // row 1 and excludes the line that ended it.
    end = input->Position();
    if (!ReadLine(&text, kMostSylkLine)) break;
    if (text == "E") {
      answer = kEndOfData;
      break;
    }
    if (text.empty() || (text[0] != 'C' && text[0] != 'F')) continue;
    bool otherRow = false;
    for (const SylkField& f : FieldsOf(text)) {
      if (f.letter == 'Y' && NumberOf(f.value) != 1) {
        otherRow = true;
        break;
      }
      if (f.letter == 'K' && int32_t(settings.columns.size()) < kMostColumns)
        settings.AppendImportField(f.quoted ? TEXT_IE::GuessKind(f.value, settings.numberFill[0]) : uint8_t(kFieldReal), "", 0);
    }
    if (otherRow) break;
  }
  // A negative count marks an estimate: with 10000 bytes of data and a first row of 100 bytes it
  // becomes -100. The two inner limits prevent a division by zero and a count of 0.
  if (recordCount <= 0)
    recordCount = -int32_t(std::max<int64_t>((fileSize - startOfData) / std::max<int64_t>(end - startOfData, 1), 1));
  input->Seek(startOfData);
  return answer;
}

// The current record's row is currentRecord + 1. With currentRecord at 4, a line of Y6 is put back
// for the next read, while a line without Y has row 0 and stays with row 5. Rows missing from the
// file thus become empty records, one for each read.
bool SYLK_IE::BelongsToLaterRow(const Line& line, int64_t start) {
  if ((line.type != 'C' && line.type != 'F') || line.row <= currentRecord + 1) return false;
  input->Seek(start);
  --lineNumber;
  return true;
}

int16_t SYLK_IE::ReadRecord() {
  const int32_t element = currentRecord - firstOfBlock;
  size_t column = 0;
  int32_t columnNumber = 1;
  bool any = false;
  // Marks the columns that got a cell, so that finish() can empty the others; a slot left alone
  // could still hold an older value.
  std::vector<bool> given(settings.columns.size(), false);
  auto finish = [&] {
    for (size_t c = 0; c < settings.columns.size(); ++c)
      if (!given[c]) settings.columns[c]->SetFromText("", element, previewing);
  };
  std::string text;
  for (;;) {
    const int64_t start = input->Position();
    if (!ReadLine(&text, kMostSylkLine)) {
      // The file stopped without its E line. Cells already gathered still make a record, and the
      // next read, finding none, reports the end.
      finish();
      if (!any) {
        recordCount = currentRecord;
        return kEndOfData;
      }
      CountRecord(true);
      recordCount = currentRecord;
      return 0;
    }
    ++lineNumber;
    const Line line = Classify(text);
    // The last record is delivered together with the end answer, so it is added to the count here
    // if any cell was read.
    if (line.type == 'E') {
      finish();
      recordCount = currentRecord + (any ? 1 : 0);
      return kEndOfData;
    }
    if (line.type != 'C' && line.type != 'F') continue;
    if (line.row > kMostSylkRow) {
      // The records before it are the file's; the line is met again by the next read, which ends.
      fault = "Line " + std::to_string(lineNumber) + " names row " + std::to_string(line.row) +
              ", beyond the last row a SYLK file may hold";
      if (any) {
        input->Seek(start);
        --lineNumber;
        break;
      }
      finish();
      recordCount = currentRecord;
      return kEndOfData;
    }
    if (BelongsToLaterRow(line, start)) break;
    for (const SylkField& f : FieldsOf(text)) {
      if (f.letter == 'X') {
        // X moves the current column forward only, in one step: a column past the last is read by nobody,
        // and a file naming column two billion must not take a step for each.
        const int32_t x = NumberOf(f.value);
        // From column 2, X5 moves 3 columns on; an X at or before the current column changes
        // nothing.
        if (x > columnNumber) {
          column += size_t(std::min<int64_t>(int64_t(x) - columnNumber, int64_t(settings.columns.size()) + 1));
          columnNumber = x;
        }
      } else if (f.letter == 'K') {
        if (column < settings.columns.size()) {
          settings.columns[column]->SetFromText(f.quoted ? FromFile(f.value) : f.value, element, previewing);
          given[column] = true;
        }
        // A K without an X before it belongs to the column after the previous cell. The number
        // beside it stops at INT32_MAX instead of overflowing.
        ++column;
        if (columnNumber < INT32_MAX) ++columnNumber;
        any = true;
      }
    }
  }
  finish();
  CountRecord(false);
  return 0;
}

// Finds the end of the row by the same rule as ReadRecord, but looks at no values and fills no
// columns.
int16_t SYLK_IE::SkipRecord() {
  std::string text;
  for (;;) {
    const int64_t start = input->Position();
    if (!ReadLine(&text, kMostSylkLine)) return kEndOfData;
    ++lineNumber;
    const Line line = Classify(text);
    if (line.type == 'E') return kEndOfData;
    if (line.row > kMostSylkRow) return kEndOfData;
    if (BelongsToLaterRow(line, start)) break;
  }
  CountRecord(false);
  return 0;
}

bool SYLK_IE::WriteHeader() {
  WriteRaw("ID;P");
  WriteRaw(VersionLabel());
  WriteLineEnd();
  return true;
}

void SYLK_IE::WriteCell(const IE_Field& item, int32_t element) {
  // The K is written for any kind, so a kind without a case below leaves an empty value but still
  // a complete line.
  WriteRaw(";K");
  switch (item.kind) {
    case kFieldAlpha: case 24: case kFieldDate: case kFieldBoolean: case kFieldTime:
      WriteRaw("\"");
      WriteText(OnOneLine(item.ElementText(element, false)));
      WriteRaw("\"");
      break;
    case kFieldReal: {
      std::string number = item.ElementText(element, false);
      // The file's decimal mark is a point, whatever the number's text uses.
      if (const size_t comma = number.find(','); comma != std::string::npos) number[comma] = '.';
      WriteRaw(number);
      break;
    }
    case kFieldText:
      // An empty text leaves the K bare, whereas the kinds above write a pair of quotes even
      // around nothing.
      if (const std::string text = item.ElementText(element, false); !text.empty()) {
        WriteRaw("\"");
        WriteText(OnOneLine(text));
        WriteRaw("\"");
      }
      break;
    case kFieldInteger: case kFieldLong: case kFieldLong8:
      WriteRaw(item.ElementText(element, false));
      break;
    default:
      break;
  }
  WriteLineEnd();
}

bool SYLK_IE::WriteRecord(int32_t element) {
  for (size_t k = 0; k < settings.items.size(); ++k) {
    // Only a row's first cell names the row: the first record starts with C;Y1;X1 and goes on with
    // C;X2. The sum is widened before adding so that it cannot overflow.
    if (k == 0) WriteRaw("C;Y" + std::to_string(int64_t(firstOfBlock) + element + 1) + ";X1");
    else WriteRaw("C;X" + std::to_string(k + 1));
    WriteCell(*settings.items[k], element);
  }
  return true;
}

bool SYLK_IE::WriteTrailer() {
  WriteRaw("E");
  WriteLineEnd();
  return true;
}
