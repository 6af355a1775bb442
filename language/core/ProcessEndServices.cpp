/*
 * Passes the end of a process on to the installed release hooks, whose defaults do nothing. The
 * debugger window has its own entry point: releasing the database state leaves it up, so a caller
 * wanting both makes both calls.
 */
#include "language/core/ProcessEndServices.h"

namespace {

// Without the engine or a client, a process holds nothing of the database.
void NothingHeld(int16_t) {}

}  // namespace

template <>
const ProcessEndServices ServiceHook<ProcessEndServices>::kStandard = {
    .releaseEngineProcess = NothingHeld,
    .releaseClientProcess = NothingHeld,
    .releaseReportState = NothingHeld,
    .releaseDebuggerWindow = NothingHeld,
};

void ReleaseDatabaseStateOfProcess(int16_t process) {
  Installed<ProcessEndServices>().releaseClientProcess(process);
  Installed<ProcessEndServices>().releaseEngineProcess(process);
  Installed<ProcessEndServices>().releaseReportState(process);
}

void ReleaseDebuggerWindowOfProcess(int16_t process) { Installed<ProcessEndServices>().releaseDebuggerWindow(process); }
