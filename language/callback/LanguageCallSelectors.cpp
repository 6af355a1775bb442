// LanguageCallSelectors: the calling process's language through the call-back: its variables by
// name, new variables, arrays made of values, method names and the comparison of variable names.
// A name that begins with the lozenge, or with "<>", is an interprocess variable; one that begins
// with "$" a local of the running call; any other a process variable.
#include <cstring>

#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/CallBackServices.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/FieldReferences.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineProcess.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/CallBackCodes.h"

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

void GetVariable(int16_t, EngineBlock& block) {
  LangValue* value = ValueAt(block.handle);
  if (ProcessRefusesEngineCalls() || !value || CurrentProcessNumber() == 0) return;
  const ScopedName n = NameOf(block.text);
  GetNamedVariable(n.scope, n.name, *value, 0);
}

void SetVariable(int16_t, EngineBlock& block) {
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
void DeclareVariable(int16_t, EngineBlock& block) {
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

void MakeArrayValue(int16_t, EngineBlock& block) {
  LangValue* value = ValueAt(block.first);
  if (!value) {
    block.error = kEngineNotAvailable;
    return;
  }
  const int32_t count = int32_t(block.third) < 0 ? 0 : int32_t(block.third);
  if (!DeclareArray(*value, uint8_t(block.second), count, true, int16_t(block.fourth), true))
    block.error = kCallBackNoMemory;
}

void MethodName(int16_t, EngineBlock& block) {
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
void SameVariableName(int16_t, EngineBlock& block) {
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
  TbHandle code = CurrentCallBackServices().tokenizeText(reinterpret_cast<const uint8_t*>(*text), TbGetHandleSize(text));
  TbUnlockHandle(text);
  return code;
}

// Runs a line of code in the calling process with the engine marked busy; the runtime error it
// leaves is the block's error.
void RunCode(EngineBlock& block, TbHandle code, int16_t mode, LangValue* result) {
  LanguageTask* task = CurrentLanguageTask();
  ++EngineBusyCount;
  EvaluateLine(code, nullptr, nullptr, mode, result, task->defaultTable, 0, nullptr, 0, nullptr, nullptr);
  --EngineBusyCount;
  block.error = PendingRuntimeError();
}

void TokenizeText(int16_t, EngineBlock& block) {
  block.first = reinterpret_cast<intptr_t>(Tokenize(reinterpret_cast<TbHandle>(block.handle)));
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

void ExecuteText(int16_t, EngineBlock& block) { RunText(block, kStatementMode, nullptr); }
void EvaluateText(int16_t, EngineBlock& block) {
  if (LangValue* value = ValueAt(block.first)) RunText(block, kValueMode, value);
  else block.error = kEngineNotAvailable;
}
void ExecuteCode(int16_t, EngineBlock& block) { RunGivenCode(block, kStatementMode, nullptr); }
void EvaluateCode(int16_t, EngineBlock& block) { RunGivenCode(block, kValueMode, ValueAt(block.first)); }

// 118: the method at 272 with the parameters of slots 1 to the count at 276; the result in slot 0.
void CallMethod(int16_t, EngineBlock& block) {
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
void ResolveCompiledName(int16_t, EngineBlock& block) { block.error = kEngineNotAvailable; }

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

void GetReferencedValue(int16_t, EngineBlock& block) {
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

void SetReferencedValue(int16_t, EngineBlock& block) {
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

const SelectorRow kRows[] = {
    {kSelGetVariable, GetVariable},
    {kSelSetVariable, SetVariable},
    {kSelMakeArrayValue, MakeArrayValue},
    {kSelGetMethodName, MethodName},
    {kSelDeclareVariable, DeclareVariable},
    {kSelSameVariableName, SameVariableName},
    {kSelExecuteText, ExecuteText},
    {kSelEvaluateText, EvaluateText},
    {kSelTokenizeText, TokenizeText},
    {kSelExecuteCode, ExecuteCode},
    {kSelEvaluateCode, EvaluateCode},
    {kSelCallMethod, CallMethod},
    {kSelResolveCompiledName, ResolveCompiledName},
    {kSelGetReferencedValue, GetReferencedValue},
    {kSelSetReferencedValue, SetReferencedValue},
};

}  // namespace

std::span<const SelectorRow> LanguageCallSelectorRows() { return kRows; }
