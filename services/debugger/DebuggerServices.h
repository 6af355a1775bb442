// DebuggerServices: what the scheduler hands to the debugger and the runtime explorer: requests
// to open the explorer or debug a process (taken by the debugger when it runs), the free stack of
// each process, and the statistics switch of the scheduler's time accounting.
#pragma once

#include <cstdint>

void OpenRuntimeExplorer(int16_t flag);
int32_t TakeRuntimeExplorerRequests();  // how many opens were asked since the last call

void DebugProcess(int16_t mode, int16_t processNumber);
bool TakeDebugRequest(int16_t* mode, int16_t* processNumber);

void RecordStackSpace(int32_t freeBytes);       // of the current process
int32_t LowestStackSpace(int16_t processNumber);  // the least recorded, -1 when none

extern uint8_t SchedulerStatisticsSwitch;
