#include "toolbox/system/DebuggerServices.h"

namespace {

// Without a debugger: there is no explorer to open, no debugger to take a process, no statistics to keep.
void NoExplorer(int16_t) {}
void NoDebugger(int16_t, int16_t) {}
void NoStatistics(int32_t) {}

}  // namespace

template <>
const DebuggerServices ServiceHook<DebuggerServices>::kStandard = {
    .openRuntimeExplorer = NoExplorer,
    .debugProcess = NoDebugger,
    .recordStackSpace = NoStatistics,
};
