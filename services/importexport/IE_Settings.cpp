/*
 * Holds the state of one import or export, finds the format of a data file, and turns the settings
 * to and from bytes. An import runs from a path to an open stream, to a format object that
 * recognises the file, to columns that are mapped to fields by table order, from a form or from a
 * saved field list. An export has its items built from the table, a form or a saved list, and they
 * point to the format object as their owner. The format object reads through the settings' own
 * stream, so it is dropped before that stream is closed for good. Save and Load walk the same
 * untagged sequence of values, so a change to one needs the same change in the other. Load goes on
 * into the field list for an export; an import's list is read by a separate call on the same
 * bytes.
 */
#include "services/importexport/IE_Settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "language/commands/DatabaseAccess.h"
#include "language/core/NamedVariables.h"
#include "language/core/TableDescriptors.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportState.h"
#include "services/importexport/ImportExportTexts.h"
#include "services/importexport/DbfIE.h"
#include "services/importexport/FormItems.h"
#include "services/importexport/DifIE.h"
#include "services/importexport/Q9ExchangeIE.h"
#include "services/importexport/SylkIE.h"
#include "services/importexport/TextIE.h"
#include "services/importexport/XmlIE.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"

namespace {

// The count of the import columns or export items, of the field list and of a string read back.
constexpr int32_t kMostListedFields = 32767;
constexpr uint32_t kMostStringCharacters = 32767;

// One entry of a field list as the settings file holds it. An import's entry has its text only when
// both of its numbers are 0, an export's whenever its field number is.
struct FieldListEntry {
  int16_t table = 0, field = 0, width = 0, style = 0;
  uint8_t kind = 0;
  std::string text, format;
};

// The reads are not checked one by one, because the first failure makes the later ones fail too
// and Ok() then answers for the whole entry. With textOnlyWithoutTable an entry of table 3, field
// 0 has no text to read; without it the same entry has one.
bool ReadFieldListEntry(SettingsBytes& in, bool textOnlyWithoutTable, FieldListEntry* e) {
  in.Get16(&e->table);
  in.Get16(&e->field);
  // This test has to agree with what WriteFieldList puts out, or the kind byte would be read from
  // the middle of a string. The writer sets the table to 0 whenever the field is 0, so its entries
  // satisfy the test in both modes.
  if (e->field == 0 && (e->table == 0 || !textOnlyWithoutTable)) in.GetString(&e->text);
  in.Get8(&e->kind);
  in.Get16(&e->width);
  in.GetString(&e->format);
  in.Get16(&e->style);
  return in.Ok();
}

}  // namespace

// The low byte goes first: 258 (0x0102) in two bytes becomes 02 01.
void SettingsBytes::PutWide(uint32_t v, int bytes) {
  // The writer's order: little-endian, as its mark says.
  for (int i = 0; i < bytes; ++i) fBytes.push_back(uint8_t(v >> (8 * i)));
}

// An empty string takes four bytes, its zero count alone. Any other takes its length plus nine:
// "abc" is a count of 3, a set of 0, the three characters and a zero, 12 bytes in all. The count
// leaves out the closing zero.
void SettingsBytes::PutString(const std::string& text) {
  Put32(uint32_t(text.size()));
  if (text.empty()) return;
  Put32(0);  // the Macintosh character set
  PutBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  Put8(0);
}

// A failed read moves nothing and leaves *v as it was, but clears fOk for good. fAt does not pass
// the size of the buffer, so the subtraction cannot wrap round.
bool SettingsBytes::GetWide(uint32_t* v, int bytes) {
  if (!fOk || fBytes.size() - fAt < size_t(bytes)) return fOk = false;
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const uint32_t byte = fBytes[fAt + size_t(i)];
    // For the bytes 01 02, swapped order gives 0x0102 (258) and the writer's order gives 0x0201
    // (513).
    value |= fSwapped ? byte << (8 * (bytes - 1 - i)) : byte << (8 * i);
  }
  fAt += size_t(bytes);
  *v = value;
  return true;
}

bool SettingsBytes::Get8(uint8_t* v) {
  uint32_t w = 0;
  if (!GetWide(&w, 1)) return false;
  *v = uint8_t(w);
  return true;
}

// The value passes through uint16_t so that the top bit becomes the sign again: 0xFFFF reads back
// as -1.
bool SettingsBytes::Get16(int16_t* v) {
  uint32_t w = 0;
  if (!GetWide(&w, 2)) return false;
  *v = int16_t(uint16_t(w));
  return true;
}

bool SettingsBytes::Get32(uint32_t* v) { return GetWide(v, 4); }

// The bytes are copied as they stand; the byte-order mark has no effect on them.
bool SettingsBytes::GetBytes(uint8_t* out, size_t n) {
  if (!fOk || fBytes.size() - fAt < n) return fOk = false;
  std::memcpy(out, fBytes.data() + fAt, n);
  fAt += n;
  return true;
}

// A count, then the set and count + 1 characters of it, the last a zero; a count past what the
// bytes hold, or an unknown set, is refused.
bool SettingsBytes::GetString(std::string* text) {
  uint32_t count = 0;
  if (!Get32(&count)) return false;
  text->clear();
  // A zero count is the whole string, as PutString writes it: no set and no closing zero follow,
  // so reading on would eat the next value.
  if (count == 0) return true;
  uint32_t set = 0;
  if (count > kMostStringCharacters || !Get32(&set) || set > 2) return fOk = false;
  // Set 2 has characters of two bytes, read in the mark's order; sets 0 and 1 have one byte each.
  const size_t unit = set == 2 ? 2 : 1;
  // Counts whole characters left, the closing zero included. With a count of 3 in set 2, four
  // units are needed; 7 bytes left give 7 / 2 = 3, so the string is refused before anything is
  // read.
  if ((fBytes.size() - fAt) / unit < size_t(count) + 1) return fOk = false;
  // Runs one past the count so that the closing character is consumed but not kept, which leaves
  // the next read at the value after the string.
  for (uint32_t i = 0; i <= count; ++i) {
    uint32_t c = 0;
    GetWide(&c, int(unit));
    // A two-byte character is kept when it fits one byte: 0x0041 becomes 'A', while 0x20AC becomes
    // '?'.
    if (i < count) text->push_back(char(unit == 2 && c > 0xFF ? '?' : c));
  }
  return fOk;
}

// Has to be the first read of the bytes, before any swapping is set. The program number is read
// just to step over it.
int16_t ReadSettingsHead(SettingsBytes& in) {
  uint32_t program = 0;
  int16_t version = 0;
  uint8_t mark = 0;
  in.Get32(&program);
  in.Get16(&version);
  in.Get8(&mark);
  // The version comes before the mark and so was read as little-endian; under mark 1 its bytes are
  // exchanged here. The bytes 00 02 read as 512, and the exchange gives 2.
  if (mark == 1) version = int16_t(uint16_t(version) >> 8 | uint16_t(version) << 8);
  if (!in.Ok() || version <= 0 || version > kSettingsVersion) return 0;
  in.SetSwapped(mark == 1);
  return version;
}

// The default table name ends in one more than the number of tables, so a structure of 5 tables
// gives a name ending in 6. DefaultDelimiters looks at platform and format, which already hold
// their member defaults here.
IE_Settings::IE_Settings(int16_t tableNumber, bool olderCommand) : table(tableNumber), byOlderCommand(olderCommand) {
  newTableName = std::string(kNewTableStem) + std::to_string(TableCountOfStructure() + 1);
  DefaultDelimiters();
}

// The format object keeps a pointer to the stream, so it goes before the stream is closed.
IE_Settings::~IE_Settings() {
  engine.reset();
  stream.Close();
}

// Takes at most three bytes, since the fourth is reserved for the end. {13, 10, 0, 0} gives two
// characters, and a leading zero gives an empty string.
std::string IE_Settings::Characters(const std::array<uint8_t, 4>& field) {
  std::string s;
  for (size_t i = 0; i < 3 && field[i] != 0; ++i) s.push_back(char(field[i]));
  return s;
}

// Depends on platform and format, so both have to be set before the call. A delimiter variable of
// 0 falls back to tab (9) or carriage return (13).
void IE_Settings::DefaultDelimiters() {
  uint8_t fieldByte = 9, recordByte = 13;
  GetDelimiterVariables(&fieldByte, &recordByte);
  if (fieldByte == 0) fieldByte = 9;
  if (recordByte == 0) recordByte = 13;
  fieldDelimiter = {fieldByte, 0, 0, 0};
  recordDelimiter = {recordByte, 0, 0, 0};
  endOfFile = {0, 0, 0, 0};
  // With platform 2 a record byte of 13 becomes the pair 13, 10; any other record byte stays
  // alone.
  if (platform == 2 && recordByte == 13) recordDelimiter[1] = 10;
  // Fixed-width columns are found by position, so the field delimiter is emptied.
  if (format == kFormatFixedWidth) fieldDelimiter[0] = 0;
}

void IE_Settings::SetTable(int16_t number) { table = number; }

// The path and the format object stay; as the stream is no longer open, OpenDataFile opens it
// again even for the same path.
void IE_Settings::ForgetDataFile() { stream.Close(); }

// Stores the path without opening it, after closing the file of the old one. False means the path
// was empty.
bool IE_Settings::SetDataFile(const std::string& path) {
  ForgetDataFile();
  dataFilePath = path;
  return !path.empty();
}

void IE_Settings::CloseDataFile() {
  engine.reset();
  ForgetDataFile();
}

bool IE_Settings::OpenDataFile(const std::string& path, bool withAlerts, std::string* error) {
  if (path.empty()) return false;
  // A stream already open on the same path is used again, which lets a file be recognised afresh
  // without reopening it.
  if (path != dataFilePath || !stream.IsOpen()) {
    if (const int fault = stream.OpenForReading(path); fault != 0) {
      if (error) *error = ImportExportMessage(kAlertImportFileNotOpened, fault, path);
      if (withAlerts) ShowImportExportError(kAlertImportFileNotOpened, fault, path);
      engine.reset();
      return false;
    }
    dataFilePath = path;
  }
  // The columns hold a plain pointer to the format object as their owner, so they go before it
  // does.
  columns.clear();
  engine.reset();
  // The alerts flag doubles as the interactive flag, under which a delimited format already chosen
  // is kept for a text file.
  RecogniseFormat(stream.Size(), withAlerts);
  if (!engine) {
    if (error) *error = ImportExportMessage(kAlertImportFileNotOpened, kNoFormatFits, path);
    ShowImportExportError(kAlertImportFileNotOpened, kNoFormatFits, path);
    ForgetDataFile();
    return false;
  }
  ResetColumns();
  return true;
}

namespace {

// Answers null for a number outside the seven formats; callers that take the number from elsewhere
// have to test for it.
std::unique_ptr<IE> MakeFormatObject(uint8_t kind, IE_Settings& settings) {
  switch (kind) {
    case kFormatFixedWidth: return std::make_unique<FxTEXT_IE>(settings);
    case kFormatDif: return std::make_unique<DIF_IE>(settings);
    case kFormatSylk: return std::make_unique<SYLK_IE>(settings);
    case kFormatDbf: return std::make_unique<DBF_IE>(settings);
    case kFormatOwn: return std::make_unique<_Q9_IE>(settings);
    case kFormatDelimited: return std::make_unique<TEXT_IE>(settings);
    case kFormatXml: return std::make_unique<XML_IE>(settings);
    default: return nullptr;
  }
}

// The file's extension in lower case, with its point; empty without one.
std::string ExtensionOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A point inside a folder name does not count: "/a.b/file" has its last point before its last
  // slash and gives an empty extension, while "/a/x.CSV" gives ".csv".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string s = path.substr(dot);
  // The cast matters because tolower is undefined for negative values, which a char above 127 may
  // be.
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

}  // namespace

// The extension stands for the file type: a file of one format's own extension is tried as that
// format only; a text file as XML, SYLK, then delimited text; any other file as every format, fixed
// width and delimited text last. Delimited text fits every file, so it ends every list it is in.
bool IE_Settings::OpenDataFileAs(const std::string& path, uint8_t kind, std::string* error) {
  if (path.empty()) return false;
  if (path != dataFilePath || !stream.IsOpen()) {
    if (const int fault = stream.OpenForReading(path); fault != 0) {
      if (error) *error = ImportExportMessage(kAlertImportFileNotOpened, fault, path);
      engine.reset();
      return false;
    }
    dataFilePath = path;
  }
  columns.clear();
  engine.reset();
  // Set before the object is built on these settings, and left at this kind even when the file
  // turns out not to fit.
  format = kind;
  std::unique_ptr<IE> candidate = MakeFormatObject(kind, *this);
  if (candidate) {
    candidate->input = &stream;
    candidate->fileSize = stream.Size();
    // The stream may have been read before, so the candidate starts from the beginning of the
    // file.
    stream.Seek(0);
    // Recognise answers 0 when the file fits. Otherwise the candidate is destroyed on return and
    // the engine stays null, which is the test for failure below.
    if (candidate->Recognise() == 0) engine = std::move(candidate);
  }
  if (!engine) {
    if (error) *error = ImportExportMessage(kAlertImportFileNotOpened, kNoFormatFits, path);
    ForgetDataFile();
    return false;
  }
  ResetColumns();
  return true;
}

// The result is left in engine, null when nothing fitted, and in format, which holds the last kind
// tried whether it fitted or not.
void IE_Settings::RecogniseFormat(int64_t fileSize, bool interactive) {
  engine.reset();
  // Makes one attempt on a rewound stream. The candidate becomes the engine just when it fits, so
  // a failed try leaves nothing behind except the changed format.
  auto tryFormat = [&](uint8_t kind) {
    format = kind;
    std::unique_ptr<IE> candidate = MakeFormatObject(kind, *this);
    candidate->input = &stream;
    candidate->fileSize = fileSize;
    stream.Seek(0);
    if (candidate->Recognise() != 0) return false;
    engine = std::move(candidate);
    return true;
  };
  const std::string extension = ExtensionOf(dataFilePath);
  const struct {
    const char* extension;
    uint8_t format;
  } kOwnExtensions[] = {{".slk", kFormatSylk}, {".dif", kFormatDif}, {".dbf", kFormatDbf}, {".q9ie", kFormatOwn}};
  for (const auto& own : kOwnExtensions)
    if (extension == own.extension) {
      // The answer is not needed, since the caller looks at engine. A ".dbf" file that is not
      // recognised as DBF is therefore refused rather than read as text.
      tryFormat(own.format);
      return;
    }
  const bool textType = extension == ".txt" || extension == ".csv" || extension == ".tab" || extension == ".tsv" ||
                        extension == ".prn" || extension == ".xml";
  if (textType) {
    // The first two conditions go straight to delimited text. The test of format must come before
    // the tries, because each try overwrites it. Otherwise XML is tried, then SYLK, and delimited
    // text when both fail.
    if ((interactive && format == kFormatDelimited) || byOlderCommand ||
        (!tryFormat(kFormatXml) && !tryFormat(kFormatSylk)))
      tryFormat(kFormatDelimited);
    return;
  }
  for (uint8_t kind : {kFormatSylk, kFormatDif, kFormatDbf, kFormatOwn, kFormatXml})
    if (tryFormat(kind)) return;
  // Fixed width is tried with no field delimiter. If it fits, the delimiter stays empty; if not,
  // the kept one is put back, as delimited text needs it.
  const std::array<uint8_t, 4> keptDelimiter = fieldDelimiter;
  fieldDelimiter = {0, 0, 0, 0};
  if (tryFormat(kFormatFixedWidth)) return;
  fieldDelimiter = keptDelimiter;
  tryFormat(kFormatDelimited);
}

// Switches between the two text formats on the stream in use and ignores any other kind. The
// columns are left empty, so ResetColumns has to follow.
void IE_Settings::SetTextFormat(uint8_t kind) {
  if (kind != kFormatDelimited && kind != kFormatFixedWidth) return;
  columns.clear();
  engine.reset();
  format = kind;
  if (kind == kFormatFixedWidth) engine = std::make_unique<FxTEXT_IE>(*this);
  else engine = std::make_unique<TEXT_IE>(*this);
  engine->input = &stream;
  engine->fileSize = stream.Size();
  stream.Seek(0);
  // The answer is not looked at: the format asked for stands.
  engine->Recognise();
}

void IE_Settings::ResetColumns() {
  columns.clear();
  if (engine) engine->AnalyseFile();
}

// Puts the new column after the given one, first when that is null, and last when it is not among
// the columns. With columns A and B, after A gives A, new, B. The returned pointer stays good when
// the vector grows, because the vector moves the owning pointers and not the columns.
IE_Field* IE_Settings::AddImportField(uint8_t kind, const std::string& name, int16_t width, IE_Field* after) {
  auto column = std::make_unique<IE_StreamField>(kind, name.substr(0, 255));
  column->width = width;
  column->owner = engine.get();
  IE_Field* made = column.get();
  auto at = std::find_if(columns.begin(), columns.end(), [after](const auto& c) { return c.get() == after; });
  if (!after) columns.insert(columns.begin(), std::move(column));
  else if (at == columns.end()) columns.push_back(std::move(column));
  else columns.insert(at + 1, std::move(column));
  return made;
}

// Column n goes to the n-th field an export of every field writes, so that a table's own export
// reads back into the fields it came from, whatever fields it passes over.
void IE_Settings::MapImportToFields() {
  // Without a descriptor the field count is 0, so no column is mapped.
  const TbHandle d = DescriptorOf(table);
  const int16_t fields = d ? DescriptorFieldCount(d) : 0;
  int16_t field = 1;
  for (auto& column : columns) {
    while (field <= fields && !(TransferableFieldType(FieldType(d, field)) && FieldType(d, field) != kFieldBlob)) ++field;
    if (field > fields) break;
    // With fields 1 text, 2 blob and 3 number, the first column takes field 1 and the second field
    // 3. Columns left after the last field keep what they had.
    const IE_Item item{table, field++, ""};
    column->SetItem(&item, true);
  }
}

// Uses the same test of field types as MapImportToFields; the two have to change together. It may
// run before the format object exists, as CreateExportEngine sets the owner afterwards.
void IE_Settings::ExportAllFields() {
  items.clear();
  const TbHandle d = DescriptorOf(table);
  const int16_t fields = d ? DescriptorFieldCount(d) : 0;
  for (int16_t f = 1; f <= fields; ++f)
    if (TransferableFieldType(FieldType(d, f)) && FieldType(d, f) != kFieldBlob) {
      auto item = std::make_unique<IE_CritField>(IE_Item{table, f, ""});
      item->owner = engine.get();
      items.push_back(std::move(item));
    }
}

bool IE_Settings::MapImportFromForm(const std::string& name) {
  const std::vector<IE_Item> values = FormItems(table, name);
  formName = values.empty() ? std::string() : name;
  for (size_t c = 0; c < columns.size(); ++c) {
    // Columns past the form's values get an item of table 0, field 0 and no text, which clears an
    // earlier mapping. With 3 columns and 2 values the third is emptied; with no values they all
    // are.
    const IE_Item item = c < values.size() ? values[c] : IE_Item{0, 0, ""};
    columns[c]->SetItem(&item, false);
  }
  return !values.empty();
}

void IE_Settings::ExportFieldsFromForm(const std::string& name) {
  items.clear();
  const std::vector<IE_Item> values = FormItems(table, name);
  formName = values.empty() ? std::string() : name;
  for (const IE_Item& v : values) {
    std::unique_ptr<IE_Field> item;
    // A value with a field number becomes a field item; one without is carried by its text.
    if (v.field) item = std::make_unique<IE_CritField>(v);
    else item = std::make_unique<IE_VarField>(v);
    item->owner = engine.get();
    items.push_back(std::move(item));
  }
}

bool IE_Settings::CreateEngine() {
  engine = std::make_unique<IE>(*this);
  return true;
}

// Replaces the format object by one for the current format, so items made earlier must be pointed
// to the new owner. A format number without an object gives false and leaves no engine.
bool IE_Settings::CreateExportEngine() {
  engine = MakeFormatObject(format, *this);
  if (!engine) return false;
  for (auto& item : items) item->owner = engine.get();
  return true;
}

// The engine decides which list is written: the columns for an import, the items for an export or
// when there is no engine. The count and the loop share one limit, so the count matches the
// entries that follow.
void IE_Settings::WriteFieldList(SettingsBytes& out) const {
  const bool import = engine && engine->IsImport();
  const auto& list = import ? columns : items;
  out.Put16(int16_t(std::min<size_t>(list.size(), size_t(kMostListedFields))));
  for (size_t i = 0; i < list.size() && i < size_t(kMostListedFields); ++i) {
    const IE_Field& f = *list[i];
    const int16_t t = f.item ? f.item->table : 0;
    const int16_t n = f.item ? f.item->field : 0;
    out.Put16(n ? t : 0);
    out.Put16(n);
    if (n == 0) out.PutString(f.item ? f.item->text : "");
    // A column bound to a field is saved with the field's type and, where it has one, its text
    // length: a field of length 20 writes 20 whatever the column's width. Without such a length
    // the column's own width is written.
    const bool boundColumn = import && n != 0;
    out.Put8(boundColumn ? f.item->FieldType() : f.kind);
    out.Put16(boundColumn && f.item->AlphaLength() > 0 ? f.item->AlphaLength() : f.width);
    out.PutString(f.format);
    out.Put16(f.style);
  }
}

void IE_Settings::Save(SettingsBytes& out) const {
  out.Put32(kSettingsProgramVersion);
  out.Put16(kSettingsVersion);
  // The byte-order mark: ReadSettingsHead swaps on 1, so 2 stands for the little-endian order used
  // here.
  out.Put8(2);
  out.Put16(table);
  out.Put8(format);
  out.Put16(keptForm);
  out.Put16(form);
  out.Put8(codeDisplay);
  for (const auto* field : {&alphaFill, &numberFill, &dateFill, &fieldDelimiter, &recordDelimiter, &endOfFile})
    out.PutBytes(field->data(), 4);
  // These nine flags and the three after them are read back by one loop of twelve in Load, where
  // the order of its targets must match.
  for (uint8_t b : {reserved1, platform, convert, formOption, reserved2, reserved3, allRecords, advanced, createTable})
    out.Put8(b);
  for (uint8_t b : {title, columnTitles, lineNumbers}) out.Put8(b);
  out.Put32(uint32_t(firstLine));
  out.PutString(titleText);
  out.Put8(blockTransfer);
  out.Put16(importMode);
  out.PutString(newTableName);
  out.PutString(dataFilePath);
  out.Put8(format == kFormatXml ? 1 : 0);
  if (format == kFormatXml) {
    out.PutString(encoding);
    out.PutBytes(xmlOptions.data(), xmlOptions.size());
    out.PutString(externalDtdPath);
    out.PutBytes(xslOptions.data(), xslOptions.size());
    // One stylesheet path is saved, chosen by the third option; Load uses the same option to put
    // it back in the right member.
    out.PutString(xslOptions[2] ? xslApplyPath : xslInsertPath);
    out.Put8(validation);
    out.Put8(alternateDtd);
    out.PutString(alternateDtdPath);
  }
  // The field list comes last so that Load can stop before it and leave it to ReadImportFieldList.
  WriteFieldList(out);
}

bool IE_Settings::Load(SettingsBytes& in, std::string* error) {
  const int16_t version = ReadSettingsHead(in);
  if (version == 0) {
    if (error) *error = ImportExportMessage(kAlertUnknownSettingsVersion, 0, "");
    ShowImportExportError(kAlertUnknownSettingsVersion, 0, "");
    return false;
  }
  // Read into a copy first, so that bytes that end early leave the settings as they were.
  int16_t t = 0, kept = 0, f = 0, mode = 0;
  uint8_t fmt = 0, display = 0, transfer = 0;
  std::array<std::array<uint8_t, 4>, 6> characters{};
  uint8_t flags[12] = {};
  uint32_t first = 0;
  std::string titleLine, tableName, path;
  in.Get16(&t);
  in.Get8(&fmt);
  in.Get16(&kept);
  in.Get16(&f);
  in.Get8(&display);
  for (auto& c : characters) {
    in.GetBytes(c.data(), 4);
    // Keeps the fourth byte zero whatever the bytes held, so the characters always have an end.
    c[3] = 0;
  }
  for (uint8_t& b : flags) in.Get8(&b);
  in.Get32(&first);
  in.GetString(&titleLine);
  in.Get8(&transfer);
  in.Get16(&mode);
  in.GetString(&tableName);
  in.GetString(&path);
  uint8_t xml = 0;
  std::string enc, dtd, xsl, altDtd;
  std::array<uint8_t, 5> xmlOpts = xmlOptions;
  std::array<uint8_t, 3> xslOpts = xslOptions;
  uint8_t valid = validation, alt = alternateDtd;
  // Version 1 has no XML mark. The version is tested first so that the byte is not taken there, as
  // it belongs to the field list.
  if (version == 2 && in.Get8(&xml) && xml == 1) {
    in.GetString(&enc);
    in.GetBytes(xmlOpts.data(), xmlOpts.size());
    in.GetString(&dtd);
    in.GetBytes(xslOpts.data(), xslOpts.size());
    in.GetString(&xsl);
    in.Get8(&valid);
    in.Get8(&alt);
    in.GetString(&altDtd);
  }
  // One check covers the reads above, since a failure anywhere sticks. The format and import mode
  // are checked as well before any member is changed.
  if (!in.Ok() || fmt > kFormatXml + 1 || mode < kImportAdd || mode > kImportUpdate) {
    if (error) *error = "The import or export settings are damaged.";
    ShowImportExportError(kAlertUnknownSettingsVersion, 0, "");
    return false;
  }
  table = t;
  format = fmt;
  keptForm = kept;
  form = f;
  codeDisplay = display;
  alphaFill = characters[0];
  numberFill = characters[1];
  dateFill = characters[2];
  fieldDelimiter = characters[3];
  recordDelimiter = characters[4];
  endOfFile = characters[5];
  uint8_t* const targets[12] = {&reserved1, &platform, &convert, &formOption, &reserved2, &reserved3,
                                &allRecords, &advanced, &createTable, &title, &columnTitles, &lineNumbers};
  for (int i = 0; i < 12; ++i) *targets[i] = flags[i];
  firstLine = int32_t(first);
  titleText = titleLine;
  blockTransfer = transfer;
  importMode = mode;
  newTableName = tableName;
  // A data file already chosen wins over the one named in the settings.
  if (!path.empty() && dataFilePath.empty()) dataFilePath = path;
  if (xml == 1) {
    encoding = enc;
    xmlOptions = xmlOpts;
    externalDtdPath = dtd;
    xslOptions = xslOpts;
    (xslOptions[2] ? xslApplyPath : xslInsertPath) = xsl;
    validation = valid;
    alternateDtd = alt;
    alternateDtdPath = altDtd;
  }
  // An export's list is read at once. For an import, or with no engine, the bytes stay at the
  // start of the list, to be read by ReadImportFieldList.
  if (engine && !engine->IsImport()) return ReadExportFieldList(in);
  return true;
}

// Entries match columns by place. With 2 columns and 3 entries a third column is appended; columns
// past the last entry are not touched.
bool IE_Settings::ReadImportFieldList(SettingsBytes& in) {
  int16_t count = 0;
  if (!in.Get16(&count) || count < 0) return false;
  for (int16_t i = 0; i < count; ++i) {
    FieldListEntry e;
    if (!ReadFieldListEntry(in, true, &e)) return false;
    const int16_t t = e.table, n = e.field;
    if (size_t(i) >= columns.size()) AppendImportField(kFieldAlpha, "", 0);
    IE_Field& column = *columns[size_t(i)];
    // The table number is checked against the structure before its descriptor is asked for, as the
    // saved table may no longer exist.
    const TbHandle d = t >= 1 && t <= TableCountOfStructure() ? DescriptorOf(t) : nullptr;
    if (d && n >= 1 && n <= DescriptorFieldCount(d)) {
      const IE_Item item{t, n, ""};
      column.SetItem(&item, true);
    } else if (t == 0 && n == 0 && !e.text.empty()) {
      const IE_Item item{0, 0, e.text};
      column.SetItem(&item, true);
    } else {
      // A field that is gone leaves its column unassigned but in place, because the later columns
      // still have to line up with the file.
      column.SetItem(nullptr, true);
    }
    // Set after SetItem so that the saved kind, width, format and style are the ones that stay.
    column.kind = e.kind;
    column.width = e.width;
    column.format = e.format.substr(0, 255);
    column.style = e.style;
  }
  return true;
}

// The entries are added after any items already there, so a fresh list needs ClearExportFields
// first.
bool IE_Settings::ReadExportFieldList(SettingsBytes& in) {
  int16_t count = 0;
  if (!in.Get16(&count) || count < 0) return false;
  for (int16_t i = 0; i < count; ++i) {
    FieldListEntry e;
    if (!ReadFieldListEntry(in, false, &e)) return false;
    const int16_t t = e.table, n = e.field;
    std::unique_ptr<IE_Field> item;
    if (n != 0) {
      const TbHandle d = t >= 1 && t <= TableCountOfStructure() ? DescriptorOf(t) : nullptr;
      // The entry has been read whole by now, so skipping it leaves the next one lined up. Unlike
      // an import column, an export item can go without shifting the meaning of the others.
      if (!d || n > DescriptorFieldCount(d)) continue;  // a field that is gone is dropped
      item = std::make_unique<IE_CritField>(IE_Item{t, n, ""});
    } else {
      item = std::make_unique<IE_VarField>(IE_Item{0, 0, e.text});
    }
    item->kind = e.kind;
    item->width = e.width;
    item->format = e.format.substr(0, 255);
    item->style = e.style;
    item->owner = engine.get();
    items.push_back(std::move(item));
  }
  return true;
}

namespace {

constexpr TbTypeCode kImportFileFolderKey = TbFourCC("IGei"), kExportFileFolderKey = TbFourCC("EGei");
// Every file is offered, so the open dialog's title is the one of its show-all-files state.
constexpr char kImportFileTitle[] = "Import data ( Show all files )";

// Opening and saving remember their folders under separate keys. A cancelled or failed dialog
// gives an empty path and leaves the remembered folder alone.
std::string ChosenFile(bool save, const std::string& prompt, TbWindowPtr parent, const std::string& proposedName) {
  const TbTypeCode key = save ? kExportFileFolderKey : kImportFileFolderKey;
  FileDialogRequest request;
  request.filters.push_back(FileDialogFilter{"All files", "", 0, true});
  request.prompt = prompt;
  request.parent = parent;
  request.proposedName = proposedName;
  request.initialFolder = RememberedFolder(key);
  FileDialogAnswer answer;
  const TbOSErr r = save ? VSystem::SelectFileToSave(request, &answer) : VSystem::SelectFileToOpen(request, &answer);
  if (r != 0 || answer.path.empty()) return {};
  RememberFolder(key, answer.path);
  return answer.path;
}

}  // namespace

std::string IE_Settings::ExportFileTitle() const {
  switch (format) {
    case kFormatDif: return "Export DIFF";
    case kFormatSylk: return "Export SYLK";
    case kFormatDbf: return "Export DBF";
    case kFormatOwn: return "Export Q9";
    case kFormatXml: return "WriteXML";
    // Covers both delimited and fixed-width text.
    default: return "Export TEXT";
  }
}

std::string IE_Settings::ChooseExportFile(TbWindowPtr parent, const std::string& proposedName) const {
  return ChosenFile(true, ExportFileTitle(), parent, proposedName);
}

std::string IE_Settings::ChooseImportFile(TbWindowPtr parent) const {
  return ChosenFile(false, kImportFileTitle, parent, {});
}
