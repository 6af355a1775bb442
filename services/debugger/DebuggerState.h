// DebuggerState: what the debugger keeps between the language's calls and the shell's reads: the
// explorer and debug requests not yet taken, each process's lowest free stack space, the break
// manager, the serial counter of the stop places, each process's call chain and the last debugger
// window's rectangle. Reached through CurrentDebuggerState(); its reset is registered with the
// program's state resets.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "services/debugger/AWatch.h"

class ABreakManager;
class ABreakpointDialog;
class ADebugWindow;
class AStack;
struct LanguageTask;

struct DebugRequest {
  int16_t mode;
  int16_t process;
};

struct ProcessDebugState {
  std::unique_ptr<AStack> stack;
  LanguageTask* task = nullptr;  // the record the chain belongs to
  ADebugWindow* shown = nullptr;  // the debugger window the process runs now
  std::vector<std::unique_ptr<AWatch>> watches;  // the expression pane's rows, kept from one stop to the next
  int32_t stops = 0;                 // the debugger windows the process has shown
  ~ProcessDebugState();
  ProcessDebugState() = default;
  ProcessDebugState(ProcessDebugState&&) noexcept;
  ProcessDebugState& operator=(ProcessDebugState&&) noexcept;
};

struct DebuggerState {
  DebuggerState();
  ~DebuggerState();
  DebuggerState& operator=(DebuggerState&&) noexcept;

  int32_t explorerRequests = 0;             // not yet taken
  std::deque<DebugRequest> debugRequests;   // oldest first
  std::map<int16_t, int32_t> stackSpace;    // the lowest free bytes seen, by process
  int32_t serialCounter = 0;                // the last serial number handed to a stop place
  std::unique_ptr<ABreakManager> breakManager;
  std::map<int16_t, ProcessDebugState> processes;
  // The chain CurrentStack answered last and whose it was; an entry of processes is never removed,
  // only replaced by CurrentStack itself.
  AStack* lastStack = nullptr;
  ProcessDebugState* lastEntry = nullptr;  // the entry of processes that holds lastStack
  int16_t lastProcess = 0;
  LanguageTask* lastTask = nullptr;
  TbRect lastWindowRect{50, 50, 600, 600};
  bool traceNextMethod = false;             // the next method run from the design menu stops
  void* explorer = nullptr;                 // the open runtime explorer (an ARuntimeExplorer)
  bool explorerOpening = false;
  int32_t explorerRefreshRate = 2;          // seconds, shared by the explorer and its watch page
  ABreakpointDialog* breakpointDialog = nullptr;  // the properties window open now
};

DebuggerState& CurrentDebuggerState();
// Every record back to its first value.
void ResetDebuggerState();
