// ProcessCommands: the dispatcher's commands on the running process and the scheduler: its
// default table, the abort error, its switches and OK flag, and the scheduler's operations on a
// process given by number.
#include "language/commands/DispatcherCommands.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowLayers.h"

namespace {

// The stop kind of the trace command, as the debugger names it.
constexpr int16_t kTraceCommandStop = 1;

// The table a table or field reference names; 0 when the parameter is no such reference.
int16_t ReferencedTable(const CommandCall& call, int16_t n) {
  if (n >= call.paramCount || !call.params[n] || !ParamIsReference(call, n)) return 0;
  const ValueReference* ref = ParamReference(call, n);
  return ref->kind == kReferenceField ? ref->field.table : 0;
}

void SetDefaultTable(CommandCall& call) {
  const int16_t table = ReferencedTable(call, 0);
  if (table <= 0) return;
  CurrentLanguageTask()->defaultTable = table;
  if (call.callerCall) call.callerCall->defaultTable = table;
}

}  // namespace

bool RunProcessCommand(CommandCall& call) {
  LanguageTask* task = CurrentLanguageTask();
  switch (call.command) {
    case kCmdDefaultTable:
      SetDefaultTable(call);
      return true;
    case kCmdAbort:
      PendingRuntimeError() = kErrorAbortedByCommand;
      return true;
    case kCmdTrace:
      // Stops before the next line, when the user may debug.
      Installed<MethodDebuggerServices>().requestTrace(kTraceCommandStop, 0);
      return true;
    case kCmdNoTrace:
      Installed<DispatcherServices>().closePendingDebugWindow();
      SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
      return true;
    case kCmdSetCommandSwitch:
    case kCmdClearCommandSwitch:
      task->commandSwitch = call.command == kCmdSetCommandSwitch ? 1 : 0;
      return true;
    case kCmdResumeProcess:
      ResumeProcess(int16_t(LongParameter(call, 0)));
      return true;
    case kCmdShowProcess:
      ShowProcess(int16_t(LongParameter(call, 0)));
      return true;
    case kCmdBringProcessToFront:
      BringProcessToFront(int16_t(LongParameter(call, 0)));
      return true;
    case kCmdCurrentProcess:
      StoreNumberResult(call, CurrentProcessNumber());
      return true;
    case kCmdCountProcesses:
      StoreNumberResult(call, ProcessCount());
      return true;
    case kCmdClearOK:
      task->okFlag = 0;
      SetOKVariable();
      return true;
    case kCmdSetPrintingSwitch: {
      const LangValue* on = ValueParameter(call, 0);
      task->printingSwitch = on && on->tag == kLangBoolean && on->boolean ? 1 : 0;
      return true;
    }
    case kCmdQueriedSwitch:
      StoreBooleanResult(call, task->queriedSwitch != 0);
      return true;
    case kCmdProcessAborted:
      StoreBooleanResult(call, ProcessBeingStopped());
      return true;
    default:
      return false;
  }
}
