// CommandDispatch: the road from a command call to the command's implementation. The program-wide
// cells that a caller sets before the call (the command number, negative to skip the yield after
// it; the result slot), and the dispatcher, which the command library above the language core
// installs. Without it the language core dispatches through a table of command routines: a
// number with no routine raises runtime error 67 (not available), so a method never runs on
// past a command that did nothing.
#pragma once

#include <cstdint>

#include "language/core/CommandCall.h"
#include "toolbox/values/ServiceHook.h"

extern int16_t& CurrentCommandNumber;
extern LangValue*& CurrentCommandResult;

constexpr int16_t kLastCommandNumber = 2065;

using CommandRoutine = void (*)(CommandCall& call);

struct CommandServices {
  // Runs the command in CurrentCommandNumber; count -1 returns at once.
  void (*dispatchCommand)(ParamBlock** params, int16_t count);
};
template <>
const CommandServices ServiceHook<CommandServices>::kStandard;

inline void DispatchCommand(ParamBlock** params, int16_t count) {
  Installed<CommandServices>().dispatchCommand(params, count);
}

// The table of the language core's dispatcher; null removes a routine.
void RegisterCommandRoutine(int16_t number, CommandRoutine routine);
CommandRoutine RegisteredCommandRoutine(int16_t number);
// A command whose routine only reads its text parameters, keeps none and changes no variable while
// it reads them: a variable given alone as one of its values is lent its text rather than copied.
void RegisterTextReadingCommand(int16_t number);
bool CommandReadsTextsOnly(int16_t number);
// The language core's dispatcher: the CommandCall built from the cells and the current method
// call, the routine of the table run, then a yield unless the number came negated.
void DispatchThroughCommandTable(ParamBlock** params, int16_t count);
