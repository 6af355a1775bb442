// Statements: every line that is no control statement: an assignment (to a variable, an element,
// a character of a text, a method parameter, a field or what a pointer designates), a command call,
// a project-method call or a plug-in procedure call.
#pragma once

#include <cstdint>

#include "language/core/EvalCursor.h"
#include "toolbox/values/LangValue.h"

void ExecuteStatement(EvalCursor& cursor);
// The variable assignment rules; the value is consumed.
void AssignVariable(uint8_t scope, const unsigned char* name, int32_t level, LangValue& value, EvalCursor* cursor);
// Converts the value into the target's kind (error 54 when impossible); the value is consumed.
bool ConvertForAssign(LangValue& value, LangValue& target, EvalCursor* cursor);
void GetVariableOfScope(uint8_t scope, int32_t level, const unsigned char* name, LangValue& value);
void SetVariableOfScope(uint8_t scope, int32_t level, const unsigned char* name, LangValue& value);
