// DebuggerHooks: what the debugger installs in the toolbox at start-up: its debugger services, which
// keep the scheduler's requests until the debugger and the runtime explorer take them.
#pragma once

void InstallDebuggerHooks();
