// LanguageSelectors: services of the language for plug-ins and the toolbox: project methods by
// name, the date, time and format routines, the state of processes, the default table and
// century, the run state of the program, the forms runtime's redrawing and text selection, and a
// formula's text as a text or in a text-edit record.
#include <cstddef>
#include <cstring>
#include <vector>

#include "language/callback/CallBackServices.h"
#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "language/core/DisplayFormats.h"
#include "language/core/ArrayValues.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeHousekeeping.h"
#include "platform/porting/TbMemory.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/References.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/graphics/PictSearches.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/streams/SwapWalker.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScript.h"
#include "platform/porting/TbTextEdit.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/InterfaceFont.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/TwoDigitYear.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kNeverSetPivot = 30;
constexpr int32_t kNeverSetCentury = 19;

void SelFindMethod(int16_t, EngineBlock& block) {
  LoadMethodNameList();
  block.first = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), block.text, true);
}

void SelGetMethodNumber(int16_t, EngineBlock& block) {
  LoadMethodNameList();
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), block.text, true);
  block.first = position > 0 ? ProjectMethodAt(position).number : 0;
}

// 401: the six routines, in the table whose address is at 272.
void SelGetConversionRoutines(int16_t, EngineBlock& block) {
  auto* table = reinterpret_cast<void**>(block.first);
  if (!table) return;
  table[0] = reinterpret_cast<void*>(&PStringToDate);
  table[1] = reinterpret_cast<void*>(&FormatDate);
  table[2] = reinterpret_cast<void*>(&FormatTime);
  table[3] = reinterpret_cast<void*>(&PStringToTime);
  table[4] = reinterpret_cast<void*>(&ApplyNumberFormat);
  table[5] = reinterpret_cast<void*>(&ApplyAlphaFormat);
}

// 414: 0 the current process, 1 to the number of processes that one; other numbers 0.
void SelIsProcessAborted(int16_t, EngineBlock& block) {
  const int32_t n = int32_t(block.first);
  const int16_t process = n == 0 ? CurrentProcessNumber() : int16_t(n);
  block.flag = 0;
  if (n < 0 || n > ProcessCount()) return;
  if (n == 0 && process == 0) return;
  if (const TaskUserBasic* record = GetProcessRecord(process)) block.flag = record->fAbortRequested != 0 ? 1 : 0;
}

// The program's own resources are the module's file, opened once.
void SelGetAppResFile(int16_t, EngineBlock& block) { block.fourth = TbOpenModuleResFile(); }

void SelGetDefaultTable(int16_t, EngineBlock& block) {
  block.table = CurrentProcessNumber() != 0 ? CurrentLanguageTask()->defaultTable : int16_t(0);
}

void SelGetDefaultCentury(int16_t, EngineBlock& block) {
  const bool set = DefaultCentury != 0;
  block.first = set ? DefaultCenturyPivot : kNeverSetPivot;
  block.second = set ? DefaultCentury : kNeverSetCentury;
}

void SelGetRunState(int16_t, EngineBlock& block) {
  const auto alternate = Installed<CallBackServices>().alternateEnvironment;
  block.first = alternate && alternate() ? 1 : ProcessRefusesEngineCalls() ? 0 : 2;
}

void SelRedrawNamedObjects(int16_t, EngineBlock& block) { Installed<CallBackServices>().redrawNamedObjects(block.text); }

void SelRedrawFieldObjects(int16_t, EngineBlock& block) {
  Installed<CallBackServices>().redrawFieldObjects(block.table, block.field);
}

void SelSetTextSelection(int16_t, EngineBlock& block) {
  Installed<CallBackServices>().setTextSelection(reinterpret_cast<void*>(block.first), int32_t(block.second),
                                                 int32_t(block.third));
}

// 423: the method by number, or by the name at 10 when 272 is 0; run by the environment process
// at its next pass when byte 8 asks for it.
void SelRunMethodInEnvironment(int16_t, EngineBlock& block) {
  block.error = kEngineNotAvailable;
  int16_t method = int16_t(block.first);
  if (method == 0) {
    LoadMethodNameList();
    const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), block.text, true);
    if (position <= 0) return;
    method = ProjectMethodAt(position).number;
  }
  if (block.flag != 0 && !Installed<CallBackServices>().runInEnvironment(method, int32_t(block.second))) return;
  block.first = method;
  block.error = 0;
}

LangValue* ValueAt(intptr_t address) { return reinterpret_cast<LangValue*>(address); }

void SelGetInterprocessVariable(int16_t, EngineBlock& block) {
  if (LangValue* value = ValueAt(block.handle)) GetNamedVariable(kScopeInterprocess, block.text, *value, 0);
}

void SelSetInterprocessVariable(int16_t, EngineBlock& block) {
  LangValue* value = ValueAt(block.handle);
  if (!value) return;
  if (block.lastFlag != 0) {
    LangValue old;
    if (ReadVariable(nullptr, kScopeInterprocess, block.text, old)) DisposeValue(old);
  }
  SetNamedVariable(kScopeInterprocess, block.text, *value, 0);
}

void SelGetCurrentUserName(int16_t, EngineBlock& block) { GetCurrentUserName(block.text); }

// 411: the documents folder, then the structure file's name less an ending of a period, "Q" and
// two characters, then the separator. The path texts are the host's, so is the separator; without
// an open structure the documents folder alone.
void SelGetDatabaseLocalFolderPath(int16_t, EngineBlock& block) {
  VText path;
  VFolder(SpecialFolder::kDocuments).GetPathText(path);
  if (path.GetLength() > 0 && path.GetUniChar(path.GetLength()) != kPathSeparator) path.AppendUniChar(kPathSeparator);
  if (gStructurePseudoResFile) {
    unsigned char name[256];
    std::memcpy(name, gStructurePseudoResFile->GetSpec().name, sizeof name);
    const int32_t length = name[0];
    if (length >= 4 && name[length - 3] == '.' && (name[length - 2] == 'Q' || name[length - 2] == 'q')) {
      name[0] = uint8_t(length - 4);
    }
    if (name[0] > 0) {
      path.AppendPString(name, kCharSetMac);
      path.AppendUniChar(kPathSeparator);
    }
  }
  path.ToPString(block.text, 255, kCharSetMac);
}

// 425: the search record's marks, as the forms runtime reads them.
void SelPrepareSearchRecord(int16_t, EngineBlock& block) {
  constexpr int32_t kMarkedAt = 45, kWithValueAt = 46, kModeAt = 62, kOperatorAt = 160, kRecordBytes = 162;
  TbHandle record = reinterpret_cast<TbHandle>(block.handle);
  if (!record || !*record || TbGetHandleSize(record) < kRecordBytes) {
    block.error = kEngineNotAvailable;
    return;
  }
  uint8_t* r = reinterpret_cast<uint8_t*>(*record);
  r[kMarkedAt] = 1;
  if (block.first != 0) r[kWithValueAt] = 1;
  r[kModeAt] = block.first == 0 ? 2 : 1;
  r[kOperatorAt] = 1;
  r[kOperatorAt + 1] = '+';
}

// 562: the component sizes above 8 of the direct-pixel records. Lowering the size alone would leave
// pixels of 16-bit components described as 8-bit ones and spoil the picture, so such a picture is
// left as it is and answered -1 (not available); 0 when no record needs it.
void SelCapPictureDepth(int16_t, EngineBlock& block) {
  TbHandle picture = reinterpret_cast<TbHandle>(block.handle);
  if (!picture || !*picture) return;
  TbHandle probe = picture;
  if (TbHandToHand(&probe) != 0 || !probe) {
    block.error = kCallBackNoMemory;
    return;
  }
  const bool needed = LimitPictComponentSize(probe);
  TbDisposeHandle(probe);
  block.error = needed ? kEngineNotAvailable : 0;
}

constexpr int32_t kLastConverter = 16;

// 595: the record at 266 gets the set's kind byte and its four tables from byte 2.
void SelGetConverterInfo(int16_t, EngineBlock& block) {
  const int32_t set = int32_t(block.first);
  auto* record = reinterpret_cast<uint8_t*>(block.handle);
  if (set < 0 || set > kLastConverter || !record || !gIntlManagerRoot) {
    block.error = 1;
    return;
  }
  ConverterDescriptor d{};
  if (!gIntlManagerRoot->GetConverterDescriptor(set, &d)) {
    block.error = 1;
    return;
  }
  record[0] = d.loaded;
  std::memcpy(record + 2, &d.macToUni, sizeof(ConverterDescriptor) - offsetof(ConverterDescriptor, macToUni));
}

void SelReleaseConverter(int16_t, EngineBlock& block) {
  const int32_t set = int32_t(block.first);
  if (set >= 0 && set <= kLastConverter && gIntlManagerRoot) gIntlManagerRoot->ReleaseConverterData(set);
}

// 518 and 553: the entry area after the block, a count and 50-byte entries: a kind (-1 an index
// array given by its handle at 6, else the scope of the array variable named at 6), a second word,
// and a key byte (0 the array follows, 5 a descending key, another an ascending one).
constexpr int32_t kSortEntryBytes = 50;
constexpr int32_t kSortEntriesAt = 4;
constexpr int16_t kIndexArrayKind = -1;
constexpr uint8_t kDescendingKey = 5;
constexpr int16_t kNotAnArray = 52;

struct SortEntry {
  int16_t kind;
  int16_t second;
  uint8_t key;
  uint8_t unused;
  uint8_t target[32];  // a length-prefixed name, or the index array's value address
};

void SelSortLinkedArrays(int16_t, EngineBlock& block) {
  const uint8_t* area = EngineBlockArea(&block);
  int16_t count;
  std::memcpy(&count, area, sizeof count);
  if (count <= 0) return;
  std::vector<SortEntry> entries(static_cast<size_t>(count));
  for (int16_t i = 0; i < count; ++i)
    std::memcpy(&entries[size_t(i)], area + kSortEntriesAt + i * kSortEntryBytes, sizeof(SortEntry));
  std::vector<LangValue*> arrays(static_cast<size_t>(count), nullptr);
  std::vector<LangValue> named(static_cast<size_t>(count));
  int32_t firstKeyCount = -1;
  for (int16_t i = 0; i < count; ++i) {
    const SortEntry& e = entries[size_t(i)];
    if (e.kind == kIndexArrayKind) continue;
    if (!ReadVariable(nullptr, uint8_t(e.kind), e.target, named[size_t(i)]) ||
        !IsLangArrayType(named[size_t(i)].tag)) {
      block.error = kNotAnArray;
      return;
    }
    arrays[size_t(i)] = &named[size_t(i)];
    if (e.key != 0 && firstKeyCount < 0) firstKeyCount = named[size_t(i)].array.count;
  }
  for (int16_t i = 0; i < count; ++i) {
    const SortEntry& e = entries[size_t(i)];
    if (e.kind != kIndexArrayKind) continue;
    LangValue* index = nullptr;
    std::memcpy(&index, e.target, sizeof index);
    if (!index || !DeclareArray(*index, kLangLongArray, firstKeyCount < 0 ? 0 : firstKeyCount, true, 0, true)) {
      block.error = index ? int16_t(kCallBackNoMemory) : kNotAnArray;
      return;
    }
    auto* elements = reinterpret_cast<int32_t*>(*index->array.handle);
    for (int32_t n = 0; n <= index->array.count; ++n) elements[n] = n;
    arrays[size_t(i)] = index;
  }
  TbHandle stored = TbNewHandle(int32_t(count) * kStoredValueSize);
  if (!stored) {
    block.error = kCallBackNoMemory;
    return;
  }
  std::vector<ArraySortKey> keys;
  for (int16_t i = 0; i < count; ++i) {
    WriteStoredValue(*arrays[size_t(i)], *stored + i * kStoredValueSize);
    if (entries[size_t(i)].key != 0) keys.push_back(ArraySortKey{i, entries[size_t(i)].key == kDescendingKey ? int16_t(0) : int16_t(1)});
  }
  ArraySortRequest request;
  request.arrayCount = count;
  request.arrays = stored;
  request.keyCount = int16_t(keys.size());
  request.keys = keys.data();
  block.error = keys.empty() ? 0 : SortArrays(request);
  TbDisposeHandle(stored);
}

// 553: the same inside the dialog context at 272, so that the names are the dialog's variables.
// An address that is no live context is refused before anything reads through it.
void SelSortLinkedArraysInDialog(int16_t selector, EngineBlock& block) {
  auto* context = reinterpret_cast<DialogContext*>(block.first);
  if (!IsDialogContext(context)) {
    block.error = kBadParameterBlock;
    return;
  }
  DialogScopeSave save;
  EnterDialogContext(context, save);
  SelSortLinkedArrays(selector, block);
  LeaveDialogContext(context, save);
}

constexpr int16_t kSelCloseDialogWindow = 363;

// 363: the dialog's window goes: its form is closed and the window disposed of; the context stays
// its owner's to free.
void SelCloseDialogWindow(int16_t, EngineBlock& block) {
  auto* context = reinterpret_cast<DialogContext*>(block.first);
  if (!IsDialogContext(context)) {
    block.error = kBadParameterBlock;
    return;
  }
  EndDialogAndDisposeWindow(context);
}

constexpr int16_t kCommandNamesList = 8;
constexpr int16_t kLastCommandNumber = 928;
constexpr int32_t kSecondTextCharacters = 81;

void SelGetCommandName(int16_t, EngineBlock& block) {
  block.secondText[0] = 0;
  if (block.sixth <= 0) return;
  unsigned char name[256];
  GetIndexedString(name, kCommandNamesList, block.sixth);
  const uint8_t length = name[0] < kSecondTextCharacters ? name[0] : uint8_t(kSecondTextCharacters);
  block.secondText[0] = length;
  std::memcpy(block.secondText + 1, name + 1, length);
}

void SelFindCommand(int16_t, EngineBlock& block) {
  block.first = 0;
  if (block.text[0] == 0) return;
  unsigned char name[256];
  for (int16_t n = 1; n <= kLastCommandNumber; ++n) {
    GetIndexedString(name, kCommandNamesList, n);
    if (name[0] != 0 && CompareNames(name, block.text) == 0) {
      block.first = n;
      return;
    }
  }
}

// A new 42-byte block of the reference, owned by the caller.
TbHandle NewReferenceBlock(const PointerRecord& record) {
  TbHandle h = TbNewHandle(kPointerRecordSize);
  if (h) std::memcpy(*h, &record, sizeof record);
  return h;
}

// The reference parsed by the language's reference parser from code of the method editor's
// parser; none without one or when the text names no variable or field.
TbHandle ParseReferenceText(const unsigned char* text) {
  TbHandle line = Installed<CallBackServices>().tokenizeText(text + 1, text[0]);
  if (!line) return nullptr;
  TbLockHandle(line);
  EvalCursor cursor;
  InitCursorTokens(cursor, line);
  ValueReference reference;
  int32_t level = 0;
  if (cursor.end > 0) ParseReference(cursor, reference, &level);
  TbUnlockHandle(line);
  TbDisposeHandle(line);
  PointerRecord record{};
  record.element = reference.element;
  record.level = level;
  if (reference.kind == kReferenceVariable && reference.name[0] != 0) {
    record.kind = kPointerKindVariable;
    record.scope = reference.scope;
    std::memcpy(record.name, reference.name, sizeof record.name);
  } else if (reference.kind == kReferenceField) {
    record.kind = kPointerKindField;
    record.field.field = reference.field.field;
    record.field.table = reference.field.table;
    record.field.pathLength = reference.field.pathLength;
    std::memcpy(record.field.path, reference.field.path, sizeof record.field.path);
  } else {
    return nullptr;
  }
  return NewReferenceBlock(record);
}

void SelMakeFieldReference(int16_t, EngineBlock& block) {
  block.handle = 0;
  if (block.table == 0) {
    block.handle = reinterpret_cast<intptr_t>(ParseReferenceText(block.text));
    return;
  }
  if (block.table < 1 || block.table > DescriptorTableCount()) {
    block.error = kEngineBadTable;
    return;
  }
  if (block.field != 0 && (block.field < 1 || block.field > DescriptorFieldCount(TableDescriptor(block.table)))) {
    block.error = kEngineBadField;
    return;
  }
  PointerRecord record{};
  record.kind = kPointerKindField;
  record.field.table = block.table;
  record.field.field = block.field;
  record.element = -1;
  TbHandle h = NewReferenceBlock(record);
  if (!h) block.error = kCallBackNoMemory;
  block.handle = reinterpret_cast<intptr_t>(h);
}

// 185: the formula's text in a new handle, 0 when it cannot be read.
void SelFormulaToText(int16_t, EngineBlock& block) {
  TbHandle code = reinterpret_cast<TbHandle>(block.first);
  TbHandle text = code && *code ? Installed<CallBackServices>().codeToText(code) : nullptr;
  block.handle = reinterpret_cast<intptr_t>(text);
  if (!text) block.error = kEngineNotAvailable;
}

bool DoubleByteSystem() {
  switch (TbGetScriptVariable(kTbScriptSysScript)) {
    case kTbScriptJapanese:
    case kTbScriptTradChinese:
    case kTbScriptKorean:
    case kTbScriptSimpChinese:
      return true;
    default:
      return false;
  }
}

// 116: the formula's text in a new text-edit record at 266, in the interface font (the system
// font under a double-byte script) and size, plain; an empty record when it cannot be read.
void SelFormulaToTextEdit(int16_t, EngineBlock& block) {
  TbHandle code = reinterpret_cast<TbHandle>(block.first);
  TbHandle text = code && *code ? Installed<CallBackServices>().codeToText(code) : nullptr;
  const TbRect frame{10, 5, 50, 50};
  TbTEHandle te = TbTENew(&frame, &frame);
  block.handle = reinterpret_cast<intptr_t>(te);
  if (!te) {
    TbDisposeHandle(text);
    block.error = kCallBackNoMemory;
    return;
  }
  const TbTextStyle style{DoubleByteSystem() ? int16_t(0) : InterfaceFontNumber, InterfaceFontSize, 0};
  TbTESetStyle(kTbTEAllStyle, &style, te);
  if (!text) {
    block.error = kEngineNotAvailable;
    return;
  }
  TbTEInsert(*text, TbGetHandleSize(text), te);
  TbDisposeHandle(text);
}

// 162: code with the 32-byte header 'TOKN' (or 'NKOT' from the other byte order), its version in
// the next word. The other order's code is converted in a copy that replaces the handle's content
// only when every token converted; code without a header is of a form this program cannot convert.
constexpr uint32_t kTokenHeader = 0x544F4B4E;  // 'TOKN'
constexpr uint32_t kSwappedTokenHeader = 0x4E4B4F54;
constexpr int32_t kTokenHeaderBytes = 32;
constexpr int16_t kFirstConvertibleVersion = 1616;
constexpr int16_t kBadCode = -50;
constexpr int16_t kNullHandle = -109;

uint32_t Swap32(uint32_t v) { return __builtin_bswap32(v); }

void SelSwapTokenisedCode(int16_t, EngineBlock& block) {
  TbHandle code = reinterpret_cast<TbHandle>(block.handle);
  if (!code || !*code) {
    block.error = kNullHandle;
    return;
  }
  const int32_t size = TbGetHandleSize(code);
  uint32_t words[3] = {};
  if (size >= kTokenHeaderBytes) std::memcpy(words, *code, sizeof words);
  const bool host = size >= kTokenHeaderBytes && words[0] == kTokenHeader;
  const bool swapped = size >= kTokenHeaderBytes && words[0] == kSwappedTokenHeader;
  if (!host && !swapped) {
    block.error = kBadCode;
    return;
  }
  const int16_t version = int16_t(host ? words[1] : Swap32(words[1]));
  if (version < kFirstConvertibleVersion) {
    block.error = kBadCode;
    return;
  }
  if (host) return;
  std::vector<uint8_t> copy(reinterpret_cast<uint8_t*>(*code), reinterpret_cast<uint8_t*>(*code) + size);
  for (int i = 0; i < 3; ++i) {
    uint32_t w;
    std::memcpy(&w, copy.data() + 4 * i, 4);
    w = Swap32(w);
    std::memcpy(copy.data() + 4 * i, &w, 4);
  }
  if (SwapTokenizedCode(kSwapToHost, size - kTokenHeaderBytes, copy.data() + kTokenHeaderBytes)) {
    block.error = kBadCode;
    return;
  }
  std::memcpy(*code, copy.data(), copy.size());
}

const SelectorRow kRows[] = {
    {kSelFindMethod, SelFindMethod},
    {kSelGetConversionRoutines, SelGetConversionRoutines},
    {kSelIsProcessAborted, SelIsProcessAborted},
    {kSelRunMethodInEnvironment, SelRunMethodInEnvironment, SelectorSide::kClient},
    {kSelGetAppResFile, SelGetAppResFile},
    {kSelSetTextSelection, SelSetTextSelection},
    {kSelGetMethodNumber, SelGetMethodNumber},
    {kSelRedrawNamedObjects, SelRedrawNamedObjects},
    {kSelRedrawFieldObjects, SelRedrawFieldObjects},
    {kSelGetDefaultTable, SelGetDefaultTable},
    {kSelGetDefaultCentury, SelGetDefaultCentury},
    {kSelGetRunState, SelGetRunState},
    {kSelGetInterprocessVariable, SelGetInterprocessVariable},
    {kSelSetInterprocessVariable, SelSetInterprocessVariable},
    {kSelGetCurrentUserName, SelGetCurrentUserName},
    {kSelGetDatabaseLocalFolderPath, SelGetDatabaseLocalFolderPath},
    {kSelPrepareSearchRecord, SelPrepareSearchRecord},
    {kSelCapPictureDepth, SelCapPictureDepth},
    {kSelGetConverterInfo, SelGetConverterInfo},
    {kSelReleaseConverter, SelReleaseConverter},
    {kSelSortLinkedArrays, SelSortLinkedArrays},
    {kSelGetCommandName, SelGetCommandName},
    {kSelFindCommand, SelFindCommand},
    {kSelMakeFieldReference, SelMakeFieldReference},
    {kSelFormulaToText, SelFormulaToText},
    {kSelFormulaToTextEdit, SelFormulaToTextEdit},
    {kSelSortLinkedArraysInDialog, SelSortLinkedArraysInDialog},
    {kSelCloseDialogWindow, SelCloseDialogWindow},
    {kSelSwapTokenisedCode, SelSwapTokenisedCode},
};

}  // namespace

std::span<const SelectorRow> LanguageSelectorRows() { return kRows; }
