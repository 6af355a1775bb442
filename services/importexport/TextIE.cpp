/*
 * Reads and writes records as lines of text, either with delimited cells (TEXT_IE) or with columns
 * of fixed width (FxTEXT_IE). ReadDelimited is the core of both readers: it returns one cell and
 * reports through `stop` whether a delimiter, the size limit or the end of the file ended it, and
 * the callers steer by that. AnalyseFile must come first, as it makes the columns, guesses their
 * kinds from the first record and sets startOfData. A negative recordCount is an estimate from
 * byte sizes, which the readers replace with the true count at the end. Writers build a whole
 * record in fRecord and write it in one go.
 */
#include "services/importexport/PascalTexts.h"
#include "services/importexport/TextIE.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportTexts.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"

namespace {


std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for a negative char.
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

bool ValidDate(const DateRec& d) {
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes the table below. An all-zero date, as left by a text
  // that is no date, fails here.
  if (d.day < 1 || d.month < 1 || d.month > 12 || d.year < 1) return false;
  // 29 February passes for 2000 but not for 1900.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.day <= (d.month == 2 && !leap ? 28 : kDays[d.month - 1]);
}

// One delimiter looked for in a cell as its bytes come: a byte equal to the next expected one
// advances the match, any other resets it without being tried as a new start. When the match is
// whole, the delimiter's bytes are taken off the cell.
class DelimiterMatch {
 public:
  explicit DelimiterMatch(const std::string& delimiter) : fDelimiter(delimiter) {}
  bool Ends(int c, std::string& cell) {
    // An empty delimiter matches nothing; callers pass one to switch a delimiter off.
    if (fDelimiter.empty()) return false;
    if (uint8_t(fDelimiter[fMatched]) != c) {
      fMatched = 0;
      return false;
    }
    // Remembers where the delimiter began, since the caller adds its earlier bytes to the cell
    // before the match is known to be whole. With delimiter "ab" after "x", the cell grows to "xa"
    // and is cut back to "x" when b arrives. If the match breaks off, those bytes stay as data.
    if (fMatched == 0) fStart = cell.size();
    if (++fMatched < fDelimiter.size()) return false;
    cell.resize(fStart);
    return true;
  }

 private:
  // A reference, so the delimiter's string must outlive the matcher.
  const std::string& fDelimiter;
  size_t fMatched = 0;
  size_t fStart = 0;
};

}  // namespace

std::string TEXT_IE::ReaderFault() const {
  return unterminatedQuote ? "A quoted value that begins at line " + std::to_string(quoteLine) + " is not closed" : "";
}

// Returns at most `maximum` characters, converted by FromFile; the delimiter is consumed but not
// returned. Outside quotes a line feed is dropped unless it completes a delimiter.
std::string TEXT_IE::ReadDelimited(int32_t maximum, const std::string& fd, const std::string& rd, int16_t* stop) {
  std::string cell;
  DelimiterMatch field(fd), record(rd);
  int last = -1;
  bool first = true;
  const bool utf8 = settings.platform == 2;
  int32_t characters = 0;  // a character of UTF-8 counts once, whatever its bytes
  *stop = kCellAtEnd;
  for (;;) {
    int c = input->ReadByte();
    if (c < 0) break;
    // A quote opens a quoted value only as the cell's first byte. Once it is closed, reading goes
    // on as plain text up to the delimiter, so "a,b"c gives a,bc.
    if (first && c == '"') {
      // A quoted value: delimiters and line breaks inside belong to it, a doubled quote is one.
      first = false;
      const int64_t opened = line;
      for (;;) {
        c = input->ReadByte();
        if (c < 0) {
          // The line of the first open quote is kept, as ReaderFault names that one.
          if (!unterminatedQuote) quoteLine = opened;
          unterminatedQuote = true;
          return FromFile(cell);
        }
        if (c == 10) ++line;
        if (c == '"') {
          // One byte of look-ahead tells a doubled quote from the closing one. For a doubled quote
          // the code falls through and stores a single one; any other byte is put back.
          const int next = input->ReadByte();
          if (next != '"') {
            if (next >= 0) input->PutBack();
            break;
          }
        }
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. With a
        // maximum of 3, the lead byte of the fourth character is put back and begins the next
        // read.
        if (!(utf8 && (c & 0xC0) == 0x80) && characters++ >= maximum) {
          input->PutBack();
          *stop = kCellAtMaximum;
          return FromFile(cell);
        }
        cell.push_back(char(c));
      }
      continue;
    }
    first = false;
    last = c;
    if (field.Ends(c, cell)) {
      *stop = kCellAtFieldDelimiter;
      break;
    }
    if (record.Ends(c, cell)) {
      *stop = kCellAtRecordDelimiter;
      ++line;
      break;
    }
    if (c != 10) {
      if (!(utf8 && (c & 0xC0) == 0x80) && characters++ >= maximum) {
        input->PutBack();
        *stop = kCellAtMaximum;
        // The byte was put back, so it must not trigger the line feed skip below.
        last = -1;
        break;
      }
      cell.push_back(char(c));
    }
  }
  // With a lone CR as record delimiter, a file written with CR LF would otherwise leave the line
  // feed at the start of the next cell.
  if (last == 13) SkipLineFeed();
  return FromFile(cell);
}

// Reads a cell just to get past it; the result is the size of its text in bytes.
int32_t TEXT_IE::ScanDelimited(int32_t maximum, const std::string& fieldDelimiter, const std::string& recordDelimiter,
                               int16_t* stop) {
  return int32_t(ReadDelimited(maximum, fieldDelimiter, recordDelimiter, stop).size());
}

// Takes over after a read that stopped at kShortCellCharacters and reads only the difference, so
// both parts together stay within kMostCellCharacters.
std::string TEXT_IE::ReadLongCell(std::string cell, const std::string& fieldDelimiter,
                                  const std::string& recordDelimiter, int16_t* stop) {
  int16_t more = kCellAtEnd;
  cell += ReadDelimited(kMostCellCharacters - kShortCellCharacters, fieldDelimiter, recordDelimiter, &more);
  // Past the longest cell a column takes, the rest is the next cell.
  *stop = more == kCellAtMaximum ? int16_t(kCellAtFieldDelimiter) : more;
  return cell;
}

// Finds a column's end from its padding. With a space as fill, "Name    City" gives "Name": the
// four spaces are counted, C is put back for the next cell, and the trailing fills are trimmed.
std::string TEXT_IE::ReadPaddedCell(int32_t maximum, int16_t* stop) {
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  const uint8_t fill = settings.alphaFill[0];
  std::string cell;
  DelimiterMatch record(rd);
  int fills = 0;
  *stop = kCellAtEnd;
  for (;;) {
    const int c = input->ReadByte();
    if (c < 0) break;
    if (record.Ends(c, cell)) {
      *stop = kCellAtRecordDelimiter;
      ++line;
      break;
    }
    if (!cell.empty() && c == fill) ++fills;
    if (fills >= 3 && c != fill) {
      // The run of fills after the third ends the cell; this byte begins the next one.
      input->PutBack();
      *stop = kCellAtFieldDelimiter;
      break;
    }
    if (c != 10) cell.push_back(char(c));
    if (int32_t(cell.size()) >= maximum) {
      *stop = kCellAtMaximum;
      break;
    }
  }
  while (!cell.empty() && uint8_t(cell.back()) == fill) cell.pop_back();
  return FromFile(cell);
}

// Tries number, boolean, time and date in that order and falls back to alpha. The order matters,
// since plain digits must be settled as a number before the time and date parsers see them.
uint8_t TEXT_IE::GuessKind(const std::string& text, uint8_t numberFill) {
  if (!text.empty() && std::isdigit(uint8_t(text.back()))) {
    bool numeric = true;
    for (char c : text)
      if (!std::isdigit(uint8_t(c)) && c != ' ' && c != ',' && c != '-' && c != '.' && uint8_t(c) != numberFill) numeric = false;
    // The last non-digit must be a decimal mark, or there must be none. "1,234.50" is a number,
    // while in "12-05-2024" it is a hyphen, so the text goes on to the time and date tests.
    const size_t last = text.find_last_not_of("0123456789");
    if (numeric && (last == std::string::npos || text[last] == '.' || text[last] == ',')) return kFieldReal;
  }
  if (Lower(text) == Lower(kTrueText) || Lower(text) == Lower(kFalseText)) return kFieldBoolean;
  unsigned char pascal[256];
  ToPascal(text, pascal);
  int32_t seconds = 0;
  PStringToTime(pascal, &seconds);
  // Zero seconds is taken as no time. Any other result must give the same text back in one of six
  // styles, so a text the parser accepts only loosely is not called a time.
  if (seconds != 0 && TimeTextValid) {
    for (int16_t style = 0; style <= 5; ++style) {
      unsigned char formatted[256];
      FormatTime(seconds, formatted, style);
      if (Lower(std::string(reinterpret_cast<char*>(formatted + 1), formatted[0])) == Lower(text)) return kFieldTime;
    }
  }
  DateRec date{};
  PStringToDate(pascal, &date);
  if (ValidDate(date)) return kFieldDate;
  return kFieldAlpha;
}

bool TEXT_IE::SkipLine() {
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  int16_t stop = kCellAtEnd;
  // With no field delimiter the whole line is one cell, and the loop takes a line longer than the
  // limit in pieces. A CR stands in when no record delimiter is set, since otherwise the read
  // would run to the end of the file.
  do ReadDelimited(kShortCellCharacters, "", rd.empty() ? std::string("\r") : rd, &stop);
  while (stop == kCellAtMaximum);
  return stop != kCellAtEnd;
}

// A cell longer than a short one reaches only a column that keeps texts.
void TEXT_IE::GiveCell(IE_Field& column, const std::string& text) {
  // The type of the field a column feeds counts before the kind guessed for the column.
  const uint8_t kind = column.item && column.item->field ? column.item->FieldType() : column.kind;
  if (int32_t(text.size()) > kShortCellCharacters && kind != kFieldAlpha && kind != kFieldText && kind != 24) {
    // The slot is emptied rather than given a cut value, which could pass for a different number
    // or date.
    column.SetFromText("", currentRecord - firstOfBlock, previewing);
    return;
  }
  column.SetFromText(text, currentRecord - firstOfBlock, previewing);
}

int16_t TEXT_IE::AnalyseFile() {
  ForgetBlock();
  recordCount = 0;
  currentRecord = 0;
  line = 1;
  unterminatedQuote = false;
  input->Seek(0);
  // A mark of UTF-8 at the start says how the rest is written.
  if (input->ReadByte() == 0xEF && input->ReadByte() == 0xBB && input->ReadByte() == 0xBF) {
    // From here on ReadDelimited counts UTF-8 characters instead of bytes.
    settings.platform = 2;
  } else {
    // The test may have consumed up to three bytes of data, so reading starts over.
    input->Seek(0);
  }
  const std::string fd = IE_Settings::Characters(settings.fieldDelimiter);
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  const int32_t firstLine = std::max<int32_t>(settings.firstLine, 1);
  settings.columns.clear();
  int16_t stop = kCellAtEnd;
  if (settings.columnTitles) {
    for (int32_t l = 1; l < std::max(firstLine - 1, 1); ++l)
      if (!SkipLine()) return kEndOfData;
    do {
      const std::string title = ReadDelimited(kShortCellCharacters, fd, rd, &stop);
      if (stop == kCellAtEnd && title.empty()) break;
      settings.AppendImportField(kFieldAlpha, title, 0);
    } while (stop == kCellAtFieldDelimiter && int32_t(settings.columns.size()) < kMostColumns);
  } else {
    for (int32_t l = 1; l < firstLine; ++l)
      if (!SkipLine()) return kEndOfData;
  }
  startOfData = input->Position();
  const int64_t startLine = line;
  size_t column = 0;
  do {
    const std::string cell = ReadDelimited(kShortCellCharacters, fd, rd, &stop);
    // The kind is guessed from the first part of a long cell, but the rest must be read too, so
    // that `stop` tells what really ended it.
    if (stop == kCellAtMaximum) {
      int16_t rest = kCellAtMaximum;
      while (rest == kCellAtMaximum) ScanDelimited(kMostCellCharacters, fd, rd, &rest);
      stop = rest;
    }
    const uint8_t kind = GuessKind(cell, settings.numberFill[0]);
    // With titles the columns exist already and this record sets only their kinds; without them
    // each cell makes a column. An empty cell says nothing about its kind and counts as alpha.
    if (settings.columnTitles) {
      if (column < settings.columns.size()) settings.columns[column]->kind = cell.empty() ? uint8_t(kFieldAlpha) : kind;
    } else if (!cell.empty() || stop != kCellAtEnd) {
      settings.AppendImportField(cell.empty() ? uint8_t(kFieldAlpha) : kind, "", 0);
    }
    ++column;
  } while (stop == kCellAtFieldDelimiter && int32_t(column) < kMostColumns);
  // Nothing at all follows the skipped lines, so there is no record to estimate from.
  if (stop == kCellAtEnd && column <= 1 && input->Position() == startOfData) return kEndOfData;
  if (recordCount <= 0) {
    // The first record serves as the sample: 10000 bytes of data and a first record of 50 bytes
    // give -200.
    const int64_t firstRecordBytes = std::max<int64_t>(input->Position() - startOfData, 1);
    recordCount = -int32_t(std::max<int64_t>((fileSize - startOfData) / firstRecordBytes, 1));
  }
  // The sample record was read only to be analysed. Position and line number go back together, or
  // a later fault would name the wrong line.
  input->Seek(startOfData);
  line = startLine;
  return 0;
}

int16_t TEXT_IE::SkipRecord() {
  const std::string fd = IE_Settings::Characters(settings.fieldDelimiter);
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  int16_t stop = kCellAtFieldDelimiter;
  bool any = false;
  // An empty line closed by its delimiter still counts as a record; only an end of file with no
  // bytes before it does not.
  while (stop == kCellAtFieldDelimiter || stop == kCellAtMaximum)
    any = ScanDelimited(kMostCellCharacters, fd, rd, &stop) > 0 || stop != kCellAtEnd || any;
  if (!any) {
    if (recordCount < 0) recordCount = currentRecord;
    return kEndOfData;
  }
  CountRecord(false);
  return 0;
}

int16_t TEXT_IE::ReadRecord() {
  if (settings.columns.empty()) return 0;
  const std::string fd = IE_Settings::Characters(settings.fieldDelimiter);
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  const int32_t element = currentRecord - firstOfBlock;
  int16_t stop = kCellAtEnd;
  // A cell past a short one goes on up to the longest a column takes; what is past that begins the
  // next cell.
  auto readCell = [&] {
    std::string cell = ReadDelimited(kShortCellCharacters, fd, rd, &stop);
    return stop == kCellAtMaximum ? ReadLongCell(std::move(cell), fd, rd, &stop) : cell;
  };
  std::string cell = readCell();
  // An empty first cell has three meanings: the end of the file, a blank line, or, when a field
  // delimiter follows, simply an empty first value.
  if (cell.empty()) {
    if (stop == kCellAtEnd) {
      if (recordCount < 0) recordCount = currentRecord;
      return kEndOfData;
    }
    if (stop == kCellAtRecordDelimiter) {
      if (input->ReadByte() < 0) {
        // An empty last line is no record.
        recordCount = currentRecord;
        return kEndOfData;
      }
      input->PutBack();
      // A blank line with more data after it is a record whose values are all empty.
      for (auto& column : settings.columns) column->SetFromText("", element, previewing);
      CountRecord(false);
      return 0;
    }
  }
  size_t column = 0;
  GiveCell(*settings.columns[column++], cell);
  while (stop == kCellAtFieldDelimiter) {
    cell = readCell();
    // Cells beyond the last column are read and dropped, so that the next record starts at its own
    // first cell.
    if (column < settings.columns.size()) GiveCell(*settings.columns[column], cell);
    ++column;
  }
  // A record with too few cells empties the remaining columns of its slot.
  for (; column < settings.columns.size(); ++column) settings.columns[column]->SetFromText("", element, previewing);
  if (unterminatedQuote) {
    // The records before the open quote are the file's; from it on nothing can be trusted.
    recordCount = currentRecord;
    return kEndOfData;
  }
  CountRecord(false);
  // The last record had no delimiter after it: it is counted and delivered along with the end
  // answer.
  if (stop == kCellAtEnd) {
    recordCount = currentRecord;
    return kEndOfData;
  }
  // Once the estimate is used up, a new one is made from the bytes read so far. If 100 records
  // took 5000 of 20000 bytes, the count becomes -400. It is kept at least one above currentRecord,
  // so the estimate stays ahead of the reading.
  if (recordCount < 0 && -recordCount <= currentRecord && currentRecord > 0) {
    const int64_t used = std::max<int64_t>(input->Position() - startOfData, 1);
    recordCount = -int32_t(std::max<int64_t>((fileSize - startOfData) * currentRecord / used, currentRecord + 1));
  }
  return 0;
}

// A value holding either delimiter's first character, a quote or a line break is quoted, its quotes
// doubled. The record is made in one buffer and written at once.
void TEXT_IE::WriteValue(const IE_Field& item, int32_t element, std::string& record) {
  // LearnQuotedCharacters must have filled fQuoted for the present delimiters before this runs;
  // WriteRecord sees to that.
  fCell.clear();
  item.AppendElementText(element, false, fCell);
  bool quote = false, ascii = true;
  for (const char c : fCell) {
    quote = quote || fQuoted[uint8_t(c)];
    ascii = ascii && uint8_t(c) < 0x80;
  }
  if (!quote) {
    AppendText(fCell, ascii, record);
    return;
  }
  // The value say "hi" is written as "say ""hi""". The added quotes are ASCII, so the flag found
  // for the plain text holds for the quoted one too.
  fQuotedCell.assign(1, '"');
  for (const char c : fCell) {
    if (c == '"') fQuotedCell += '"';
    fQuotedCell += c;
  }
  fQuotedCell += '"';
  AppendText(fQuotedCell, ascii, record);
}

void TEXT_IE::LearnQuotedCharacters() {
  // The table is rebuilt only when a delimiter's first character has changed; fQuotedKnown covers
  // the first use, when there is nothing to compare with.
  if (fQuotedFor[0] == settings.fieldDelimiter[0] && fQuotedFor[1] == settings.recordDelimiter[0] && fQuotedKnown) return;
  fQuotedKnown = true;
  fQuotedFor[0] = settings.fieldDelimiter[0];
  fQuotedFor[1] = settings.recordDelimiter[0];
  fQuoted.fill(false);
  // A zero stands for an unset character and is left out of the table.
  for (const uint8_t c : {uint8_t('"'), uint8_t(13), uint8_t(10), fQuotedFor[0], fQuotedFor[1]})
    if (c != 0) fQuoted[c] = true;
}

bool TEXT_IE::WriteHeader() {
  const std::string fd = IE_Settings::Characters(settings.fieldDelimiter);
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  if (settings.title) {
    WriteText(settings.titleText);
    WriteRaw(rd);
  }
  if (settings.columnTitles) {
    // The number's title goes first because WriteRecord puts the line number before the other
    // values.
    if (settings.lineNumbers) {
      WriteText(kLineNumberTitle);
      WriteRaw(fd);
    }
    for (size_t i = 0; i < settings.items.size(); ++i) {
      if (i > 0) WriteRaw(fd);
      WriteText(settings.items[i]->GetTitle(false, false));
    }
    WriteRaw(rd);
  }
  return true;
}

bool TEXT_IE::WriteRecord(int32_t element) {
  LearnQuotedCharacters();
  const std::string fd = IE_Settings::Characters(settings.fieldDelimiter);
  fRecord.clear();
  if (settings.lineNumbers) {
    // Counts from 1 across blocks: element 0 of a block that starts at 100 is written as 101.
    fRecord += std::to_string(int64_t(firstOfBlock) + element + 1);
    fRecord += fd;
  }
  for (size_t i = 0; i < settings.items.size(); ++i) {
    if (i > 0) fRecord += fd;
    WriteValue(*settings.items[i], element, fRecord);
  }
  fRecord += IE_Settings::Characters(settings.recordDelimiter);
  WriteRaw(fRecord);
  return true;
}

bool TEXT_IE::WriteTrailer() {
  WriteRaw(IE_Settings::Characters(settings.endOfFile));
  return true;
}

// Fixed width: the second line sets the record length; a file of fewer than 102 lines, or one
// whose lines differ in length or hold control characters, is not fixed width.
int16_t FxTEXT_IE::Recognise() {
  IE::Recognise();
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  auto measure = [&](int32_t most, int32_t* length, bool* control) {
    int16_t stop = kCellAtEnd;
    // An empty field delimiter makes the whole line one cell, so the length covers the entire
    // record without its delimiter.
    const std::string cell = ReadDelimited(most, "", rd, &stop);
    *length = int32_t(cell.size());
    *control = std::any_of(cell.begin(), cell.end(), [](char c) { return uint8_t(c) < 32; });
    return stop;
  };
  input->Seek(startOfData);
  int32_t first = 0, second = 0;
  bool control = false;
  // The first line is measured but not judged, since it may be a heading; the second call
  // overwrites the control flag.
  measure(1024, &first, &control);
  if (measure(1024, &second, &control) != kCellAtRecordDelimiter || control) {
    input->Seek(startOfData);
    return 255;
  }
  for (int n = 0; n < 100; ++n) {
    int32_t length = 0;
    const int16_t stop = measure(kShortCellCharacters, &length, &control);
    // A file that runs out while its lines still agree gets a different answer from one whose
    // lines differ.
    if (stop == kCellAtEnd && length == 0) {
      input->Seek(startOfData);
      return kEndOfData;
    }
    if (length != second || control) {
      input->Seek(startOfData);
      return 255;
    }
  }
  input->Seek(startOfData);
  // The length leaves the delimiter out; AnalyseFile divides by it to estimate the record count.
  recordLength = second;
  if (first != second) settings.firstLine = 2;
  return 0;
}

// The characters of a cell from its start, without the record delimiter that ended it: the last
// column is as wide as what it holds.
int64_t FxTEXT_IE::CellWidth(int64_t from, int16_t stop) const {
  int64_t used = input->Position() - from;
  if (stop == kCellAtRecordDelimiter) used -= int64_t(IE_Settings::Characters(settings.recordDelimiter).size());
  return std::max<int64_t>(used, 0);
}

int16_t FxTEXT_IE::AnalyseFile() {
  ForgetBlock();
  currentRecord = 0;
  line = 1;
  input->Seek(0);
  const int32_t firstLine = std::max<int32_t>(settings.firstLine, 1);
  settings.columns.clear();
  int16_t stop = kCellAtEnd;
  if (settings.columnTitles) {
    for (int32_t l = 1; l < std::max(firstLine - 1, 1); ++l)
      if (!SkipLine()) return kEndOfData;
    do {
      // The width is measured in the file, not on the trimmed title: "Name    City" makes the
      // first column 8 wide, its padding included.
      const int64_t from = input->Position();
      const std::string title = ReadPaddedCell(kShortCellCharacters, &stop);
      if (!title.empty())
        settings.AppendImportField(kFieldAlpha, title, int16_t(CellWidth(from, stop)));
    } while (stop == kCellAtFieldDelimiter && int32_t(settings.columns.size()) < kMostColumns);
  } else {
    for (int32_t l = 1; l < firstLine; ++l)
      if (!SkipLine()) return kEndOfData;
  }
  startOfData = input->Position();
  size_t column = 0;
  do {
    const int64_t from = input->Position();
    const std::string cell = ReadPaddedCell(kShortCellCharacters, &stop);
    if (stop == kCellAtEnd && cell.empty() && column == 0) return kEndOfData;
    const uint8_t kind = GuessKind(cell, settings.numberFill[0]);
    // With titles the widths are already set and the first record changes only the kinds; without
    // them it provides both.
    if (settings.columnTitles) {
      if (column < settings.columns.size()) settings.columns[column]->kind = kind;
    } else if (!cell.empty()) {
      const int64_t used = CellWidth(from, stop);
      settings.AppendImportField(kind, "", int16_t(std::min<int64_t>(used, kShortCellCharacters)));
    }
    ++column;
  } while (stop == kCellAtFieldDelimiter && int32_t(column) < kMostColumns);
  if (recordCount <= 0)
    recordCount = recordLength > 0 ? -int32_t(std::max<int64_t>((fileSize - startOfData) / recordLength, 1)) : 0;
  input->Seek(startOfData);
  return 0;
}

// Guesses the kinds again from the first record while leaving the widths alone. Columns past the
// end of that record keep their kinds. The seek at the end lets the next read start with the first
// record.
int16_t FxTEXT_IE::RetypeColumns() {
  input->Seek(startOfData);
  for (auto& column : settings.columns) {
    int16_t stop = kCellAtEnd;
    const std::string cell = ReadPaddedCell(std::max<int16_t>(column->width, 1), &stop);
    column->kind = GuessKind(cell, settings.numberFill[0]);
    if (stop == kCellAtRecordDelimiter || stop == kCellAtEnd) break;
  }
  input->Seek(startOfData);
  return 0;
}

int16_t FxTEXT_IE::ReadRecord() {
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  const int32_t element = currentRecord - firstOfBlock;
  int16_t stop = kCellAtEnd;
  bool any = false;
  if (settings.columns.empty()) {
    any = SkipLine();
  } else {
    bool open = true;
    for (auto& column : settings.columns) {
      // A column closed to no width (while its boundary is dragged) takes no character.
      if (!open || column->width <= 0) {
        column->SetFromText("", element, previewing);
        continue;
      }
      // The record delimiter is passed in the field delimiter's place, so reaching the column's
      // width is the normal stop and anything else means the line or the file has ended.
      std::string cell = ReadDelimited(column->width, rd, "", &stop);
      any = any || !cell.empty() || stop != kCellAtEnd;
      // Only the line's end closes the record: a cell of fill characters alone is a blank value.
      const bool lineEnded = cell.empty() || stop != kCellAtMaximum;
      // The fill characters are the layout's, not the value's.
      const uint8_t fill = settings.alphaFill[0];
      while (!cell.empty() && uint8_t(cell.back()) == fill) cell.pop_back();
      // With 0 as the number fill, 00042 becomes 42. A cell made of fills alone becomes empty.
      const size_t lead = cell.find_first_not_of(char(settings.numberFill[0]));
      cell = lead == std::string::npos ? std::string() : cell.substr(lead);
      column->SetFromText(cell, element, previewing);
      if (lineEnded) open = false;
    }
    // Characters to the right of the last column are read up to the end of the line, or the next
    // record would begin in the middle of this one.
    if (stop == kCellAtMaximum) {
      int16_t rest = kCellAtMaximum;
      while (rest == kCellAtMaximum) ReadDelimited(kShortCellCharacters, rd, "", &rest);
      stop = rest;
    } else if (stop == kCellAtFieldDelimiter) {
      stop = kCellAtRecordDelimiter;  // the record delimiter stood in the field delimiter's place
      ++line;
    }
  }
  // No column got a character or a line end, so the file is finished and the count becomes exact.
  if (!any) {
    recordCount = currentRecord;
    return kEndOfData;
  }
  CountRecord(stop == kCellAtEnd);
  return stop == kCellAtEnd ? kEndOfData : 0;
}

bool FxTEXT_IE::WriteHeader() {
  const std::string fd = IE_Settings::Characters(settings.fieldDelimiter);
  const std::string rd = IE_Settings::Characters(settings.recordDelimiter);
  const char fill = char(settings.alphaFill[0]);
  if (settings.title) {
    WriteText(settings.titleText);
    WriteRaw(rd);
  }
  if (settings.columnTitles) {
    if (settings.lineNumbers) {
      std::string title = kLineNumberTitle;
      // Eight characters match the width WriteRecord gives the line numbers, which keeps the title
      // above them.
      if (title.size() < 8) title.append(8 - title.size(), fill);
      WriteText(title);
      WriteRaw(fd);
    }
    for (size_t i = 0; i < settings.items.size(); ++i) {
      if (i > 0) WriteRaw(fd);
      // A title is cut or padded to its column. At width 6, "Customer" becomes "Custom" and "City"
      // gets two fills; a negative width counts as 0.
      const size_t w = size_t(std::max<int16_t>(settings.items[i]->width, 0));
      std::string title = settings.items[i]->GetTitle(false, false).substr(0, w);
      title.append(w - title.size(), fill);
      WriteText(title);
    }
    WriteRaw(rd);
  }
  return true;
}

bool FxTEXT_IE::WriteRecord(int32_t element) {
  const std::string fd = IE_Settings::Characters(settings.fieldDelimiter);
  fRecord.clear();
  if (settings.lineNumbers) {
    std::string number = std::to_string(int64_t(firstOfBlock) + element + 1);
    // With 0 as the fill, 42 becomes 00000042. A number longer than eight digits is written whole.
    if (number.size() < 8) number.insert(0, 8 - number.size(), char(settings.numberFill[0]));
    fRecord += number;
    fRecord += fd;
  }
  for (size_t i = 0; i < settings.items.size(); ++i) {
    if (i > 0) fRecord += fd;
    const IE_Field& item = *settings.items[i];
    const size_t w = size_t(std::max<int16_t>(item.width, 0));
    fCell.clear();
    item.AppendElementText(element, false, fCell);
    // The cut has to come before the padding is worked out, because the subtraction below is
    // unsigned and would wrap for a longer value.
    if (fCell.size() > w) fCell.resize(w);
    bool ascii = true;
    for (char& c : fCell) {
      // A line break inside a value would end the record early.
      if (c == '\r' || c == '\n') c = ' ';
      ascii = ascii && uint8_t(c) < 0x80;
    }
    const size_t pad = w - fCell.size();
    uint8_t fill = 0;
    // Numbers, dates, booleans and times are pushed right by leading fills, while texts are filled
    // after their last character. At width 6, 42 with fill 0 becomes 000042, and Ann gets three
    // fills behind it.
    bool fillFirst = true;
    switch (item.kind) {
      case kFieldAlpha: case 24: case kFieldText: fill = settings.alphaFill[0]; fillFirst = false; break;
      case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldLong8: fill = settings.numberFill[0]; break;
      case kFieldDate: case kFieldBoolean: case kFieldTime: fill = settings.dateFill[0]; break;
      default: continue;
    }
    fQuotedCell.clear();
    if (fillFirst) fQuotedCell.append(pad, char(fill));
    fQuotedCell += fCell;
    if (!fillFirst) fQuotedCell.append(pad, char(fill));
    // The fill affects the ASCII flag only when some of it was actually added.
    AppendText(fQuotedCell, ascii && (pad == 0 || fill < 0x80), fRecord);
  }
  fRecord += IE_Settings::Characters(settings.recordDelimiter);
  WriteRaw(fRecord);
  return true;
}
