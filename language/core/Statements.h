// Statements: every line that is no control statement: an assignment (to a variable, an element,
// a character of a text, a method parameter, a field or what a pointer designates), a command call,
// a project-method call or a plug-in procedure call.
#pragma once

#include <cstdint>
#include <cstring>

#include "language/core/EvalCursor.h"
#include "language/core/NamedVariables.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/values/LangValue.h"

void ExecuteStatement(EvalCursor& cursor);
// An element assignment whose value the caller evaluates: the target (a variable and its element
// index) is read from the cursor's tokens as the statement reads it, then value(context) is asked
// for the value, which is stored as the statement stores it, errors raised after the value's last
// token (valueEnd). False, with the cursor back where it was, when the tokens begin another kind of
// target or no assignment follows it.
bool RunElementAssignment(EvalCursor& cursor, int16_t valueEnd, void (*value)(LangValue&, void*), void* context);
// The variable assignment rules; the value is consumed.
void AssignVariable(uint8_t scope, const unsigned char* name, int32_t level, LangValue& value, EvalCursor* cursor);
// The same into the table's entry of the name (null when there is none), errors raised at the site.
void AssignVariableEntry(VQ9Variables* table, TbHandle entry, const unsigned char* name, LangValue& value,
                         const ErrorSite* site);
// A number over a variable holding one of its kind, the common case, gives what the assignment
// rules give: the same bytes whether the variable is typed (converted to its own kind, its marker
// kept) or not. False, with nothing done, for any other case.
[[gnu::always_inline]] inline bool AssignNumberInPlace(TbHandle entry, LangValue& value, LanguageTask* task) {
  VariableEntry* e = reinterpret_cast<VariableEntry*>(*entry);
  if (e->tag != value.tag || (value.tag != kLangLong && value.tag != kLangReal && value.tag != kLangLong8)) {
    return false;
  }
  const bool typed = (e->flags & kVariableFixedTypeFlag) != 0;
  task->fixedTypeFlag = typed ? 1 : 0;
  if (!typed) e->marker = value.marker;
  if (value.tag == kLangLong) std::memcpy(e->payload, value.bytes, 4);
  else std::memcpy(e->payload, value.bytes, 8);
  ++e->stamp;
  value.tag = kLangUndefined;
  return true;
}
// The same for a variable of the running call's scope, its entry found through the binding.
[[gnu::always_inline]] inline void AssignBoundVariable(uint8_t scope, const unsigned char* name, VariableBinding& binding, LangValue& value,
                                const ErrorSite* site) {
  LanguageTask* task = CurrentLanguageTask();
  VQ9Variables* table = ProcessScopeTable(task, scope);
  if (!table || name[0] == 0) {
    DisposeValue(value);
    return;
  }
  TbHandle entry = BoundEntry(table, name, binding);
  if (!entry || !AssignNumberInPlace(entry, value, task)) AssignVariableEntry(table, entry, name, value, site);
}
// The assignment to parameter slot n (to one of its characters when characterIndex is 0 or more);
// the value is consumed.
void AssignParameterSlot(TbHandle params, int16_t paramCount, int16_t n, int32_t characterIndex, LangValue& value,
                         const ErrorSite* site);
// The same for parameter n of the call, its slot found as the call knows its block.
void AssignCallParameter(MethodCall* call, int16_t n, LangValue& value, const ErrorSite* site);
// Converts the value into the target's kind (error 54 when impossible); the value is consumed.
bool ConvertForAssign(LangValue& value, LangValue& target, EvalCursor* cursor);
bool ConvertForAssignAt(LangValue& value, LangValue& target, const ErrorSite* site);
void GetVariableOfScope(uint8_t scope, int32_t level, const unsigned char* name, LangValue& value);
void SetVariableOfScope(uint8_t scope, int32_t level, const unsigned char* name, LangValue& value);
