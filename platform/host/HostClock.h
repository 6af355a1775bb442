// HostClock: the program's monotonic time, from which the Windows-style counters and the
// porting layer's ticks are derived. Tests switch it to a manual clock that moves only when
// told to, or when a wait with a time-out would have slept: timing is then exact and no test
// waits for real time to pass.
#pragma once

#include <cstdint>

// Nanoseconds since the clock started (first use), or the manual time.
uint64_t HostNanoseconds();

// Milliseconds since start-up, wrapping at 32 bits like the Windows call.
uint32_t GetTickCount();
// The same count read from the kernel's coarse clock: a few milliseconds behind at most, for checks
// made so often that the reading itself would cost (a process's time slice after every command).
uint32_t HostCoarseMilliseconds();
// The multimedia timer's milliseconds: the same count.
uint32_t timeGetTime();
bool QueryPerformanceCounter(int64_t* count);
bool QueryPerformanceFrequency(int64_t* frequency);

// Manual time for tests: while on, HostNanoseconds answers the set value.
void HostClockUseManualTime(bool manual, uint64_t startNanoseconds = 0);
bool HostClockIsManual();
void HostClockAdvance(uint64_t nanoseconds);
void HostClockSet(uint64_t nanoseconds);

uint32_t HostTicks();  // sixtieths of a second since start-up, wrapping at 32 bits
uint32_t HostTicksAt(uint64_t nanoseconds);
uint32_t HostMillisecondsAt(uint64_t nanoseconds);
// How long from now until `ticks` more ticks have begun (0 for 0).
uint64_t HostNanosecondsUntilTicksPass(uint32_t ticks);
