// LanguageCallSelectors: the calling process's language through the call-back: its variables by
// name, new variables, arrays made of values, method names and the comparison of variable names.
// A name that begins with the lozenge, or with "<>", is an interprocess variable; one that begins
// with "$" a local of the running call; any other a process variable.
#include <algorithm>
#include <cstring>
#include <vector>

#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/CallBackServices.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandDispatch.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/FieldReferences.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "server/engine/EngineProcess.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr uint8_t kLozenge = 215;
constexpr uint8_t kLocalMark = '$';
constexpr int32_t kNameBytes = 32;

struct ScopedName {
  uint8_t scope = kScopeProcess;
  unsigned char name[kNameBytes] = {0};
};

ScopedName NameOf(const unsigned char* text) {
  ScopedName n;
  const unsigned char* from = text + 1;
  int32_t length = text[0];
  if (length >= 1 && from[0] == kLozenge) {
    n.scope = kScopeInterprocess;
    ++from;
    --length;
  } else if (length >= 2 && from[0] == '<' && from[1] == '>') {
    n.scope = kScopeInterprocess;
    from += 2;
    length -= 2;
  } else if (length >= 1 && from[0] == kLocalMark) {
    n.scope = kScopeLocal;
  }
  if (length > kNameBytes - 1) length = kNameBytes - 1;
  n.name[0] = uint8_t(length);
  std::memcpy(n.name + 1, from, size_t(length));
  return n;
}

LangValue* ValueAt(intptr_t address) { return reinterpret_cast<LangValue*>(address); }

void SelGetVariable(int16_t, EngineBlock& block) {
  LangValue* value = ValueAt(block.handle);
  if (ProcessRefusesEngineCalls() || !value || CurrentProcessNumber() == 0) return;
  const ScopedName n = NameOf(block.text);
  GetNamedVariable(n.scope, n.name, *value, 0);
}

void SelSetVariable(int16_t, EngineBlock& block) {
  LangValue* value = ValueAt(block.handle);
  if (ProcessRefusesEngineCalls() || !value || CurrentProcessNumber() == 0) return;
  const ScopedName n = NameOf(block.text);
  if (block.lastFlag != 0) {
    LangValue old;
    if (ReadVariable(nullptr, n.scope, n.name, old)) DisposeValue(old);
  }
  SetNamedVariable(n.scope, n.name, *value, 0);
}

// 514: a new variable of the type at 272 with an empty value; an existing one is left as it is.
void SelDeclareVariable(int16_t, EngineBlock& block) {
  if (CurrentProcessNumber() == 0) return;
  const ScopedName n = NameOf(block.text);
  LangValue existing;
  if (ReadVariable(nullptr, n.scope, n.name, existing)) return;
  LangValue empty;
  empty.tag = uint8_t(block.first);
  if (IsLangArrayType(empty.tag)) {
    DeclareArray(empty, empty.tag, 0, true, 0, true);
  } else if (empty.tag == kLangShortString) {
    empty.string[0] = 0;
  }
  SetVariableValue(nullptr, n.scope, n.name, empty);
}

void SelMakeArrayValue(int16_t, EngineBlock& block) {
  LangValue* value = ValueAt(block.first);
  if (!value) {
    block.error = kEngineNotAvailable;
    return;
  }
  const int32_t count = int32_t(block.third) < 0 ? 0 : int32_t(block.third);
  if (!DeclareArray(*value, uint8_t(block.second), count, true, int16_t(block.fourth), true))
    block.error = kCallBackNoMemory;
}

void SelGetMethodName(int16_t, EngineBlock& block) {
  block.secondText[0] = 0;
  LoadMethodNameList();
  const int16_t position = FindMethodByNumber(ProjectMethodList(), block.sixth);
  if (position <= 0) return;
  const ProjectMethodEntry e = ProjectMethodAt(position);
  const uint8_t length = e.name[0] < kNameBytes ? e.name[0] : uint8_t(kNameBytes - 1);
  block.secondText[0] = length;
  std::memcpy(block.secondText + 1, e.name + 1, length);
}

// 566: the kinds must be equal and the names equal as the language compares names.
void SelSameVariableName(int16_t, EngineBlock& block) {
  block.first = block.flag == block.secondFlag && CompareNames(block.text, block.secondText) == 0 ? 1 : 0;
}

// The engine is inside its own record work in process 1: code that may reach records does not run.
bool EngineBusyInFirstProcess(EngineBlock& block) {
  if (EngineBusyCount == 0 || CurrentProcessNumber() != 1) return false;
  block.error = kEngineBusy;
  return true;
}

// The text of a handle parsed into code by the method editor's parser; null without one, or when
// the text does not parse.
TbHandle Tokenize(TbHandle text) {
  if (!text || !*text) return nullptr;
  TbLockHandle(text);
  TbHandle code =
      Installed<CallBackServices>().tokenizeText(reinterpret_cast<const uint8_t*>(*text), TbGetHandleSize(text));
  TbUnlockHandle(text);
  return code;
}

// Runs a line of code in the calling process with the engine marked busy; the runtime error it
// leaves is the block's error.
void RunCode(EngineBlock& block, TbHandle code, int16_t mode, LangValue* result) {
  LanguageTask* task = CurrentLanguageTask();
  ++EngineBusyCount;
  // Named in the debugger's call chain as a plug-in's call-back, under the methods it calls.
  const bool described = DebuggerPushPluginCallback(code);
  EvaluateLine(code, nullptr, nullptr, mode, result, task->defaultTable, 0, nullptr, 0, nullptr, nullptr);
  if (described) DebuggerPopTraceList();
  --EngineBusyCount;
  block.error = PendingRuntimeError();
}

void SelTokenizeText(int16_t, EngineBlock& block) {
  block.first = reinterpret_cast<intptr_t>(Tokenize(reinterpret_cast<TbHandle>(block.handle)));
}

// 248: the formula text of the handle for the table, replaced by its normalised text when it passes
// the formula check; 1 then, 0 with the handle as it was.
void SelFormulaNormalize(int16_t, EngineBlock& block) {
  block.first = 0;
  TbHandle text = reinterpret_cast<TbHandle>(block.handle);
  if (!text || !*text) return;
  const TokeniserServices& tokeniser = Installed<TokeniserServices>();
  MethodCall formula;
  formula.defaultTable = block.table;
  TbHandle line = nullptr;
  tokeniser.tokenise(&formula, &line, text, TbGetHandleSize(text), 0);
  if (!line) return;
  TbHandle normalised = tokeniser.checkFormula(line, block.table) ? tokeniser.lineText(line, block.table) : nullptr;
  TbDisposeHandle(line);
  if (!normalised) return;
  const int32_t size = TbGetHandleSize(normalised);
  if (SetMemHandleSize(text, size) == 0) {
    if (size > 0) std::memcpy(*text, *normalised, size_t(size));
    block.first = 1;
  }
  TbDisposeHandle(normalised);
}

// 30, 31: a text run as a statement or evaluated; 83, 84: code made by 82.
void RunText(EngineBlock& block, int16_t mode, LangValue* result) {
  if (ProcessRefusesEngineCalls() || EngineBusyInFirstProcess(block)) return;
  TbHandle code = Tokenize(reinterpret_cast<TbHandle>(block.handle));
  if (!code || CurrentProcessNumber() == 0) {
    block.error = kEngineNotAvailable;
    if (code) TbDisposeHandle(code);
    return;
  }
  RunCode(block, code, mode, result);
  TbDisposeHandle(code);
}

void RunGivenCode(EngineBlock& block, int16_t mode, LangValue* result) {
  if (EngineBusyInFirstProcess(block)) return;
  TbHandle code = reinterpret_cast<TbHandle>(block.handle);
  if (!code || !*code || CurrentProcessNumber() == 0 || (mode == kValueMode && !result)) {
    block.error = kEngineNotAvailable;
    return;
  }
  RunCode(block, code, mode, result);
}

void SelExecuteText(int16_t, EngineBlock& block) { RunText(block, kStatementMode, nullptr); }
void SelEvaluateText(int16_t, EngineBlock& block) {
  if (LangValue* value = ValueAt(block.first)) RunText(block, kValueMode, value);
  else block.error = kEngineNotAvailable;
}
void SelExecuteCode(int16_t, EngineBlock& block) { RunGivenCode(block, kStatementMode, nullptr); }
void SelEvaluateCode(int16_t, EngineBlock& block) { RunGivenCode(block, kValueMode, ValueAt(block.first)); }

// 118: the method at 272 with the parameters of slots 1 to the count at 276; the result in slot 0.
void SelCallMethod(int16_t, EngineBlock& block) {
  block.error = kEngineNotAvailable;
  if (EngineBusyInFirstProcess(block) || CurrentProcessNumber() == 0) return;
  const int16_t number = int16_t(block.first);
  const intptr_t count = block.second;
  TbHandle params = reinterpret_cast<TbHandle>(block.handle);
  const int32_t slots = params && *params ? TbGetHandleSize(params) / int32_t(sizeof(LangValue)) : 0;
  if (count < 0 || count + 1 > slots) return;
  LoadMethodNameList();
  if (FindMethodByNumber(ProjectMethodList(), number) <= 0) return;
  int16_t lines = 0;
  int32_t header[2] = {};
  TbHandle code = LoadMethodCode(number, &lines, header);
  ++EngineBusyCount;
  RunProjectMethodCode(code, lines, int16_t(count), params, number);
  --EngineBusyCount;
  DisposeHandleArray(&code, &lines);
  block.error = PendingRuntimeError();
}

// 532: no compiled code is loaded by this program, so no name resolves.
void SelResolveCompiledName(int16_t, EngineBlock& block) { block.error = kEngineNotAvailable; }

// 585, 586: a reference record (a pointer's record): kind 1 a variable and its element, kind 0 a
// field of the current record.
const PointerRecord* ReferenceAt(intptr_t address) { return reinterpret_cast<const PointerRecord*>(address); }

ValueReference FieldReferenceOf(const PointerRecord& r) {
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = r.field.field;
  field.field.table = r.field.table;
  constexpr int16_t kLongestPath = 5;
  field.field.pathLength = r.field.pathLength < 0 ? 0 : r.field.pathLength > kLongestPath ? kLongestPath : r.field.pathLength;
  for (int16_t i = 0; i < field.field.pathLength; ++i) field.field.path[i] = r.field.path[i];
  return field;
}

void SelGetReferencedValue(int16_t, EngineBlock& block) {
  const PointerRecord* r = ReferenceAt(block.first);
  LangValue* value = ValueAt(block.handle);
  if (!r || !value || CurrentProcessNumber() == 0) {
    block.error = kEngineNotAvailable;
    return;
  }
  value->tag = kLangUndefined;
  if (r->kind == kPointerKindField) {
    block.error = GetFieldReferenceValue(FieldReferenceOf(*r), *value);
    return;
  }
  LangValue variable;
  if (!ReadVariable(nullptr, r->scope, r->name, variable)) {
    block.error = kEngineNotAvailable;
    return;
  }
  if (r->element >= 0 && IsLangArrayType(variable.tag)) GetArrayElement(variable, r->element, -1, true, *value);
  else if (r->element < 0) *value = variable;
  else block.error = kEngineNotAvailable;
}

void SelSetReferencedValue(int16_t, EngineBlock& block) {
  const PointerRecord* r = ReferenceAt(block.first);
  LangValue* value = ValueAt(block.handle);
  if (!r || !value || CurrentProcessNumber() == 0) {
    block.error = kEngineNotAvailable;
    return;
  }
  if (r->kind == kPointerKindField) {
    block.error = SetFieldReferenceValue(FieldReferenceOf(*r), *value);
    return;
  }
  if (r->element >= 0) {
    block.error = kEngineNotAvailable;
    return;
  }
  SetVariableValue(nullptr, r->scope, r->name, *value);
}

// 424: text between UTF-16, the Macintosh set and the native one. In memory (276 not 0) a UTF-16
// text has a length byte counting bytes; 8-bit texts are counted by a length byte or end at a zero
// byte as 276 says. On a handle (276 = 0) the handle at 266 is converted or copied.
enum : int32_t {
  kUtf16ToMac = 0,
  kMacToUtf16 = 1,
  kToFileNames = 2,
  kToNative = 3,
  kCopyText = 4,
  kNewHandleOfBytes = 5,
};
constexpr int32_t kLongestUtf16Characters = 127;
constexpr int32_t kLongestNativeText = 32000;

std::vector<uint8_t> MacFromUtf16(const char16_t* units, int32_t count) {
  std::vector<uint8_t> out(static_cast<size_t>(count));
  const char16_t* from = units;
  uint8_t* to = out.data();
  Installed<IntlServices>().fromUnicode(gCurrentIntlMgr, kCharSetMac, &from, &to, out.data() + out.size(), count);
  out.resize(size_t(to - out.data()));
  return out;
}

std::vector<char16_t> Utf16FromMac(const uint8_t* text, int32_t length) {
  std::vector<char16_t> out(static_cast<size_t>(length));
  const uint8_t* from = text;
  char16_t* to = out.data();
  Installed<IntlServices>().toUnicode(gCurrentIntlMgr, kCharSetMac, &from, &to, out.data() + out.size(), length);
  out.resize(size_t(to - out.data()));
  return out;
}

// An 8-bit text in the native form, for file names or the code page alike.
std::vector<uint8_t> NativeOf(const uint8_t* text, int32_t length) {
  std::vector<uint8_t> out;
  for (int32_t at = 0; at < length; at += 255) {
    unsigned char piece[256];
    piece[0] = uint8_t(std::min<int32_t>(255, length - at));
    std::memcpy(piece + 1, text + at, piece[0]);
    PStringToNative(piece, piece);
    out.insert(out.end(), piece + 1, piece + 1 + piece[0]);
  }
  return out;
}

bool ConvertInMemory(EngineBlock& block) {
  const auto* source = reinterpret_cast<const uint8_t*>(block.third);
  auto* destination = reinterpret_cast<uint8_t*>(block.fourth);
  if (!source || !destination) return false;
  const int32_t form = int32_t(block.second);
  switch (int32_t(block.first)) {
    case kUtf16ToMac: {
      std::vector<char16_t> units(static_cast<size_t>(source[0] / 2));
      std::memcpy(units.data(), source + 1, units.size() * 2);
      std::vector<uint8_t> mac = MacFromUtf16(units.data(), int32_t(units.size()));
      destination[0] = uint8_t(std::min<size_t>(mac.size(), 255));
      std::memcpy(destination + 1, mac.data(), destination[0]);
      return true;
    }
    case kMacToUtf16: {
      std::vector<char16_t> units = Utf16FromMac(source + 1, std::min<int32_t>(source[0], kLongestUtf16Characters));
      destination[0] = uint8_t(units.size() * 2);
      std::memcpy(destination + 1, units.data(), units.size() * 2);
      return true;
    }
    case kToFileNames:
    case kToNative:
    case kCopyText: {
      const bool countedSource = form == 1 || form == 2;
      const int32_t length = countedSource ? source[0] : int32_t(strnlen(reinterpret_cast<const char*>(source), 255));
      const uint8_t* text = countedSource ? source + 1 : source;
      std::vector<uint8_t> out = int32_t(block.first) == kCopyText ? std::vector<uint8_t>(text, text + length)
                                                                   : NativeOf(text, length);
      const bool countedResult = form == 1 || form == 3;
      if (out.size() > 255) out.resize(255);
      if (countedResult) {
        destination[0] = uint8_t(out.size());
        std::memcpy(destination + 1, out.data(), out.size());
      } else {
        std::memcpy(destination, out.data(), out.size());
        destination[out.size()] = 0;
      }
      return true;
    }
    default:
      return false;
  }
}

bool ReplaceContents(TbHandle h, const void* bytes, size_t size) {
  TbSetHandleSize(h, int32_t(size));
  if (TbMemError() != 0) return false;
  if (size) std::memcpy(*h, bytes, size);
  return true;
}

bool ConvertHandle(EngineBlock& block) {
  TbHandle h = reinterpret_cast<TbHandle>(block.handle);
  if (block.first == kNewHandleOfBytes) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.third);
    const int32_t size = int32_t(block.fourth);
    if (!bytes || size < 0) return false;
    TbHandle made = TbNewHandle(size);
    if (!made) return false;
    std::memcpy(*made, bytes, size_t(size));
    block.handle = reinterpret_cast<intptr_t>(made);
    return true;
  }
  if (!h || !*h) return false;
  const int32_t size = TbGetHandleSize(h);
  const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
  switch (int32_t(block.first)) {
    case kUtf16ToMac: {
      std::vector<char16_t> units(static_cast<size_t>(size / 2));
      std::memcpy(units.data(), bytes, units.size() * 2);
      const std::vector<uint8_t> mac = MacFromUtf16(units.data(), int32_t(units.size()));
      return ReplaceContents(h, mac.data(), mac.size());
    }
    case kMacToUtf16: {
      const std::vector<char16_t> units = Utf16FromMac(bytes, size);
      return ReplaceContents(h, units.data(), units.size() * 2);
    }
    case kToFileNames: {
      const std::vector<uint8_t> out = NativeOf(bytes, size);
      if (auto* to = reinterpret_cast<uint8_t*>(block.third)) std::memcpy(to, out.data(), out.size());
      block.fourth = intptr_t(out.size());
      return true;
    }
    case kToNative: {
      const std::vector<uint8_t> out = NativeOf(bytes, std::min(size, kLongestNativeText));
      TbHandle made = TbNewHandle(int32_t(out.size()));
      if (!made) return false;
      std::memcpy(*made, out.data(), out.size());
      block.handle = reinterpret_cast<intptr_t>(made);
      return true;
    }
    case kCopyText:
      if (auto* to = reinterpret_cast<uint8_t*>(block.third)) std::memcpy(to, bytes, size_t(size));
      block.fourth = size;
      return true;
    default:
      return false;
  }
}

void SelConvertText(int16_t, EngineBlock& block) {
  const bool done = block.second != 0 ? ConvertInMemory(block) : ConvertHandle(block);
  block.error = done ? 0 : kEngineNotAvailable;
}

// 510: commands 1 to 4 of the language on the field, through the dispatcher; a number as a real.
void SelFieldAggregate(int16_t, EngineBlock& block) {
  block.real = 0;
  const int16_t command = int16_t(block.first);
  if (command < 1 || command > 4 || CurrentProcessNumber() == 0) return;
  ValueReference field;
  field.kind = kReferenceField;
  field.field.table = block.table;
  field.field.field = block.field;
  field.field.pathLength = 0;
  LangValue result;
  ParamBlock* params[1] = {reinterpret_cast<ParamBlock*>(&field)};
  const int16_t savedNumber = CurrentCommandNumber;
  LangValue* savedResult = CurrentCommandResult;
  CurrentCommandNumber = command;
  CurrentCommandResult = &result;
  DispatchCommand(params, 1);
  CurrentCommandNumber = savedNumber;
  CurrentCommandResult = savedResult;
  if (result.tag == kLangReal) block.real = result.real;
  else if (result.tag == kLangInteger) block.real = result.integer;
  else if (result.tag == kLangLong) block.real = result.longValue;
  DisposeValue(result);
}

// 32: the text of the handle at 266 stored by the method editor as the method named at 10, the
// line named at 310 selected in its list; a process that refuses engine calls is not served.
constexpr int16_t kMethodNameError = 4013;
constexpr int16_t kMethodStoreError = 4014;

void SelSetMethodText(int16_t, EngineBlock& block) {
  if (ProcessRefusesEngineCalls()) return;
  TbHandle text = reinterpret_cast<TbHandle>(block.handle);
  switch (Installed<CallBackServices>().storeMethodText(block.text, text, block.secondText)) {
    case kMethodTextStored:
      break;
    case kMethodNameUnparsed:
      block.error = kMethodNameError;
      break;
    case kMethodTextNoMemory:
      block.error = kCallBackNoMemory;
      break;
    default:
      block.error = kMethodStoreError;
      break;
  }
}

const SelectorRow kRows[] = {
    {kSelSetMethodText, SelSetMethodText, SelectorSide::kClient},
    {kSelGetVariable, SelGetVariable},
    {kSelSetVariable, SelSetVariable},
    {kSelMakeArrayValue, SelMakeArrayValue},
    {kSelGetMethodName, SelGetMethodName},
    {kSelDeclareVariable, SelDeclareVariable},
    {kSelSameVariableName, SelSameVariableName},
    {kSelExecuteText, SelExecuteText},
    {kSelEvaluateText, SelEvaluateText},
    {kSelTokenizeText, SelTokenizeText},
    {kSelFormulaNormalize, SelFormulaNormalize},
    {kSelExecuteCode, SelExecuteCode},
    {kSelEvaluateCode, SelEvaluateCode},
    {kSelCallMethod, SelCallMethod},
    {kSelResolveCompiledName, SelResolveCompiledName},
    {kSelGetReferencedValue, SelGetReferencedValue},
    {kSelSetReferencedValue, SelSetReferencedValue},
    {kSelConvertText, SelConvertText},
    {kSelFieldAggregate, SelFieldAggregate},
};

}  // namespace

std::span<const SelectorRow> LanguageCallSelectorRows() { return kRows; }
