// HostExit: ending the program from anywhere, as the Windows call does (no unwinding of the
// fibers' stacks; the C library's exit handlers run).
#pragma once

#include <cstdint>

[[noreturn]] void ExitProcess(uint32_t exitCode);
