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

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbTypes.h"
#include "services/debugger/AWatch.h"

class ABreakManager;
struct DialogContext;
class ADebugWindow;
class AStack;
struct LanguageTask;

struct DebugRequest {
  int16_t mode;
  int16_t process;
};

// Where the window's three splitters stand, in percent: the first (above the code) of the height
// below the bar's base line, the middle (between the category pane and the right-hand panes) of the
// width, the upper (between the call chain and the expression list) of the height down to the first.
struct DebuggerSplits {
  int16_t first = 50;
  int16_t middle = 50;
  int16_t upper = 50;
};

// The debugger window's layout: the splitters, and the options of the expression list and of the
// category tree (their view's options words); the options only once both were read.
struct DebuggerLayoutValues {
  TbRect rect{50, 50, 600, 600};
  DebuggerSplits splits;
  bool hasOptions = false;
  uint32_t expressionOptions = 0;
  uint32_t categoryOptions = 0;
};

struct ProcessDebugState {
  std::unique_ptr<AStack> stack;
  LanguageTask* task = nullptr;  // the record the chain belongs to
  // The process's own number among all created: a later process in the slot may get a record at the
  // same address.
  int32_t serial = 0;
  ADebugWindow* shown = nullptr;  // the debugger window the process runs now
  // The process's one debugger window, left up or hidden between stops and reused; closed when the
  // process ends or stops over a window of another layer.
  struct WindowCloser {
    void operator()(ADebugWindow* window) const;
  };
  std::unique_ptr<ADebugWindow, WindowCloser> window;
  int32_t windowLayer = 0;  // the layer of the front window it was opened over
  std::vector<std::unique_ptr<AWatch>> watches;  // the expression pane's rows, kept from one stop to the next
  int32_t stops = 0;                 // the debugger windows the process has shown
  // How its last window was left: the next stop opens the same way.
  bool laidOut = false;
  DebuggerLayoutValues layout;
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
  int32_t lastSerial = 0;
  TbRect lastWindowRect{50, 50, 600, 600};
  bool traceNextMethod = false;             // the next method run from the design menu stops
  void* explorer = nullptr;                 // the open runtime explorer (an ARuntimeExplorer)
  bool explorerOpening = false;
  int32_t explorerRefreshRate = 2;          // seconds, shared by the explorer and its watch page
  DialogContext* breakpointDialog = nullptr;  // the properties dialog open now
  // The code's cursor over its breakpoint margin, read from the resources once.
  TbCursor marginCursor{};
  int8_t marginCursorRead = -1;  // -1 not yet, 0 missing, 1 read
};

DebuggerState& CurrentDebuggerState();
// The process's number among all the program created, 0 for a free slot.
int32_t ProcessSerialOf(int16_t process);
// Whether the last chain CurrentStack answered is the running process's.
inline bool LastStackIsCurrent(const DebuggerState& state, int16_t process, const LanguageTask* task) {
  return process > 0 && state.lastStack && state.lastProcess == process && state.lastTask == task &&
         state.lastSerial == ProcessSerialOf(process);
}
// Every record back to its first value.
void ResetDebuggerState();
