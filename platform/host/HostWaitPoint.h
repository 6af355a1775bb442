// HostWaitPoint: the one place where the program sleeps. It waits until a time-out passes or a
// registered descriptor becomes ready (poll over all of them), and calls the descriptor's
// routine. A native screen (platform/display) is pumped before each sleep and wakes it: input
// there ends the wait early, answering 0 when no descriptor was ready. Under the manual clock a
// wait that finds nothing ready moves the clock by its time-out instead of sleeping.
#pragma once

#include <cstdint>

using HostDescriptorProc = void (*)(int fd, short readyEvents, void* data);

// events are poll() bits (POLLIN, POLLOUT); a second registration of the same fd replaces it.
bool HostWatchDescriptor(int fd, short events, HostDescriptorProc proc, void* data);
void HostUnwatchDescriptor(int fd);
int HostWatchedDescriptorCount();

// Waits at most timeoutNanoseconds; answers the number of descriptors that were ready.
int HostWaitForDescriptors(uint64_t timeoutNanoseconds);

// A tick, a sixtieth of a second: what a loop tracking the mouse waits between looks, so that
// holding a button down costs no processor time.
constexpr uint64_t kHostTickNanoseconds = 1000000000ull / 60;
inline int HostWaitOneTick() { return HostWaitForDescriptors(kHostTickNanoseconds); }
