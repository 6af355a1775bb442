// CommandDispatcher: the one entry through which every built-in command and internal operation of
// the language runs. It builds the command's CommandCall from the cells the caller set, writes the
// trace line, runs what the command table gives for the number (its own code, a routine of the
// table, nothing, or the server's refusal), hands a pending error to compiled code when compiled
// code runs, and ends with a turn of the scheduler unless the number came negated. The language
// core's DispatchCommand reaches it once InstallCommandsHooks has run.
#pragma once

#include <cstdint>

#include "language/core/CommandCall.h"

// The compiled-code entry's status word, cleared before every command; kAbandonCompiledCode asks
// the running compiled code to be abandoned.
extern int16_t& CommandCallStatus;
constexpr int16_t kAbandonCompiledCode = -2000;

// The compiled-code entry's selector cell and shared block, which the hook reads when it is called.
struct CompiledCodeGlobals {
  int16_t selector = 0;
  unsigned char text[256] = {0};
  int16_t procedure = 0;
  int32_t answer = 0;
  int16_t loadStatus = 0;  // 0 done, -1 failed
};
extern CompiledCodeGlobals& gCompiledCodeGlobals;
// Selector 9 of the compiled-code entry: the error flag of the process's compiled variables.
constexpr int16_t kCompiledCodeErrorSelector = 9;

// params: the parameter slots in syntax order, or null for none; count -1 returns at once.
void DispatchLanguageCommand(ParamBlock** params, int16_t count);
