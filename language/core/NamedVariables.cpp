/*
 * Finds the variable table for a scope, then reads or writes a value in it by name. A form context
 * supplies its own tables through FormServices; otherwise they come from the current task, its
 * call chain or the shared language state. Values read here share their handles with the table,
 * and a successful store hands the handles over to it. The bound calls keep a VariableBinding to
 * reach an entry again, and the OK, ERROR and delimiter routines are built on the same reads and
 * stores.
 */
#include "language/core/NamedVariables.h"

#include <cstring>

#include "language/core/FormServices.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/NumberResults.h"
#include "language/core/ValueTexts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/ScalarConversions.h"

namespace {
const unsigned char kOKName[] = "\x02OK";
// The literal is split because E is a hex digit and would otherwise be read as part of the \x05
// escape; the F of the field delimiter name needs the same.
const unsigned char kErrorName[] = "\x05" "ERROR";
const unsigned char kFieldDelimiterName[] = "\x0A" "FLDdelimit";
const unsigned char kRecordDelimiterName[] = "\x0A" "RECdelimit";
constexpr uint8_t kDefaultFieldDelimiter = 9;
constexpr uint8_t kDefaultRecordDelimiter = 13;
constexpr int16_t kDelimiterStringCapacity = 80;

void MakeUndefined(LangValue& value) {
  value.tag = kLangUndefined;
  value.bytes[0] = kLangUndefined;
}

// The process variable made to hold the number in its present kind.
void StoreNumberInProcessVariable(const unsigned char* name, int32_t number) {
  // Needs a current task with a process table; neither is tested here.
  VQ9Variables* table = CurrentLanguageTask()->processVariables;
  LangValue value;
  table->GetVariable(name, value);
  // A value that is no number, such as a text, is disposed before the number takes its place.
  if (!IsNumberKind(value.tag)) DisposeValue(value);
  SetLongResult(number, value);
  table->SetVariable(name, &value);
}

// A number gives its low 8 bits, so 265 reads as 9; a text or string gives its first character.
// Empty texts and other kinds give the fallback.
uint8_t DelimiterOf(const unsigned char* name, uint8_t fallback) {
  LangValue value;
  GetNamedVariable(kScopeProcess, name, value, 0);
  switch (value.tag) {
    case kLangReal: return uint8_t(TruncateRealToLong(value.real));
    case kLangText:
      // Length and handle size are both tested, since either may be 0 while the other is not.
      return value.text.length > 0 && value.text.handle && TbGetHandleSize(value.text.handle) > 0
                 ? uint8_t((*value.text.handle)[0])
                 : fallback;
    case kLangLong: return uint8_t(value.longValue);
    case kLangFixedString: return value.fixed.string[0] > 0 ? value.fixed.string[1] : fallback;
    case kLangLong8: return uint8_t(value.long8);
    default: return fallback;
  }
}

// Keeps the variable's kind where it can hold a delimiter, so a number stays a number and a text
// becomes one character long.
void StoreDelimiter(const unsigned char* name, uint8_t c) {
  LangValue value;
  GetNamedVariable(kScopeProcess, name, value, 0);
  switch (value.tag) {
    case kLangReal: value.real = c; break;
    case kLangText:
      // The handle is shared with the variable, so this resizes the variable's own text.
      if (value.text.handle) SetMemHandleSize(value.text.handle, 1);
      else value.text.handle = NewMemHandle(1);
      if (value.text.handle && LastMemError == 0) {
        (*value.text.handle)[0] = char(c);
        value.text.length = 1;
      } else {
        // If the memory could not be had, the text is stored as empty and DelimiterOf then answers
        // with its fallback.
        value.text.length = 0;
      }
      break;
    // An undefined variable becomes a long with the character's code, which DelimiterOf turns back
    // into the same byte.
    case kLangUndefined:
      value.tag = kLangLong;
      value.longValue = c;
      break;
    case kLangLong: value.longValue = c; break;
    case kLangLong8: value.long8 = c; break;
    case kLangFixedString:
      value.fixed.string[0] = 1;
      value.fixed.string[1] = c;
      break;
    default:
      DisposeValue(value);
      value.tag = kLangFixedString;
      value.fixed.capacity = kDelimiterStringCapacity;
      value.fixed.string[0] = 1;
      value.fixed.string[1] = c;
      break;
  }
  SetNamedVariable(kScopeProcess, name, value, 0);
}
}  // namespace

VQ9Variables* InterprocessVariables() {
  // A reference to the pointer in the shared state, so the new table is kept for later calls.
  VQ9Variables*& table = CurrentLanguageCoreState().started.interprocessVariables;
  if (!table) table = new VQ9Variables;
  return table;
}

void ReleaseInterprocessVariables() {
  VQ9Variables*& table = CurrentLanguageCoreState().started.interprocessVariables;
  if (table) table->Release();  // a form that retained it keeps its own reference
  // Without this the next InterprocessVariables call would hand out the released table.
  table = nullptr;
}

VQ9Variables* GetVariableTable(void* owner, uint8_t scope) {
  // An owner takes precedence, and the current task is then not consulted.
  if (owner) return Installed<FormServices>().variableTable(owner, scope);
  switch (scope) {
    case kScopeLocal: return CurrentLanguageTask()->localVariables;
    case kScopeProcess: return CurrentLanguageTask()->processVariables;
    // The one scope that works without a current task; the two above dereference it.
    case kScopeInterprocess: return InterprocessVariables();
    default: return nullptr;
  }
}

TbHandle GetVariableTableEntry(const unsigned char* name, bool interprocess) {
  if (!interprocess && !CurrentLanguageTask()) return nullptr;
  VQ9Variables* table = interprocess ? InterprocessVariables() : CurrentLanguageTask()->processVariables;
  return table ? table->GetEntry(name) : nullptr;
}

bool ReadVariable(void* owner, uint8_t scope, const unsigned char* name, LangValue& value, uint8_t* fixedType,
                  uint8_t* declared, uint32_t* stamp) {
  VQ9Variables* table = GetVariableTable(owner, scope);
  // Without a table every output that was asked for is still set, so the caller never reads stale
  // values.
  if (!table) {
    MakeUndefined(value);
    if (fixedType) *fixedType = 0;
    if (declared) *declared = 0;
    if (stamp) *stamp = 0;
    return false;
  }
  return table->GetVariable(name, value, fixedType, declared, stamp);
}

// On false for an empty name or a missing table, the value has not been touched and its handles
// remain the caller's.
bool SetVariableValue(void* owner, uint8_t scope, const unsigned char* name, const LangValue& value, int16_t declared,
                      int64_t stamp) {
  if (name[0] == 0) return false;
  VQ9Variables* table = GetVariableTable(owner, scope);
  return table && table->SetVariable(name, &value, declared, stamp);
}

bool StoreVariableConverting(void* owner, uint8_t scope, const unsigned char* name, const LangValue& value,
                             bool allowBooleans, bool force, int16_t declared, int64_t stamp) {
  if (name[0] == 0) return false;
  VQ9Variables* table = GetVariableTable(owner, scope);
  return table && table->SetVariableConverting(name, value, allowBooleans, force, declared, stamp);
}

// Equals the highest level LocalTableAtLevel accepts.
int32_t CurrentCallLevel() { return int32_t(CurrentLanguageTask()->callChain.size()); }

VQ9Variables* LocalTableAtLevel(int32_t level) {
  const std::vector<VQ9Variables*>& chain = CurrentLanguageTask()->callChain;
  // With three calls in the chain, levels 1 to 3 map to indexes 0 to 2; 0 and 4 give null.
  if (level < 1 || level > int32_t(chain.size())) return nullptr;
  return chain[size_t(level - 1)];
}

void GetNamedVariable(uint8_t scope, const unsigned char* name, LangValue& value, int32_t level) {
  LanguageTask* task = CurrentLanguageTask();
  if (name[0] == 0) {
    MakeUndefined(value);
    // The flag belongs to the task and is rewritten by each read, so use it before reading another
    // variable.
    task->fixedTypeFlag = 0;
    return;
  }
  uint8_t fixedType = 1;
  // The level counts only for locals; process and interprocess reads ignore it.
  if (scope != kScopeLocal || level == 0) {
    ReadVariable(nullptr, scope, name, value, &fixedType);
  } else if (VQ9Variables* table = LocalTableAtLevel(level)) {
    table->GetVariable(name, value, &fixedType);
  } else {
    MakeUndefined(value);
  }
  task->fixedTypeFlag = fixedType;
}

void GetBoundVariable(uint8_t scope, const unsigned char* name, VariableBinding& binding, LangValue& value) {
  LanguageTask* task = CurrentLanguageTask();
  VQ9Variables* table = name[0] != 0 ? ProcessScopeTable(task, scope) : nullptr;
  TbHandle entry = table ? BoundEntry(table, name, binding) : nullptr;
  if (!entry) {
    MakeUndefined(value);
    task->fixedTypeFlag = 0;
    return;
  }
  // The block is dereferenced for its flags only after this call, so no pointer into it is held
  // across the read.
  ReadEntryValue(entry, value);
  value.marker = kLangMarkerNone;
  task->fixedTypeFlag = (reinterpret_cast<const VariableEntry*>(*entry)->flags & kVariableFixedTypeFlag) ? 1 : 0;
}

bool SetBoundVariable(uint8_t scope, const unsigned char* name, VariableBinding& binding, const LangValue& value) {
  if (name[0] == 0) return false;
  VQ9Variables* table = ProcessScopeTable(CurrentLanguageTask(), scope);
  if (!table) return false;
  // An existing entry is written directly; a name without one goes through SetVariable.
  if (TbHandle entry = BoundEntry(table, name, binding)) return table->StoreEntry(entry, &value, true);
  return table->SetVariable(name, &value);
}

void SetNamedVariable(uint8_t scope, const unsigned char* name, LangValue& value, int32_t level) {
  bool stored = false;
  if (name[0] != 0) {
    if (scope != kScopeLocal || level == 0) {
      stored = SetVariableValue(nullptr, scope, name, value);
    } else if (VQ9Variables* table = LocalTableAtLevel(level)) {
      stored = table->SetVariable(name, &value);
    }
  }
  // An empty name, a missing level or a refused store ends here. The value's handles are given up
  // in either case, so the caller must not use or dispose them afterwards.
  if (!stored) DisposeValue(value);
}

// Copies the task's okFlag into the variable, so call it after the flag has changed.
void SetOKVariable() { StoreNumberInProcessVariable(kOKName, CurrentLanguageTask()->okFlag); }

void SetErrorVariable(int16_t code) { StoreNumberInProcessVariable(kErrorName, code); }

void GetDelimiterVariables(uint8_t* fieldDelimiter, uint8_t* recordDelimiter) {
  *fieldDelimiter = DelimiterOf(kFieldDelimiterName, kDefaultFieldDelimiter);
  *recordDelimiter = DelimiterOf(kRecordDelimiterName, kDefaultRecordDelimiter);
}

// The two are stored one after the other, each in the kind its own variable has.
void SetDelimiterVariables(uint8_t fieldDelimiter, uint8_t recordDelimiter) {
  StoreDelimiter(kFieldDelimiterName, fieldDelimiter);
  StoreDelimiter(kRecordDelimiterName, recordDelimiter);
}
