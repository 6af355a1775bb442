// HostStopSignals: SIGINT and SIGTERM taken as the system's request that the program close (what
// Windows sends the frame window). The signal handler only writes a byte into a pipe that the wait
// point watches, so the request is answered on the program's thread, at its next wait, by the
// routine given here; a wait in progress ends at once.
#pragma once

#include <cstdint>

using HostStopProc = void (*)(int signalNumber);

// False when the pipe cannot be made; catching again replaces the routine.
bool HostCatchStopSignals(HostStopProc proc);
// How many stop requests were answered: a loop of its own that the program's stop cannot reach
// (a menu being tracked) ends when this changes.
uint32_t HostStopsAsked();
// The signals' default actions back; the pipe closed.
void HostReleaseStopSignals();
