// A field reference reads the field of its table's current record (the run has made it current);
// a subfield reads the subrecords of the subtable field in chain order. A formula is the tokenised
// line the method editor's tokeniser makes, evaluated by the language with the main table's current
// record; its result kind is its type code, learnt from its first value. Texts that name one field
// are field references without going through the tokeniser, which keeps sorts by the engine's keys.
#include "services/quickreport/CQR_Data_Ref.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "language/commands/DatabaseAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineLanguageServices.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/QuickReportCodes.h"
#include "toolbox/streams/CIFF_File.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

// The longest code Read takes from a chunk; a larger stated length is refused before a handle of
// that size is asked for.
constexpr int32_t kMostFormulaCode = 32767;
constexpr int32_t kMostVariableName = 31;

// Tables and fields count from 1. The table is tested first because its descriptor is needed for
// the field count. A default reference (-1, -1) fails here, so it gives no name and no value.
bool ValidField(int16_t table, int16_t field) {
  return table >= 1 && table <= DescriptorTableCount() && field >= 1 &&
         field <= DescriptorFieldCount(TableDescriptor(table));
}

// The first byte is the length, so the text starts at the second byte and needs no terminating
// zero.
std::string PString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string TableName(int16_t table) {
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  return PString(name);
}

std::string FieldName(TbHandle descriptor, int16_t field) {
  unsigned char name[256] = {0};
  DescriptorFieldName(descriptor, field, name);
  return PString(name);
}

void SetMacText(VString& text, const std::string& bytes) {
  text.Clear();
  text.AppendBytes(bytes.data(), int32_t(bytes.size()), kCharSetMac);
}

// Takes over what raw holds: the value is made first, then the contents are released, so the
// caller must not use raw's contents afterwards.
VValue* ValueOfRaw(LangValue& raw) {
  VValue* value = VEngine::LangValueToValue(raw, true, false);
  DisposeValueContents(raw);
  return value;
}

// Gives the caller a handle of its own to dispose. Null comes back for a null handle and also when
// the allocation fails; an empty handle gives an empty copy.
TbHandle CopyHandle(TbHandle h) {
  if (!h) return nullptr;
  const int32_t size = TbGetHandleSize(h);
  TbHandle copy = TbNewHandle(size);
  if (copy && size > 0) std::memcpy(*copy, *h, size_t(size));
  return copy;
}

}  // namespace

// The base.

void CQR_Data_Ref::ShortName(VString& text) const { text.Clear(); }

// This set and the sortable one overlap without either containing the other: 2 is plain but not
// sortable, while 4, 6, 11, 17, 22 and 32 are sortable but not plain.
bool CQR_Data_Ref::IsPlainValueType() const {
  switch (ValueType()) {
    case 0: case 1: case 2: case 8: case 9: case 14: case 15: case 16: case 18: case 21:
    case 24: case 25: case 26: case 27: case 28: case 29:
      return true;
    default:
      return false;
  }
}

// The AddSortCriterion methods of fields and formulas admit kFieldText by a test of their own
// beside this one. Asking a formula may evaluate it, since its type code comes from ValueType.
bool CQR_Data_Ref::IsSortableType() const {
  const int16_t t = ValueType();
  return t == 0 || t == 1 || t == 4 || t == 6 || t == 8 || t == 9 || t == 11 || (t >= 14 && t <= 18) || t == 21 ||
         t == 22 || (t >= 24 && t <= 29) || t == 32;
}

// Fields.

void CQR_Data_Field_Ref::ShortName(VString& text) const {
  // Cuts the display name after its first mark: "[People]Name" has its bracket at position 8, so
  // positions 9 to 12 leave "Name", and "[People]Kids'Age" leaves "Age". A name without the mark,
  // such as the empty one of an invalid field, stays as it is.
  DisplayName(text, 0, false);
  const char16_t mark = fSubfield != 0 ? u'\'' : u']';
  const int32_t length = text.GetLength();
  for (int32_t i = 2; i <= length; ++i)
    if (text.GetUniChar(i) == mark) {
      // The tail is gathered apart because text is still being read while it is built.
      VText rest;
      for (int32_t k = i + 1; k <= length; ++k) rest.AppendUniChar(text.GetUniChar(k));
      text.AssignString(rest);
      return;
    }
}

// Both parameters are ignored, as the name depends on the structure alone. A subfield number that
// does not fit the subtable is left out, and the name is then that of the field.
void CQR_Data_Field_Ref::DisplayName(VString& text, int16_t, bool) const {
  text.Clear();
  if (!ValidField(fTable, fField)) return;
  TbHandle descriptor = TableDescriptor(fTable);
  std::string name = "[" + TableName(fTable) + "]" + FieldName(descriptor, fField);
  if (fSubfield != 0) {
    TbHandle subtable = FieldType(descriptor, fField) == kFieldSubtable ? DescriptorSubtable(descriptor, fField) : nullptr;
    if (subtable && fSubfield >= 1 && fSubfield <= DescriptorFieldCount(subtable))
      name += "'" + FieldName(subtable, fSubfield);
  }
  SetMacText(text, name);
}

// A subfield has no single value for a record, so it gives null here and is read through
// FetchSubrecordValue. The table argument is ignored; the field's own table decides which current
// record is read.
VValue* CQR_Data_Field_Ref::FetchValue(int16_t) const {
  if (fSubfield != 0 || !ValidField(fTable, fField)) return nullptr;
  LangValue raw;
  if (!ReadCurrentField(fTable, fField, raw)) return nullptr;
  return ValueOfRaw(raw);
}

// A text field is sorted as a formula of text is: the engine orders text fields, and a report whose
// break the editor shows on one must not print its records in the order they were made.
void CQR_Data_Field_Ref::AddSortCriterion(std::vector<SortCriterion>& criteria, bool ascending) const {
  // A subfield can have several values in one record and so gives no sort key; the criteria are
  // then left as they were.
  if (fSubfield != 0 || !(IsSortableType() || ValueType() == kFieldText)) return;
  SortCriterion c;
  c.ascending = ascending ? 1 : 0;
  c.isField = 1;
  c.table = fTable;
  c.field = fField;
  criteria.push_back(c);
}

// The type comes from the structure, so no current record is needed. For a subfield it is the type
// of the field inside the subtable, not the subtable type of the field that holds it.
int16_t CQR_Data_Field_Ref::ValueType() const {
  if (!ValidField(fTable, fField)) return kQRTypeUnknown;
  TbHandle descriptor = TableDescriptor(fTable);
  const uint8_t type = FieldType(descriptor, fField);
  if (fSubfield == 0) return type;
  TbHandle subtable = type == kFieldSubtable ? DescriptorSubtable(descriptor, fField) : nullptr;
  if (!subtable || fSubfield < 1 || fSubfield > DescriptorFieldCount(subtable)) return kQRTypeUnknown;
  return FieldType(subtable, fSubfield);
}

// Empty when the reference is no subfield, the field is invalid, or there is no current record or
// subtable. The handles are those linked in the chain, not copies, so callers must not dispose
// them.
std::vector<TbHandle> CQR_Data_Field_Ref::Subrecords() const {
  std::vector<TbHandle> out;
  if (fSubfield == 0 || !ValidField(fTable, fField)) return out;
  SubrecordField f;
  f.table = fTable;
  f.field = fField;
  f.parentDescriptor = TableDescriptor(fTable);
  f.parent = CurrentRecordBuffer(fTable);
  f.subtable = DescriptorSubtable(f.parentDescriptor, fField);
  if (!f.parent || !f.subtable) return out;
  // The chain is bounded by the subrecords a record can hold, so a damaged link cannot loop.
  for (TbHandle s = AllSubrecordsHead(f); s && out.size() < 32767; s = SubrecordLink(s, kLinkAll)) out.push_back(s);
  return out;
}

// An ordinary field counts as one value even when its record gives none; a subfield can count 0.
int32_t CQR_Data_Field_Ref::SubrecordCount() const {
  return fSubfield == 0 ? 1 : int32_t(Subrecords().size());
}

// Subrecords are numbered from 1: with three of them, 3 reads index 2 and 4 gives null. The chain
// is walked afresh at each call, so the result follows the current record.
VValue* CQR_Data_Field_Ref::FetchSubrecordValue(int32_t i) const {
  if (fSubfield == 0) return nullptr;
  const std::vector<TbHandle> subrecords = Subrecords();
  if (i < 1 || i > int32_t(subrecords.size())) return nullptr;
  // The index test above has passed, so the list was not empty, which means the table, field and
  // subtable were already found valid.
  TbHandle subtable = DescriptorSubtable(TableDescriptor(fTable), fField);
  LangValue raw;
  if (!ReadFieldOf(subtable, subrecords[size_t(i - 1)], fSubfield, raw)) return nullptr;
  return ValueOfRaw(raw);
}

// The first error skips the remaining writes and is returned, leaving the chunk without its end.
// The three longs must keep the order in which Read takes them.
int32_t CQR_Data_Field_Ref::Write(CIFF_File& file, IFFContext& context) const {
  int32_t r = file.PutChunkHeader(context, int32_t(kQRFieldChunk), kIFFSizeUnknown);
  if (!r) r = file.WriteLong(context, int32_t(fTable));
  if (!r) r = file.WriteLong(context, int32_t(fField));
  if (!r) r = file.WriteLong(context, int32_t(fSubfield));
  return r ? r : file.PutChunkEnd(context);
}

int32_t CQR_Data_Field_Ref::Read(CIFF_File& file, IFFContext& context, const CQR_Document&) {
  int32_t numbers[3] = {0, 0, 0};
  if (int32_t r = file.ReadLongs(context, numbers, 12)) return r;
  const int16_t table = int16_t(numbers[0]), field = int16_t(numbers[1]);
  // The members are set after this test, so a refused chunk leaves the reference unchanged. Field
  // 0 is accepted here, but ValidField refuses it later, so such a reference has an empty name and
  // no value.
  if (table < 1 || table > DescriptorTableCount() || field < 0 || field > DescriptorFieldCount(TableDescriptor(table)))
    return kQRInvalidReference;
  fTable = table;
  fField = field;
  fSubfield = int16_t(numbers[2]);
  return 0;
}

// Formulas.

CQR_Data_Formula_Ref::CQR_Data_Formula_Ref(TbHandle code, int16_t number, int16_t table)
    : fCode(CopyHandle(code)), fTable(table) {
  SetFormulaNumber(number);
}

CQR_Data_Formula_Ref::CQR_Data_Formula_Ref() = default;

// The code is duplicated because both destructors dispose their handle; sharing it would release
// it twice. A type already learnt is carried over, which spares the copy an evaluation.
CQR_Data_Formula_Ref::CQR_Data_Formula_Ref(const CQR_Data_Formula_Ref& other)
    : CQR_Data_Ref(other), fCode(CopyHandle(other.fCode)), fLabel(other.fLabel), fNumber(other.fNumber),
      fTable(other.fTable), fType(other.fType) {}

CQR_Data_Formula_Ref::~CQR_Data_Formula_Ref() {
  if (fCode) TbDisposeHandle(fCode);
}

// Number and label change together, so the number should be set through here: 3 makes the label
// "C3".
void CQR_Data_Formula_Ref::SetFormulaNumber(int16_t n) {
  fNumber = n;
  SetMacText(fLabel, "C" + std::to_string(n));
}

// With the flag set the name is the short label; otherwise the tokens are turned back into source
// text for the given table. The text stays empty when there is no code, the table is out of range
// or the service is not installed.
void CQR_Data_Formula_Ref::DisplayName(VString& text, int16_t table, bool flag) const {
  text.Clear();
  if (flag) {
    text.AssignString(fLabel);
    return;
  }
  if (!fCode || table < 1 || table > DescriptorTableCount()) return;
  const auto lineText = Installed<TokeniserServices>().lineText;
  TbHandle h = lineText ? lineText(fCode, table) : nullptr;
  if (!h) return;
  text.AppendBytes(*h, TbGetHandleSize(h), kCharSetMac);
  TbDisposeHandle(h);
}

VValue* CQR_Data_Formula_Ref::FetchValue(int16_t table) const {
  if (!fCode) return nullptr;
  LangValue raw;
  // A table above 0 overrides the formula's own for this evaluation.
  if (!Installed<EngineLanguageServices>().evaluateFormula(fCode, table > 0 ? table : fTable, &raw)) return nullptr;
  // The tag is taken before ValueOfRaw disposes of raw's contents. A type already learnt is kept,
  // even if a later record gives another kind of value.
  if (fType == kTypeUnknown) fType = raw.tag;
  return ValueOfRaw(raw);
}

void CQR_Data_Formula_Ref::AddSortCriterion(std::vector<SortCriterion>& criteria, bool ascending) const {
  if (!fCode || !(IsSortableType() || ValueType() == kFieldText)) return;
  SortCriterion c;
  c.ascending = ascending ? 1 : 0;
  c.isField = 0;
  c.table = fTable;
  // The criterion gets its own copy of the code, so it does not depend on the life of this
  // reference; nothing here releases that copy.
  c.formula = CopyHandle(fCode);
  criteria.push_back(c);
}

// With no type learnt yet, the formula is evaluated just for its tag and the value is thrown away.
// A failed evaluation leaves the type unknown, so the next call tries again.
int16_t CQR_Data_Formula_Ref::ValueType() const {
  if (fType == kTypeUnknown && fCode) {
    LangValue raw;
    if (Installed<EngineLanguageServices>().evaluateFormula(fCode, fTable, &raw)) {
      fType = raw.tag;
      DisposeValueContents(raw);
    }
  }
  return fType == kTypeUnknown ? kQRTypeUnknown : fType;
}

// The layout is a long with the code's size, the code, then the number as a word. The table is not
// stored; Read takes the report's main table instead.
int32_t CQR_Data_Formula_Ref::Write(CIFF_File& file, IFFContext& context) const {
  const int32_t size = fCode ? TbGetHandleSize(fCode) : 0;
  int32_t r = file.PutChunkHeader(context, int32_t(kQRFormulaChunk), kIFFSizeUnknown);
  if (!r) r = file.WriteLong(context, size);
  if (!r && size > 0) r = file.WriteBytes(context, *fCode, size);
  if (!r) r = file.WriteWord(context, fNumber);
  return r ? r : file.PutChunkEnd(context);
}

int32_t CQR_Data_Formula_Ref::Read(CIFF_File& file, IFFContext& context, const CQR_Document& report) {
  int32_t size = 0;
  if (int32_t r = file.ReadLongs(context, &size, 4)) return r;
  // The code's length is the document's word: it must fit in what the chunk holds.
  if (size < 0 || size > kMostFormulaCode || size > context.size - context.bytesSoFar) return kQRInvalidReference;
  if (size == 0) {
    // An empty formula (one an older document's code became) keeps its number and gives no value.
    int16_t number = -1;
    // The number is optional at the end of the chunk: with fewer than two bytes left it stays -1.
    if (context.size - context.bytesSoFar >= 2)
      if (int32_t r = file.ReadWords(context, &number, 2)) return r;
    if (fCode) TbDisposeHandle(fCode);
    fCode = nullptr;
    fTable = report.MainTable();
    SetFormulaNumber(number);
    return 0;
  }
  TbHandle code = TbNewHandle(size);
  if (!code) return kQRInvalidReference;
  // The new code stays in a local handle until it is read and checked, so a failure up to that
  // point leaves the former formula in place.
  if (int32_t r = size > 0 ? file.ReadBytes(context, *code, size) : 0) {
    TbDisposeHandle(code);
    return r;
  }
  const auto check = Installed<TokeniserServices>().checkFormula;
  // Stored code is not accepted without a check: when the service is not installed, the reading
  // fails too.
  if (size == 0 || !check || !check(code, report.MainTable())) {
    TbDisposeHandle(code);
    return kQRInvalidReference;
  }
  if (fCode) TbDisposeHandle(fCode);
  fCode = code;
  fTable = report.MainTable();
  // The type learnt from the former code says nothing about the new one, so it is asked for again
  // on first need.
  fType = kTypeUnknown;
  int16_t number = -1;
  if (context.size - context.bytesSoFar >= 2) {
    if (int32_t r = file.ReadWords(context, &number, 2)) return r;
  }
  SetFormulaNumber(number);
  return 0;
}

// Variables.

CQR_Data_Var_Ref::CQR_Data_Var_Ref(const VString* name) {
  if (name) fName.AssignString(*name);
}

void CQR_Data_Var_Ref::DisplayName(VString& text, int16_t, bool) const { text.AssignString(fName); }

VValue* CQR_Data_Var_Ref::FetchValue(int16_t) const {
  unsigned char name[256] = {0};
  fName.ToPString(name, kMostVariableName, kCharSetMac);
  return VEngine::GetVariableValue(name, VEngine::kDecideByName);
}

// A variable's type is not looked up, so it is reported as unknown even after a value has been
// fetched.
int16_t CQR_Data_Var_Ref::ValueType() const { return kQRTypeUnknown; }

int32_t CQR_Data_Var_Ref::Write(CIFF_File& file, IFFContext& context) const {
  int32_t r = file.PutChunkHeader(context, int32_t(kQRVariableChunk), kIFFSizeUnknown);
  if (!r) r = file.WriteString(context, fName);
  return r ? r : file.PutChunkEnd(context);
}

int32_t CQR_Data_Var_Ref::Read(CIFF_File& file, IFFContext& context, const CQR_Document&) {
  return file.ReadString(context, fName);
}

// Parsing.

namespace {

// "[Table]Field" or "[Table]Field'Subfield" against the structure's names (exactly, then without
// regard to case); false when the text names no field.
bool ParseFieldText(const std::string& text, int16_t* table, int16_t* field, int16_t* subfield) {
  // The shortest text let through has three characters. "[People]Kids'Age" is split into the table
  // People, the field Kids and the subfield Age.
  if (text.size() < 3 || text[0] != '[') return false;
  const size_t close = text.find(']');
  if (close == std::string::npos) return false;
  const std::string tableName = text.substr(1, close - 1);
  std::string rest = text.substr(close + 1), subName;
  if (const size_t quote = rest.find('\''); quote != std::string::npos) {
    subName = rest.substr(quote + 1);
    rest = rest.substr(0, quote);
  }
  // Lengths must agree before the characters are compared, which keeps the second range from being
  // overrun.
  auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
  };
  // Names are tried in structure order and the first match wins. If a table of the right name
  // lacks the field, the search goes on to later tables of that name.
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    if (!same(TableName(t), tableName)) continue;
    TbHandle d = TableDescriptor(t);
    for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
      if (!same(FieldName(d, f), rest)) continue;
      *table = t;
      *field = f;
      *subfield = 0;
      // A text that ends in a bare quote has an empty subfield name too and gives the field
      // itself.
      if (subName.empty()) return true;
      TbHandle sub = FieldType(d, f) == kFieldSubtable ? DescriptorSubtable(d, f) : nullptr;
      for (int16_t s = 1; sub && s <= DescriptorFieldCount(sub); ++s)
        if (same(FieldName(sub, s), subName)) {
          *subfield = s;
          return true;
        }
      // The field exists but has no such subfield, so the search ends. The table and field results
      // are already written by now, so callers may use them only after true.
      return false;
    }
  }
  return false;
}

}  // namespace

CQR_Data_Ref* NewReferenceFromText(const VString& text, CQR_Document& report, int16_t number) {
  std::vector<char> buffer(size_t(text.GetLength()) * 2 + 2, 0);
  text.ToCString(buffer.data(), int32_t(buffer.size()), kCharSetMac);
  const std::string bytes = buffer.data();
  int16_t table = 0, field = 0, subfield = 0;
  // "[People]Age" becomes a field reference here, while "[People]Age*2" matches no field name and
  // goes on to the tokeniser.
  if (ParseFieldText(bytes, &table, &field, &subfield)) return new CQR_Data_Field_Ref(table, field, subfield);
  const auto tokenise = Installed<TokeniserServices>().tokenise;
  const auto check = Installed<TokeniserServices>().checkFormula;
  if (!tokenise || bytes.empty()) return nullptr;
  TbHandle source = TbNewHandle(int32_t(bytes.size()));
  if (!source) return nullptr;
  std::memcpy(*source, bytes.data(), bytes.size());
  TbHandle tokens = nullptr;
  const int16_t error = tokenise(nullptr, &tokens, source, int32_t(bytes.size()), 0);
  // The source is released before the outcome is looked at, so the failure returns below need not
  // do it.
  TbDisposeHandle(source);
  if (error != 0 || !tokens) return nullptr;
  // Unlike Read, this accepts the tokens unchecked when no check is installed.
  if (check && !check(tokens, report.MainTable())) {
    TbDisposeHandle(tokens);
    return nullptr;
  }
  // The number is drawn after the formula is accepted, so a refused text does not ask the report
  // for one.
  if (number <= 0) number = report.NextFormulaNumber();
  auto* reference = new CQR_Data_Formula_Ref(tokens, number, report.MainTable());
  // The reference holds its own copy of the tokens, so these are still ours to dispose.
  TbDisposeHandle(tokens);
  return reference;
}
