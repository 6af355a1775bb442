// ProcessEndServices: what the subsystems above the language core hold for a language process and
// release when it ends, given its process number while its state is still there: the engine's
// state of the process (current records and their locks, reserved numbers, a transaction,
// selections and sets), a client's tables of it with what it holds on the server (its records,
// its transaction, its own connection), also when it was killed from outside, and the reports it
// kept per table, and the debugger window it left up or hidden between stops. A field left null
// keeps its default: nothing to release.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ProcessEndServices {
  void (*releaseEngineProcess)(int16_t process);
  void (*releaseClientProcess)(int16_t process);
  void (*releaseReportState)(int16_t process);
  void (*releaseDebuggerWindow)(int16_t process);
};
template <>
const ProcessEndServices ServiceHook<ProcessEndServices>::kStandard;

void ReleaseDatabaseStateOfProcess(int16_t process);
void ReleaseDebuggerWindowOfProcess(int16_t process);
