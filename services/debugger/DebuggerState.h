// DebuggerState: what the debugger's stand-in keeps between the language's notes and the shell's reads:
// the explorer and debug requests not yet taken and each process's lowest free stack space. Reached
// through CurrentDebuggerState(); its reset is registered with the program's state resets.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

struct DebugRequest {
  int16_t mode;
  int16_t process;
};

struct DebuggerState {
  int32_t explorerRequests = 0;             // not yet taken
  std::deque<DebugRequest> debugRequests;   // oldest first
  std::map<int16_t, int32_t> stackSpace;    // the lowest free bytes seen, by process
};

DebuggerState& CurrentDebuggerState();
// Every record back to its first value.
void ResetDebuggerState();
