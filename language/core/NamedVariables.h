// NamedVariables: the one road to the language's variables by scope and name: the table of a scope
// (a form context's own, or the process's local, process and interprocess tables), reading and
// writing by name in the running process and at a level of its call chain, and the variables the
// runtime maintains: OK, ERROR and the two delimiters.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "language/core/LanguageTask.h"
#include "language/core/VQ9Variables.h"

// The program's interprocess table, made on first use.
VQ9Variables* InterprocessVariables();
// The program's reference to the table released and forgotten: the next use makes an empty one.
void ReleaseInterprocessVariables();
// With an owner (a form context) its table for the scope; else the process's: scope 0 the running
// call's locals, 1 the process table, 2 the interprocess table; null otherwise.
VQ9Variables* GetVariableTable(void* owner, uint8_t scope);
// The entry of the name in the running process's table or, with the flag, the interprocess table;
// null when absent (or, for a process variable, outside a process).
TbHandle GetVariableTableEntry(const unsigned char* name, bool interprocess);
// The same without owner, inline for the evaluator's every variable.
inline VQ9Variables* ProcessScopeTable(LanguageTask* task, uint8_t scope) {
  if (scope == kScopeLocal) return task->localVariables;
  if (scope == kScopeProcess) return task->processVariables;
  return scope == kScopeInterprocess ? InterprocessVariables() : nullptr;
}
bool ReadVariable(void* owner, uint8_t scope, const unsigned char* name, LangValue& value,
                  uint8_t* fixedType = nullptr, uint8_t* declared = nullptr, uint32_t* stamp = nullptr);
bool SetVariableValue(void* owner, uint8_t scope, const unsigned char* name, const LangValue& value,
                      int16_t declared = kNoDeclaredByte, int64_t stamp = kNoStamp);
bool StoreVariableConverting(void* owner, uint8_t scope, const unsigned char* name, const LangValue& value,
                             bool allowBooleans, bool force, int16_t declared = kNoDeclaredByte,
                             int64_t stamp = kNoStamp);
// Reads a variable of the running process, at a call level of its call chain for locals (0: the
// running call); sets the process's fixed-type flag. The value is a shallow copy.
void GetNamedVariable(uint8_t scope, const unsigned char* name, LangValue& value, int32_t level);
// Writes it; the value's handles belong to the variable afterwards (released when it has no table).
void SetNamedVariable(uint8_t scope, const unsigned char* name, LangValue& value, int32_t level);
// GetNamedVariable of the running call (level 0) and SetVariableValue without owner, with the entry
// found through the binding while it holds.
void GetBoundVariable(uint8_t scope, const unsigned char* name, VariableBinding& binding, LangValue& value);
bool SetBoundVariable(uint8_t scope, const unsigned char* name, VariableBinding& binding, const LangValue& value);
// The local table of a call level (1 the outermost call), null when there is none.
VQ9Variables* LocalTableAtLevel(int32_t level);
int32_t CurrentCallLevel();

void SetOKVariable();
void SetErrorVariable(int16_t code);
void GetDelimiterVariables(uint8_t* fieldDelimiter, uint8_t* recordDelimiter);
void SetDelimiterVariables(uint8_t fieldDelimiter, uint8_t recordDelimiter);
