/*
 * Reads and sets one flag in the system state, shared by all callers.
 */
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SystemState.h"

namespace {
}

bool ProgramIsServer() { return CurrentSystemState().tables.programIsServer; }

void SetProgramIsServer(bool server) { CurrentSystemState().tables.programIsServer = server; }
