/*
 * Imports and exports dBASE-style tables of fixed-length text records. On import, Recognise checks
 * the header and keeps the field count, record length, data start and record total; AnalyseFile
 * relies on these to build the fields and the settings' columns side by side, and ReadRecord then
 * cuts each record by the fields' widths. On export, WriteHeader settles the items' shapes and
 * formats, WriteRecord fills each value to exactly its shape's width, and WriteTrailer ends the
 * file. A wrong width anywhere would shift everything after it.
 */
#include "services/importexport/PascalTexts.h"
#include "services/importexport/DbfIE.h"

#include <algorithm>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbDateTime.h"
#include "services/importexport/DataFileStream.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportTexts.h"
#include "services/importexport/TextIE.h"
#include "toolbox/values/AnsiMacConversion.h"
#include "toolbox/values/DateTexts.h"

namespace {

constexpr int16_t kDateStyleNumericFullYear = 7;

// Lowest byte first, and bits beyond the given bytes are lost: a header length of 353 in two bytes
// becomes 97, 1.
void PutLittle(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(char(uint8_t(value >> (8 * i))));
}

// Pads with zeros on the left, so 7 in width 2 gives "07". A negative value counts as 0, and one
// too long keeps its leading digits.
std::string Digits(int32_t value, size_t width) {
  std::string s = std::to_string(std::max(value, 0));
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s.substr(0, width);
}


}  // namespace

// The export's table is the system's own Macintosh-to-ANSI table; the import's is built as its
// inverse, bytes the export never writes reading as themselves.
DBF_IE::DBF_IE(IE_Settings& s) : IE(s) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t from = uint8_t(i);
    // Starts as the byte itself, so a code for which the conversion stores nothing maps to itself.
    uint8_t to = from;
    const uint8_t* source = &from;
    uint8_t* destination = &to;
    MacToAnsi(&source, &destination, &to + 1, 1);
    toFile[size_t(i)] = to;
  }
  BuildDBFImportTable();
}

// Needs toFile complete. The first pass gives every byte a meaning, the second overwrites those
// the export can produce; where two codes export to the same byte, the higher one wins.
void DBF_IE::BuildDBFImportTable() {
  for (int i = 0; i < 256; ++i) fromFile[size_t(i)] = uint8_t(i);
  for (int i = 0; i < 256; ++i) fromFile[toFile[size_t(i)]] = uint8_t(i);
}

// Returns fewer bytes than asked when the data ends, so a caller that needs them all must check
// the size.
std::string DBF_IE::ReadBytes(int32_t count) {
  std::string bytes;
  for (int32_t i = 0; i < count; ++i) {
    const int c = input->ReadByte();
    if (c < 0) break;
    bytes.push_back(char(c));
  }
  return bytes;
}

std::string DBF_IE::ReadMapped(int32_t count) {
  std::string bytes = ReadBytes(count);
  for (char& c : bytes) c = char(fromFile[uint8_t(c)]);
  return bytes;
}

// With stopAtZero, everything after the first mapped zero becomes zero too, but the length stays,
// as the fixed-width name in a descriptor requires.
void DBF_IE::WriteMapped(const std::string& bytes, bool stopAtZero) {
  std::string mapped = bytes;
  bool zero = false;
  for (char& c : mapped) {
    c = zero ? 0 : char(toFile[uint8_t(c)]);
    if (stopAtZero && c == 0) zero = true;
  }
  WriteRaw(mapped);
}

// The header must hold together: descriptors that end with 13 within the file, a header length that
// covers them, and a record length that is one plus the fields' widths. A record count beyond what
// the file holds is cut to it.
int16_t DBF_IE::Recognise() {
  input->Seek(0);
  const std::string head = ReadBytes(kDbfHeaderBytes);
  // Each refusal goes through here, so that the stream is back at the file's start whatever had
  // been read.
  auto refuse = [this](int16_t answer) {
    input->Seek(0);
    return answer;
  };
  if (head.size() < size_t(kDbfHeaderBytes)) return refuse(kEndOfData);
  // Read as signed, a version byte of 128 or more turns negative and is refused: 131 becomes -125.
  const int8_t version = int8_t(head[0]), month = int8_t(head[2]), day = int8_t(head[3]);
  if (version < 3 || month >= 13 || day >= 32) return refuse(255);
  auto little = [&](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(head[at + size_t(i)])) << (8 * i);
    return v;
  };
  const uint32_t records = little(4, 4);
  const uint16_t headerLength = uint16_t(little(8, 2));
  const uint16_t length = uint16_t(little(10, 2));
  int32_t widths = 0, count = 0;
  for (;;) {
    const int first = input->ReadByte();
    if (first < 0) return refuse(kEndOfData);
    if (first == kDbfEndOfDescriptors) break;
    const std::string rest = ReadBytes(kDbfDescriptorBytes - 1);
    if (rest.size() < size_t(kDbfDescriptorBytes - 1)) return refuse(kEndOfData);
    // The first byte of the descriptor was read apart to look for the end mark, so rest[15] is the
    // descriptor's byte 16, the width.
    widths += uint8_t(rest[15]);
    if (++count > kMostColumns) return refuse(255);
  }
  // The position lies just after the end mark. Two fields of widths 10 and 8 end at 32 + 64 + 1 =
  // 97 and need a record length of 19; a longer header is accepted, a shorter one is not.
  const int64_t afterDescriptors = input->Position();
  if (count == 0 || headerLength < afterDescriptors || headerLength > input->Size() || length != widths + 1)
    return refuse(255);
  fieldCount = int16_t(count);
  recordLength = length;
  startOfData = headerLength;
  // The length equals widths + 1 here, so it is never 0. With 197 bytes, a header of 97 and a
  // length of 19, a claim of 9 records becomes 100 / 19 = 5.
  declaredRecords = int32_t(std::min<int64_t>(records, (input->Size() - headerLength) / length));
  recordCount = declaredRecords;
  return 0;
}

// Reads the descriptors a second time, relying on the fieldCount, startOfData and declaredRecords
// that Recognise stored, and leaves the stream at the first record.
int16_t DBF_IE::AnalyseFile() {
  ForgetBlock();
  settings.columns.clear();
  fields.clear();
  currentRecord = recordsPassed = 0;
  recordCount = declaredRecords;
  input->Seek(kDbfHeaderBytes);
  for (int16_t f = 0; f < fieldCount; ++f) {
    std::string name = ReadMapped(11);
    // The name ends at its first zero; when there is none, find gives npos and the smaller value
    // keeps all eleven bytes.
    name.resize(std::min(name.find('\0'), name.size()));
    FieldShape shape;
    shape.type = char(input->ReadByte());
    ReadBytes(4);
    shape.width = uint8_t(input->ReadByte());
    shape.decimals = uint8_t(input->ReadByte());
    // Completes the descriptor: 11 + 1 + 4 + 1 + 1 + 14 = 32 bytes, so the next turn starts on the
    // next one.
    ReadBytes(14);
    uint8_t kind = kFieldAlpha;
    switch (shape.type) {
      case 'D': kind = kFieldDate; break;
      case 'F': kind = kFieldReal; break;
      case 'L': kind = kFieldBoolean; break;
      // A numeric field becomes a real only if it declares decimals; without them it is a long.
      case 'N': kind = shape.decimals > 0 ? uint8_t(kFieldReal) : uint8_t(kFieldLong); break;
      default: break;
    }
    fields.push_back(shape);
    settings.AppendImportField(kind, name, shape.width);
  }
  input->Seek(startOfData);
  return 0;
}

int16_t DBF_IE::ReadRecord() {
  const int32_t element = currentRecord - firstOfBlock;
  for (;;) {
    if (recordsPassed >= declaredRecords) {
      // recordCount began as the declared total, deleted records included, so the end of the data
      // replaces it with currentRecord.
      recordCount = currentRecord;
      return kEndOfData;
    }
    const int deletion = input->ReadByte();
    if (deletion < 0) {
      recordCount = currentRecord;
      return kEndOfData;
    }
    ++recordsPassed;
    if (deletion == kDbfLiveRecord) break;
    // The deletion byte is already consumed, hence one less than the record length.
    input->Seek(input->Position() + recordLength - 1);
  }
  // Every field's full width is read even when no column takes it, or the next field would start
  // at the wrong byte.
  for (size_t f = 0; f < fields.size(); ++f) {
    const FieldShape& shape = fields[f];
    std::string text;
    switch (shape.type) {
      case 'D': {
        const std::string digits = ReadBytes(shape.width);
        DateRec date{};
        // The digits stand as year, month, day: "19991231" gives 1999, 12, 31. A blank or short
        // field leaves the year 0 and so an empty text.
        if (digits.size() >= 8) {
          date.year = int16_t(std::atoi(digits.substr(0, 4).c_str()));
          date.month = int16_t(std::atoi(digits.substr(4, 2).c_str()));
          date.day = int16_t(std::atoi(digits.substr(6, 2).c_str()));
        }
        unsigned char formatted[256] = {0};
        if (date.year > 0) FormatDate(date, formatted, 0);
        text.assign(reinterpret_cast<char*>(formatted + 1), formatted[0]);
        break;
      }
      case 'L': {
        const std::string b = ReadBytes(shape.width);
        const char c = b.empty() ? 'F' : b[0];
        // T or Y in either case is true; anything else, a blank or "?" included, is false.
        text = c == 'T' || c == 'Y' || c == 't' || c == 'y' ? kTrueText : kFalseText;
        break;
      }
      case 'C':
        text = ReadMapped(shape.width);
        break;
      default:
        text = ReadBytes(shape.width);
        break;
    }
    if (f < settings.columns.size()) settings.columns[f]->SetFromText(text, element, previewing);
  }
  CountRecord(false);
  // Here kEndOfData can come with a record that was just stored, unlike the two returns above,
  // which store nothing.
  return currentRecord >= recordCount && recordCount > 0 ? kEndOfData : 0;
}

int16_t DBF_IE::SkipRecord() {
  // Seek accepts a position past the end, so a record cut short by the end of the file has to be
  // caught here.
  if (recordsPassed >= declaredRecords || input->Position() + recordLength > input->Size()) return kEndOfData;
  input->Seek(input->Position() + recordLength);
  ++recordsPassed;
  CountRecord(false);
  return 0;
}

DBF_IE::FieldShape DBF_IE::ShapeOf(const IE_Field& item) {
  switch (item.kind) {
    case kFieldReal: return {'F', 16, 2};
    case kFieldDate: return {'D', 8, 0};
    case kFieldBoolean: return {'L', 1, 0};
    case kFieldInteger: case kFieldLong: case kFieldLong8: return {'N', 10, 0};
    case kFieldAlpha: case 24: case kFieldText: case kFieldTime:
      // The descriptor holds the width in one byte, so a longer text is limited to 255 characters.
      return {'C', uint8_t(std::clamp<int16_t>(item.DefaultWidth(), 0, 255)), 0};
    // An unknown kind keeps its descriptor but takes no bytes, which matches WriteRecord adding
    // nothing for it.
    default: return {'C', 0, 0};
  }
}

// Must run before the first WriteRecord: besides writing the header, it changes the items' format
// and style and stores their shapes.
bool DBF_IE::WriteHeader() {
  uint32_t now = 0;
  TbGetDateTime(&now);
  TbDateTimeRec today{};
  TbSecondsToDate(now, &today);
  uint32_t widths = 0;
  // The record length precedes the descriptors in the file, so all widths are summed before
  // anything is written.
  for (auto& item : settings.items) {
    widths += ShapeOf(*item).width;
    // Numbers travel in their plain form and dates in a form the record writer reads back.
    if (item->kind == kFieldReal || item->kind == kFieldInteger || item->kind == kFieldLong) item->format.clear();
    if (item->kind == kFieldDate) item->style = kDateStyleNumericFullYear;
  }
  const uint32_t n = uint32_t(settings.items.size());
  std::string head;
  head.push_back(3);
  head.push_back(char(today.year % 100));
  head.push_back(char(today.month));
  head.push_back(char(today.day));
  PutLittle(&head, uint32_t(std::abs(recordCount)), 4);
  // Three items give 32 * 3 + 32 + 1 = 129, the last byte being the end mark; the record length
  // likewise adds one for the deletion byte.
  PutLittle(&head, kDbfDescriptorBytes * n + kDbfHeaderBytes + 1, 2);
  PutLittle(&head, 1 + widths, 2);
  head.append(20, '\0');
  WriteRaw(head);
  fShapes.clear();
  for (auto& item : settings.items) {
    const FieldShape shape = ShapeOf(*item);
    fShapes.push_back(shape);
    // At most ten characters, so that the eleventh byte is always a closing zero.
    std::string name = item->GetTitle(false, false).substr(0, 10);
    name.resize(11, '\0');
    WriteMapped(name, true);
    std::string rest(1, shape.type);
    rest.append(4, '\0');
    rest.push_back(char(shape.width));
    rest.push_back(char(shape.decimals));
    rest.append(14, '\0');
    WriteRaw(rest);
  }
  WriteRaw(std::string(1, char(kDbfEndOfDescriptors)));
  return true;
}

// The record is made in one buffer and written at once.
bool DBF_IE::WriteRecord(int32_t element) {
  fRecord.assign(1, char(kDbfLiveRecord));
  // The shapes the header gave the items, unless the items changed since.
  const bool shaped = fShapes.size() == settings.items.size();
  for (size_t i = 0; i < settings.items.size(); ++i) {
    const auto& item = settings.items[i];
    const FieldShape shape = shaped ? fShapes[i] : ShapeOf(*item);
    const size_t w = shape.width;
    fWhole.clear();
    item->AppendElementText(element, false, fWhole);
    // taken and pad always add up to the width. "42" in a width of 10 takes 2 and pads 8: numbers
    // are padded in front, texts behind.
    const size_t taken = std::min(fWhole.size(), w);
    const size_t pad = w - taken;
    switch (item->kind) {
      case kFieldAlpha: case 24: case kFieldTime: case kFieldText: {
        // Through the export's table; nothing after a character it maps to 0.
        bool zero = false;
        for (size_t k = 0; k < taken; ++k) {
          const char c = zero ? char(0) : char(toFile[uint8_t(fWhole[k])]);
          if (c == 0) zero = true;
          fRecord += c;
        }
        fRecord.append(pad, char(settings.alphaFill[0]));
        break;
      }
      case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldLong8:
        fRecord.append(pad, char(settings.numberFill[0]));
        // A decimal comma becomes a point: "3,5" is written as "3.5".
        for (size_t k = 0; k < taken; ++k) fRecord += fWhole[k] == ',' ? '.' : fWhole[k];
        break;
      case kFieldDate: {
        unsigned char pascal[256];
        ToPascal(fWhole, pascal);
        DateRec date{};
        PStringToDate(pascal, &date);
        // Both branches add eight characters, the width ShapeOf gives a date: 5 March 2024 becomes
        // "20240305", and a text that yields no year becomes fill.
        if (date.year <= 0) fRecord.append(8, char(settings.dateFill[0]));
        else fRecord += Digits(date.year, 4) + Digits(date.month, 2) + Digits(date.day, 2);
        break;
      }
      case kFieldBoolean: {
        // The part of the format before the semicolon is the true text: with "Yes;No", a value of
        // "Yes" writes T and any other F.
        const std::string truth = item->format.empty() ? std::string(kTrueText) : item->format.substr(0, item->format.find(';'));
        fRecord += fWhole == truth ? 'T' : 'F';
        break;
      }
      default:
        break;
    }
  }
  WriteRaw(fRecord);
  return true;
}

bool DBF_IE::WriteTrailer() {
  WriteRaw(std::string(1, char(kDbfEndOfFile)));
  return true;
}
