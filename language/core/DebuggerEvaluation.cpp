// DebuggerEvaluation: the debugger window runs in the stopped process itself, so the evaluation
// shares that process's state; everything the evaluation may change is saved first. The debugger
// marks itself running for the time of the call, so that a method the expression calls, or a
// breakpoint in it, does not open the debugger again inside the evaluation.
#include "language/core/DebuggerEvaluation.h"

#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbPorts.h"

namespace {

// What the evaluation may change of the process, put back when it ends.
class DebuggerStateSaver {
 public:
  explicit DebuggerStateSaver(LanguageTask* task)
      : fTask(task),
        fPending(PendingRuntimeError()),
        fPort(TbGetPort()) {
    if (!task) return;
    fTraceRequest = task->traceRequest;
    fTraceMode = task->traceMode;
    fRunning = task->debuggerRunning;
    fCall = task->currentCall;
    fInterface = task->interfaceFlag;
    task->traceRequest = 0;
    task->traceMode = 0;
    task->debuggerRunning = 1;
    // An error of the evaluation is answered, not shown in the runtime error dialog.
    task->interfaceFlag = 0;
  }
  ~DebuggerStateSaver() {
    PendingRuntimeError() = fPending;
    TbSetPort(fPort);
    if (!fTask) return;
    fTask->traceRequest = fTraceRequest;
    fTask->traceMode = fTraceMode;
    fTask->debuggerRunning = fRunning;
    fTask->currentCall = fCall;
    fTask->interfaceFlag = fInterface;
  }
  DebuggerStateSaver(const DebuggerStateSaver&) = delete;
  DebuggerStateSaver& operator=(const DebuggerStateSaver&) = delete;

 private:
  LanguageTask* fTask;
  int16_t fPending;
  TbPort* fPort;
  uint8_t fTraceRequest = 0;
  uint8_t fTraceMode = 0;
  uint8_t fRunning = 0;
  uint8_t fInterface = 0;
  MethodCall* fCall = nullptr;
};

}  // namespace

int16_t EvaluateForDebugger(MethodCall* frame, TbHandle code, LangValue& value) {
  value = LangValue{};
  if (!code) return 0;
  LanguageTask* task = CurrentLanguageTask();
  DebuggerStateSaver saver(task);
  PendingRuntimeError() = 0;
  TbHandle savedLine = frame ? frame->currentLine : nullptr;
  const int16_t savedLineNumber = frame ? frame->lineNumber : 0;
  if (frame && task) task->currentCall = frame;
  const int16_t table = frame ? frame->defaultTable : (task ? task->defaultTable : 0);
  EvaluateLine(code, frame ? frame->recordContext : nullptr, frame ? frame->formData : nullptr, kValueMode, &value,
               table, frame ? frame->formEvent : 0, frame ? frame->entryContext : nullptr,
               frame ? frame->paramCount : 0, frame ? frame->params : nullptr, frame);
  if (frame) {
    frame->currentLine = savedLine;
    frame->lineNumber = savedLineNumber;
  }
  const int16_t error = PendingRuntimeError();
  if (error != 0) {
    DisposeValue(value);
    value = LangValue{};
  }
  return error;
}
