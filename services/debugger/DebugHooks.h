// DebugHooks: the debugger's side of the interpreter's hooks, all on the current process: a call
// described and entered, the test before each line (catch commands, then the line's mark), the end
// of a method, the stop request of the trace command and of the error dialog, and the showing of
// the debugger window at a stopped line. In compiled mode the chain is not kept.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct MethodCall;
struct MethodDebuggerServices;

// The stop kinds of RequestStop.
enum : int16_t {
  kStopDesignTrace = 0,
  kStopTraceCommand = 1,
  kStopErrorTrace = 2,
  kStopBreakpoint = 3,
  kStopCatch = 4,
};

int32_t PushProjectMethod(int16_t methodNumber);
// The pushes that describe the other kinds of code, each matched by a PopCall once the code has run;
// each answers the chain's change counter, 0 when nothing was pushed (compiled code runs, or the
// process keeps no chain). Run in a dialog's own variables, a form's and an object's method are
// described without their form. A form is given by its table and the loaded form, whose number the
// break manager registered when it was loaded.
int32_t PushFormMethod(TbHandle table, const void* form);
int32_t PushObjectMethod(TbHandle table, const void* form, int16_t methodNumber, const unsigned char* objectName);
int32_t PushDatabaseMethod(int16_t kind);
int32_t PushTrigger(TbHandle table);
// A project method by its name (at most 31 characters), its number taken when the call is entered.
int32_t PushProjectMethodByName(const unsigned char* name);
// A formula applied to the records of a table.
int32_t PushTableFormula(TbHandle table);
// An expression run as text (its tokens).
int32_t PushExpression(TbHandle tokens);
// A plug-in's call-back into the language.
int32_t PushPluginCallback(void* routine);
void PopCall();
// False when the interpreter is to clear the mark (a stop once, or a stale breakpoint).
bool DebugCheckLine(MethodCall* frame, int16_t mark);
int16_t GetEndMark(MethodCall* frame, int16_t lineCountPlusOne);
void DebugMethodEnd(int16_t endMark);
// Process 0: the current one.
void RequestStop(int16_t kind, int16_t processNumber);
// Whether the open database runs compiled: its native methods keep no call chain, marks or
// variables the debugger could read.
bool CompiledCodeRuns();
// Whether the debugger window asked to trace the next method run from the menu; the request is used up.
bool TakeTraceNextMethod();

const MethodDebuggerServices& DebuggerMethodServices();
