#include "toolbox/system/DebuggerServices.h"

namespace {

// Without a debugger: there is no explorer to open, no debugger to take a process, no statistics to keep.
void NoExplorer(int16_t) {}
void NoDebugger(int16_t, int16_t) {}
void NoStatistics(int32_t) {}

DebuggerServices gServices{NoExplorer, NoDebugger, NoStatistics};

}  // namespace

void InstallDebuggerServices(const DebuggerServices& services) { gServices = services; }

const DebuggerServices& InstalledDebuggerServices() { return gServices; }
