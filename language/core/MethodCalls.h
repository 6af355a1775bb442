// MethodCalls: the calls of project methods and plug-in routines named in a method line.
// CallProjectMethod finds the method, evaluates its parameters into a block of values (slot 0 the
// result), runs it through the method runner in the caller's form context and hands back $0. The
// plug-in calls marshal the arguments into the plug-in's parameter forms, call the routine through
// the plug-in services and write back every argument given as a plain variable.
#pragma once

#include <cstdint>

#include "language/core/EvalCursor.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/values/LangValue.h"

struct CompiledNumber;

void CallProjectMethod(EvalCursor& cursor, const unsigned char* name, LangValue& result);
// The parameter block of a call made of count values (taken over; released when memory is short).
TbHandle NewParameterBlock(LangValue* values, int16_t count);
// The same for count numbers read by compiled lines, written into the block's slots where they lie.
TbHandle NewParameterBlockOfNumbers(const CompiledNumber* numbers, int16_t count);
// The call of the project method whose code is lent, once its parameters are evaluated: the method
// runs in the caller's form context, the caller's call is current again, $0 becomes the result, and
// the block and the code are given back.
void RunProjectMethodCall(MethodCall* caller, LentCode& code, TbHandle params, int16_t count, LangValue& result);
// After the call: the parameters' values released, $0 moved into result (without its marker) and
// the block given back.
void TakeBackParameterBlock(TbHandle params, int16_t count, LangValue& result);
// CallMethod's steps after the look-up of method number for arguments read already as numbers (flag
// the fixed-type flag their reads leave): the code borrowed, answered, and what the arguments'
// evaluation leaves; the numbers stay where they lie.
inline LentCode StartCallOfNumbersInPlace(LanguageTask* task, int16_t number, int16_t count, uint8_t flag) {
  LentCode code = BorrowMethodCode(number, task);
  if (count > 0) {
    task->referenceModeRequest = 0;
    task->refSecondElement = -1;
    task->fixedTypeFlag = flag;
  }
  return code;
}
// The same with the parameter block made of the numbers, into params.
inline LentCode StartCallOfNumbers(LanguageTask* task, int16_t number, const CompiledNumber* values, int16_t count,
                                   uint8_t flag, TbHandle* params) {
  LentCode code = StartCallOfNumbersInPlace(task, number, count, flag);
  *params = NewParameterBlockOfNumbers(values, count);
  return code;
}
// Whether a call may leave its entry in the debugger's chain to the moment its frame is made whole:
// the debugger is installed with nothing to do for the call and no trace is asked for. Without the
// debugger there is no chain to keep.
inline bool DebuggerMayEnterLate(const LanguageTask* task) {
  return !DebuggerAbsent() && !task->traceMode && !task->traceRequest && DebuggerIdle();
}
// CallLentProjectMethod for a call of numbers, run(numbers) running the callee: the same steps, the
// block given back only when a line of the callee made one.
// onLoan: false while the code is not on loan (the caller's compiled call running it again, see
// the runner), set by run when it takes the loan. late: the callee's entry in the debugger's chain
// is left to run, which makes it (and takes it away again) once anything may look at the chain.
template <typename Run>
inline void CallLentMethodOfNumbers(MethodCall* caller, LentCode& code, NumberParameters& numbers, LangValue& result,
                                    LanguageTask* task, Run run, const bool* onLoan = nullptr, bool late = false) {
  if (PendingRuntimeError() == 0) {
    void* self = task->selfObject;
    task->selfObject = nullptr;
    if (!late) DebuggerPushTraceList(code.methodNumber, nullptr);
    run(numbers);
    if (!late) DebuggerPopTraceList();
    task->selfObject = self;
  }
  task->reachedThroughMethod = 1;
  task->currentCall = caller;
  TakeBackNumberParameters(numbers, result);
  if (!onLoan || *onLoan) ReturnMethodCode(code);
}
// RunProjectMethodCall's steps around the run of the callee, run(count, params), for the callers
// that run it their own way (the runner's compiled calls run it in place).
template <typename Run>
inline void CallLentProjectMethod(MethodCall* caller, LentCode& code, TbHandle params, int16_t count,
                                  LangValue& result, LanguageTask* task, Run run) {
  if (params && PendingRuntimeError() == 0) {
    void* self = task->selfObject;
    task->selfObject = nullptr;
    DebuggerPushTraceList(code.methodNumber, nullptr);
    run(count, params);
    DebuggerPopTraceList();
    task->selfObject = self;
  }
  task->reachedThroughMethod = 1;
  task->currentCall = caller;
  if (params) TakeBackParameterBlock(params, count, result);
  ReturnMethodCode(code);
}
// Inside an expression: the routine's result becomes the operand.
void CallPluginRoutine(EvalCursor& cursor, const uint8_t* token, LangValue& result);
// As a statement.
void CallPluginProcedure(EvalCursor& cursor, const uint8_t* token);
