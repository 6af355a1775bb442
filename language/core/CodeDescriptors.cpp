// CodeDescriptors: the descriptor classes, their stream forms and their names. Every number is
// written as 16 bits in the stream's order; a table as a field reference (table, field 0, a path
// of at most five subtable fields), so a subtable is written by searching the tables for it.
#include "language/core/CodeDescriptors.h"

#include <algorithm>
#include <cstring>

#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VStreamVIT.h"

namespace {

// Turns references to pieces of code into stream words, resolves them against the structure's
// lists and builds their display names. For the kinds that can be read back, the content starts
// with the code number and the kind, and reading and writing share one order for what follows.
// Reading clears the resolved flag of the classes that cache a name, so the next Resolve looks it
// up again. Tables and subtables go through ReferenceOf, on which both the stream form and the
// names rely.
constexpr int16_t kDatabaseMethodNames = 405;
constexpr int16_t kCodeProblems = 444;
constexpr int16_t kMissingCode = 1;
constexpr int16_t kCodeTexts = 852;
constexpr int16_t kNameSeparator = 3;
constexpr int16_t kUnnamedCode = 50;
constexpr int16_t kTriggerPrefix = 52;
constexpr int16_t kLanguageSymbols = 104;
constexpr int16_t kTableOpen = 2;
constexpr int16_t kTableClose = 3;
constexpr uint8_t kShortName = 31;
constexpr uint8_t kObjectName = 63;
constexpr int16_t kDatabaseMethodCount = 10;
const unsigned char kUnknownName[] = "\002??";

void AppendItem(unsigned char* to, int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  ConcatPString(to, to, text);
}

// Only the length byte changes, and only downwards. A maximum of 300 counts as 255 and one of -1
// as 0, so the result fits a Pascal string's length byte.
void Cut(unsigned char* name, int16_t maximum) {
  const int16_t most = std::clamp<int16_t>(maximum, 0, 255);
  if (name[0] > most) name[0] = uint8_t(most);
}

// The subtable fields leading from the descriptor to the subtable, appended to path; false when
// the subtable lies below none of its fields (or deeper than a reference can say).
bool FindSubtablePath(TbHandle descriptor, TbHandle subtable, int16_t* path, int16_t* length) {
  // The depth test also guards the array: with five steps taken there is no room for a sixth, so
  // path[*length] below stays in range.
  if (!descriptor || *length >= kCodeDescMostPath) return false;
  for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
    if (FieldType(descriptor, f) != kSubtableFieldType) continue;
    TbHandle below = DescriptorSubtable(descriptor, f);
    if (!below) continue;
    // The step is noted before looking below and taken back when nothing is found there, so a
    // failed search leaves *length as it was. A subtable in field 2 of the subtable in field 3
    // gives the path 3, 2.
    path[(*length)++] = f;
    if (below == subtable || FindSubtablePath(below, subtable, path, length)) return true;
    --*length;
  }
  return false;
}

struct TableReference {
  int16_t table = 0;
  int16_t length = 0;
  int16_t path[kCodeDescMostPath] = {0};
};

// A descriptor with a table number of its own needs no path. Any other is searched for depth first
// from table 1 upwards, and the first table that leads to it wins; table 0 means no reference.
TableReference ReferenceOf(TbHandle descriptor) {
  TableReference r;
  if (!descriptor) return r;
  if (const int16_t number = DescriptorTableNumber(descriptor); number != 0) {
    r.table = number;
    return r;
  }
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    r.length = 0;
    if (FindSubtablePath(TableDescriptor(t), descriptor, r.path, &r.length)) {
      r.table = t;
      return r;
    }
  }
  return TableReference{};
}

// No table is one zero word and nothing more, and the reader stops there. The path 3, 2 below
// table 5 takes five words: 5, 0, 2, 3, 2. A descriptor that no search reaches is written as 0 too
// and reads back as null.
int32_t WriteTableReference(VStreamVIT& stream, TbHandle descriptor) {
  const TableReference r = ReferenceOf(descriptor);
  int32_t err = stream.PutWord(r.table);
  if (err || r.table == 0) return err;
  if ((err = stream.PutWord(0)) || (err = stream.PutWord(r.length))) return err;
  for (int16_t i = 0; i < r.length && !err; ++i) err = stream.PutWord(r.path[i]);
  return err;
}

int32_t ReadTableReference(VStreamVIT& stream, TbHandle* descriptor) {
  *descriptor = nullptr;
  int16_t table = 0, field = 0, length = 0;
  if (int32_t err = stream.GetWord(&table)) return err;
  if (table == 0) return 0;
  if (int32_t err = stream.GetWord(&field)) return err;
  if (int32_t err = stream.GetWord(&length)) return err;
  if (length < 0 || length > kCodeDescMostPath) return kCodeDescBadPath;
  TbHandle at = TableDescriptor(table);
  for (int16_t i = 0; i < length; ++i) {
    int16_t step = 0;
    if (int32_t err = stream.GetWord(&step)) return err;
    // A step that leads nowhere makes the result null but does not end the loop, because the
    // remaining words must still be taken for the next field to be read from the right place.
    at = at ? DescriptorSubtable(at, step) : nullptr;
  }
  *descriptor = at;
  return 0;
}

// A table's name; a subtable is named by the field that holds it.
void TableNameOf(TbHandle descriptor, unsigned char* name) {
  name[0] = 0;
  const TableReference r = ReferenceOf(descriptor);
  if (r.table == 0) return;
  if (r.length == 0) return StructureTableName(r.table, name);
  TbHandle parent = TableDescriptor(r.table);
  // Stops one step short, because the last step is the field whose name is wanted: with the path
  // 3, 2 only field 3 is followed. With a single step the table itself is the parent.
  for (int16_t i = 0; i + 1 < r.length && parent; ++i) parent = DescriptorSubtable(parent, r.path[i]);
  if (parent) DescriptorFieldName(parent, r.path[r.length - 1], name);
}

// The form of that number in the table's list; false when there is none.
bool FindFormByNumber(TbHandle table, int16_t number, TableFormListEntry* form) {
  if (!table || number == 0) return false;
  TbHandle list = TableFormList(table);
  const int16_t at = FindTableForm(list, number);
  if (at == 0) return false;
  *form = TableFormAt(list, at);
  return true;
}

int32_t ReadKindAndNumber(VStreamVIT& stream, int32_t* kind, int16_t* number) {
  int16_t word = 0;
  if (int32_t err = stream.GetWord(number)) return err;
  if (int32_t err = stream.GetWord(&word)) return err;
  *kind = word;
  return 0;
}

}  // namespace

ACodeDesc::~ACodeDesc() {
  if (fCode) TbDisposeHandle(fCode);
}

int32_t ACodeDesc::ReadContent(VStreamVIT& stream, int32_t) { return ReadKindAndNumber(stream, &fKind, &fCodeNumber); }

int32_t ACodeDesc::WriteContent(VStreamVIT& stream) const {
  if (int32_t err = stream.PutWord(fCodeNumber)) return err;
  return stream.PutWord(int16_t(fKind));
}

// Resolving comes first because some classes learn their code number only there, such as a form
// from its list entry. A failed Resolve is not reported; the numbers held at that moment are
// compared.
bool ACodeDesc::IsEqual(ACodeDesc& other) {
  Resolve();
  other.Resolve();
  return fKind == other.fKind && fCodeNumber == other.fCodeNumber;
}

// False means name is already final: empty when Resolve fails, or the missing-code text when the
// code resource has no bytes. Resolve must precede the size test because it may change
// fCodeNumber.
bool ACodeDesc::BeginName(unsigned char* name, bool quiet) {
  name[0] = 0;
  if (!Resolve()) return false;
  if (!quiet && GetPseudoResourceSize(kMethodCodeType, fCodeNumber) <= 0) {
    GetIndexedString(name, kCodeProblems, kMissingCode);
    return false;
  }
  return true;
}

AProcDesc::AProcDesc(int16_t indexOrNumber, bool byNumber) : ACodeDesc(kCodeProjectMethod, 0) {
  if (byNumber) {
    fCodeNumber = indexOrNumber;
    return;
  }
  // Set before the early return, so that the unknown name stands and Resolve does not go looking
  // for method 0.
  fResolved = true;
  if (indexOrNumber < 1) {
    CopyPString(kUnknownName, fName, kShortName + 1);
    return;
  }
  LoadMethodNameList();
  const ProjectMethodEntry entry = ProjectMethodAt(indexOrNumber);
  fCodeNumber = entry.number;
  CopyPString(entry.name, fName, kShortName + 1);
}

// The name is taken as given and counts as resolved while the code number is still 0;
// TakeEnteredMethod can fill in the number later.
AProcDesc::AProcDesc(const unsigned char* name) : ACodeDesc(kCodeProjectMethod, 0), fResolved(true) {
  CopyPString(name, fName, kShortName + 1);
}

int32_t AProcDesc::ReadContent(VStreamVIT& stream, int32_t context) {
  fResolved = false;
  return ACodeDesc::ReadContent(stream, context);
}

bool AProcDesc::Resolve() {
  if (fResolved) return true;
  LoadMethodNameList();
  const int16_t position = FindMethodPosition(fCodeNumber);
  if (position == 0) return false;
  CopyPString(ProjectMethodAt(position).name, fName, kShortName + 1);
  return fResolved = true;
}

void AProcDesc::GetName(unsigned char* name, int16_t maximum, bool quiet) {
  if (!BeginName(name, quiet)) return Cut(name, maximum);
  CopyPString(fName, name, kShortName + 1);
  Cut(name, maximum);
}

bool AProcDesc::LoadCode() {
  TbHandle resource = GetPseudoResource(kMethodCodeType, fCodeNumber, false);
  if (!resource || !*resource) return false;
  const int32_t size = TbGetHandleSize(resource);
  TbHandle copy = NewMemHandle(size);
  if (!copy) return false;
  std::memcpy(*copy, *resource, size_t(size));
  // The old copy goes only once the new one is complete, so a failed load keeps the code loaded
  // before.
  if (fCode) TbDisposeHandle(fCode);
  fCode = copy;
  return true;
}

ALayoutDesc::ALayoutDesc(TbHandle table, int16_t formIndex) : ACodeDesc(kCodeFormMethod, 0), fTable(table) {
  fResolved = true;
  if (!table || formIndex < 1) {
    CopyPString(kUnknownName, fFormName, kShortName + 1);
    return;
  }
  // formIndex is a place in the list, not the form's number. If the entry at place 2 has number 7
  // and method 120, the descriptor holds form 7 and code number 120.
  const TableFormListEntry form = TableFormAt(TableFormList(table), formIndex);
  fFormNumber = form.number;
  fCodeNumber = form.method;
  CopyPString(form.name, fFormName, kShortName + 1);
}

int32_t ALayoutDesc::ReadContent(VStreamVIT& stream, int32_t context) {
  fResolved = false;
  if (int32_t err = ACodeDesc::ReadContent(stream, context)) return err;
  if (int32_t err = ReadTableReference(stream, &fTable)) return err;
  return stream.GetWord(&fFormNumber);
}

int32_t ALayoutDesc::WriteContent(VStreamVIT& stream) const {
  if (int32_t err = ACodeDesc::WriteContent(stream)) return err;
  if (int32_t err = WriteTableReference(stream, fTable)) return err;
  return stream.PutWord(fFormNumber);
}

bool ALayoutDesc::Resolve() {
  if (fResolved) return true;
  TableFormListEntry form;
  if (!FindFormByNumber(fTable, fFormNumber, &form)) return false;
  CopyPString(form.name, fFormName, kShortName + 1);
  // The form's entry decides the code number, so one read from the stream is replaced by the
  // method the form has now; when the form is not found, the stream's number stays.
  fCodeNumber = form.method;
  return fResolved = true;
}

// The parts are joined at full length and cut at the end, so name needs room for the uncut text
// and not just for maximum characters.
void ALayoutDesc::GetName(unsigned char* name, int16_t maximum, bool quiet) {
  if (!BeginName(name, quiet)) return Cut(name, maximum);
  TableNameOf(fTable, name);
  AppendItem(name, kCodeTexts, kNameSeparator);
  ConcatPString(name, name, fFormName);
  Cut(name, maximum);
}

AScriptDynaDesc::AScriptDynaDesc(TbHandle table, int16_t formNumber, int16_t codeNumber,
                                 const unsigned char* formName, const unsigned char* objectName)
    : ACodeDesc(kCodeObjectMethod, codeNumber), fTable(table), fFormNumber(formNumber), fResolved(true) {
  CopyPString(formName, fFormName, kShortName + 1);
  CopyPString(objectName, fObjectName, kObjectName + 1);
}

// The object's name is in the stream but the form's name is not, which is why fResolved is cleared
// and Resolve fetches it. What SetSubform set is not written either.
int32_t AScriptDynaDesc::ReadContent(VStreamVIT& stream, int32_t context) {
  fResolved = false;
  if (int32_t err = ACodeDesc::ReadContent(stream, context)) return err;
  if (int32_t err = ReadTableReference(stream, &fTable)) return err;
  if (int32_t err = stream.GetWord(&fFormNumber)) return err;
  return stream.GetString(fObjectName, kObjectName);
}

int32_t AScriptDynaDesc::WriteContent(VStreamVIT& stream) const {
  if (int32_t err = ACodeDesc::WriteContent(stream)) return err;
  if (int32_t err = WriteTableReference(stream, fTable)) return err;
  if (int32_t err = stream.PutWord(fFormNumber)) return err;
  return stream.PutString(fObjectName);
}

bool AScriptDynaDesc::Resolve() {
  if (fResolved) return true;
  TableFormListEntry form;
  if (!FindFormByNumber(fTable, fFormNumber, &form)) return false;
  CopyPString(form.name, fFormName, kShortName + 1);
  return fResolved = true;
}

void AScriptDynaDesc::GetName(unsigned char* name, int16_t maximum, bool quiet) {
  if (!BeginName(name, quiet)) return Cut(name, maximum);
  unsigned char part[256];
  if (fSubformTable != 0) {
    AppendItem(name, kLanguageSymbols, kTableOpen);
    StructureTableName(fSubformTable, part);
    ConcatPString(name, name, part);
    AppendItem(name, kLanguageSymbols, kTableClose);
    TableFormListEntry subform;
    // Without that form in the table's list the name ends after the closing symbol, and the
    // object's name is not added.
    if (!FindFormByNumber(TableDescriptor(fSubformTable), fSubform, &subform)) return Cut(name, maximum);
    AppendItem(name, kCodeTexts, kNameSeparator);
    ConcatPString(name, name, subform.name);
  } else {
    TableNameOf(fTable, name);
    AppendItem(name, kCodeTexts, kNameSeparator);
    ConcatPString(name, name, fFormName);
  }
  AppendItem(name, kCodeTexts, kNameSeparator);
  ConcatPString(name, name, fObjectName);
  Cut(name, maximum);
}

// There is no Resolve of its own here, so after reading, the code number from the stream is used
// unchanged.
AFileFormulaDesc::AFileFormulaDesc(TbHandle table)
    : ACodeDesc(kCodeTableFormula, table ? DescriptorTableNumber(table) : 0), fTable(table) {}

int32_t AFileFormulaDesc::ReadContent(VStreamVIT& stream, int32_t context) {
  if (int32_t err = ACodeDesc::ReadContent(stream, context)) return err;
  return ReadTableReference(stream, &fTable);
}

int32_t AFileFormulaDesc::WriteContent(VStreamVIT& stream) const {
  if (int32_t err = ACodeDesc::WriteContent(stream)) return err;
  return WriteTableReference(stream, fTable);
}

void AFileFormulaDesc::GetName(unsigned char* name, int16_t maximum, bool quiet) {
  if (!BeginName(name, quiet)) return Cut(name, maximum);
  TableNameOf(fTable, name);
  Cut(name, maximum);
}

int32_t ADBProcDesc::ReadContent(VStreamVIT& stream, int32_t context) {
  if (int32_t err = ACodeDesc::ReadContent(stream, context)) return err;
  return stream.GetWord(&fIndex);
}

int32_t ADBProcDesc::WriteContent(VStreamVIT& stream) const {
  if (int32_t err = ACodeDesc::WriteContent(stream)) return err;
  return stream.PutWord(fIndex);
}

// fIndex is the identity and the code number follows from it, replacing the one read. Index 0 or
// 11 gives code number 0, and the call still succeeds.
bool ADBProcDesc::Resolve() {
  fCodeNumber = fIndex >= 1 && fIndex <= kDatabaseMethodCount ? DatabaseMethodNumber(fIndex) : 0;
  return true;
}

// Neither Resolve nor the missing-code test runs here. The text is one item past the index: index
// 1 takes item 2, index 10 takes item 11.
void ADBProcDesc::GetName(unsigned char* name, int16_t maximum, bool) {
  GetIndexedString(name, kDatabaseMethodNames, int16_t(fIndex + 1));
  Cut(name, maximum);
}

int32_t ATriggerDesc::ReadContent(VStreamVIT& stream, int32_t context) {
  if (int32_t err = ACodeDesc::ReadContent(stream, context)) return err;
  return ReadTableReference(stream, &fTable);
}

int32_t ATriggerDesc::WriteContent(VStreamVIT& stream) const {
  if (int32_t err = ACodeDesc::WriteContent(stream)) return err;
  return WriteTableReference(stream, fTable);
}

bool ATriggerDesc::Resolve() {
  fCodeNumber = fTable ? DescriptorTableNumber(fTable) : 0;
  return true;
}

void ATriggerDesc::GetName(unsigned char* name, int16_t maximum, bool quiet) {
  if (!BeginName(name, quiet)) return Cut(name, maximum);
  GetIndexedString(name, kCodeTexts, kTriggerPrefix);
  // TableNameOf overwrites its target, so the table's name needs a buffer of its own to keep the
  // prefix in name.
  unsigned char table[256];
  TableNameOf(fTable, table);
  ConcatPString(name, name, table);
  Cut(name, maximum);
}

void AExternalCallBackDesc::GetName(unsigned char* name, int16_t maximum, bool) {
  GetIndexedString(name, kCodeTexts, kUnnamedCode);
  Cut(name, maximum);
}

ACodeDesc* NewCodeDescForKind(int32_t kind) {
  switch (kind) {
    case kCodeProjectMethod: return new AProcDesc();
    case kCodeObjectMethod: return new AScriptDynaDesc();
    case kCodeFormMethod: return new ALayoutDesc();
    case kCodeTableFormula: return new AFileFormulaDesc();
    case kCodeDatabaseMethod: return new ADBProcDesc();
    case kCodeTrigger: return new ATriggerDesc();
    default: return nullptr;
  }
}

// The kind goes first so that the reader can choose the class, and the content repeats it after
// the number: project method 12 becomes 1, 12, 1.
int32_t WriteCodeDescWithKind(VStreamVIT& stream, const ACodeDesc& descriptor) {
  if (int32_t err = stream.PutWord(int16_t(descriptor.GetKind()))) return err;
  return descriptor.WriteContent(stream);
}

int32_t ReadCodeDescWithKind(VStreamVIT& stream, ACodeDesc** descriptor) {
  *descriptor = nullptr;
  int16_t kind = 0;
  const int32_t err = stream.GetWord(&kind);
  if (err) return err;
  ACodeDesc* made = NewCodeDescForKind(kind);
  // err is 0 at this point, so a kind without a class returns 0 with a null descriptor, and the
  // content after the kind word stays unread. Callers must test the pointer as well as the error.
  if (!made) return err;
  if (int32_t failed = made->ReadContent(stream, 0)) {
    delete made;
    return failed;
  }
  *descriptor = made;
  return 0;
}
