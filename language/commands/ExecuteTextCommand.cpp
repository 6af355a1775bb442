/*
 * Runs a text parameter as one statement: the text goes into a memory handle, the tokeniser turns
 * it into a line handle, and the line is evaluated with the caller's table, record and form data.
 */
#include "language/commands/ExecuteTextCommand.h"

#include <cstring>
#include <string>

#include "language/commands/CommandSupport.h"
#include "language/commands/TextParameters.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WebListenerState.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kCmdExecuteText = 63;

// A listener number of 0 or below matches no process, so only a running listener is compared with
// the current one.
bool ServesTheWeb(const LanguageTask* task) {
  return task->webNesting > 0 || (gWebListener.process > 0 && CurrentProcessNumber() == gWebListener.process);
}

void CmdExecuteText(CommandCall& call) {
  LanguageTask* task = CurrentLanguageTask();
  if (ServesTheWeb(task)) {
    RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  const std::string text = TextParam(call, 1);
  TbHandle handle = NewMemHandle(int32_t(text.size()));
  if (!handle) {
    RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  if (!text.empty()) std::memcpy(*handle, text.data(), text.size());
  MethodCall* caller = call.callerCall;
  // Without a calling method the task's default table is used, and the other parts of the context
  // are passed as null.
  const int16_t table = caller ? caller->defaultTable : task->defaultTable;
  TbHandle line = nullptr;
  Installed<TokeniserServices>().tokenise(caller, &line, handle, int32_t(text.size()), 0);
  // Released before the line is tested, so the error exit below has nothing left to free.
  TbDisposeHandle(handle);
  if (!line) {
    RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  // Kept so the caller points at its own line again before the evaluated one is disposed.
  TbHandle callerLine = caller ? caller->currentLine : nullptr;
  LangValue result;
  // Named in the debugger's call chain as an expression, under the methods it calls.
  const bool described = DebuggerPushExpression(line);
  EvaluateLine(line, caller ? caller->recordContext : nullptr, caller ? caller->formData : nullptr, kStatementMode,
               &result, table, 0, nullptr, 0, nullptr, caller);
  if (described) DebuggerPopTraceList();
  if (caller) caller->currentLine = callerLine;
  // A statement's value has no taker, so whatever the evaluation left is released here.
  DisposeValue(result);
  TbDisposeHandle(line);
}

}  // namespace

void RegisterExecuteTextCommand() { RegisterCommandRoutine(kCmdExecuteText, CmdExecuteText); }
