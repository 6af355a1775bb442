// LanguageCallSelectors: the calling process's language through the call-back: its variables by
// name, new variables, arrays made of values, method names and the comparison of variable names.
// A name that begins with the lozenge, or with "<>", is an interprocess variable; one that begins
// with "$" a local of the running call; any other a process variable.
#include <cstring>

#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "language/core/ArrayValues.h"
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

const SelectorRow kRows[] = {
    {kSelGetVariable, GetVariable},
    {kSelSetVariable, SetVariable},
    {kSelMakeArrayValue, MakeArrayValue},
    {kSelGetMethodName, MethodName},
    {kSelDeclareVariable, DeclareVariable},
    {kSelSameVariableName, SameVariableName},
};

}  // namespace

std::span<const SelectorRow> LanguageCallSelectorRows() { return kRows; }
