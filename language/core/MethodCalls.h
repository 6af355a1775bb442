// MethodCalls: the calls of project methods and plug-in routines named in a method line.
// CallProjectMethod finds the method, evaluates its parameters into a block of values (slot 0 the
// result), runs it through the method runner in the caller's form context and hands back $0. The
// plug-in calls marshal the arguments into the plug-in's parameter forms, call the routine through
// the plug-in services and write back every argument given as a plain variable.
#pragma once

#include <cstdint>

#include "language/core/EvalCursor.h"
#include "toolbox/values/LangValue.h"

void CallProjectMethod(EvalCursor& cursor, const unsigned char* name, LangValue& result);
// Inside an expression: the routine's result becomes the operand.
void CallPluginRoutine(EvalCursor& cursor, const uint8_t* token, LangValue& result);
// As a statement.
void CallPluginProcedure(EvalCursor& cursor, const uint8_t* token);
