#include "language/core/CommandDispatch.h"

#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTask.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/system/Scheduler.h"


template <>
const CommandServices ServiceHook<CommandServices>::kStandard = {.dispatchCommand = DispatchThroughCommandTable};

void RegisterCommandRoutine(int16_t number, CommandRoutine routine) {
  if (number >= 1 && number <= kLastCommandNumber) CurrentLanguageCoreState().started.commandRoutines[number] = routine;
}

CommandRoutine RegisteredCommandRoutine(int16_t number) {
  if (number < 1 || number > kLastCommandNumber) return nullptr;
  return CurrentLanguageCoreState().started.commandRoutines[number];
}

void RegisterTextReadingCommand(int16_t number) {
  if (number >= 1 && number <= kLastCommandNumber) CurrentLanguageCoreState().started.commandReadsTexts[number] = true;
}

bool CommandReadsTextsOnly(int16_t number) {
  return number >= 1 && number <= kLastCommandNumber && CurrentLanguageCoreState().started.commandReadsTexts[number];
}

void DispatchThroughCommandTable(ParamBlock** params, int16_t count) {
  if (count == -1) return;
  bool yield = true;
  if (CurrentCommandNumber < 0) {
    CurrentCommandNumber = int16_t(-CurrentCommandNumber);
    yield = false;
  }
  CommandCall call;
  call.command = CurrentCommandNumber;
  call.result = CurrentCommandResult;
  call.callerCall = CurrentLanguageTask()->currentCall;
  call.params = params ? params : CurrentLanguageCoreState().noParameters;
  call.paramCount = params ? count : 0;
  call.negated = yield ? 0 : 1;
  if (CommandRoutine routine = RegisteredCommandRoutine(call.command)) routine(call);
  else RaiseMethodError(kErrorNotAvailable);
  if (yield) YieldIfSliceOver();
}
