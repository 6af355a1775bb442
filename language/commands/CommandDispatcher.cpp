#include "language/commands/CommandDispatcher.h"

#include <optional>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandTable.h"
#include "language/commands/DefaultFolderScope.h"
#include "language/commands/DispatcherCommands.h"
#include "language/commands/InternalOperations.h"
#include "language/commands/LanguageCommandsState.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/system/DebugLog.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr int16_t kFirstHighNumber = 2048;

void CallCompiledCodeHook(int16_t selector) {
  gCompiledCodeGlobals.selector = selector;
  CompiledCodeHook(&gCompiledCodeGlobals);
}

void RunRoutine(CommandCall& call) {
  if (CommandRoutine routine = RegisteredCommandRoutine(call.command)) routine(call);
  else RaiseCommandError(kErrorNotAvailable);
}

// Runs a call by what the command table says of its number in this program.
void RunCommand(CommandCall& call) {
  const bool server = ProgramIsServer();
  if (CommandIsPlainRoutine(call.command, server)) {
    RunRoutine(call);
    return;
  }
  const CommandKind kind = ClassifyCommand(call.command, server);
  if (kind == CommandKind::kRefused) {
    RaiseCommandError(kErrorNotAvailable);
    return;
  }
  std::optional<DefaultFolderScope> folder;
  if (CommandRunsInStructureFolder(call.command)) folder.emplace();
  if (kind == CommandKind::kNothing) return;
  if (CommandTestsAbortFirst(call.command) && ProcessBeingStopped()) {
    YieldToScheduler();
    return;
  }
  if (kind == CommandKind::kOwn) RunDispatcherCommand(call, server);
  else RunRoutine(call);
}

// Under compiled code a pending error runs the error method or tells the code.
void HandOverErrorToCompiledCode() {
  if (!CompiledCodeHook || PendingRuntimeError() == 0) return;
  LanguageTask* task = CurrentLanguageTask();
  if (!task->errorMethodArmed) {
    CallCompiledCodeHook(kCompiledCodeErrorSelector);
    return;
  }
  MethodCall* saved = task->currentCall;
  MethodCall spare;
  task->currentCall = &spare;
  if (PendingRuntimeError() != kErrorAlreadyReported) {
    bool found = false;
    RunMethodByName(task->errorMethodName, &found);
    task->errorMethodFound = found ? 1 : 0;
  }
  task->currentCall = saved;
  if (CommandCallStatus == kAbandonCompiledCode) CallCompiledCodeHook(kCompiledCodeErrorSelector);
}

// A text function's work is bounded by its texts and it never waits: the clock of the time slice
// is looked at after one text function in this many. The lines of methods and compiled loops count
// and look at the clock themselves, so a loop of them still shares the processor.
constexpr uint8_t kTextFunctionsPerSliceCheck = 16;

bool SliceCheckDue(int16_t number) {
  if (!CommandReadsTextsOnly(number)) return true;
  uint8_t& left = CurrentLanguageCommandsState().textFunctionsUntilSliceCheck;
  if (left > 1) {
    --left;
    return false;
  }
  left = kTextFunctionsPerSliceCheck;
  return true;
}

}  // namespace

void DispatchLanguageCommand(ParamBlock** params, int16_t count) {
  if (count == -1) return;
  CommandCallStatus = 0;
  bool yield = true;
  if (CurrentCommandNumber < 0) {
    CurrentCommandNumber = int16_t(-int32_t(CurrentCommandNumber));
    yield = false;
  }
  const int16_t number = CurrentCommandNumber;
  CommandCall call;
  call.callerCall = CurrentLanguageTask()->currentCall;
  call.params = params ? params : CurrentLanguageCommandsState().noParameters;
  call.paramCount = params ? count : 0;
  call.negated = yield ? 0 : 1;
  if (number >= kFirstHighNumber) {
    RunInternalOperation(call, number);
  } else {
    call.command = number;
    call.result = CurrentCommandResult;
    // The log's level first: most runs keep no log, and its fuller test is made twice a command.
    if (IsDebugLogOn()) DebugLogCommand(number);
    RunCommand(call);
    if (IsDebugLogOn()) DebugLogEndCall();
  }
  HandOverErrorToCompiledCode();
  if (yield && SliceCheckDue(number)) YieldIfSliceOver();
}
