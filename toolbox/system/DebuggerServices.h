// DebuggerServices: what the scheduler and the event routing hand to the debugger and the runtime
// explorer: a request to open the explorer, a process to debug, and the free stack of the current
// process for the debugger's statistics. The debugger installs its own at start-up.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct DebuggerServices {
  void (*openRuntimeExplorer)(int16_t flag);
  void (*debugProcess)(int16_t mode, int16_t processNumber);
  void (*recordStackSpace)(int32_t freeBytes);
};
template <>
const DebuggerServices ServiceHook<DebuggerServices>::kStandard;

inline void OpenRuntimeExplorer(int16_t flag) { Installed<DebuggerServices>().openRuntimeExplorer(flag); }
inline void DebugProcess(int16_t mode, int16_t processNumber) {
  Installed<DebuggerServices>().debugProcess(mode, processNumber);
}
inline void RecordStackSpace(int32_t freeBytes) { Installed<DebuggerServices>().recordStackSpace(freeBytes); }
