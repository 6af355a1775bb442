// DebugRequests: what the scheduler hands to the debugger and the runtime explorer, kept until they
// take it when they run: requests to open the explorer, processes to debug, and the least free
// stack recorded for each process.
#pragma once

#include <cstdint>

#include "toolbox/system/DebuggerServices.h"

int32_t TakeRuntimeExplorerRequests();  // how many opens were asked since the last call
bool TakeDebugRequest(int16_t* mode, int16_t* processNumber);
int32_t LowestStackSpace(int16_t processNumber);  // the least recorded, -1 when none

// The debugger services that keep the requests above.
const DebuggerServices& DebugRequestServices();
