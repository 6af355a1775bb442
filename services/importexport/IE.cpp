/*
 * Runs imports and exports between a table and a data file, block by block, leaving the file's
 * syntax to the format's overrides. RunExport fills the items' values through EnsureBlock and
 * passes each element to WriteRecord; RunImport fills the columns' values the same way and stores
 * them as arrays in ImportBlock or singly in ImportRecord. Both steer by currentRecord,
 * firstOfBlock and recordCount, where a negative recordCount is an estimate that reading may still
 * correct. ChooseTransferMode has to come before a run's first EnsureBlock, because it settles the
 * block size and the way values travel.
 */
#include "services/importexport/PascalTexts.h"
#include "services/importexport/VariableNames.h"
#include "services/importexport/IE.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "design/formeditor/TableForms.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/StructureWindow.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "language/callback/TableCreationSelector.h"
#include "language/commands/ACVCritArray.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/FormReference.h"
#include "language/commands/SelectionArrayCommands.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "language/core/RecordNumberCodes.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "server/engine/SelectionArrays.h"
#include "server/engine/TableFromFields.h"
#include "server/engine/Selections.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportTexts.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportState.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/ServiceHook.h"
#include "toolbox/views/ProgressCalls.h"

namespace {

// The structure editor's first place of a new table (top, left, right) and its step to the next.
constexpr int16_t kNewTableTop = 20, kNewTableLeft = 30, kNewTableRight = 90, kNewTableStep = 50;
constexpr int32_t kDescriptorBoxAt = 14;  // top, left, bottom, right
constexpr uint16_t kNewFieldEnterable = 1 << 10, kNewFieldModifiable = 1 << 11;

constexpr int32_t kRecordsPerProgress = 16;

// Indexed by settings.format, so the order follows the format codes; the callers cap the index at
// 6, the last entry.
const char* const kFormatNames[] = {"Text", "Fixed-width text", "DIF", "SYLK", "DBF", "Q9 exchange", "XML"};

// Writes a length byte and then the text, cut to 80 bytes, so the buffer passed in needs 81.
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

// The field types whose values travel between the blocks and the records as arrays; texts,
// pictures, BLOBs, times, subtables and 64-bit integers move record by record.
bool BlockFieldType(uint8_t type) {
  // A type added here also needs its case in StoreArrayElement, or its values would be dropped
  // without a fault.
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldDate: case kFieldBoolean: case kFieldInteger: case kFieldLong:
      return true;
    default:
      return false;
  }
}


// Element e (from 1) of an array declared for the field's type takes the converted value.
void StoreArrayElement(LangValue& array, int32_t e, const LangValue& v) {
  // These tags are the ones ValueForField sets for the types BlockFieldType admits. Any other tag
  // leaves the element as the array was declared.
  switch (v.tag) {
    case kLangFixedString: SetArrayElementText(array, e, v.fixed.string); break;
    case kLangReal: SetArrayElementReal(array, e, v.real); break;
    case kLangInteger: SetArrayElementInteger(array, e, v.integer); break;
    case kLangLong: SetArrayElementLong(array, e, v.longValue); break;
    case kLangDate: SetArrayElementDate(array, e, v.date); break;
    case kLangBoolean: SetArrayElementBoolean(array, e, v.boolean != 0); break;
    default: break;
  }
}

void DisposeArrays(std::vector<LangValue>& arrays) {
  for (LangValue& a : arrays) DisposeValue(a);
}

}  // namespace

// While this object lives, the table's selection is all its records. The earlier selection is kept
// as record numbers in order, so the destructor can rebuild it. An fTable of 0 (a run over the
// selection, or a table out of reach) makes both ends do nothing.
WholeTableSelection::WholeTableSelection(const IE_Settings& settings)
    : fTable(settings.allRecords && TableReachable(settings.table) ? settings.table : int16_t(0)) {
  if (fTable == 0) return;
  const int32_t size = SelectionSizeOf(fTable);
  for (int32_t p = 0; p < size; ++p) fBefore.push_back(GetSelectionRecordNumber(p, fTable));
  SelectRecordList(fTable, AllRecordNumbers(fTable));
}

WholeTableSelection::~WholeTableSelection() {
  if (fTable != 0) SelectRecordList(fTable, fBefore);
}

// The element in the form a field of the type keeps (an alphanumeric one cut to its declared
// length); false when the field takes nothing from it. Texts are not converted here.
bool ValueForField(uint8_t type, int16_t declared, const LangValue* v, LangValue* value) {
  const uint8_t tag = v ? v->tag : uint8_t(kLangUndefined);
  double number = 0;
  // A time counts as a number here, but the real and integer cases below turn it down and store 0;
  // only long and time fields take its value. A 64-bit integer is not in the list, so it gives 0
  // to each of these types.
  const bool numeric = v && (tag == kLangReal || tag == kLangInteger || tag == kLangLong || tag == kLangTime) &&
                       LangValueNumber(*v, &number);
  const uint8_t* text = nullptr;
  int32_t length = 0;
  const bool textual = v && (tag == kLangText || tag == kLangShortString || tag == kLangFixedString) &&
                       LangValueText(*v, &text, &length);
  switch (type) {
    case kFieldAlpha: case 24: {
      if (!textual) return false;
      // The shortest of the text, the declared length and 255 wins: 30 characters into a field
      // declared 20 keep the first 20. A declared length of 0 gives an empty string, which still
      // counts as a value.
      const int32_t n = std::min<int32_t>({length, declared > 0 ? declared : 0, 255});
      value->tag = kLangFixedString;
      value->fixed.capacity = 255;
      value->fixed.string[0] = uint8_t(n);
      if (n > 0) std::memcpy(value->fixed.string + 1, text, size_t(n));
      return true;
    }
    case kFieldReal:
      value->tag = kLangReal;
      value->real = numeric && tag != kLangTime ? number : 0;
      return true;
    case kFieldDate:
      // A value that is no date leaves the date as the caller's LangValue holds it, so callers
      // pass a fresh one for each element.
      value->tag = kLangDate;
      if (tag == kLangDate) value->date = v->date;
      return true;
    case kFieldBoolean:
      value->tag = kLangBoolean;
      value->boolean = tag == kLangBoolean ? v->boolean : 0;
      return true;
    case kFieldInteger:
      value->tag = kLangInteger;
      value->integer =
          numeric && tag != kLangTime ? int16_t(int32_t(std::trunc(std::clamp(number, -2147483648.0, 2147483647.0)))) : 0;
      return true;
    case kFieldLong: case kFieldTime:
      value->tag = type == kFieldLong ? kLangLong : kLangTime;
      // The clamp comes before the conversion because casting a double outside the 32-bit range is
      // undefined. Fractions are cut towards zero: 3.9 gives 3 and -3.9 gives -3.
      value->longValue = numeric ? int32_t(std::trunc(std::clamp(number, -2147483648.0, 2147483647.0))) : 0;
      return true;
    case kFieldLong8:
      value->tag = kLangLong8;
      value->long8 = tag == kLangLong8 ? v->long8 : 0;
      return true;
    default:
      return false;
  }
}

// The input stream alone tells the direction, so it has to be in place before any method that
// branches on this.
bool IE::IsImport() const { return input != nullptr; }

// Pictures outweigh texts, and a preview outweighs both. Block bounds are computed as firstOfBlock
// + BlockSize() at each use, so whatever changes this result while a block is held must also drop
// that block.
int32_t IE::BlockSize() const {
  if (previewing) return 50;
  if (hasPictures) return 20;
  return hasTexts ? 50 : 200;
}

// Keeps an estimated count in step with what is read. With recordCount at -100, the 101st record
// makes it -101, and if that record is the last, 101. An end met at record 40 turns the same
// estimate into 40. A count that is already positive is left alone.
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

// The base detects the line end and takes any file.
int16_t IE::Recognise() {
  DetectLineEnd();
  return 0;
}

// CR LF switches the platform to 2 and its default delimiters. A file whose lines end with LF
// alone, as most files written on this system do, takes LF as its record delimiter where the
// default one stood: its records would otherwise run into one.
bool IE::DetectLineEnd() {
  if (!input) return false;
  const int64_t start = startOfData;
  input->Seek(start);
  int c = 0;
  // The search gives up after 65536 bytes or at the end of the file; c is then no line end, and
  // the settings stay as they were.
  for (int32_t n = 0; n < 65536 && (c = input->ReadByte()) >= 0 && c != 13 && c != 10; ++n) {
  }
  bool crlf = false;
  if (c == 13) {
    crlf = input->ReadByte() == 10;
    const uint8_t platform = crlf ? 2 : 1;
    // The delimiters are reset only when the platform really changes, so delimiters chosen for a
    // platform that already fits the file are kept.
    if (platform != settings.platform) {
      settings.platform = platform;
      settings.DefaultDelimiters();
    }
  } else if (c == 10 && settings.recordDelimiter[0] == 13 && IE_Settings::Characters(settings.recordDelimiter).size() <= 2) {
    settings.recordDelimiter = {10, 0, 0, 0};
  }
  input->Seek(start);
  startOfData = start;
  return crlf;
}

// With kNoBlock no record number counts as held, so the next EnsureBlock has to read. Only the
// columns of an import are emptied; an export's items are reset by LoadExportBlock.
void IE::ForgetBlock() {
  for (auto& column : settings.columns) column->ResetValues();
  firstOfBlock = kNoBlock;
}

// For an import the base counts nothing: it drops the held block and starts again at record 0. For
// an export the record list and the exact count come from Rewind.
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
  // Going back to startOfData does not drop the held block; a caller that wants the records read
  // again also calls ForgetBlock, as RunImport does.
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
  // The record numbers are copied once, so LoadExportRecord finds its records by position in this
  // list even if the selection changes during the run.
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
  // The file is read forwards only, so an earlier record means starting over: from record 120,
  // going to 100 rewinds and skips 100, while going to 150 skips 30. For n of 0 it rewinds in any
  // case, which puts the stream at startOfData. The loop ends only because SkipRecord advances
  // currentRecord.
  if (n < currentRecord || n == 0) Rewind();
  while (currentRecord < n)
    if (const int16_t r = SkipRecord(); r != 0) return r;
  return 0;
}

// The count passed in is ignored: both loaders take BlockSize() as the length of a block.
int16_t IE::EnsureBlock(int32_t first, int32_t) {
  return IsImport() ? LoadImportBlock(first) : LoadExportBlock(first);
}

int16_t IE::LoadImportBlock(int32_t first) {
  // A block starting at 200 with a size of 200 answers for records 200 to 399; record 400 loads
  // the next one.
  if (firstOfBlock != kNoBlock && first >= firstOfBlock && first < firstOfBlock + BlockSize()) return 0;
  // Only a positive count can rule a record out. A negative one is an estimate, so the file itself
  // has to be tried.
  if (recordCount > 0 && recordCount <= first) return kEndOfData;
  if (const int16_t r = SkipTo(first); r != 0) return r;
  // Set once the skip has succeeded, and before any record is read, because element numbers are
  // counted from it.
  firstOfBlock = currentRecord;
  for (auto& column : settings.columns) column->ResetValues();
  int16_t r = 0;
  for (int32_t i = 0; i < BlockSize() && r == 0; ++i) r = NextRecord();
  // Reaching the end part of the way through gives a short block, which is no failure; other codes
  // go back to the caller.
  return r == kEndOfData ? 0 : r;
}

int16_t IE::LoadExportBlock(int32_t first) {
  if (firstOfBlock != kNoBlock && first >= firstOfBlock && first < firstOfBlock + BlockSize()) return 0;
  // Both are set before anything is fetched: LoadExportRecord stores each value at currentRecord -
  // firstOfBlock, so record first becomes element 0.
  currentRecord = firstOfBlock = first;
  for (auto& item : settings.items) item->ResetValues();
  if (settings.blockTransfer) {
    const int16_t r = FetchExportBlock(first, BlockSize());
    return r == kEndOfData ? 0 : r;
  }
  int16_t r = 0;
  for (int32_t i = 0; i < BlockSize() && r == 0; ++i) r = NextRecord();
  return r == kEndOfData ? 0 : r;
}

IE::IE(IE_Settings& settings) : settings(settings) {}

IE::~IE() = default;

// A form that does not load leaves formContext null, and RunFormEvent then does nothing: the run
// goes on without form events. The context is adopted only after its objects are loaded.
void IE::OpenFormContext() {
  formContext.reset();
  if (!settings.formOption || settings.formName.empty() || !TableReachable(settings.table)) return;
  auto context = std::make_unique<VFormContext>();
  int16_t error = 0;
  if (!context->LoadFormObjects(settings.table, settings.formName, &error)) return;
  formContext = std::move(context);
}

void IE::CloseFormContext() { formContext.reset(); }

void IE::BeginImport() {
  const int16_t table = settings.table;
  EmptySelection(table);
  SetOK(true);
  keptInputForm.reset();
  if (!settings.formOption || settings.formName.empty()) return;
  for (const TableFormEntry& form : TableForms(table)) {
    // A form in the trash may still bear the name, so the search passes over it. When no form
    // matches, keptInputForm stays null and EndImport has nothing to put back.
    if (form.name != settings.formName || form.InTrash()) continue;
    FormReference& current = CommandState().Table(table).inputForm;
    // The copy has to be taken before SetFormNumberAndName, which overwrites the same reference in
    // place.
    keptInputForm = std::make_unique<FormReference>(current);
    unsigned char name[256];
    ToPascal(form.name.substr(0, kLongestFormName), name);
    SetFormNumberAndName(&current, form.formNumber, name);
    break;
  }
}

// Undoes BeginImport: the current record is let go and the table's former input form returns, if
// one was replaced. Clearing keptInputForm keeps a second call from restoring it again.
void IE::EndImport() {
  UnloadCurrentRecord(settings.table);
  if (!keptInputForm) return;
  CommandState().Table(settings.table).inputForm = *keptInputForm;
  keptInputForm.reset();
}

void IE::RunFormEvent(int16_t event) {
  if (!formContext) return;
  // The variable scope flags are saved around the broadcast, so the run continues with those it
  // had before the event.
  uint8_t kept[3];
  SaveVariableScopeFlags(kept, 0, 0, 0);
  formContext->BroadcastFormEvent(event);
  RestoreVariableScopeFlags(kept);
}

int16_t IE::LoadExportRecord() {
  if (currentRecord >= std::abs(recordCount) || size_t(currentRecord) >= exportRecords.size()) return kEndOfData;
  const int16_t table = settings.table;
  const int32_t record = exportRecords[size_t(currentRecord)];
  // A record that cannot be loaded still advances currentRecord below. Its element stays as the
  // block's reset left it, and the records after it keep their places.
  if (LoadCurrentRecord(record, table, false, true)) {
    // The load event runs before the values are fetched, so what it puts into variables is what
    // gets exported. A preview runs no events.
    if (!previewing) RunFormEvent(kEventLoad);
    for (auto& item : settings.items) item->FetchValue(currentRecord - firstOfBlock);
    UnloadCurrentRecord(table);
  }
  ++currentRecord;
  return 0;
}

int16_t IE::FetchExportBlock(int32_t first, int32_t count) {
  const int32_t total = std::abs(recordCount);
  if (first >= total) return kEndOfData;
  // The last block is cut to what remains: with 450 records, a block from 400 asks for 50 and
  // fetches positions 400 to 449.
  count = std::min(count, total - first);
  std::vector<LangValue> arrays(settings.items.size());
  int16_t fault = 0;
  {
    // The inner scope ends the lines, which hold pointers to the arrays, before the arrays are
    // handed to the items and disposed of.
    ACVCritArray lines(settings.table);
    // This program loads the records itself: a record a method is editing is set aside meanwhile.
    lines.SetSetAside(!RecordsOnClient());
    for (size_t i = 0; i < settings.items.size() && fault == 0; ++i) {
      const IE_Item* bound = settings.items[i]->item.get();
      // An alphanumeric field (at most 255 characters) comes as a string array: no handle per value.
      const uint8_t type = bound ? bound->FieldType() : uint8_t(kFieldSubtable);
      if (type == kFieldSubtable || !DeclareArray(arrays[i], type, 0, true, type == kFieldAlpha ? 255 : 0, true))
        fault = kSelectionArraysBadField;
      else
        lines.AddValueLineByNumber(&arrays[i], bound->table, bound->field);
    }
    // Positions refer to the table's selection, not to exportRecords, so for an export of all
    // records WholeTableSelection has to be in force by now.
    if (fault == 0) fault = lines.SelectionToArrays(first, first + count - 1, true);
    if (fault == 0) fault = lines.LastCopyError();
  }
  // Each item takes its array as its block: the values are written from where they were fetched.
  for (size_t i = 0; i < arrays.size() && fault == 0; ++i)
    settings.items[i]->TakeBlockArray(arrays[i], std::min(GetArraySize(arrays[i]), count));
  // Reached on a fault as well, so arrays declared before the failing item are released too.
  DisposeArrays(arrays);
  currentRecord = first + count;
  return fault;
}

void IE::ChooseTransferMode() {
  hasPictures = hasTexts = false;
  // Blocks move as arrays only when every value is a plain field of the run's table, and never
  // through a form (its events run per record).
  bool block = !settings.formOption;
  bool bound = false;
  // Judges one value: it can raise the picture and text marks or rule blocks out, but never allows
  // them again once ruled out. A picture column thus shortens blocks to 20 and sends the run
  // record by record.
  auto judge = [&](uint8_t kind, const IE_Item* item) {
    if (kind == kFieldPicture || kind == kFieldBlob) hasPictures = true;
    if (kind == kFieldText) hasTexts = true;
    if (!item || !item->field || item->table != settings.table || !BlockFieldType(kind)) block = false;
    bound = true;
  };
  if (IsImport()) {
    for (const auto& column : settings.columns) {
      // An import column bound to nothing is left out of the judgement, as it is stored nowhere.
      // An export judges each of its items, and one without a binding rules out block transfer.
      if (!column->item) continue;
      // A column that goes to a variable is judged as a text, which brings the block size down to
      // 50.
      judge(column->item->field ? column->item->FieldType() : uint8_t(kFieldText), column->item.get());
    }
    // The engine makes a block's records where the data lives: a client, and an update (which
    // creates nothing), go record by record.
    if (RecordsOnClient() || settings.importMode == kImportUpdate) block = false;
  } else {
    for (const auto& item : settings.items) judge(item->kind, item->item.get());
  }
  // With nothing bound at all there is nothing to fill arrays with, so the run goes record by
  // record.
  settings.blockTransfer = block && bound ? 1 : 0;
}

// Returns false only when no byte is left; an empty line gives true and an empty text. CR, LF and
// CR LF each end a line. A line longer than most is split: with most at 3, "abcde" comes back as
// "abc" and then "de".
bool IE::ReadLine(std::string* text, int32_t most) {
  text->clear();
  int c = input ? input->ReadByte() : -1;
  if (c < 0) return false;
  for (; c >= 0; c = input->ReadByte()) {
    if (c == 10) break;
    // Line ends are tested before the length, so a line of exactly most characters takes its line
    // end with it and no empty line follows.
    if (c == 13) {
      SkipLineFeed();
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

void IE::SkipLineFeed() {
  // After a lone CR the byte read belongs to the next line and goes back. At the end of the data
  // there is nothing to put back.
  if (const int next = input->ReadByte(); next >= 0 && next != 10) input->PutBack();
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
  // DIF texts are left as they are, since that format uses the PC code page and not UTF-8.
  if (settings.platform == 2 && settings.format != kFormatDif && !IsAscii(text)) {
    WriteRaw(TbMacRomanToUtf8(text));
    return;
  }
  WriteRaw(text);
}

// The caller states whether the text is ASCII, which saves scanning it here; true for an accented
// text would leave it in the Macintosh set. The platform and format rule must stay that of
// WriteText.
void IE::AppendText(const std::string& text, bool ascii, std::string& out) const {
  if (!ascii && settings.platform == 2 && settings.format != kFormatDif) out += TbMacRomanToUtf8(text);
  else out += text;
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
  // Made before Rewind and kept to the end of the function, so the record list and the selection
  // that blocks are fetched from agree. The user's selection returns when this object goes.
  const WholeTableSelection whole(settings);
  OpenFormContext();
  Rewind();
  previewing = false;
  ChooseTransferMode();
  EnsureBlock(0, BlockSize());
  // A header that could not be written (an encoding the format cannot write) fails the run.
  const bool headed = WriteHeader();
  // Without a header the count is 0, so no record is written, but the clean-up below still runs.
  const int32_t count = headed ? std::abs(recordCount) : 0;
  for (int32_t i = 0; i < count && !state.cancel; ++i) {
    // With blocks of 200, record 200 loads the second block and is written as its element 0.
    if (i >= firstOfBlock + BlockSize()) EnsureBlock(i, BlockSize());
    WriteRecord(i - firstOfBlock);
    if (PendingRuntimeError() != 0 || file.Fault() != 0) break;
    // The gauge moves (and the process yields) every few records: a record takes a microsecond.
    if ((i + 1) % kRecordsPerProgress == 0 || i + 1 == count) UpdateProgress(i + 1, count);
  }
  if (headed) WriteTrailer();
  CloseFormContext();
  EndProgress();
  // A run whose file could not be written whole (a full disk) is no success.
  const int fault = file.Close();
  // The stream is a local of this function, so the pointer must not outlast it.
  output = nullptr;
  // Previewing changes BlockSize(), so the block held for the run is dropped with it.
  previewing = true;
  for (auto& item : settings.items) item->ResetValues();
  firstOfBlock = kNoBlock;
  const bool cancelled = state.cancel;
  state.cancel = false;
  if (fault != 0) ShowImportExportError(kAlertExportFileNotMade, fault, settings.dataFilePath);
  // FinishFile is called only when the header was written, nothing was cancelled and the file
  // closed without a fault.
  return headed && !cancelled && fault == 0 && FinishFile();
}

bool IE::DeleteSelectionForReplace() {
  const int16_t table = settings.table;
  const int32_t size = SelectionSizeOf(table);
  std::vector<int32_t> records;
  // The numbers are gathered before the first deletion, so the walk does not depend on a selection
  // whose records are disappearing.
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
  const LangValue* v = column.ReadElement(element);
  const TbHandle d = DescriptorOf(table);
  const uint8_t type = FieldType(d, field);
  LangValue value;
  if (type == kFieldText) {
    const uint8_t* text = nullptr;
    int32_t length = 0;
    // An element that is missing or no text leaves the field as the new record has it, and that is
    // no failure.
    if (!v || !(v->tag == kLangText || v->tag == kLangShortString || v->tag == kLangFixedString) ||
        !LangValueText(*v, &text, &length))
      return true;
    value.tag = kLangText;
    // The text value's length is a signed 16-bit number, so longer texts are cut to 32767 bytes.
    // An empty text has a null handle.
    value.text.length = int16_t(std::min<int32_t>(length, 32767));
    value.text.handle = value.text.length > 0 ? NewMemHandleQuiet(value.text.length) : nullptr;
    if (value.text.handle) std::memcpy(*value.text.handle, text, size_t(value.text.length));
    const bool stored = WriteCurrentField(table, field, value);
    DisposeValueContents(value);
    return stored;
  }
  if (!ValueForField(type, FieldWord(d, field, kFieldEntryAlphaLength), v, &value)) return true;
  return WriteCurrentField(table, field, value);
}

void IE::StoreIntoVariable(const std::string& name, int32_t element, IE_Field& column) {
  const LangValue* v = column.ReadElement(element);
  if (!v || name.empty()) return;
  // This copies only the value's outer part, so a text gets a handle of its own below; otherwise
  // the variable and the column's block would share one.
  LangValue copy = *v;
  if (v->tag == kLangText && v->text.handle) {
    copy.text.handle = NewMemHandleQuiet(v->text.length);
    if (!copy.text.handle) return;
    std::memcpy(*copy.text.handle, *v->text.handle, size_t(v->text.length));
  }
  unsigned char pascal[32];
  ToPascal(name, pascal, 31);
  SetNamedVariable(ScopeOfVariableName(name), pascal, copy, 0);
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
      // A column bound to a field of another table is passed over, since only a record of the
      // run's table is being built.
      if (column->item->table == table) StoreIntoField(table, column->item->field, element, *column);
    } else {
      StoreIntoVariable(column->item->text, element, *column);
    }
  }
  return SaveImportedRecord();
}

bool IE::SaveImportedRecord() {
  const int16_t table = settings.table;
  // The validate event comes before the save, so changes it makes to the record are saved with it.
  RunFormEvent(kEventValidate);
  if (SaveRecord(table) != 0) {
    // This mark is what stops the loop in RunImport, which does not look at the value returned
    // here.
    CurrentImportExportState().refusedSave = true;
    return false;
  }
  imported.push_back(CurrentRecordOf(table));
  return true;
}

bool IE::ImportBlock() {
  ImportExportState& state = CurrentImportExportState();
  const int16_t table = settings.table;
  // The last block may be short: with 450 records and a block from 400, n is 50 and not 200.
  const int32_t n = std::min(BlockSize(), std::abs(recordCount) - firstOfBlock);
  if (n <= 0) return true;
  const TbHandle d = DescriptorOf(table);
  std::vector<LangValue> arrays;
  // The lines keep pointers into this vector. Reserving room for all columns keeps it from moving
  // its elements as more are added, which would leave those pointers dangling.
  arrays.reserve(settings.columns.size());
  std::vector<ArrayColumn> lines;
  for (const auto& column : settings.columns) {
    if (!column->item || !column->item->field) continue;
    const int16_t field = column->item->field;
    const uint8_t type = FieldType(d, field);
    const int16_t declared = FieldWord(d, field, kFieldEntryAlphaLength);
    LangValue& array = arrays.emplace_back();
    if (type == kFieldSubtable || !DeclareArray(array, type, n, true, 0, true)) {
      DisposeArrays(arrays);
      state.error = true;
      return false;
    }
    for (int32_t e = 0; e < n; ++e) {
      LangValue value;
      // Column elements count from 0 and array elements from 1. An element the field does not take
      // keeps the value the array was declared with.
      if (ValueForField(type, declared, column->ReadElement(e), &value)) StoreArrayElement(array, e + 1, value);
    }
    lines.push_back(ArrayColumn{field, table, &array});
  }
  // Every element becomes a new record: the selection is emptied first, and holds the block's
  // records afterwards.
  EmptySelection(table);
  const int16_t fault = ArraysToSelection(table, lines, true);
  // The records the selection now holds are noted before the fault is looked at, so they belong to
  // the run's result even when it stops here.
  const int32_t made = SelectionSizeOf(table);
  for (int32_t p = 0; p < made; ++p) imported.push_back(GetSelectionRecordNumber(p, table));
  DisposeArrays(arrays);
  if (fault != 0) {
    state.refusedSave = true;
    return false;
  }
  return true;
}

// Only prepares: the table is made by CommitNewTable, after the fields have been added. The box is
// kept as top, left, bottom, right and starts at top 70, left 80 and right 140.
bool IE::CreateNewTable() {
  newTableBegun = false;
  newTableFields.clear();
  if (ProgramIsServer() || DescriptorTableCount() >= kMaxStructureTables) return false;
  newTableByEditor = StructureEditorMakesImportTables();
  // Where the structure editor puts a new table, one step down and right of its first place.
  newTableBox[0] = int16_t(kNewTableTop + kNewTableStep);
  newTableBox[1] = int16_t(kNewTableLeft + kNewTableStep);
  newTableBox[3] = int16_t(kNewTableRight + kNewTableStep);
  newTableBox[2] = int16_t(newTableBox[0] + TableBoxHeight(0));
  newTableBegun = true;
  return true;
}

void IE::AddNewTableField(const std::string& name, uint8_t kind, int32_t width) {
  // The number comes from the bytes gathered so far: four entries make this field 5, and an empty
  // name becomes the stem followed by 5. Fields past kMostNewTableFields are ignored.
  const int32_t number = int32_t(newTableFields.size() / kFieldEntrySize) + 1;
  if (!newTableBegun || number > kMostNewTableFields) return;
  std::vector<uint8_t> d(kFieldEntrySize, 0);
  const std::string text = (name.empty() ? std::string(kNewFieldStem) + std::to_string(number) : name).substr(0, 31);
  d[0] = uint8_t(text.size());
  std::memcpy(d.data() + 1, text.data(), text.size());
  // A kind outside this list, a picture for example, becomes an alphanumeric field.
  const bool plain = kind == kFieldReal || kind == kFieldText || kind == kFieldDate || kind == kFieldBoolean ||
                     kind == kFieldTime || kind == kFieldInteger || kind == kFieldLong;
  d[kFieldEntryType] = plain ? kind : uint8_t(kFieldAlpha);
  // No width gives 80. A given one is held between 2 and 80, so 1 becomes 2 and 200 becomes 80.
  const int16_t length = width > 0 ? int16_t(std::clamp<int32_t>(width, 2, 80)) : int16_t(80);
  std::memcpy(d.data() + kFieldEntryAlphaLength, &length, 2);
  // A new field's defaults: data can be entered into it and changed.
  const uint16_t flags = kNewFieldEnterable | kNewFieldModifiable;
  std::memcpy(d.data() + kFieldEntryFlags, &flags, 2);
  newTableFields.insert(newTableFields.end(), d.begin(), d.end());
}

// Gives the new table's number, or 0 when none was made. The begun mark is cleared at once, so a
// second call makes no second table.
int16_t IE::CommitNewTable() {
  if (!newTableBegun || ProgramIsServer()) return 0;
  newTableBegun = false;
  const int16_t count = int16_t(newTableFields.size() / kFieldEntrySize);
  if (count == 0) return 0;
  unsigned char name[32] = {0};
  const std::string cut = settings.newTableName.substr(0, 31);
  name[0] = uint8_t(cut.size());
  std::memcpy(name + 1, cut.data(), cut.size());
  if (newTableByEditor) {
    int16_t error = 0;
    const int16_t table = NewTableWithFields(newTableFields.data(), count, name, &error);
    newTableFields.clear();
    if (table < 1) {
      ShowImportExportText("Error " + std::to_string(error) + ": the new table \"" + cut + "\" could not be made.");
      return 0;
    }
    // The window's box goes to the server at once, as this run's own box does.
    UpdatePseudoResFile(CurPseudoResFile());
    return table;
  }
  // Past every table's box: right by the largest right side, down by the largest top.
  int16_t right = 0, top = 0;
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    TbHandle d = TableDescriptor(t);
    // A descriptor too short to hold the box's four 16-bit numbers is passed over, so the copy
    // stays within its handle.
    if (!d || TbGetHandleSize(d) < kDescriptorBoxAt + 8) continue;
    int16_t box[4];
    std::memcpy(box, *d + kDescriptorBoxAt, sizeof box);
    right = std::max(right, box[3]);
    top = std::max(top, box[0]);
  }
  // With the largest right side at 300 and the largest top at 120, the new box has top 190, left
  // 380 and right 440. The bottom is worked out again because the prepared one was for a table
  // without fields.
  const int16_t box[4] = {int16_t(newTableBox[0] + top), int16_t(newTableBox[1] + right),
                          int16_t(newTableBox[0] + top + TableBoxHeight(count)), int16_t(newTableBox[3] + right)};
  int16_t table = 0;
  const int16_t error = CreateTableOnServer(newTableFields.data(), count, name, &table);
  newTableFields.clear();
  if (error != 0 || table < 1) {
    ShowImportExportText("Error " + std::to_string(error) + ": the new table \"" + cut + "\" could not be made.");
    return 0;
  }
  // The box goes to the server as the structure editor's moves do: under the descriptor's lock.
  TbHandle d = TableDescriptor(table);
  // A nonzero answer means the lock was not obtained; the box is then left unwritten, but the
  // table is still returned.
  if (d && TbGetHandleSize(d) >= kDescriptorBoxAt + 8 && !UseTableDescriptor(d)) {
    std::memcpy(*d + kDescriptorBoxAt, box, sizeof box);
    NoteDescriptorChange();
    ChangedPseudoResource(d);
    ReleaseTableDescriptor(d);
    UpdatePseudoResFile(CurPseudoResFile());
  }
  return table;
}

namespace {

// A table the import made has no form to show its records: it is given one of its fields, which
// becomes its input and output form. A table with forms keeps them.
void EnsureDefaultForms(int16_t table) {
  TbHandle d = TableDescriptor(table);
  // The lock is asked for last, so it is taken only when a form is to be made, and the single
  // release below matches it.
  if (!d || TableFormCount(TableFormList(d)) > 0 || UseTableDescriptor(d)) return;
  if (NewFormOfTable(table, true, false) != 0) UpdatePseudoResFile(CurPseudoResFile());
  ReleaseTableDescriptor(d);
}

}  // namespace

bool IE::RunImport() {
  ImportExportState& state = CurrentImportExportState();
  bool result = true;
  int16_t madeTable = 0;
  if (!settings.createTable && settings.importMode == kImportReplace && TableReachable(settings.table) &&
      !DeleteSelectionForReplace())
    return false;
  // A preview may have left the stream further on and a block of its own size in the columns; both
  // are dropped before the run.
  Rewind();
  ForgetBlock();
  if (settings.createTable) {
    // A run that was to make its table and made none imports nothing, into no other table.
    int16_t made = 0;
    if (CreateNewTable()) {
      for (const auto& column : settings.columns) AddNewTableField(column->name, column->kind, column->width);
      made = CommitNewTable();
    }
    if (made == 0) return false;
    madeTable = made;
    // The run now points at the new table, and column c is bound to its field c + 1, the order in
    // which the fields were added. This has to precede ChooseTransferMode, which judges columns by
    // their bindings.
    settings.SetTable(made);
    for (size_t c = 0; c < settings.columns.size() && c < size_t(kMostNewTableFields); ++c) {
      const IE_Item item{made, int16_t(c + 1), ""};
      settings.columns[c]->SetItem(&item, true);
    }
  }
  const int16_t table = settings.table;
  if (table == 0 || !TableReachable(table)) return false;
  unsigned char title[81];
  ProgressTitle(std::string("Import ") + kFormatNames[std::min<uint8_t>(settings.format, 6)], title);
  BeginProgressSimple(title, 16);
  previewing = false;
  ChooseTransferMode();
  // The flags are shared state and end the loop below, so marks left from earlier must not reach
  // it.
  state.cancel = state.error = state.refusedSave = false;
  imported.clear();
  EnsureBlock(0, BlockSize());
  BeginImport();
  OpenFormContext();
  UpdateProgress(0, std::abs(recordCount));
  int32_t done = 0;
  while (std::abs(recordCount) > 0 && !state.cancel && !state.error && !state.refusedSave) {
    if (done < std::abs(recordCount)) {
      if (settings.blockTransfer) {
        ImportBlock();
        // This may step past the last record: 450 records in blocks of 200 give 200, 400 and 600,
        // which is why the gauge takes the smaller of the two numbers.
        done += BlockSize();
      } else {
        if (settings.importMode != kImportUpdate) ImportRecord(done);
        ++done;
      }
    }
    UpdateProgress(std::min(done, std::abs(recordCount)), std::abs(recordCount));
    // The next block is read before the end is tested, because reading can correct an estimated
    // count. With -400 and done at 400, the test alone would stop; if reading on raises the count
    // to 450, the last 50 are imported as well.
    if (done >= firstOfBlock + BlockSize()) EnsureBlock(done, BlockSize());
    if (done >= std::abs(recordCount)) break;
  }
  if (state.cancel || state.error || state.refusedSave) result = false;
  // A reader's fault makes the run fail, but the records imported before it stay and are counted
  // in the message.
  if (const std::string fault = ReaderFault(); !fault.empty()) {
    result = false;
    const size_t n = imported.size();
    ShowImportExportText(fault + "; " + (n == 1 ? std::string("1 record before it was") : std::to_string(n) + " records before it were") +
                         " imported.");
  }
  state.cancel = state.error = state.refusedSave = false;
  CloseFormContext();
  EndImport();
  // Comes after EndImport has let go of the current record: the table is left with exactly the
  // records this run made, in the order of the file.
  SelectRecordList(table, imported);
  EndProgress();
  previewing = true;
  // Back in preview, BlockSize() differs from the run's, so the held block cannot be reused.
  ForgetBlock();
  if (madeTable != 0) EnsureDefaultForms(madeTable);
  return result;
}
