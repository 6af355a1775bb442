#include "services/importexport/IE.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/NamedVariables.h"
#include "language/core/RecordNumberCodes.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "server/engine/Selections.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportState.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/ServiceHook.h"
#include "toolbox/views/ProgressCalls.h"

namespace {

const char* const kFormatNames[] = {"Text", "Fixed-width text", "DIF", "SYLK", "DBF", "Q9 exchange", "XML"};

void ProgressTitle(const std::string& text, unsigned char* title) {
  const size_t n = std::min<size_t>(text.size(), 80);
  title[0] = uint8_t(n);
  std::memcpy(title + 1, text.data(), n);
}

// The selection of the table becomes exactly those records, in that order.
void SelectRecordList(int16_t table, const std::vector<int32_t>& records) {
  if (RecordsOnClient()) {
    Installed<ClientSearchServices>().selectionFromRecords(table, "", 0, records);
  } else {
    ArrayToSelection(table, nullptr, 0, int32_t(records.size()), records.data());
  }
  FinishSelectionChange(table);
}

// ASCII is the same in every character set a data file uses: most cells need no conversion, which
// costs a converter's set-up per call.
bool IsAscii(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) < 0x80; });
}

}  // namespace

bool IE::IsImport() const { return input != nullptr; }

int32_t IE::BlockSize() const {
  if (previewing) return 50;
  if (hasPictures) return 20;
  return hasTexts ? 50 : 200;
}

void IE::CountRecord(bool atEnd) {
  ++currentRecord;
  if (recordCount < 0 && -recordCount < currentRecord) recordCount = -currentRecord;
  if (atEnd && recordCount < 0) recordCount = currentRecord;
}

void IE::MeasureDelimiters() {
  delimiterLengths[0] = uint8_t(IE_Settings::Characters(settings.fieldDelimiter).size());
  delimiterLengths[1] = uint8_t(IE_Settings::Characters(settings.recordDelimiter).size());
  delimiterLengths[2] = uint8_t(IE_Settings::Characters(settings.endOfFile).size());
}

// The base detects the line end: CR LF switches the platform to 2 and its default delimiters. A
// file whose lines end with LF alone, as most files written on this system do, takes LF as its
// record delimiter where the default one stood: its records would otherwise run into one.
int16_t IE::Recognise() {
  if (!input) return 0;
  const int64_t start = startOfData;
  input->Seek(start);
  int c = 0;
  for (int32_t n = 0; n < 65536 && (c = input->ReadByte()) >= 0 && c != 13 && c != 10; ++n) {
  }
  if (c == 13) {
    const uint8_t platform = input->ReadByte() == 10 ? 2 : 1;
    if (platform != settings.platform) {
      settings.platform = platform;
      settings.DefaultDelimiters();
    }
  } else if (c == 10 && settings.recordDelimiter[0] == 13 && IE_Settings::Characters(settings.recordDelimiter).size() <= 2) {
    settings.recordDelimiter = {10, 0, 0, 0};
  }
  input->Seek(start);
  startOfData = start;
  return 0;
}

void IE::ForgetBlock() {
  for (auto& column : settings.columns) column->ResetValues();
  firstOfBlock = kNoBlock;
}

int16_t IE::AnalyseFile() {
  if (IsImport()) {
    ForgetBlock();
    currentRecord = 0;
    return 0;
  }
  return Rewind();
}

// The export's records: every record of the table, or its selection.
int16_t IE::Rewind() {
  if (IsImport()) {
    input->Seek(startOfData);
    currentRecord = 0;
    return 0;
  }
  currentRecord = 0;
  firstOfBlock = kNoBlock;
  if (!TableReachable(settings.table)) {
    recordCount = 0;
    return 0;
  }
  exportRecords = settings.allRecords ? AllRecordNumbers(settings.table) : std::vector<int32_t>();
  if (!settings.allRecords) {
    const int32_t size = SelectionSizeOf(settings.table);
    exportRecords.reserve(size_t(std::max(size, 0)));
    for (int32_t p = 0; p < size; ++p) exportRecords.push_back(GetSelectionRecordNumber(p, settings.table));
  }
  selectionSize = int32_t(exportRecords.size());
  recordCount = selectionSize;
  return 0;
}

int16_t IE::SkipTo(int32_t n) {
  if (!IsImport()) {
    currentRecord = n;
    return 0;
  }
  if (n < currentRecord || n == 0) Rewind();
  while (currentRecord < n)
    if (const int16_t r = SkipRecord(); r != 0) return r;
  return 0;
}

int16_t IE::EnsureBlock(int32_t first, int32_t) {
  return IsImport() ? LoadImportBlock(first) : LoadExportBlock(first);
}

int16_t IE::LoadImportBlock(int32_t first) {
  if (firstOfBlock != kNoBlock && first >= firstOfBlock && first < firstOfBlock + BlockSize()) return 0;
  if (recordCount > 0 && recordCount <= first) return kEndOfData;
  if (const int16_t r = SkipTo(first); r != 0) return r;
  firstOfBlock = currentRecord;
  for (auto& column : settings.columns) column->ResetValues();
  int16_t r = 0;
  for (int32_t i = 0; i < BlockSize() && r == 0; ++i) r = NextRecord();
  return r == kEndOfData ? 0 : r;
}

int16_t IE::LoadExportBlock(int32_t first) {
  if (firstOfBlock != kNoBlock && first >= firstOfBlock && first < firstOfBlock + BlockSize()) return 0;
  currentRecord = firstOfBlock = first;
  for (auto& item : settings.items) item->ResetValues();
  int16_t r = 0;
  for (int32_t i = 0; i < BlockSize() && r == 0; ++i) r = NextRecord();
  return r == kEndOfData ? 0 : r;
}

int16_t IE::LoadExportRecord() {
  if (currentRecord >= std::abs(recordCount) || size_t(currentRecord) >= exportRecords.size()) return kEndOfData;
  const int16_t table = settings.table;
  const int32_t record = exportRecords[size_t(currentRecord)];
  if (LoadCurrentRecord(record, table, false, true)) {
    for (auto& item : settings.items) item->FetchValue(currentRecord - firstOfBlock);
    UnloadCurrentRecord(table);
  }
  ++currentRecord;
  return 0;
}

void IE::ChooseTransferMode() {
  hasPictures = hasTexts = false;
  auto judge = [this](uint8_t kind) {
    if (kind == kFieldPicture || kind == kFieldBlob) hasPictures = true;
    if (kind == kFieldText) hasTexts = true;
  };
  if (IsImport()) {
    for (const auto& column : settings.columns)
      if (column->item && column->item->field) judge(column->item->FieldType());
  } else {
    for (const auto& item : settings.items) judge(item->kind);
  }
  // Records move one at a time here: every import and export reads and writes through the
  // process's current record.
  settings.blockTransfer = 0;
}

bool IE::ReadLine(std::string* text, int32_t most) {
  text->clear();
  int c = input ? input->ReadByte() : -1;
  if (c < 0) return false;
  for (; c >= 0; c = input->ReadByte()) {
    if (c == 10) break;
    if (c == 13) {
      if (const int next = input->ReadByte(); next >= 0 && next != 10) input->PutBack();
      break;
    }
    if (int32_t(text->size()) >= most) {
      input->PutBack();
      break;
    }
    text->push_back(char(c));
  }
  return true;
}

std::string IE::FromFile(const std::string& bytes) const {
  return settings.platform == 2 && !IsAscii(bytes) ? TbUtf8ToMacRomanApproximately(bytes) : bytes;
}

void IE::WriteRaw(const std::string& bytes) {
  if (output) output->Write(bytes);
}

void IE::WriteLineEnd() { WriteRaw(settings.platform == 2 ? "\r\n" : "\r"); }

void IE::WriteTab() { WriteRaw("\t"); }

void IE::WriteText(const std::string& text) {
  std::string bytes = text;
  if (settings.platform == 2 && settings.format != kFormatDif && !IsAscii(bytes)) bytes = TbMacRomanToUtf8(bytes);
  WriteRaw(bytes);
}

bool IE::RunExport() {
  ImportExportState& state = CurrentImportExportState();
  state.cancel = false;
  if (settings.dataFilePath.empty()) return false;
  DataFileStream file;
  if (const int fault = file.CreateForWriting(settings.dataFilePath); fault != 0) {
    ShowImportExportError(kAlertExportFileNotMade, fault, settings.dataFilePath);
    return false;
  }
  output = &file;
  unsigned char title[81];
  ProgressTitle(std::string("Export ") + kFormatNames[std::min<uint8_t>(settings.format, 6)], title);
  BeginProgressSimple(title, 17);
  MeasureDelimiters();
  Rewind();
  previewing = false;
  ChooseTransferMode();
  EnsureBlock(0, BlockSize());
  WriteHeader();
  const int32_t count = std::abs(recordCount);
  for (int32_t i = 0; i < count && !state.cancel; ++i) {
    if (i >= firstOfBlock + BlockSize()) EnsureBlock(i, BlockSize());
    WriteRecord(i - firstOfBlock);
    if (PendingRuntimeError() != 0 || file.Fault() != 0) break;
    UpdateProgress(i + 1, count);
  }
  WriteTrailer();
  EndProgress();
  // A run whose file could not be written whole (a full disk) is no success.
  const int fault = file.Close();
  output = nullptr;
  previewing = true;
  for (auto& item : settings.items) item->ResetValues();
  firstOfBlock = kNoBlock;
  const bool cancelled = state.cancel;
  state.cancel = false;
  if (fault != 0) ShowImportExportError(kAlertExportFileNotMade, fault, settings.dataFilePath);
  return !cancelled && fault == 0 && FinishFile();
}

bool IE::DeleteSelectionForReplace() {
  const int16_t table = settings.table;
  const int32_t size = SelectionSizeOf(table);
  std::vector<int32_t> records;
  for (int32_t p = 0; p < size; ++p) records.push_back(GetSelectionRecordNumber(p, table));
  UnloadCurrentRecord(table);
  for (int32_t record : records)
    if (const int16_t fault = DeleteRecordNumber(table, record); fault != 0) {
      CurrentImportExportState().error = true;
      return false;
    }
  EmptySelection(table);
  return true;
}

// The column's element in the form the field keeps; a kind the field does not take stores its
// empty value (nothing for a text).
bool IE::StoreIntoField(int16_t table, int16_t field, int32_t element, IE_Field& column) {
  const LangValue* v = column.Element(element);
  const TbHandle d = DescriptorOf(table);
  const uint8_t type = FieldType(d, field);
  const uint8_t tag = v ? v->tag : uint8_t(kLangUndefined);
  double number = 0;
  const bool numeric = v && (tag == kLangReal || tag == kLangInteger || tag == kLangLong || tag == kLangTime) &&
                       LangValueNumber(*v, &number);
  const uint8_t* text = nullptr;
  int32_t length = 0;
  const bool textual = v && (tag == kLangText || tag == kLangShortString || tag == kLangFixedString) &&
                       LangValueText(*v, &text, &length);
  LangValue value;
  switch (type) {
    case kFieldAlpha: case 24: {
      if (!textual) return true;
      const int16_t declared = FieldWord(d, field, kFieldEntryAlphaLength);
      const int32_t n = std::min<int32_t>({length, declared > 0 ? declared : 0, 255});
      value.tag = kLangFixedString;
      value.fixed.capacity = 255;
      value.fixed.string[0] = uint8_t(n);
      if (n > 0) std::memcpy(value.fixed.string + 1, text, size_t(n));
      break;
    }
    case kFieldText: {
      if (!textual) return true;
      value.tag = kLangText;
      value.text.length = int16_t(std::min<int32_t>(length, 32767));
      value.text.handle = value.text.length > 0 ? NewMemHandleQuiet(value.text.length) : nullptr;
      if (value.text.handle) std::memcpy(*value.text.handle, text, size_t(value.text.length));
      const bool stored = WriteCurrentField(table, field, value);
      DisposeValueContents(value);
      return stored;
    }
    case kFieldReal:
      value.tag = kLangReal;
      value.real = numeric && tag != kLangTime ? number : 0;
      break;
    case kFieldDate:
      value.tag = kLangDate;
      if (tag == kLangDate) value.date = v->date;
      break;
    case kFieldBoolean:
      value.tag = kLangBoolean;
      value.boolean = tag == kLangBoolean ? v->boolean : 0;
      break;
    case kFieldInteger:
      value.tag = kLangInteger;
      value.integer = numeric && tag != kLangTime ? int16_t(int32_t(std::trunc(std::clamp(number, -2147483648.0, 2147483647.0)))) : 0;
      break;
    case kFieldLong: case kFieldTime:
      value.tag = type == kFieldLong ? kLangLong : kLangTime;
      value.longValue = numeric ? int32_t(std::trunc(std::clamp(number, -2147483648.0, 2147483647.0))) : 0;
      break;
    case kFieldLong8:
      value.tag = kLangLong8;
      value.long8 = tag == kLangLong8 ? v->long8 : 0;
      break;
    default:
      return true;
  }
  return WriteCurrentField(table, field, value);
}

void IE::StoreIntoVariable(const std::string& name, int32_t element, IE_Field& column) {
  const LangValue* v = column.Element(element);
  if (!v || name.empty()) return;
  LangValue copy = *v;
  if (v->tag == kLangText && v->text.handle) {
    copy.text.handle = NewMemHandleQuiet(v->text.length);
    if (!copy.text.handle) return;
    std::memcpy(*copy.text.handle, *v->text.handle, size_t(v->text.length));
  }
  // Locals and interprocess variables keep their mark in their names.
  const uint8_t scope = name[0] == '$' ? kScopeLocal : name.compare(0, 2, "<>") == 0 ? kScopeInterprocess : kScopeProcess;
  unsigned char pascal[32];
  pascal[0] = uint8_t(std::min<size_t>(name.size(), 31));
  std::memcpy(pascal + 1, name.data(), pascal[0]);
  SetNamedVariable(scope, pascal, copy, 0);
}

bool IE::ImportRecord(int32_t n) {
  const int16_t table = settings.table;
  if (!LoadCurrentRecord(kNewRecord, table)) {
    CurrentImportExportState().error = true;
    return false;
  }
  const int32_t element = n - firstOfBlock;
  for (const auto& column : settings.columns) {
    if (!column->item) continue;
    if (column->item->field) {
      if (column->item->table == table) StoreIntoField(table, column->item->field, element, *column);
    } else {
      StoreIntoVariable(column->item->text, element, *column);
    }
  }
  if (SaveRecord(table) != 0) {
    CurrentImportExportState().refusedSave = true;
    return false;
  }
  imported.push_back(CurrentRecordOf(table));
  return true;
}

bool IE::RunImport() {
  ImportExportState& state = CurrentImportExportState();
  bool result = true;
  const int16_t table = settings.table;
  if (table == 0 || !TableReachable(table)) return false;
  if (!settings.createTable && settings.importMode == kImportReplace && !DeleteSelectionForReplace()) return false;
  Rewind();
  ForgetBlock();
  unsigned char title[81];
  ProgressTitle(std::string("Import ") + kFormatNames[std::min<uint8_t>(settings.format, 6)], title);
  BeginProgressSimple(title, 16);
  previewing = false;
  ChooseTransferMode();
  state.cancel = state.error = state.refusedSave = false;
  imported.clear();
  EnsureBlock(0, BlockSize());
  EmptySelection(table);
  UpdateProgress(0, std::abs(recordCount));
  int32_t done = 0;
  while (std::abs(recordCount) > 0 && !state.cancel && !state.error && !state.refusedSave) {
    if (done < std::abs(recordCount)) {
      if (settings.importMode != kImportUpdate) ImportRecord(done);
      ++done;
    }
    UpdateProgress(done, std::abs(recordCount));
    if (done >= firstOfBlock + BlockSize()) EnsureBlock(done, BlockSize());
    if (done >= std::abs(recordCount)) break;
  }
  if (state.cancel || state.error || state.refusedSave) result = false;
  if (const std::string fault = ReaderFault(); !fault.empty()) {
    result = false;
    const size_t n = imported.size();
    ShowImportExportText(fault + "; " + (n == 1 ? std::string("1 record before it was") : std::to_string(n) + " records before it were") +
                         " imported.");
  }
  state.cancel = state.error = state.refusedSave = false;
  UnloadCurrentRecord(table);
  SelectRecordList(table, imported);
  EndProgress();
  previewing = true;
  ForgetBlock();
  return result;
}
